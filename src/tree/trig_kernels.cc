// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/trig_kernels.h"

#include "tree/trig_tables.h"

namespace {

using namespace trig_tables;

constexpr Wide kTopBit{uint64_t{1} << 63, 0};
constexpr WideFloat kOne{kTopBit, 0, false};

/// w x (1 - tail) for a small fixed-point tail (Q128).
WideFloat TimesOneMinus(const WideFloat& w, Wide tail) {
    const Wide v = w.significand - MultiplyHigh(w.significand, tail);
    const int zeros = LeadingZeros(v);
    return {v << zeros, w.exponent - zeros, w.negative};
}

/// w^2 as a fixed-point number (Q128), for |w| < 1/2.
Wide SquareQ128(const WideFloat& w) {
    if (w.significand == Wide{}) return {};
    // w^2 = h x 2^(2 exponent - 126), which is h shifted right by -2 exponent - 2 in Q128.
    const Wide h = MultiplyHigh(w.significand, w.significand);
    const int64_t shift = -2 * w.exponent - 2;
    return shift >= 128 ? Wide{} : h >> static_cast<int>(shift);
}

/// z (c[0] - z (c[1] - z (... c[n-1]))) for z below 2^-14 (Q128): the tail of an alternating
/// series after its first term, with the coefficients' magnitudes (Q128). The terms from the
/// fifth on are summed in 64 bits: their error of 2^-63 is multiplied by z^5 at least, below
/// 2^-133, and the four before them in 128.
template <int n>
Wide AlternatingTail(Wide z, const Wide (&c)[n]) {
    constexpr int kWide = 4;
    uint64_t inner = c[n - 1].hi;
    for (int j = n - 2; j >= kWide; --j) inner = c[j].hi - Multiply(z.hi, inner).hi;
    Wide t{inner, 0};
    for (int j = kWide - 1; j >= 0; --j) t = c[j] - MultiplyHigh(z, t);
    return MultiplyHigh(z, t);
}

/// The product of a 128-bit number and a small factor, which must fit 128 bits.
Wide Times(Wide a, uint64_t k) { return Multiply(a.lo, k) + Wide{a.hi * k, 0}; }

struct Reduced {
    WideFloat r;   ///< x - quadrant x pi/2, in [-pi/4, pi/4]
    int quadrant;  ///< modulo 4
};

/// Reduces x = m x 2^k (m with its top bit set, x at least pi/4) modulo pi/2 by multiplying m
/// with the bits of 2/pi that decide x 2/pi modulo 4: those worth less than 2^(k - 2) make
/// multiples of 4 and are left out; the window of kReductionWords words from there leaves out
/// less than 2^(129 - 64 kReductionWords) of the fraction, far below its 128 bits even at the
/// closest approach to a multiple of pi/2 (2^-kClosestApproachLog2).
Reduced Reduce(uint64_t m, int64_t k) {
    constexpr int kWords = kReductionWords;
    const int64_t firstBit = k - 1 > 1 ? k - 1 : 1;  // bits of 2/pi count from 1 after the point
    const int64_t firstWord = (firstBit - 1) / 64;
    // The product, least significant word first, and a zero word above for reading past it.
    uint64_t p[kWords + 2] = {};
    uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
        const Wide t = Multiply(m, kTwoOverPi[firstWord + kWords - 1 - i]) + Wide{0, carry};
        p[i] = t.lo;
        carry = t.hi;
    }
    p[kWords] = carry;
    // The product's binary point lies `point` bits above its lowest bit.
    const int point = static_cast<int>(64 * (firstWord + kWords) - k);
    auto bit = [&](int i) { return i < 64 * (kWords + 2) ? (p[i / 64] >> (i % 64)) & 1 : 0; };
    int quadrant = static_cast<int>(bit(point) | (bit(point + 1) << 1));
    bool negative = false;
    if (bit(point - 1)) {
        // The fraction is at least a half: the nearest multiple is the next one, and the
        // fraction becomes its distance below it.
        ++quadrant;
        negative = true;
        uint64_t borrow = 1;
        for (uint64_t& word : p) {
            word = ~word + borrow;
            borrow = borrow && word == 0;
        }
    }
    // The fraction's leading bit, then the 128 bits from it down.
    int top = 0;
    for (int w = (point - 1) / 64; w >= 0; --w) {
        uint64_t v = p[w];
        if (w == (point - 1) / 64 && point % 64) v &= (uint64_t{1} << (point % 64)) - 1;
        if (v) {
            top = 64 * w + 63 - __builtin_clzll(v);
            break;
        }
    }
    const int low = top - 127;  // at least 0: the fraction is above 2^-kClosestApproachLog2
    const int word = low / 64, shift = low % 64;
    Wide f{p[word + 1], p[word]};
    if (shift) f = (f >> shift) | Wide{p[word + 2] << (64 - shift), 0};
    const WideFloat fraction{f, top - point, negative};
    return {Multiply(fraction, {kHalfPiSignificand, 0, false}), quadrant & 3};
}

