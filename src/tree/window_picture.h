// SPDX-License-Identifier: GPL-3.0-or-later
// How the tree picture's size follows the main window's outer size: the picture spans the
// window less its frame at the sides, and less the frame, the parameter panel and the margins
// around the panel below. The drawing pass, the window's first layout, the recipe's checks and
// the renderer's --size and --window all go through these two functions.
#pragma once

#include <cstdint>

/// A size in whole pixels, wide enough for any side an int holds, less or more a margin.
struct PixelSize {
    int64_t width = 0;
    int64_t height = 0;
};

/// The tree picture of a main window whose outer size is `window`: 4 pixels narrower and 198
/// lower.
constexpr PixelSize PictureSizeForWindow(PixelSize window) {
    return {window.width - 4, window.height - 198};
}

/// The main window's outer size whose tree picture is `picture`: the inverse of the above.
constexpr PixelSize WindowSizeForPicture(PixelSize picture) {
    return {picture.width + 4, picture.height + 198};
}
