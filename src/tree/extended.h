// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's number: IEEE 754 double-extended as the x87 computes it at 64-bit precision,
// 64-bit significand with an explicit integer bit, 15-bit exponent, rounding to nearest with
// halves to even.
//
// On x86-64 `Extended` is long double itself and the processor computes it. Elsewhere, and on
// any machine built with SYLVANOR_PORTABLE_MATH, it is `SoftExtended`: the same operations
// carried out in integer arithmetic, bit for bit the processor's results, so that a recipe
// draws the same tree on every machine. This file pair is the only place that knows how
// extended arithmetic is done; the rest of the engine writes plain expressions on `Extended`.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>

/// The 80 bits of an extended value, as the x87 lays them out: the 64-bit significand with its
/// integer bit on top, then the sign bit and the 15-bit biased exponent.
struct ExtendedBits {
    uint64_t significand;
    uint16_t signExponent;
};

constexpr bool operator==(ExtendedBits a, ExtendedBits b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}
constexpr bool operator!=(ExtendedBits a, ExtendedBits b) { return !(a == b); }

#if defined(SYLVANOR_PORTABLE_MATH) || !(defined(__x86_64__) || defined(__i386__)) || \
    LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#define SYLVANOR_SOFT_EXTENDED 1
#else
#define SYLVANOR_SOFT_EXTENDED 0
#endif

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define SYLVANOR_X87_LONG_DOUBLE 1
#else
#define SYLVANOR_X87_LONG_DOUBLE 0
#endif

namespace extended_detail {

constexpr uint16_t kSignBit = 0x8000;
constexpr uint16_t kExponentMask = 0x7FFF;
constexpr int32_t kBias = 16383;
/// A finite value's significand, read as an integer, is worth 2^(exponent - kIntegerScale).
constexpr int32_t kIntegerScale = kBias + 63;

template <typename T>
constexpr ExtendedBits FromInteger(T v) {
    if (v == 0) return {0, 0};
    bool negative = false;
    uint64_t magnitude = static_cast<uint64_t>(v);
    if constexpr (std::is_signed_v<T>) {
        negative = v < 0;
        if (negative) magnitude = 0 - magnitude;
    }
    const int shift = __builtin_clzll(magnitude);
    return {magnitude << shift,
            static_cast<uint16_t>((negative ? kSignBit : 0) | (kIntegerScale - shift))};
}

/// A binary float of `fractionBits` and an exponent biased by `bias`, taken apart into its sign,
/// its biased exponent and its fraction, made extended: exactly, a signalling NaN made quiet.
constexpr ExtendedBits FromBinary(bool negative, int32_t exponent, uint64_t fraction,
                                  int fractionBits, int32_t bias, int32_t maxExponent) {
    const uint16_t sign = negative ? kSignBit : 0;
    const uint64_t significand = fraction << (63 - fractionBits);
    if (exponent == maxExponent) {
        if (fraction == 0) return {uint64_t{1} << 63, static_cast<uint16_t>(sign | kExponentMask)};
        return {significand | (uint64_t{3} << 62), static_cast<uint16_t>(sign | kExponentMask)};
    }
    if (exponent == 0) {
        if (fraction == 0) return {0, sign};
        const int shift = __builtin_clzll(significand);
        return {significand << shift, static_cast<uint16_t>(sign | (kBias - bias + 1 - shift))};
    }
    return {significand | (uint64_t{1} << 63),
            static_cast<uint16_t>(sign | (exponent - bias + kBias))};
}

constexpr ExtendedBits FromDouble(double v) {
    const auto u = __builtin_bit_cast(uint64_t, v);
    return FromBinary(u >> 63, static_cast<int32_t>((u >> 52) & 0x7FF),
                      u & ((uint64_t{1} << 52) - 1), 52, 1023, 0x7FF);
}

constexpr ExtendedBits FromFloat(float v) {
    const auto u = __builtin_bit_cast(uint32_t, v);
    return FromBinary(u >> 31, static_cast<int32_t>((u >> 23) & 0xFF), u & ((1u << 23) - 1), 23,
                      127, 0xFF);
}

/// (significand + extra / 2^64) x 2^(exponent - kIntegerScale), with the significand's top
/// bit set, rounded once to extended as the x87 rounds: to nearest, halves to even, subnormal
/// below exponent 1, infinite above 0x7FFE. The extra word need only tell whether the rest is
/// zero, below, at or above one half: 1, 2^63 and 2^63 + 1 stand for any such rest.
ExtendedBits RoundToExtended(bool negative, int32_t exponent, uint64_t significand, uint64_t extra);

uint64_t ToDouble(ExtendedBits x);
uint32_t ToFloat(ExtendedBits x);
int64_t TruncateToInt64(ExtendedBits x);
int32_t TruncateToInt32(ExtendedBits x);

}  // namespace extended_detail