/// sin |r| and cos r for |r| <= pi/4.
WideSineAndCosine ReducedSinCos(const WideFloat& r) {
    if (r.exponent <= -8) {
        // Below 2^-7 the two series converge fast enough on their own.
        const Wide z = SquareQ128(r);
        const Wide cosTail = AlternatingTail(z, kCosTaylor);
        const WideFloat cos = cosTail == Wide{} ? kOne : FromFixed(Wide{} - cosTail, 128);
        return {TimesOneMinus({r.significand, r.exponent, false}, AlternatingTail(z, kSinTaylor)),
                cos};
    }
    // r = c + t with c = k/64 from the table and |t| <= 1/128:
    // sin r = sin c cos t + cos c sin t, cos r = cos c cos t - sin c sin t.
    const Wide fixed = ToFixed(r, 128);
    const int k = static_cast<int>((fixed + Wide{uint64_t{1} << 57, 0}).hi >> 58);
    const Wide c{static_cast<uint64_t>(k) << 58, 0};
    const bool tNegative = fixed < c;
    const Wide t = tNegative ? c - fixed : fixed - c;
    const Wide z = MultiplyHigh(t, t);
    const Wide sinT = t - MultiplyHigh(t, AlternatingTail(z, kSinTaylor));
    const Wide cosTail = AlternatingTail(z, kCosTaylor);  // cos t = 1 - cosTail
    const Wide sinC = kSinStep[k], cosC = kCosStep[k];
    const Wide sinPart = sinC - MultiplyHigh(sinC, cosTail),
               cosPart = cosC - MultiplyHigh(cosC, cosTail);
    const Wide sinCross = MultiplyHigh(cosC, sinT), cosCross = MultiplyHigh(sinC, sinT);
    const Wide sin = tNegative ? sinPart - sinCross : sinPart + sinCross;
    const Wide cos = tNegative ? cosPart + cosCross : cosPart - cosCross;
    return {FromFixed(sin, 128), FromFixed(cos, 128)};
}

/// atan(d) for |d| <= 2^-7.
WideFloat SmallArcTan(const WideFloat& d) {
    return TimesOneMinus(d, AlternatingTail(SquareQ128(d), kArcTanTaylor));
}

/// The integer square root of v: floor(sqrt(v)), digit by digit.
uint64_t IntegerSquareRoot(Wide v) {
    Wide root{}, bit = Wide{uint64_t{1} << 62, 0};
    while (bit != Wide{}) {
        const Wide trial = root + bit;
        root = root >> 1;
        if (trial < v || trial == v) {
            v = v - trial;
            root = root + bit;
        }
        bit = bit >> 2;
    }
    return root.lo;
}

/// sqrt(u) for 0 < u <= 1: the integer root of the significand to 64 bits, then one Newton
/// step s = (s0 + u / s0) / 2, which doubles the bits.
WideFloat SquareRoot(const WideFloat& u) {
    // u = U x 2^(exponent - 127); with an even power of two, sqrt(U) x 2^((exponent - 127) / 2).
    const int64_t scale = u.exponent - 127;
    const bool odd = (scale & 1) != 0;
    const uint64_t s0 = IntegerSquareRoot(odd ? u.significand >> 1 : u.significand);
    const int64_t s0Exponent = 63 + (odd ? scale + 1 : scale) / 2;
    const WideFloat first{{s0, 0}, s0Exponent, false};
    const WideFloat second = Multiply(u, Reciprocal(first));
    // (s0 + u / s0) / 2: the two lie within a few ulps of each other, perhaps either side of a
    // power of two; each is halved before the sum so that it fits.
    const int64_t top = first.exponent > second.exponent ? first.exponent : second.exponent;
    const Wide sum = (first.significand >> static_cast<int>(1 + top - first.exponent)) +
                     (second.significand >> static_cast<int>(1 + top - second.exponent));
    return FromFixed(sum, static_cast<int>(127 - top));
}

}  // namespace

