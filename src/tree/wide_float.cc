// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/wide_float.h"

namespace {

constexpr Wide kTopBit{uint64_t{1} << 63, 0};

/// A finite non-zero binary value m x 2^lsbExponent, exactly.
WideFloat FromInteger(uint64_t m, int64_t lsbExponent, bool negative) {
    const int zeros = __builtin_clzll(m);
    return {Wide{m << zeros, 0}, 63 - zeros + lsbExponent, negative};
}

struct Rounded {
    uint64_t significand;  ///< with its top bit (bit precision - 1) set unless subnormal
    int64_t exponent;      ///< of that top bit, when set
};

/// |w| rounded to `precision` bits, to nearest with halves to even, with exponents below
/// minExponent written with fewer bits (subnormal) as the formats do.
Rounded RoundTo(const WideFloat& w, int precision, int64_t minExponent) {
    const int64_t exponent = w.exponent < minExponent ? minExponent : w.exponent;
    // The significand's bits below the last one kept; at least 128 - precision of them.
    const int64_t dropped = 128 - precision + (exponent - w.exponent);
    if (dropped > 128) return {0, exponent};
    const int shift = static_cast<int>(dropped);
    const Wide kept = w.significand >> shift;
    uint64_t q = kept.lo;
    const Wide rest = w.significand - (kept << shift);
    const Wide half = Wide{0, 1} << (shift - 1);
    if (half < rest || (rest == half && (q & 1))) {
        ++q;
        // Rounded up to the next power of two: a 64-bit significand wraps to zero.
        const uint64_t top = uint64_t{1} << (precision - 1);
        if (precision == 64 ? q == 0 : (q >> precision) != 0) return {top, exponent + 1};
    }
    return {q, exponent};
}

}  // namespace

WideFloat FromFixed(Wide v, int fractionBits, bool negative) {
    if (v == Wide{}) return {{}, 0, negative};
    const int zeros = LeadingZeros(v);
    return {v << zeros, 127 - zeros - fractionBits, negative};
}

Wide ToFixed(const WideFloat& w, int fractionBits) {
    const int64_t shift = 127 - fractionBits - w.exponent;
    if (w.significand == Wide{} || shift >= 128) return {};
    return w.significand >> static_cast<int>(shift);
}

WideFloat Multiply(const WideFloat& a, const WideFloat& b) {
    const bool negative = a.negative != b.negative;
    if (a.significand == Wide{} || b.significand == Wide{}) return {{}, 0, negative};
    // Both significands are at least 2^127, so the product's upper half is at least 2^126.
    const Wide h = MultiplyHigh(a.significand, b.significand);
    if (h.hi >> 63) return {h, a.exponent + b.exponent + 1, negative};
    return {h << 1, a.exponent + b.exponent, negative};
}

WideFloat Reciprocal(const WideFloat& a) {
    const Wide s = a.significand;
    if (s == kTopBit) return {s, -a.exponent, a.negative};
    // x ~ 2^255 / s, first from the divisor's upper word (within 2^-62), then one Newton step
    // x (1 + e) with e = 1 - s x / 2^255, which squares the error.
    const uint64_t first = Divide({(uint64_t{1} << 63) - 1, ~uint64_t{0}}, s.hi).quotient;
    const Wide x{first, 0};
    const Wide p = MultiplyHigh(s, x);  // ~ 2^127 (1 - e)
    Wide result;
    if (kTopBit < p) {
        const Wide correction = MultiplyHigh(x, p - kTopBit) << 1;
        result = x - correction;
    } else {
        const Wide correction = MultiplyHigh(x, kTopBit - p) << 1;
        result = x + correction;
        if (result < x) result = Wide{~uint64_t{0}, ~uint64_t{0}};  // 1/s just above 2^-128
    }
    return {result, -a.exponent - 1, a.negative};
}

WideFloat FromExtendedBits(ExtendedBits x) {
    const int64_t biased = x.signExponent & 0x7FFF;
    return FromInteger(x.significand, (biased == 0 ? 1 : biased) - 16383 - 63,
                       (x.signExponent & 0x8000) != 0);
}

WideFloat FromDoubleBits(uint64_t x) {
    const int64_t biased = static_cast<int64_t>((x >> 52) & 0x7FF);
    const uint64_t fraction = x & ((uint64_t{1} << 52) - 1);
    return biased == 0 ? FromInteger(fraction, -1074, (x >> 63) != 0)
                       : FromInteger(fraction | (uint64_t{1} << 52), biased - 1075, (x >> 63) != 0);
}

ExtendedBits ToExtendedBits(const WideFloat& w) {
    const uint16_t sign = w.negative ? 0x8000 : 0;
    if (w.significand == Wide{}) return {0, sign};
    const Rounded r = RoundTo(w, 64, -16382);
    if (r.exponent > 16383) return {uint64_t{1} << 63, static_cast<uint16_t>(sign | 0x7FFF)};
    if (!(r.significand >> 63)) return {r.significand, sign};  // subnormal or zero
    return {r.significand, static_cast<uint16_t>(sign | (r.exponent + 16383))};
}

uint64_t ToDoubleBits(const WideFloat& w) {
    const uint64_t sign = w.negative ? uint64_t{1} << 63 : 0;
    if (w.significand == Wide{}) return sign;
    const Rounded r = RoundTo(w, 53, -1022);
    if (r.exponent > 1023) return sign | (uint64_t{0x7FF} << 52);
    if (!(r.significand >> 52)) return sign | r.significand;  // subnormal or zero
    return sign | (static_cast<uint64_t>(r.exponent + 1023) << 52) |
           (r.significand & ((uint64_t{1} << 52) - 1));
}
