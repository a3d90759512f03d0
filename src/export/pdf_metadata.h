// SPDX-License-Identifier: GPL-3.0-or-later
// Text kept in a PDF document's metadata: an XMP packet with a property of Sylvanor's own
// namespace beside the title and the creating tool. The packet is written as the document's
// uncompressed metadata stream, so the text is found again in the file's bytes without a PDF
// reader.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/picture_source.h"

/// Where the text goes: the property Recipe of this namespace.
inline constexpr char kPdfMetadataNamespace[] = "https://sylvanor.org/ns/xmp/1.0/";

/// An XMP packet holding the title, the creating tool and `text` (escaped as XML).
QByteArray XmpPacket(const QString& title, const QString& creator, const QByteArray& text);

/// The text of the first packet in `pdf` that holds one, read from the start of the file no
/// further than `largest` bytes of text into a packet; empty when there is none. A packet cut
/// short inside the text, or a text longer than `largest`, gives the empty text and the reason
/// in `problem`.
QString XmpText(PictureSource& pdf, qsizetype largest, QString& problem);