WideSineAndCosine SinCosKernel(const WideFloat& x) {
    // Below pi/4 (an extended value has no more than 64 significant bits, so the comparison of
    // significands is exact) the argument is its own reduction.
    Reduced reduced{{x.significand, x.exponent, false}, 0};
    if (x.exponent > -1 || (x.exponent == -1 && !(x.significand < kHalfPiSignificand))) {
        reduced = Reduce(x.significand.hi, x.exponent - 63);
    }
    const WideSineAndCosine k = ReducedSinCos(reduced.r);
    const bool rNegative = reduced.r.negative;
    WideSineAndCosine result;
    switch (reduced.quadrant) {
        case 0:  // x ~ r
            result = {{k.sin.significand, k.sin.exponent, rNegative}, k.cos};
            break;
        case 1:  // x ~ pi/2 + r
            result = {k.cos, {k.sin.significand, k.sin.exponent, !rNegative}};
            break;
        case 2:  // x ~ pi + r
            result = {{k.sin.significand, k.sin.exponent, !rNegative},
                      {k.cos.significand, k.cos.exponent, true}};
            break;
        default:  // x ~ 3 pi/2 + r
            result = {{k.cos.significand, k.cos.exponent, true},
                      {k.sin.significand, k.sin.exponent, rNegative}};
            break;
    }
    if (x.negative) result.sin.negative = !result.sin.negative;
    return result;
}

WideFloat ArcTan2Kernel(const WideFloat& y, const WideFloat& x) {
    // atan of the smaller magnitude over the larger, then the octant.
    const bool swapped =
        x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand);
    const WideFloat num{swapped ? x.significand : y.significand, swapped ? x.exponent : y.exponent};
    const WideFloat den{swapped ? y.significand : x.significand, swapped ? y.exponent : x.exponent};
    const int64_t shift =
        den.exponent - num.exponent;  // num / den lies in [2^-shift-1, 2^-shift+1)
    WideFloat angle;                  // atan(num / den), when it is below 2^-7
    Wide fixed;                       // atan(num / den) in Q128, above that
    const bool small = shift >= 8;
    if (small) {
        angle = SmallArcTan(Multiply(num, Reciprocal(den)));
    } else {
        // atan z = atan c + atan((z - c) / (1 + z c)) with c = k/128 nearest z = num / den, and
        // the quotient (num - c den) / (den + c num); eight bits lower, the sums fit 128 bits.
        const uint64_t twice =
            ((num.significand.hi >> 8) << (8 - shift)) / (den.significand.hi >> 8);
        const uint64_t k = (twice + 1) >> 1;
        const Wide n = num.significand >> static_cast<int>(8 + shift), d = den.significand >> 8;
        const Wide n128 = n << 7, kd = Times(d, k);
        const bool negative = n128 < kd;
        const WideFloat top = FromFixed(negative ? kd - n128 : n128 - kd, 0, negative);
        const WideFloat bottom = FromFixed((d << 7) + Times(n, k), 0);
        const WideFloat rest = SmallArcTan(Multiply(top, Reciprocal(bottom)));
        const Wide restFixed = ToFixed(rest, 128);
        fixed = negative ? kArcTanStep[k] - restFixed : kArcTanStep[k] + restFixed;
    }
    WideFloat result;
    if (!swapped && !x.negative) {
        result = small ? angle : FromFixed(fixed, 128);
    } else {
        const Wide a = small ? ToFixed(angle, 126) : fixed >> 2;
        const Wide q126 = !swapped ? kPiQ126 - a : !x.negative ? kHalfPiQ126 - a : kHalfPiQ126 + a;
        result = FromFixed(q126, 126);
    }
    result.negative = y.negative;
    return result;
}

WideFloat ArcCosKernel(const WideFloat& x) {
    // acos x = atan2(sqrt(1 - x^2), x), with 1 - x^2 exact from 1 and |x| when |x| >= 1/2
    // (2^128 - X^2 for |x| = X / 2^64) and within 2^-128 below.
    const Wide square = x.exponent == -1 ? Multiply(x.significand.hi, x.significand.hi)
                                         : ToFixed(Multiply(x, x), 128);
    const WideFloat y = square == Wide{} ? kOne : SquareRoot(FromFixed(Wide{} - square, 128));
    return ArcTan2Kernel(y, x);
}

WideFloat PowerKernel(const WideFloat& x, int32_t n) {
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    WideFloat base{x.significand, x.exponent, false};
    WideFloat result = kOne;
    for (uint32_t e = magnitude; e; e >>= 1) {
        if (e & 1) result = Multiply(result, base);
        if (e > 1) base = Multiply(base, base);
    }
    if (n < 0) result = Reciprocal(result);
    result.negative = x.negative && (magnitude & 1);
    return result;
}