/// IEEE 754 double-extended in software, bit for bit what the x87 computes at 64-bit precision
/// with rounding to nearest: results, subnormals, signed zeros, infinities, the NaN an invalid
/// operation makes (the negative quiet "real indefinite") and the NaN an operand carries on.
/// Encodings the x87 does not accept as operands (an exponent with no integer bit) give the real
/// indefinite, as there; an integer bit on a zero exponent is read as the x87 reads it.
///
/// It converts from every integer, float and double exactly and implicitly, as long double
/// does, so mixed expressions read and round as they do on long double; conversions out are
/// explicit (static_cast), with one correct rounding to float and double, truncation to
/// int32_t and int64_t giving the processor's integer indefinite for what does not fit, and
/// bool as x != 0.
class SoftExtended {
public:
    /// +0.
    constexpr SoftExtended() = default;

    template <typename T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    constexpr SoftExtended(T v) : bits_(Convert(v)) {}

    static constexpr SoftExtended FromBits(ExtendedBits b) {
        SoftExtended x;
        x.bits_ = b;
        return x;
    }
    constexpr ExtendedBits bits() const { return bits_; }

    template <typename T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    explicit operator T() const {
        using namespace extended_detail;
        if constexpr (std::is_same_v<T, double>) {
            return __builtin_bit_cast(double, ToDouble(bits_));
        } else if constexpr (std::is_same_v<T, float>) {
            return __builtin_bit_cast(float, ToFloat(bits_));
        } else if constexpr (std::is_same_v<T, bool>) {
            // x != 0, which NaNs are too.
            return (bits_.signExponent & kExponentMask) != 0 || bits_.significand != 0;
        } else {
            static_assert(
                std::is_signed_v<T> && std::is_integral_v<T> && (sizeof(T) == 4 || sizeof(T) == 8),
                "an extended value converts to float, double, int32_t and int64_t");
            if constexpr (sizeof(T) == 8) {
                return static_cast<T>(TruncateToInt64(bits_));
            } else {
                return static_cast<T>(TruncateToInt32(bits_));
            }
        }
    }

private:
    template <typename T>
    static constexpr ExtendedBits Convert(T v) {
        static_assert(!std::is_same_v<T, long double>,
                      "long double is not the same format on every machine: use its bits");
        if constexpr (std::is_same_v<T, double>) {
            return extended_detail::FromDouble(v);
        } else if constexpr (std::is_same_v<T, float>) {
            return extended_detail::FromFloat(v);
        } else {
            return extended_detail::FromInteger(v);
        }
    }

    ExtendedBits bits_{0, 0};
};

SoftExtended operator+(SoftExtended a, SoftExtended b);
SoftExtended operator-(SoftExtended a, SoftExtended b);
SoftExtended operator*(SoftExtended a, SoftExtended b);
SoftExtended operator/(SoftExtended a, SoftExtended b);
/// The square root, correctly rounded as fsqrt gives it; -0 for -0.
SoftExtended Sqrt(SoftExtended x);

/// The sign flipped, and nothing else: on NaNs too, as fchs does.
constexpr SoftExtended operator-(SoftExtended x) {
    const ExtendedBits b = x.bits();
    return SoftExtended::FromBits(
        {b.significand, static_cast<uint16_t>(b.signExponent ^ extended_detail::kSignBit)});
}
constexpr SoftExtended operator+(SoftExtended x) { return x; }

inline SoftExtended& operator+=(SoftExtended& a, SoftExtended b) { return a = a + b; }
inline SoftExtended& operator-=(SoftExtended& a, SoftExtended b) { return a = a - b; }
inline SoftExtended& operator*=(SoftExtended& a, SoftExtended b) { return a = a * b; }
inline SoftExtended& operator/=(SoftExtended& a, SoftExtended b) { return a = a / b; }

/// Comparisons are false when either side is a NaN (or not a value the x87 accepts), != true.
bool operator==(SoftExtended a, SoftExtended b);
bool operator<(SoftExtended a, SoftExtended b);
bool operator<=(SoftExtended a, SoftExtended b);
inline bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
inline bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
inline bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

