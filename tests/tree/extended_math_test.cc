// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/extended_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tree/long_double.h"
#include "tree/trig_tables.h"

namespace {

/// Whether long double is the x87's format, so that the C library's extended functions are
/// there to compare with.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
constexpr bool kX87 = true;
#else
// When false, the tests that compare with the C library's long double functions skip.
constexpr bool kX87 = false;
#endif

// Builds an Extended from a raw 64-bit significand (with its explicit integer bit) and a 16-bit
// sign-and-biased-exponent field.
Extended X(uint64_t significand, uint16_t signExponent) {
    return ExtendedFromBits({significand, signExponent});
}

/// Infinities and NaNs, which double carries to Extended unchanged.
using DoubleLimits = std::numeric_limits<double>;

/// The neighbour of a positive normal x whose significand is not a power of two: one ulp up or
/// down.
Extended Neighbour(Extended x, int direction) {
    // Adding ±1 to the significand moves exactly one ulp while the integer bit stays set. Stepping
    // down from a power of two would clear that bit, hence the precondition.
    ExtendedBits b = BitsOf(x);
    b.significand += direction;
    return ExtendedFromBits(b);
}

::testing::AssertionResult SameBits(Extended a, Extended b) {
    // Compares whole bit patterns, so zero signs and NaN payloads count. A failure prints both
    // values as sign-exponent:significand in hex.
    const ExtendedBits x = BitsOf(a), y = BitsOf(b);
    if (x == y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << x.signExponent << ":" << x.significand
                                         << " is not " << y.signExponent << ":" << y.significand;
}

TEST(ExtendedMath, KnownValues) {
    EXPECT_TRUE(SameBits(Sin(-kHalfPi), -1));
    EXPECT_TRUE(SameBits(Sin(kHalfPi), 1));
    EXPECT_TRUE(SameBits(Cos(kPi), -1));
    EXPECT_TRUE(SameBits(Cos(0), 1));
    EXPECT_TRUE(SameBits(Sin(-0.0_x), -0.0_x));
    // The significand of pi with an exponent field two below pi's 0x4000, that is pi/4 rounded.
    const Extended quarterPi = X(0xC90FDAA22168C235u, 0x3FFE);
    EXPECT_TRUE(SameBits(ArcTan2(1, 1), quarterPi));
    // A negative y over a zero x gives exactly -kHalfPi. On the next lines, the sign of a zero y
    // chooses between +pi and -pi when x is negative.
    EXPECT_TRUE(SameBits(ArcTan2(-96, 0), -kHalfPi));
    EXPECT_TRUE(SameBits(ArcTan2(0, -1), kPi));
    EXPECT_TRUE(SameBits(ArcTan2(-0.0_x, -1), -kPi));
    EXPECT_TRUE(SameBits(Power(2, 10), 1024));
    EXPECT_TRUE(SameBits(Power(0.5_x, -4), 16));
    EXPECT_TRUE(SameBits(Power(3, 40), 12157665459056928801.0_x));  // 3^40 fits 64 bits
    // NaN to the power 0 is 1; 0 to a negative odd power is +infinity; -0 and -infinity keep their
    // sign under odd powers; 1e3000^6 overflows to infinity.
    EXPECT_TRUE(SameBits(Power(DoubleLimits::quiet_NaN(), 0), 1));
    EXPECT_TRUE(SameBits(Power(0.0_x, -5), DoubleLimits::infinity()));
    EXPECT_TRUE(SameBits(Power(-0.0_x, 5), -0.0_x));
    EXPECT_TRUE(SameBits(Power(-DoubleLimits::infinity(), -7), -0.0_x));
    EXPECT_TRUE(SameBits(Power(1e3000_x, 6), DoubleLimits::infinity()));
}

/// Arguments where the functions are easiest to get wrong: signed zeros, subnormals, the edges
/// of the exponent range, near multiples of pi/4 and pi/2, the closest approaches to them.
std::vector<Extended> HardArguments() {
    // Among these: X(1, 0) is the smallest subnormal, X(0x7FFF..., 0) the largest subnormal,
    // X(0x8000..., 1) the smallest normal, X(0xFFFF..., 0x7FFE) the largest finite value, and the
    // last entry a negative quiet NaN with a payload.
    std::vector<Extended> v = {0.0_x,
                               X(1, 0),
                               X(0x7FFFFFFFFFFFFFFFu, 0),
                               X(0x8000000000000000u, 1),
                               1e-300_x,
                               0x1p-33_x,
                               0x1p-32_x,
                               1e-10_x,
                               0.5_x,
                               1,
                               2,
                               3,
                               4,
                               5,
                               6,
                               7,
                               1e6_x,
                               1e22_x,
                               0x1p63_x,
                               0x1p64_x,
                               1e300_x,
                               1e4000_x,
                               X(0xFFFFFFFFFFFFFFFFu, 0x7FFE),
                               DoubleLimits::infinity(),
                               DoubleLimits::quiet_NaN(),
                               X(0xC000000000000123u, 0xFFFF)};
    // k pi/4 for k from 1 to 12, that is up to 3 pi, each with its neighbours one ulp below and
    // above.
    for (int k = 1; k <= 12; ++k) {
        const Extended multiple = kHalfPi * k / 2;  // k pi/4, rounded
        v.push_back(multiple);
        v.push_back(Neighbour(multiple, -1));
        v.push_back(Neighbour(multiple, +1));
    }
    // Each table entry is read as m * 2^k. Adding 63 gives the exponent of m's top bit, and 16383
    // is the bias.
    for (const auto& a : trig_tables::kClosestApproaches)
        v.push_back(X(a.m, static_cast<uint16_t>(a.k + 63 + 16383)));
    const size_t n = v.size();
    // Adds the negation of every argument so far, so both signs of each argument are tested.
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    return v;
}

TEST(ExtendedMath, HardArgumentsGiveTheLibrarysValues) {
    if (!kX87) GTEST_SKIP() << "long double is not the x87's format here";
    for (Extended x : HardArguments()) {
        long double s, c;
        // The reference is sincosl of the same bits as a native long double; the results must
        // match it bit for bit.
        sincosl(ToLongDouble(x), &s, &c);
        EXPECT_TRUE(SameBits(Sin(x), FromLongDouble(s))) << "sin " << static_cast<double>(x);
        EXPECT_TRUE(SameBits(Cos(x), FromLongDouble(c))) << "cos " << static_cast<double>(x);
    }
    const Extended inf = DoubleLimits::infinity();
    // Signed zeros in all four combinations, infinities against finite values and each other,
    // subnormals against huge values, and NaN inputs with payloads, which must come out as the
    // library's NaN.
    const Extended pairs[][2] = {{0.0_x, 0.0_x},
                                 {0.0_x, -0.0_x},
                                 {-0.0_x, 0.0_x},
                                 {-0.0_x, -0.0_x},
                                 {0.0_x, 5},
                                 {-0.0_x, -5},
                                 {5, 0.0_x},
                                 {-5, -0.0_x},
                                 {inf, inf},
                                 {inf, -inf},
                                 {-inf, 3},
                                 {3, inf},
                                 {3, -inf},
                                 {-3, -inf},
                                 {1, 1},
                                 {-1, -1},
                                 {1, -1},
                                 {-96, 0},
                                 {X(1, 0), 1},
                                 {1, X(1, 0)},
                                 {1e-4000_x, 1e4000_x},
                                 {-1e-4000_x, -1e4000_x},
                                 {1e4000_x, 1e-4000_x},
                                 {X(1, 0), -1},
                                 {0x1p-16400_x, 0x1p-20_x},
                                 {3, 4},
                                 {DoubleLimits::quiet_NaN(), 1},
                                 {1, X(0xC000000000000123u, 0xFFFF)},
                                 {X(0xC000000000000123u, 0x7FFF), X(0xC000000000000456u, 0xFFFF)}};
    for (const auto& p : pairs) {
        EXPECT_TRUE(SameBits(ArcTan2(p[0], p[1]),
                             FromLongDouble(atan2l(ToLongDouble(p[0]), ToLongDouble(p[1])))))
            << static_cast<double>(p[0]) << ", " << static_cast<double>(p[1]);
    }
}

/// |a - b| in units of the last place of the larger, for finite a and b.
long double UlpsApart(long double a, long double b) {
    // The ulp is 2^(e - 63) for a 64-bit significand with e the binade of the larger value. The
    // floor at -16382 gives zeros and subnormals the fixed subnormal ulp. Example: a = 1 and b = 1
    // + 2^-63 give e = 0, an ulp of 2^-63, and a result of 1.
    const long double larger = std::fmax(std::fabs(a), std::fabs(b));
    const int exponent = larger == 0 ? -16382 : std::max(std::ilogb(larger), -16382);
    return std::fabs(a - b) / std::ldexp(1.0L, exponent - 63);
}

TEST(ExtendedMath, SinesAndCosinesAreTheLibrarysAndArcTangentsWithinAnUlp) {
    if (!kX87) GTEST_SKIP() << "long double is not the x87's format here";
    std::mt19937_64 gen(2026);
    std::uniform_real_distribution<double> angle(-8, 8), coordinate(-2000, 2000);
    for (int i = 0; i < 200000; ++i) {
        // A second double scaled by 2^-55 fills significand bits below double's 53, so the
        // argument uses the full 64-bit precision.
        Extended x = angle(gen) + static_cast<Extended>(angle(gen)) * 0x1p-55_x;
        if (i % 4 == 3) {  // any exponent at all
            // One in four arguments has a random significand with its integer bit forced on and an
            // exponent field from 0 to 0x7FFE with either sign: any finite normal pattern.
            x = ExtendedFromBits({gen() | (uint64_t{1} << 63),
                                  static_cast<uint16_t>(gen() % 0x7FFF | (gen() & 0x8000))});
        }
        long double s, c;
        sincosl(ToLongDouble(x), &s, &c);
        ASSERT_TRUE(SameBits(Sin(x), FromLongDouble(s))) << static_cast<double>(x);
        ASSERT_TRUE(SameBits(Cos(x), FromLongDouble(c))) << static_cast<double>(x);
        // The x87's FPATAN is not correctly rounded: an ulp off in about 2 % of arguments.
        const Extended y = coordinate(gen), z = coordinate(gen) * (i % 7 ? 1 : 1e-6);
        // Unlike sine and cosine, the arc tangent only has to come within one ulp of atan2l.
        ASSERT_LE(UlpsApart(ToLongDouble(ArcTan2(y, z)), atan2l(ToLongDouble(y), ToLongDouble(z))),
                  1)
            << static_cast<double>(y) << ", " << static_cast<double>(z);
    }
}

// Each value is computed once, then asked for again in another order. The results must be the same
// bits, so an answer may not depend on which arguments were asked for in between.
TEST(ExtendedMath, RepeatedArgumentsComeFromTheTablesUnchanged) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> angle(-12, 12);
    std::vector<Extended> args;
    for (int i = 0; i < 30000; ++i) args.push_back(angle(gen));
    std::vector<SineAndCosine> first;
    std::vector<Extended> firstAngles;
    for (size_t i = 0; i < args.size(); ++i) {
        first.push_back(SinCos(args[i]));
        // Each argument is paired for ArcTan2 with another argument, picked by multiplying its
        // index by 7919 modulo the count.
        firstAngles.push_back(ArcTan2(args[i], args[(i * 7919) % args.size()]));
    }
    // Again, in another order: hits, and slots taken over by other arguments in between.
    for (size_t j = 0; j < args.size(); ++j) {
        // 104729 shares no factor with 30000, so as j runs over all indices, i visits each index
        // exactly once, in a scrambled order.
        const size_t i = (j * 104729) % args.size();
        ASSERT_TRUE(SameBits(SinCos(args[i]).sin, first[i].sin));
        ASSERT_TRUE(SameBits(SinCos(args[i]).cos, first[i].cos));
        ASSERT_TRUE(SameBits(ArcTan2(args[i], args[(i * 7919) % args.size()]), firstAngles[i]));
    }
}

}  // namespace
