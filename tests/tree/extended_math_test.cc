// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/extended_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "tree/extended.h"

namespace {

#if SYLVANOR_X87_LONG_DOUBLE

bool SameBits(Extended a, long double b) {
    if (IsNaN(a) && std::isnan(b)) return true;
    return BitsOf(a) == BitsOf<long double>(b);
}

Extended E(long double x) { return ExtendedFromBits(BitsOf<long double>(x)); }

/// Angles as the engine makes them: small and large, both signs, and repeated, so the tables'
/// hits and replacements are both exercised.
std::vector<long double> Arguments() {
    std::mt19937_64 gen(2026);
    std::uniform_real_distribution<double> angle(-12, 12);
    std::vector<long double> v;
    for (int i = 0; i < 60000; ++i) {
        const long double a = angle(gen) + static_cast<long double>(angle(gen)) * 1e-12L;
        v.push_back(a);
        if (i % 3 == 0) v.push_back(a);
    }
    for (long double x :
         {0.0L, -0.0L, 1.5707963267948966193L, -1.5707963267948966193L, 3.14159265358979323851L,
          1e30L, -1e-300L, std::numeric_limits<long double>::infinity(),
          std::numeric_limits<long double>::quiet_NaN()})
        v.push_back(x);
    return v;
}

TEST(ExtendedMath, SineCosineAndArcTangentAreTheLibrarysToTheBit) {
    const std::vector<long double> args = Arguments();
    for (int round = 0; round < 2; ++round) {  // the second round reads from the tables
        for (size_t i = 0; i < args.size(); ++i) {
            const long double x = args[i];
            const long double y = args[(i * 7919) % args.size()];
            ASSERT_TRUE(SameBits(Sin(E(x)), sinl(x))) << static_cast<double>(x);
            ASSERT_TRUE(SameBits(Cos(E(x)), cosl(x))) << static_cast<double>(x);
            ASSERT_TRUE(SameBits(ArcTan2(E(y), E(x)), atan2l(y, x)))
                << static_cast<double>(y) << ", " << static_cast<double>(x);
        }
    }
}

TEST(ExtendedMath, RoundIsTheLibrarysRoundingToEven) {
    for (long double x : Arguments()) {
        if (!std::isfinite(x) || std::fabs(x) > 1e6L) continue;  // those give INT64_MIN
        const long double scaled = x * 1000;
        ASSERT_EQ(Round(E(scaled)), static_cast<int64_t>(rintl(scaled))) << static_cast<double>(x);
        ASSERT_EQ(Round(E(std::floor(scaled) + 0.5L)),
                  static_cast<int64_t>(rintl(std::floor(scaled) + 0.5L)));
    }
}

#endif

}  // namespace