constexpr ExtendedBits BitsOf(SoftExtended x) { return x.bits(); }

#if SYLVANOR_X87_LONG_DOUBLE
namespace extended_detail {
/// long double as it lies in memory: the 80 bits, then padding up to its size.
struct LongDoubleLayout {
    uint64_t significand;
    uint16_t signExponent;
    unsigned char padding[sizeof(long double) - 10];
};
}  // namespace extended_detail

/// The bits of a long double of this machine (exactly long double: nothing converts to it).
template <typename T, std::enable_if_t<std::is_same_v<T, long double>, int> = 0>
constexpr ExtendedBits BitsOf(T x) {
    const auto m = __builtin_bit_cast(extended_detail::LongDoubleLayout, x);
    return {m.significand, m.signExponent};
}

constexpr long double LongDoubleFromBits(ExtendedBits b) {
    return __builtin_bit_cast(long double,
                              extended_detail::LongDoubleLayout{b.significand, b.signExponent, {}});
}
#endif

#if SYLVANOR_SOFT_EXTENDED
using Extended = SoftExtended;
constexpr Extended ExtendedFromBits(ExtendedBits b) { return SoftExtended::FromBits(b); }
#else
using Extended = long double;
constexpr Extended ExtendedFromBits(ExtendedBits b) { return LongDoubleFromBits(b); }
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
#endif

/// The extended value nearest numerator / denominator (both from 1 to 2^61), halves to even,
/// worked out when compiling: a decimal constant such as 0.85 written ExtendedRatio(85, 100)
/// is the very value the literal 0.85L has on x86-64, in every build.
constexpr Extended ExtendedRatio(uint64_t numerator, uint64_t denominator) {
    using namespace extended_detail;
    // Scale so that 1 <= numerator / denominator < 2, then take 64 bits of the quotient.
    int32_t exponent = kBias;
    while (numerator < denominator) {
        numerator <<= 1;
        --exponent;
    }
    while (numerator >= 2 * denominator) {
        denominator <<= 1;
        ++exponent;
    }
    uint64_t q = 0;
    for (int i = 0; i < 64; ++i) {
        q <<= 1;
        if (numerator >= denominator) {
            numerator -= denominator;
            q |= 1;
        }
        numerator <<= 1;
    }
    // numerator is now twice the remainder: against the denominator it tells the half.
    if (numerator > denominator || (numerator == denominator && (q & 1))) {
        if (++q == 0) {
            q = uint64_t{1} << 63;
            ++exponent;
        }
    }
    return ExtendedFromBits({q, static_cast<uint16_t>(exponent)});
}

/// x rounded to the nearest integer, halves to the even neighbour (Round(8.5) = 8, Round(25.5)
/// = 26). A NaN, an infinity and a value that does not fit give INT64_MIN, the processor's
/// "integer indefinite". Worked out from the bits, the same on every machine.
constexpr int64_t RoundBits(ExtendedBits x) {
    using namespace extended_detail;
    const int32_t exponent = x.signExponent & kExponentMask;
    const bool negative = x.signExponent & kSignBit;
    const uint64_t significand = x.significand;
    constexpr int64_t kIndefinite = INT64_MIN;
    if (exponent == kExponentMask || (exponent != 0 && !(significand >> 63))) return kIndefinite;
    // The value is the significand times 2^-shift.
    const int32_t shift = kIntegerScale - (exponent == 0 ? 1 : exponent);
    if (shift <= 0) return kIndefinite;  // 2^63 or more in size; -2^63 is the indefinite too
    if (shift > 64) return 0;            // below one half
    const uint64_t whole = shift == 64 ? 0 : significand >> shift;
    const uint64_t fraction = significand << (64 - shift);  // one half is 2^63
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    const uint64_t magnitude = whole + (fraction > kHalf || (fraction == kHalf && (whole & 1)));
    if (magnitude >> 63) return kIndefinite;  // 2^63 does not fit, and -2^63 is the indefinite
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

inline int64_t Round(Extended x) { return RoundBits(BitsOf(x)); }

/// Whether x is a NaN (or not a value the x87 takes): unequal to itself.
inline bool IsNaN(Extended x) { return !(x == x); }

/// Whether x is neither an infinity nor a NaN.
inline bool IsFinite(Extended x) {
    return (BitsOf(x).signExponent & extended_detail::kExponentMask) !=
           extended_detail::kExponentMask;
}
