// SPDX-License-Identifier: GPL-3.0-or-later
// Leaves and flowers drawn as stamps: a tree repeats the same few discs and rings thousands of
// times (one colour pair, one size and one stroke per level, and only a few positions within a
// pixel), so each different one is drawn once into a small picture and then copied into place.
// Copying is many times cheaper than QPainter filling or stroking an ellipse, and the stamp's
// pixels are those of the ellipse drawn in place but for rounding (a few levels per channel).
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "render/pass_picture.h"

class EllipseSprites {
public:
    /// Draws a stamp for every different ellipse of the picture at this scale. When the picture
    /// has too few repeats for stamps to pay, none is made and every ellipse is drawn in place.
    EllipseSprites(const PassPicture& picture, double scale);

    /// The stamp of operation `index` (an ellipse) and where its top left corner goes in device
    /// pixels; null when the ellipse is drawn in place.
    const QImage* Stamp(size_t index, QPoint& topLeft) const;

private:
    struct Placed {
        int32_t sprite = -1;  ///< index into sprites, -1: none
        QPoint topLeft;
    };
    std::vector<Placed> placed;  ///< one per operation
    std::vector<QImage> sprites;
};
