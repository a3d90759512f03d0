// SPDX-License-Identifier: GPL-3.0-or-later
// Power against the C library's powl, over the bases and levels the engine meets: every spread
// factor the panel's track bar gives (0.500 to 1.500), bases as the settings store's 32-bit
// floats and recipes' numbers give them, every level a pass reaches (the drawn levels stop at
// 19), and every stroke thickness.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "tree/extended.h"
#include "tree/extended_math.h"
#include "tree/long_double.h"

namespace {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
constexpr bool kX87 = true;
#else
constexpr bool kX87 = false;
#endif

bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

/// The bases: the panel's 1001 positions, floats around them, and recipes' arbitrary numbers.
std::vector<Extended> Bases() {
    std::vector<Extended> v;
    for (int position = 500; position <= 1500; ++position)
        v.push_back(static_cast<Extended>(position) / 1000);
    std::mt19937_64 gen(25);
    std::uniform_int_distribution<uint32_t> floats(0x3E800000u, 0x40400000u);  // 0.25 to 3
    for (int i = 0; i < 3000; ++i) {
        const uint32_t bits = floats(gen);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        v.push_back(f);
    }
    std::uniform_real_distribution<double> number(-4, 4);
    for (int i = 0; i < 3000; ++i)
        v.push_back(number(gen) + static_cast<Extended>(number(gen)) * 0x1p-50);
    return v;
}

/// |a - b| in units of the last place of the larger; both finite.
long double UlpsApart(long double a, long double b) {
    const long double larger = std::fmax(std::fabs(a), std::fabs(b));
    const int exponent = larger == 0 ? -16382 : std::max(std::ilogb(larger), -16382);
    return std::fabs(a - b) / std::ldexp(1.0L, exponent - 63);
}

TEST(Power, ExponentsBelowFourAreTheLibrarysSquareAndMultiply) {
    if (!kX87) GTEST_SKIP() << "long double is not the x87's format here";
    for (Extended base : Bases()) {
        for (int n = -3; n <= 3; ++n) {
            ASSERT_TRUE(SameBits(Power(base, n), FromLongDouble(powl(ToLongDouble(base), n))))
                << static_cast<double>(base) << "^" << n;
        }
    }
}

// From 4 on the library goes through the processor's F2XM1, which is not correctly rounded and
// differs between processors; the own powers are correctly rounded (tests/tree/trig_kernels).
TEST(Power, LevelsFromFourOnAreWithinAnUlpOfTheLibrarys) {
    if (!kX87) GTEST_SKIP() << "long double is not the x87's format here";
    for (Extended base : Bases()) {
        for (int n = 4; n <= 19; ++n) {
            ASSERT_LE(UlpsApart(ToLongDouble(Power(base, n)), powl(ToLongDouble(base), n)), 1)
                << static_cast<double>(base) << "^" << n;
        }
    }
}

TEST(Power, StrokeThicknessesAreTheLibrarys) {
    if (!kX87) GTEST_SKIP() << "long double is not the x87's format here";
    auto thickness = [](int64_t tw, Extended power) { return Round(tw * 0.85_x * power); };
    std::mt19937_64 gen(19);
    std::vector<int64_t> widths;
    for (int64_t tw = 1; tw <= 100000; ++tw) widths.push_back(tw);
    for (int i = 0; i < 100000; ++i) widths.push_back(static_cast<int64_t>(gen() % INT32_MAX) + 1);
    for (int level = 0; level <= 20; ++level) {
        const Extended own = Power(0.74_x, level - 1),
                       library = FromLongDouble(powl(0.74L, level - 1));
        for (int64_t tw : widths) ASSERT_EQ(thickness(tw, own), thickness(tw, library)) << tw;
    }
}

}  // namespace
