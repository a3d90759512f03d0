// SPDX-License-Identifier: GPL-3.0-or-later
// Small strokes drawn from masks. Branch tips lie on whole or half pixels and their control
// points a whole number of pixels from them, so the last levels of a large tree repeat the same
// small stroke, shifted by whole pixels, thousands of times (preset D at twelve levels strokes
// 772,000 paths of 8,300 different shapes). The exact coverage of each different one is worked
// out once and painted in place in the stroke's colour: the very pixels its own coverage would
// give there. The masks are kept in the raster context (raster_context.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/pass_picture.h"
#include "render/shape_coverage.h"

/// The coverage of one stroke as rows of a small picture whose top left corner goes to a whole
/// device pixel: (left, top) from the pixel its path starts in. Its rows are a whole number of
/// four pixels long, the last ones not covered.
struct StrokeMask {
    /// A stroke's shape: its width, cap and path, the points taken from the whole device pixel
    /// its path starts in, each exactly as a 32-bit float. Made as Key{}, every byte not set is
    /// zero.
    struct Key {
        float thickness;
        uint32_t shape;  ///< the cap, then the kind of each of the two elements
        float points[8];
    };

    int left = 0, top = 0;
    std::vector<CoverageRow> rows;
    std::vector<uint8_t> coverage;

    size_t Bytes() const {
        return sizeof *this + rows.capacity() * sizeof(CoverageRow) + coverage.capacity();
    }
};

/// Whether a path operation stroked `thickness` device pixels wide at `scale` is drawn from a
/// mask: one straight or curved piece, small, each point a float from the whole device pixel its
/// path starts in. If so, its key, and that pixel.
bool MaskKeyOf(const PassPicture& picture, const DrawOperation& op, double scale, double thickness,
               StrokeMask::Key& key, int& pixelX, int& pixelY);

/// Works out the mask of a key. `shape` and `line` are room to work in.
void MakeMask(const StrokeMask::Key& key, ShapeCoverage& shape, std::vector<DevicePoint>& line,
              StrokeMask& mask);

/// Adds the stroke of a path operation to the shape, in device pixels at `scale`, `thickness`
/// device pixels wide, each point less `offset`, its curves flattened as the shape is set to.
/// `line` is room to work in.
void AddPathStroke(ShapeCoverage& shape, const PassPicture& picture, const DrawOperation& op,
                   double scale, double thickness, DevicePoint offset,
                   std::vector<DevicePoint>& line);
