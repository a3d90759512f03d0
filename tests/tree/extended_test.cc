// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/extended.h"

#include <gtest/gtest.h>

TEST(ExtendedBits, AreTheX87Layout) {
    const struct {
        Extended x;
        ExtendedBits bits;
    } cases[] = {
        {1, {0x8000000000000000u, 0x3FFF}},
        {-2, {0x8000000000000000u, 0xC000}},
        {0, {0, 0}},
        {ExtendedFromBits({0xC90FDAA22168C235u, 0x4000}), {0xC90FDAA22168C235u, 0x4000}},
        {ExtendedFromBits({1, 0}), {1, 0}},  // the smallest subnormal
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BitsOf(c.x).significand, c.bits.significand);
        EXPECT_EQ(BitsOf(c.x).signExponent, c.bits.signExponent);
    }
    EXPECT_TRUE(BitsOf(ExtendedFromBits({0xC000000000000000u, 0xFFFF})) ==
                (ExtendedBits{0xC000000000000000u, 0xFFFF}));
}
