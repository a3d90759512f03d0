// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels against MPFR, an independent arbitrary-precision library: the value before the
// final rounding within the stated bound, and the rounded value the correctly rounded one.
#include "tree/trig_kernels.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>  // before mpfr.h, which then declares its intmax_t functions
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tree/trig_tables.h"

namespace {

/// An MPFR number of 400 bits, freed with its scope.
struct Big {
    // 400 bits is far more than the 128-bit kernels carry, so MPFR's own rounding adds nothing
    // measurable to errors checked near 2^-112.
    mpfr_t v;
    Big() { mpfr_init2(v, 400); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// The 128-bit significand hi:lo is read as an integer and scaled by 2^(exponent - 127), so a
// significand with its top bit set puts the value in [2^exponent, 2^(exponent+1)); hi = 2^63, lo =
// 0, exponent 0 gives 1. The 64-bit low word and the 400-bit sum are exact.
void Set(mpfr_t out, const WideFloat& w) {
    mpfr_t low;
    mpfr_init2(low, 64);
    mpfr_set_uj(low, w.significand.lo, MPFR_RNDN);
    mpfr_set_uj(out, w.significand.hi, MPFR_RNDN);
    mpfr_mul_2ui(out, out, 64, MPFR_RNDN);
    mpfr_add(out, out, low, MPFR_RNDN);
    mpfr_clear(low);
    mpfr_mul_2si(out, out, w.exponent - 127, MPFR_RNDN);
    if (w.negative) mpfr_neg(out, out, MPFR_RNDN);
}

/// log2 of |w - exact| / |exact|; -1000 for no error.
double ErrorLog2(const WideFloat& w, const mpfr_t exact) {
    // The difference is tested for zero before dividing, so an exact result gives -1000 instead of
    // the log of zero.
    Big d;
    Set(d.v, w);
    mpfr_sub(d.v, d.v, exact, MPFR_RNDN);
    if (mpfr_zero_p(d.v)) return -1000;
    mpfr_div(d.v, d.v, exact, MPFR_RNDN);
    mpfr_abs(d.v, d.v, MPFR_RNDN);
    mpfr_log2(d.v, d.v, MPFR_RNDN);
    return mpfr_get_d(d.v, MPFR_RNDN);
}

/// `exact` rounded to `precision` bits, to nearest with halves to even, with the smallest
/// subnormal 2^minSubnormal (as MPFR counts exponents: the significand in [1/2, 1)).
template <typename Decode>
auto RoundedWith(const mpfr_t exact, int precision, mpfr_exp_t emin, mpfr_exp_t emax,
                 Decode decode) {
    // MPFR's exponent range is global, so it is narrowed only around the rounding and restored
    // before decode. mpfr_check_range turns a too-large value into infinity. Given the ternary
    // value t of the first rounding, mpfr_subnormalize rounds again at the subnormal precision
    // without double rounding.
    const mpfr_exp_t oldMin = mpfr_get_emin(), oldMax = mpfr_get_emax();
    mpfr_t r;
    mpfr_init2(r, precision);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    int t = mpfr_set(r, exact, MPFR_RNDN);
    t = mpfr_check_range(r, t, MPFR_RNDN);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    mpfr_set_emin(oldMin);
    mpfr_set_emax(oldMax);
    const auto result = decode(r);
    mpfr_clear(r);
    return result;
}

ExtendedBits CorrectlyRoundedExtended(const mpfr_t exact) {
    // The precision is 64 bits and emin is -16444: the smallest extended subnormal, 2^-16445, is
    // 0.5 x 2^-16444 in MPFR's count. Values from 2^16384 up overflow.
    return RoundedWith(exact, 64, -16444, 16384, [](mpfr_t r) -> ExtendedBits {
        const uint16_t sign = mpfr_signbit(r) ? 0x8000 : 0;
        if (mpfr_zero_p(r)) return {0, sign};
        // Infinity keeps the explicit integer bit set beside an all-ones exponent field.
        if (mpfr_inf_p(r)) return {uint64_t{1} << 63, static_cast<uint16_t>(sign | 0x7FFF)};
        mpz_t z;
        mpz_init(z);
        const mpfr_exp_t e = mpfr_get_z_2exp(z, r);  // r = z x 2^e, |z| of 64 bits
        mpz_abs(z, z);
        uint64_t m = 0;
        mpz_export(&m, nullptr, -1, sizeof m, 0, 0, z);
        mpz_clear(z);
        // top is the exponent of the leading bit: 1.0 gives z = 2^63, e = -63, top = 0 and the
        // biased field 16383. Below -16382 the field is 0 and the significand moves right by the
        // shortfall. The bits shifted out are zero because subnormalize has already rounded them
        // away.
        const int64_t top = e + 63;
        if (top >= -16382) return {m, static_cast<uint16_t>(sign | (top + 16383))};
        return {m >> (-16382 - top), sign};
    });
}

// The precision is 53 bits, emin -1073 for the smallest subnormal 2^-1074, and emax 1024. r is
// already rounded, so mpfr_get_d returns it unchanged and its bits are copied out.
uint64_t CorrectlyRoundedDouble(const mpfr_t exact) {
    return RoundedWith(exact, 53, -1073, 1024, [](mpfr_t r) {
        const double d = mpfr_get_d(r, MPFR_RNDN);
        uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    });
}

// The significand is shifted until its top bit is set and the exponent is lowered by the same
// count, matching Set: x = 1 gives z = 2^63, e = -63 and exponent 0. x must be non-zero, since
// __builtin_clzll of 0 is undefined.
WideFloat Wide128(const mpfr_t x) {  // an exact value of at most 64 bits
    mpz_t z;
    mpz_init(z);
    const mpfr_exp_t e = mpfr_get_z_2exp(z, x);
    const bool negative = mpz_sgn(z) < 0;
    mpz_abs(z, z);
    uint64_t m = 0;
    mpz_export(&m, nullptr, -1, sizeof m, 0, 0, z);
    mpz_clear(z);
    const int zeros = __builtin_clzll(m);
    return {Wide{m << zeros, 0}, e + 63 - zeros, negative};
}

/// Extended arguments of every kind: small angles, every exponent, subnormals, near multiples
/// of pi/2 (within a few ulps of k pi/2 for k up to 2^40) and the closest approaches of all.
std::vector<WideFloat> Arguments(int count) {
    // The fixed seed gives the same arguments on every run, and i % 4 picks one of four kinds in
    // turn.
    std::mt19937_64 gen(20261215);
    std::vector<WideFloat> v;
    Big halfPi, x;
    mpfr_const_pi(halfPi.v, MPFR_RNDN);
    mpfr_div_2ui(halfPi.v, halfPi.v, 1, MPFR_RNDN);
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    for (int i = 0; i < count; ++i) {
        const bool negative = gen() & 1;
        uint64_t m = gen() | (uint64_t{1} << 63);
        int64_t exponent;
        switch (i % 4) {
            case 0:  // below 8
                // Exponents -37 to 2 with the top bit set give magnitudes from 2^-37 to just under
                // 8.
                exponent = static_cast<int64_t>(gen() % 40) - 37;
                break;
            case 1:  // anywhere, subnormals too
                // Exponents run from -16446 to 16383. Below -16382 the significand loses low bits
                // by the shortfall, and one shifted to nothing becomes 1 so that it can still be
                // normalised.
                exponent = static_cast<int64_t>(gen() % 32830) - 16446;
                if (exponent < -16382) m >>= -16382 - exponent;
                if (!m) m = 1;
                break;
            case 2: {  // near k pi/2
                // k is 1 plus a draw below 2^j, for j up to 40. k pi/2 is formed at 400 bits,
                // rounded to 64 bits and raised 0 to 3 ulps, then pushed directly, so continue
                // skips the generic push below.
                const uint64_t k = 1 + gen() % (uint64_t{1} << (gen() % 41));
                mpfr_mul_ui(x.v, halfPi.v, k, MPFR_RNDN);
                mpfr_set(rounded, x.v, MPFR_RNDN);
                for (uint64_t step = gen() % 4; step; --step) mpfr_nextabove(rounded);
                WideFloat w = Wide128(rounded);
                w.negative = negative;
                v.push_back(w);
                continue;
            }
            default:  // up to 2^70
                exponent = static_cast<int64_t>(gen() % 71);
                break;
        }
        // zeros is non-zero only after a subnormal shift; normalising keeps the significand's top
        // bit set as Set expects.
        const int zeros = __builtin_clzll(m);
        v.push_back({Wide{m << zeros, 0}, exponent - zeros, negative});
    }
    mpfr_clear(rounded);
    // Under Set's scaling each table entry becomes a.m x 2^a.k, and it is added in both signs.
    for (const auto& a : trig_tables::kClosestApproaches) {
        for (bool negative : {false, true}) v.push_back({Wide{a.m, 0}, a.k + 63, negative});
    }
    return v;
}

// For each argument, the unrounded kernel results must lie within 2^-112 relative of MPFR's. Their
// extended and double roundings must match MPFR's correctly rounded bits. The worst error seen is
// recorded as a test property.
TEST(TrigKernels, SineAndCosineAreWithinTheirBoundAndCorrectlyRounded) {
    Big x, s, c;
    double worst = -1000;
    for (const WideFloat& w : Arguments(40000)) {
        Set(x.v, w);
        mpfr_sin_cos(s.v, c.v, x.v, MPFR_RNDN);
        const WideSineAndCosine k = SinCosKernel(w);
        const double es = ErrorLog2(k.sin, s.v), ec = ErrorLog2(k.cos, c.v);
        worst = std::max({worst, es, ec});
        ASSERT_LT(es, -112) << mpfr_get_d(x.v, MPFR_RNDN);
        ASSERT_LT(ec, -112) << mpfr_get_d(x.v, MPFR_RNDN);
        ASSERT_TRUE(ToExtendedBits(k.sin) == CorrectlyRoundedExtended(s.v));
        ASSERT_TRUE(ToExtendedBits(k.cos) == CorrectlyRoundedExtended(c.v));
        ASSERT_EQ(ToDoubleBits(k.sin), CorrectlyRoundedDouble(s.v));
        ASSERT_EQ(ToDoubleBits(k.cos), CorrectlyRoundedDouble(c.v));
    }
    RecordProperty("worst_error_log2", std::to_string(worst));
}

TEST(TrigKernels, ArcTangentIsWithinItsBoundAndCorrectlyRounded) {
    const std::vector<WideFloat> args = Arguments(40000);
    std::mt19937_64 gen(5);
    Big y, x, a;
    double worst = -1000;
    for (size_t i = 0; i < args.size(); ++i) {
        // The stride 7919 pairs each y with an x from elsewhere in the list, usually of a
        // different kind.
        WideFloat wy = args[i], wx = args[(i * 7919 + 1) % args.size()];
        // Mostly coordinates of like size, so that every octant and both branches are met.
        if (i % 3) wx.exponent = wy.exponent + static_cast<int64_t>(gen() % 21) - 10;
        Set(y.v, wy);
        Set(x.v, wx);
        mpfr_atan2(a.v, y.v, x.v, MPFR_RNDN);
        // ArcTan2Kernel takes y before x, as mpfr_atan2 does, and its bound is 2^-110.
        const WideFloat k = ArcTan2Kernel(wy, wx);
        const double e = ErrorLog2(k, a.v);
        worst = std::max(worst, e);
        ASSERT_LT(e, -110) << mpfr_get_d(y.v, MPFR_RNDN) << ", " << mpfr_get_d(x.v, MPFR_RNDN);
        ASSERT_TRUE(ToExtendedBits(k) == CorrectlyRoundedExtended(a.v));
        ASSERT_EQ(ToDoubleBits(k), CorrectlyRoundedDouble(a.v));
    }
    RecordProperty("worst_error_log2", std::to_string(worst));
}

TEST(TrigKernels, ArcCosineIsWithinItsBoundAndCorrectlyRounded) {
    std::mt19937_64 gen(11);
    Big x, a;
    for (int i = 0; i < 40000; ++i) {
        // Doubles in (-1, 1): anywhere, near +-1 and near 0.
        const uint64_t m = (gen() >> 11) | (uint64_t{1} << 52);
        // For two thirds of the draws the exponent is -1 to -4, otherwise down to -1100. With the
        // top bit set the magnitude is below 1, and exponents below -1074 are skipped.
        int64_t exponent = -1 - static_cast<int64_t>(gen() % (i % 3 ? 4 : 1100));
        if (i % 5 == 0) exponent = -1;  // [1/2, 1): 1 - x from 2^-53 up
        WideFloat w{Wide{m << 11, 0}, exponent, (gen() & 1) != 0};
        if (exponent < -1074) continue;
        // The significand is all ones ending in 11 to 50 zeros: with exponent -1 it is 1 - 2^-n,
        // for n from 14 to 53.
        if (i % 7 == 0) w.significand = Wide{~uint64_t{0} << (11 + gen() % 40), 0};  // near 1
        Set(x.v, w);
        mpfr_acos(a.v, x.v, MPFR_RNDN);
        const WideFloat k = ArcCosKernel(w);
        // Only the double rounding is compared here, not the extended one.
        ASSERT_LT(ErrorLog2(k, a.v), -110) << mpfr_get_d(x.v, MPFR_RNDN);
        ASSERT_EQ(ToDoubleBits(k), CorrectlyRoundedDouble(a.v)) << mpfr_get_d(x.v, MPFR_RNDN);
    }
}

TEST(TrigKernels, PowersAreWithinTheirBoundAndCorrectlyRounded) {
    std::mt19937_64 gen(3);
    Big x, p;
    for (int i = 0; i < 40000; ++i) {
        // Bases lie in [2^-20, 2^21) with either sign. n lies in -40 to 40, every fiftieth n is
        // any int32_t, and n = 0 is skipped.
        const WideFloat w{Wide{gen() | (uint64_t{1} << 63), 0},
                          static_cast<int64_t>(gen() % 41) - 20, (gen() & 1) != 0};
        int32_t n = static_cast<int32_t>(gen() % 81) - 40;
        if (i % 50 == 0) n = static_cast<int32_t>(gen());  // any exponent at all
        if (n == 0) continue;
        Set(x.v, w);
        mpfr_pow_si(p.v, x.v, n, MPFR_RNDN);
        const WideFloat k = PowerKernel(w, n);
        // The bound loosens with |n|: n = 1 gives -118, and n = 40 gives about -107.4.
        const double bound = -118 + 2 * std::log2(std::abs(static_cast<double>(n)));
        // Zero, infinite or NaN reference values have no relative error, so for them only the
        // rounded bits are checked.
        if (mpfr_regular_p(p.v)) {
            ASSERT_LT(ErrorLog2(k, p.v), bound) << n;
        }
        ASSERT_TRUE(ToExtendedBits(k) == CorrectlyRoundedExtended(p.v)) << n;
    }
}

}  // namespace
