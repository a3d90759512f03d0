// SPDX-License-Identifier: GPL-3.0-or-later
// The text of an SVG file's <metadata> element, found by a scan of the file's markup that keeps
// nothing but that text: comments, the drawing's paths and any other text are passed over
// without being held, however long they are, where an XML parser would take each whole into
// memory.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/picture_source.h"

/// The text of the first <metadata> element (in any namespace) whose text begins with
/// `heading`, its children's text included and its comments left out, entities resolved; read
/// from the start of the file. Empty when there is none; empty with the reason in `problem`
/// when that text is longer than `largest` bytes or the file ends inside it.
QString SvgMetadataText(PictureSource& svg, const QByteArray& heading, qsizetype largest,
                        QString& problem);
