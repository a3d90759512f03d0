// SPDX-License-Identifier: GPL-3.0-or-later
// Flattening a picture onto white, the background every drawing pass clears to.
#pragma once

#include <QImage>

/// The picture drawn over opaque white, as RGB32 without an alpha channel. For formats that
/// hold no (or only one-bit) transparency: a translucent pixel then shows as it does on the
/// tree's own white background, where writing premultiplied colours would darken it.
QImage OnWhite(const QImage& image);
