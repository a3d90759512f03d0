// SPDX-License-Identifier: GPL-3.0-or-later
// Small strokes drawn from masks. Branch tips lie on whole or half pixels and their control
// points a whole number of pixels from them, so the last levels of a large tree repeat the same
// small stroke, shifted by whole pixels, thousands of times (preset D at twelve levels strokes
// 772,000 paths of 8,300 different shapes). The exact coverage of each different one is worked
// out once and painted in place in the stroke's colour: the very pixels its own coverage would
// give there.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "render/pass_picture.h"
#include "render/shape_coverage.h"
#include "render/stamp_table.h"

/// The coverage of one stroke as rows of a small picture whose top left corner goes to a whole
/// device pixel: (left, top) from the pixel its path starts in.
struct StrokeMask {
    int left = 0, top = 0;
    std::vector<CoverageRow> rows;
    std::vector<uint8_t> coverage;
};

/// The masks made on one thread, kept for the next pictures: a window draws picture after
/// picture of one tree, whose last levels keep their shapes. A mask, once made, stays where it
/// is for the thread's life; past a limit no more are made and strokes are drawn on their own.
class StrokeMasks {
public:
    /// This thread's masks.
    static StrokeMasks& ThisThreads();

    /// The mask of a path operation stroked `thickness` device pixels wide at `scale`, and where
    /// its top left corner goes in device pixels; null when the stroke is drawn on its own (it
    /// is large, its path is not one straight or curved piece, or the limit is reached). A
    /// mask's rows are a whole number of four pixels long, the last ones not covered.
    const StrokeMask* Mask(const PassPicture& picture, const DrawOperation& op, double scale,
                           double thickness, int& left, int& top);

    /// A stroke's shape: its width, cap and path, the points taken from the whole device pixel
    /// its path starts in, each exactly as a 32-bit float. Made as Key{}, every byte not set is
    /// zero.
    struct Key {
        float thickness;
        uint32_t shape;  ///< the cap, then the kind of each of the two elements
        float points[8];
    };

private:
    StampTable<Key> table;
    std::deque<StrokeMask> masks;
    ShapeCoverage shape;
    std::vector<DevicePoint> line;
};

/// Adds the stroke of a path operation to the shape, in device pixels at `scale`, `thickness`
/// device pixels wide, each point less `offset`, its curves flattened as the shape is set to.
/// `line` is room to work in.
void AddPathStroke(ShapeCoverage& shape, const PassPicture& picture, const DrawOperation& op,
                   double scale, double thickness, DevicePoint offset,
                   std::vector<DevicePoint>& line);
