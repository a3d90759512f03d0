// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/library_sincos.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>  // before mpfr.h, which then declares its intmax_t functions
#include <random>

#include "tree/long_double.h"
#include "tree/trig_tables.h"

namespace {

/// How many ulps of x's format v lies from the exact value, against MPFR at 300 bits.
double UlpsFromExact(Extended v, const mpfr_t exact) {
    const ExtendedBits b = BitsOf(v);
    mpfr_t d;
    mpfr_init2(d, 300);
    mpfr_set_uj(d, b.significand, MPFR_RNDN);
    const int64_t biased = b.signExponent & 0x7FFF;
    const int64_t lsb = (biased == 0 ? 1 : biased) - 16383 - 63;
    mpfr_mul_2si(d, d, lsb, MPFR_RNDN);
    if (b.signExponent & 0x8000) mpfr_neg(d, d, MPFR_RNDN);
    mpfr_sub(d, d, exact, MPFR_RNDN);
    // One ulp of the exact value's binade.
    const int64_t binade =
        mpfr_zero_p(exact) ? -16382 : std::max<int64_t>(mpfr_get_exp(exact) - 1, -16382);
    mpfr_mul_2si(d, d, -(binade - 63), MPFR_RNDN);
    const double ulps = std::fabs(mpfr_get_d(d, MPFR_RNDN));
    mpfr_clear(d);
    return ulps;
}

// The library's own accuracy, which its reproduction keeps: within 2 ulps of the exact value
// (1.44 at worst in a million arguments; 1 in 16000 is more than 1 ulp off), for small angles,
// every exponent and the arguments nearest a multiple of pi/2.
TEST(LibrarySinCos, IsWithinTwoUlpsOfTheExactValue) {
    std::mt19937_64 gen(42);
    mpfr_t x, s, c;
    mpfr_inits2(300, x, s, c, static_cast<mpfr_ptr>(nullptr));
    double worst = 0;
    for (int i = 0; i < 60000; ++i) {
        ExtendedBits b{gen() | (uint64_t{1} << 63), 0};
        const int exponent =
            i % 2 ? static_cast<int>(gen() % 40) - 36 : static_cast<int>(gen() % 32766) - 16382;
        b.signExponent = static_cast<uint16_t>((exponent + 16383) | (gen() & 0x8000));
        if (i < 8) {
            const auto& a = trig_tables::kClosestApproaches[i / 2];
            b = {a.m, static_cast<uint16_t>((a.k + 63 + 16383) | (i % 2 ? 0x8000 : 0))};
        }
        const Extended v = ExtendedFromBits(b);
        mpfr_set_uj(x, b.significand, MPFR_RNDN);
        mpfr_mul_2si(x, x, exponent - 63, MPFR_RNDN);
        if (i < 8)
            mpfr_mul_2si(x, x, trig_tables::kClosestApproaches[i / 2].k - (exponent - 63),
                         MPFR_RNDN);
        if (b.signExponent & 0x8000) mpfr_neg(x, x, MPFR_RNDN);
        mpfr_sin_cos(s, c, x, MPFR_RNDN);
        const LibrarySineAndCosine r = LibrarySinCos(v);
        const double es = UlpsFromExact(r.sin, s), ec = UlpsFromExact(r.cos, c);
        worst = std::max({worst, es, ec});
        ASSERT_LT(es, 2) << std::hexfloat << ToLongDouble(v);
        ASSERT_LT(ec, 2) << std::hexfloat << ToLongDouble(v);
    }
    mpfr_clears(x, s, c, static_cast<mpfr_ptr>(nullptr));
    RecordProperty("worst_ulps", std::to_string(worst));
}

TEST(LibrarySinCos, RefusedEncodingsGiveTheIndefiniteNaN) {
    const ExtendedBits indefinite{0xC000000000000000u, 0xFFFF};
    const Extended unnormal = ExtendedFromBits({0x4000000000000000u, 0x4001});
    EXPECT_TRUE(BitsOf(LibrarySinCos(unnormal).sin) == indefinite);
    EXPECT_TRUE(BitsOf(LibrarySinCos(unnormal).cos) == indefinite);
}

}  // namespace
