// SPDX-License-Identifier: GPL-3.0-or-later
// Leaves and flowers drawn from sprites. A leaf is a disc and a ring around one centre, and where
// branches end in one point several leaves lie on top of each other; a tree repeats the same few
// of these thousands of times (one size and one stroke per level, a few colours, a few positions
// within a pixel). So the operations that draw circles around one centre, one after another,
// are drawn together: their pixels are worked out once per picture and then painted in place.
//
// Together is also what makes them right: drawn one by one, the pixel on a leaf's edge would take
// the ring's share of it over the disc's share of it, as if each covered a different part, and
// three leaves on one spot would darken their edge three times. A sprite's pixel holds, for each
// ring of radii between the circles' edges, the share of the pixel that ring covers (exact area,
// shape_coverage.h) times the colour the circles covering it make one over the other.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pass_picture.h"
#include "render/shape_coverage.h"

/// Premultiplied ARGB32 pixels of a small picture whose top left corner goes to a whole device
/// pixel.
struct LeafSprite {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class LeafSprites {
public:
    /// Works out a sprite for every run of circles around one centre that is small enough for
    /// a sprite to pay; other ellipses are drawn on their own.
    LeafSprites(const PassPicture& picture, double scale);

    /// The sprite that draws operation `index` and the operations after it up to (not
    /// including) `end`, and where its top left corner goes in device pixels; null when the
    /// operation is drawn on its own.
    const LeafSprite* Sprite(size_t index, int& left, int& top, size_t& end) const;

private:
    struct Placed {
        int32_t sprite = -1;  ///< index into sprites, -1: none
        uint32_t count = 0;   ///< the operations it draws
        int32_t left = 0, top = 0;
    };
    std::vector<Placed> placed;  ///< one per operation; set on the first of each run
    std::vector<LeafSprite> sprites;
};

/// Whether the ellipse is one drawn here (a circle, its outline of some width), not by QPainter.
bool IsOwnEllipse(const DrawOperation& op, double scale);

/// Adds the disc of a FillEllipse, or the ring of a DrawEllipse (its outline penWidth device
/// pixels wide), of a circle of this radius around centre to the shape.
void AddEllipseShape(ShapeCoverage& shape, const DrawOperation& op, DevicePoint centre,
                     double radius, double penWidth);
