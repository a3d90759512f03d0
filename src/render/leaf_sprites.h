// SPDX-License-Identifier: GPL-3.0-or-later
// Leaves and flowers drawn from sprites. A leaf is a disc and a ring around one centre, and where
// a fork's tips (nearly) meet its leaves lie on top of each other; a tree repeats the same few of
// these thousands of times (one size and one stroke per level, a few colours, a few positions
// within a pixel). So the operations that draw circles around one or nearby centres, one after
// another, are drawn together: their pixels are worked out once and then painted in place.
//
// Together is also what makes them right: drawn one by one, the pixel on a leaf's edge would take
// the ring's share of it over the disc's share of it, as if each covered a different part, and
// three leaves on one spot would darken their edge three times. Around one centre, a sprite's
// pixel holds, for each ring of radii between the circles' edges, the share of the pixel that
// ring covers (exact area, shape_coverage.h) times the colour the circles covering it make one
// over the other; around nearby centres, the same along sixteen lines across each pixel row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/pass_picture.h"
#include "render/shape_coverage.h"

/// Premultiplied ARGB32 pixels of a small picture whose top left corner goes to a whole device
/// pixel: (left, top) from the pixel its first circle's centre lies in. Its width is a multiple
/// of four pixels, which blending takes four at a time.
struct LeafSprite {
    /// The most circles drawn together, and how far (device pixels) the centre of one may lie
    /// from the first's: the leaves of one fork where its tips (nearly) meet.
    static constexpr size_t kMostInRun = 6;
    static constexpr double kFarthestCentre = 1.5;

    /// One circle of a run: its centre, from the whole device pixel the run's first centre lies
    /// in, the radii its disc or ring covers, and its premultiplied colour, each exactly as a
    /// 32-bit value.
    struct Circle {
        float x, y, inner, outer;
        uint32_t colour;
    };
    /// Made as Key{}, every byte not set is zero.
    struct Key {
        uint32_t count;
        uint32_t unused;
        Circle circles[kMostInRun];
    };

    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    size_t Bytes() const { return sizeof *this + pixels.capacity() * sizeof(uint32_t); }
};

/// When operation `first` is a small circle, the run of circles drawn together from it on
/// (operations first to end - 1, none of them at `limit` or beyond): its key and the whole device
/// pixel its first centre lies in. False when the operation is drawn on its own.
bool LeafRunOf(const PassPicture& picture, double scale, size_t first, size_t limit,
               LeafSprite::Key& key, size_t& end, int& pixelX, int& pixelY);

/// The sprite of a key without its pixels: where it goes from its pixel, and its size.
LeafSprite SpriteFrame(const LeafSprite::Key& key);

/// Works out the sprite of a key. `shape` is room to work in.
void MakeSprite(const LeafSprite::Key& key, ShapeCoverage& shape, LeafSprite& sprite);

/// Whether the ellipse is one drawn here (a circle, its outline of some width), not by QPainter.
bool IsOwnEllipse(const DrawOperation& op, double scale);

/// Adds the disc of a FillEllipse, or the ring of a DrawEllipse (its outline penWidth device
/// pixels wide), of a circle of this radius around centre to the shape.
void AddEllipseShape(ShapeCoverage& shape, const DrawOperation& op, DevicePoint centre,
                     double radius, double penWidth);
