// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/restored_geometry.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Far beyond any desktop, and far enough inside int that a window's sides can be added to it.
constexpr int64_t kFarthestPosition = 1 << 24;

int64_t Clamp(int64_t value, int64_t low, int64_t high) {
    return std::max(low, std::min(value, std::max(low, high)));
}

}  // namespace

RestoredGeometry RestoredFrame(const WindowPlacement& stored, const std::vector<QRect>& screens) {
    RestoredGeometry restored;
    const int64_t w = Clamp(stored.Width, kSmallestOuterWidth, kLargestRestoredSide);
    const int64_t h = Clamp(stored.Height, kSmallestOuterHeight, kLargestRestoredSide);
    if (stored.Width > kLargestRestoredSide || stored.Height > kLargestRestoredSide) {
        restored.warning = QCoreApplication::translate(
                               "RestoredGeometry",
                               "保存されたウィンドウの大きさ %1 × %2 はどの画面よりも大きいため、"
                               "幅と高さを %3 ピクセルまでにして開きました。")
                               .arg(stored.Width)
                               .arg(stored.Height)
                               .arg(kLargestRestoredSide);
    }

    int64_t left = Clamp(stored.Left, -kFarthestPosition, kFarthestPosition);
    int64_t top = Clamp(stored.Top, -kFarthestPosition, kFarthestPosition);
    // On each screen: the nearest place where the title bar is on it and enough of the window
    // beside it. The screen needing the shortest move wins; a place already fine needs none.
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    int64_t bestLeft = left;
    int64_t bestTop = top;
    for (const QRect& screen : screens) {
        if (screen.isEmpty()) continue;
        const int64_t x = Clamp(left, int64_t{screen.left()} - w + kReachableMargin,
                                int64_t{screen.right()} + 1 - kReachableMargin);
        const int64_t y = Clamp(top, screen.top(), int64_t{screen.bottom()} + 1 - kReachableMargin);
        const int64_t distance = std::abs(x - left) + std::abs(y - top);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestLeft = x;
            bestTop = y;
        }
    }
    restored.frame = QRect(static_cast<int>(bestLeft), static_cast<int>(bestTop),
                           static_cast<int>(w), static_cast<int>(h));
    return restored;
}
