// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing_fixture.h"
#include "tree/extended.h"

// Each half goes to the even neighbour (8.5 to 8, 25.5 to 26, -2.5 to -2), and other values go to
// the nearest; ExtendedRatio(85, 100) * 10 is exactly 8.5 and so gives 8.
TEST(Round, HalvesGoToTheEvenNeighbour) {
    const struct {
        Extended x;
        int64_t rounded;
    } cases[] = {{8.5, 8}, {25.5, 26}, {-2.5, -2}, {-3.5, -4},
                 {0.6, 1}, {82.8, 83}, {-0.4, 0},  {ExtendedRatio(85, 100) * 10, 8}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.rounded) << static_cast<double>(c.x);
}

// NaN, infinity and any magnitude beyond int64_t all give INT64_MIN rather than a saturated value.
TEST(Round, ValuesThatDoNotFitGiveTheIndefiniteInteger) {
    EXPECT_EQ(Round(std::numeric_limits<double>::quiet_NaN()), INT64_MIN);
    EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), INT64_MIN);
    EXPECT_EQ(Round(1e30), INT64_MIN);
}

// The state steps as s x 134775813 + 1 mod 2^32, and Random(n) is (s x n) >> 32 of the new state:
// from 0 the state becomes 1, and 1 x 100 >> 32 is 0.
TEST(Random, IsTheLinearCongruentialGenerator) {
    SetRandomState(0);
    EXPECT_EQ(Random(100), 0);  // state 1
    EXPECT_EQ(RandomState(), 1u);
    EXPECT_EQ(Random(1000), static_cast<int32_t>((134775814ull * 1000) >> 32));
    EXPECT_EQ(RandomState(), 134775814u);
    SetRandomState(0xFFFFFFFFu);
    Random(7);
    EXPECT_EQ(RandomState(), 0xFFFFFFFFu * 134775813u + 1u);
}

// MakeNextDraw(200, v) leaves a state whose next Random(200) returns v, checked from 0 up to the
// top value 199.
TEST(Random, MakeNextDrawHitsTheWantedValue) {
    for (int32_t v : {0, 41, 150, 199}) {
        MakeNextDraw(200, v);
        EXPECT_EQ(Random(200), v);
    }
}

// Counts of 0, 1 and 65537 check that skipping nothing, a single step and more than 2^16 steps all
// land on the drawn state.
TEST(Random, SkippingDrawsLeavesTheStateWhereDrawingThemDoes) {
    for (uint32_t count : {0u, 1u, 2u, 8u, 24u, 1000u, 65537u}) {
        SetRandomState(0xDEADBEEFu);
        for (uint32_t i = 0; i < count; ++i) Random(100);
        const uint32_t drawn = RandomState();
        SetRandomState(0xDEADBEEFu);
        SkipRandom(count);
        EXPECT_EQ(RandomState(), drawn) << count << " draws";
    }
}
