// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/double_math.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>  // before mpfr.h, which then declares its intmax_t functions
#include <cstring>
#include <limits>
#include <random>

namespace {

// Copies the double's 64 bits, so comparisons tell -0.0 from 0.0 and compare NaN payloads, which
// == cannot.
uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

/// f(x) of MPFR, rounded once to a double (subnormals as a double has them).
template <typename F>
double CorrectlyRounded(F f, double y, double x = 0) {
    // MPFR's exponent range is global, so it is saved here and restored below, keeping it from
    // leaking into later tests. With 53 bits of precision, emin -1073 and emax 1024 match double's
    // range, so mpfr_subnormalize puts tiny results on double's subnormal grid in a single
    // rounding.
    const mpfr_exp_t oldMin = mpfr_get_emin(), oldMax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t a, b, r;
    // The variadic list of mpfr_inits2 must end with a null pointer of type mpfr_ptr.
    mpfr_inits2(53, a, b, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, y, MPFR_RNDN);
    mpfr_set_d(b, x, MPFR_RNDN);
    // t is MPFR's ternary value, the direction in which r was already rounded; mpfr_subnormalize
    // needs it so that it does not round a second time.
    const int t = f(r, a, b);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const double v = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_emin(oldMin);
    mpfr_set_emax(oldMax);
    return v;
}

TEST(DoubleMath, ZerosInfinitiesAndNaNsAreThoseOfIeee754) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("7");
    EXPECT_EQ(Bits(DoubleSin(-0.0)), Bits(-0.0));
    EXPECT_EQ(DoubleCos(-0.0), 1.0);
    EXPECT_TRUE(std::isnan(DoubleSin(inf)) && std::isnan(DoubleCos(-inf)));
    EXPECT_EQ(Bits(DoubleSin(nan)), Bits(nan));
    EXPECT_EQ(DoubleArcCos(1.0), 0.0);
    EXPECT_EQ(DoubleArcCos(-1.0), M_PI);
    EXPECT_EQ(DoubleArcCos(0.0), M_PI_2);
    EXPECT_TRUE(std::isnan(DoubleArcCos(1.0000000000000002)) && std::isnan(DoubleArcCos(-inf)));
    // Signed zeros decide between ±0 and ±pi, infinities give multiples of pi/4, and 1e-320 is
    // subnormal, so its ratio with 1e300 underflows or overflows.
    const double pairs[][2] = {{0.0, 0.0}, {-0.0, -0.0}, {0.0, -3},       {-0.0, 2},      {5, 0.0},
                               {-5, -0.0}, {inf, inf},   {-inf, -inf},    {inf, 3},       {-3, inf},
                               {3, -inf},  {-1, -1},     {1e-320, 1e300}, {1e300, 1e-320}};
    for (const auto& p : pairs) {
        EXPECT_EQ(Bits(DoubleArcTan2(p[0], p[1])), Bits(std::atan2(p[0], p[1])))
            << p[0] << ", " << p[1];
    }
}

TEST(DoubleMath, ValuesAreCorrectlyRounded) {
    // A fixed seed, so every run draws the same 20000 arguments.
    std::mt19937_64 gen(53);
    std::uniform_real_distribution<double> angle(-10, 10), coordinate(-1000, 1000), unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        // Four in five arguments are uniform in (-10, 10). The fifth scales a value in (-1, 1) by
        // 2^k, with k from -1074 to 1025, which reaches subnormals and the largest exponents.
        const double x =
            i % 5 ? angle(gen) : std::ldexp(unit(gen), static_cast<int>(gen() % 2100) - 1074);
        // ASSERT stops the test at the first mismatch, and the streamed x names the argument.
        ASSERT_EQ(Bits(DoubleSin(x)),
                  Bits(CorrectlyRounded([](mpfr_ptr r, mpfr_srcptr a,
                                           mpfr_srcptr) { return mpfr_sin(r, a, MPFR_RNDN); },
                                        x)))
            << x;
        ASSERT_EQ(Bits(DoubleCos(x)),
                  Bits(CorrectlyRounded([](mpfr_ptr r, mpfr_srcptr a,
                                           mpfr_srcptr) { return mpfr_cos(r, a, MPFR_RNDN); },
                                        x)))
            << x;
        // Every third z is shrunk by 1e-9, so y / z is huge and the angle approaches ±pi/2.
        const double y = coordinate(gen), z = coordinate(gen) * (i % 3 ? 1 : 1e-9);
        ASSERT_EQ(Bits(DoubleArcTan2(y, z)), Bits(CorrectlyRounded(
                                                 [](mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b) {
                                                     return mpfr_atan2(r, a, b, MPFR_RNDN);
                                                 },
                                                 y, z)))
            << y << ", " << z;
        // The rasteriser's arguments: 1 - flatness / radius, close to 1.
        const double c =
            i % 2 ? unit(gen) : 1 - std::ldexp(std::fabs(unit(gen)), -static_cast<int>(gen() % 50));
        // Near 1, acos has a steep slope, and small relative errors in the argument show up most
        // there.
        ASSERT_EQ(Bits(DoubleArcCos(c)),
                  Bits(CorrectlyRounded([](mpfr_ptr r, mpfr_srcptr a,
                                           mpfr_srcptr) { return mpfr_acos(r, a, MPFR_RNDN); },
                                        c)))
            << c;
    }
}

}  // namespace
