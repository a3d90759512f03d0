// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens for any stored geometry, hand-edited or damaged ones included.
#include "app/restored_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One stored placement and the frame it must open as; what names the case in the failure trace.
struct Case {
    const char* what;
    WindowPlacement stored;
    QRect opens;
};

TEST(RestoredFrame, StaysWhereStoredWhenReachableAndComesBackWhenNot) {
    // Two screens side by side: 1024 x 768 at the origin and 1280 x 1024 to its right.
    const std::vector<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
    // In "far left" the frame opens at -700, so 100 of its 800 pixels stay on the first screen.
    const Case cases[] = {
        {"as stored", {40, 30, 900, 650}, QRect(40, 30, 900, 650)},
        {"on the second screen", {1500, 300, 800, 600}, QRect(1500, 300, 800, 600)},
        {"below the smallest", {40, 30, 500, 400}, QRect(40, 30, 800, 600)},
        {"one side below", {40, 30, 900, 500}, QRect(40, 30, 900, 600)},
        {"zero and negative sizes", {0, 0, 0, -5}, QRect(0, 0, 800, 600)},
        {"far left", {-3000, 45, 800, 600}, QRect(-700, 45, 800, 600)},
        {"title bar above the screen", {100, -20, 800, 600}, QRect(100, 0, 800, 600)},
        {"below every screen: the nearer one", {100, 5000, 800, 600}, QRect(324, 924, 800, 600)},
        {"the largest int", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, QRect(2204, 924, 8192, 8192)},
        {"the smallest int", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, QRect(-700, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RestoredGeometry restored = RestoredFrame(c.stored, screens);
        EXPECT_EQ(restored.frame, c.opens);
        // A warning is expected only when a stored side exceeds kLargestRestoredSide, so INT_MIN
        // and negative sizes give none while INT_MAX does and is cut to 8192.
        EXPECT_EQ(restored.warning.isEmpty(), c.stored.Width <= kLargestRestoredSide &&
                                                  c.stored.Height <= kLargestRestoredSide);
    }
}

// With an empty screen list the position is not pulled back; only huge coordinates are clamped, to
// plus or minus 2^24.
TEST(RestoredFrame, WithoutScreensOnlyTheArithmeticIsKeptSafe) {
    const RestoredGeometry far = RestoredFrame({-3000, 45, 800, 600}, {});
    EXPECT_EQ(far.frame, QRect(-3000, 45, 800, 600));
    const RestoredGeometry huge = RestoredFrame({INT_MAX, INT_MIN, 800, 600}, {});
    EXPECT_EQ(huge.frame, QRect(1 << 24, -(1 << 24), 800, 600));
    // Without that clamp, INT_MAX plus a width of 800 would wrap negative.
    EXPECT_GT(huge.frame.right(), huge.frame.left());  // no overflow in the far corner
}

}  // namespace
