// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type: each operation takes its operands apart, works on the 64-bit
// significands with 128-bit integer steps, and hands an exact or sticky-rounded intermediate to
// RoundTo, the one place where anything is rounded (to extended, double or float alike).
#include "tree/extended.h"

#include <cmath>
#include <utility>

namespace {

using namespace extended_detail;

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kHalf = uint64_t{1} << 63;
/// What an invalid operation gives: the negative quiet NaN with nothing but the quiet bit.
constexpr ExtendedBits kIndefinite{kIntegerBit | kQuietBit, 0xFFFF};

// ---- 128-bit integer steps: the compiler's where it has them, 64-bit halves where not --------

struct Wide {
    uint64_t high;
    uint64_t low;
};

#if defined(__SIZEOF_INT128__) && !defined(SYLVANOR_EXTENDED_NO_INT128)

Wide Multiply(uint64_t a, uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}

/// n / d and its remainder, for n.high < d (the quotient fits 64 bits).
uint64_t Divide(Wide n, uint64_t d, uint64_t& remainder) {
    const unsigned __int128 wide = (static_cast<unsigned __int128>(n.high) << 64) | n.low;
    const auto q = static_cast<uint64_t>(wide / d);
    remainder = n.low - q * d;
    return q;
}

#else

Wide Multiply(uint64_t a, uint64_t b) {
    const uint64_t a0 = static_cast<uint32_t>(a), a1 = a >> 32;
    const uint64_t b0 = static_cast<uint32_t>(b), b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + static_cast<uint32_t>(p01) + static_cast<uint32_t>(p10);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
            (middle << 32) | static_cast<uint32_t>(p00)};
}

/// n / d and its remainder, for n.high < d (the quotient fits 64 bits): long division in two
/// 32-bit digits, each estimated from the divisor's top half and corrected (Knuth's algorithm D).
uint64_t Divide(Wide n, uint64_t d, uint64_t& remainder) {
    const int s = __builtin_clzll(d);
    d <<= s;
    const uint64_t high = s == 0 ? n.high : (n.high << s) | (n.low >> (64 - s));
    const uint64_t low = n.low << s;
    const uint64_t d1 = d >> 32, d0 = static_cast<uint32_t>(d);
    auto digit = [&](uint64_t top, uint32_t next, uint64_t& rest) {
        // top < d: the next quotient digit of (top, next) / d is below 2^32.
        uint64_t q = top / d1;
        uint64_t r = top - q * d1;
        while (q >> 32 || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >> 32) break;
        }
        rest = ((top << 32) | next) - q * d;
        return q;
    };
    uint64_t middle;
    const uint64_t q1 = digit(high, static_cast<uint32_t>(low >> 32), middle);
    uint64_t rest;
    const uint64_t q0 = digit(middle, static_cast<uint32_t>(low), rest);
    remainder = rest >> s;
    return (q1 << 32) | q0;
}

#endif

bool Less(Wide a, Wide b) { return a.high < b.high || (a.high == b.high && a.low < b.low); }

/// (significand, extra) shifted right by count bits; whatever falls off the end sets the last
/// bit, so that rounding later still tells below, at and above one half apart.
void ShiftRightSticky(uint64_t& significand, uint64_t& extra, int32_t count) {
    if (count <= 0) return;
    if (count < 64) {
        extra = (significand << (64 - count)) | (extra >> count) | ((extra << (64 - count)) != 0);
        significand >>= count;
    } else if (count == 64) {
        extra = significand | (extra != 0);
        significand = 0;
    } else if (count < 128) {
        extra = (significand >> (count - 64)) | (((significand << (128 - count)) | extra) != 0);
        significand = 0;
    } else {
        extra = (significand | extra) != 0;
        significand = 0;
    }
}

// ---- taking values apart --------------------------------------------------------------------

enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

/// A value taken apart. A finite value is significand x 2^(exponent - kIntegerScale) with the
/// significand's top bit set; a subnormal's exponent goes below 1 for that.
struct Parts {
    Kind kind;
    bool negative;
    int32_t exponent;
    uint64_t significand;
};

Parts Unpack(ExtendedBits x) {
    const bool negative = x.signExponent & kSignBit;
    const int32_t exponent = x.signExponent & kExponentMask;
    const uint64_t significand = x.significand;
    if (exponent == kExponentMask) {
        if (!(significand & kIntegerBit)) return {Kind::Invalid, negative, exponent, significand};
        const Kind kind = (significand << 1) == 0 ? Kind::Infinity : Kind::NaN;
        return {kind, negative, exponent, significand};
    }
    if (exponent == 0) {
        if (significand == 0) return {Kind::Zero, negative, 0, 0};
        // A subnormal, or a pseudo-denormal with its integer bit set: both scale as exponent 1.
        const int shift = __builtin_clzll(significand);
        return {Kind::Finite, negative, 1 - shift, significand << shift};
    }
    if (!(significand & kIntegerBit)) return {Kind::Invalid, negative, exponent, significand};
    return {Kind::Finite, negative, exponent, significand};
}

ExtendedBits Quiet(ExtendedBits x) { return {x.significand | kQuietBit, x.signExponent}; }

bool IsNaN(const Parts& p) { return p.kind == Kind::NaN; }
bool IsSignalling(ExtendedBits x) { return !(x.significand & kQuietBit); }

/// The NaN an operation on a and b gives when either is a NaN: a quiet one before a signalling
/// one, else the larger significand, else the positive one; made quiet.
ExtendedBits PropagateNaN(ExtendedBits a, const Parts& pa, ExtendedBits b, const Parts& pb) {
    if (!IsNaN(pb)) return Quiet(a);
    if (!IsNaN(pa)) return Quiet(b);
    if (IsSignalling(a) != IsSignalling(b)) return IsSignalling(a) ? b : a;
    if (a.significand != b.significand) return Quiet(a.significand > b.significand ? a : b);
    return Quiet(pa.negative ? b : a);
}

// ---- rounding: the one place ----------------------------------------------------------------

/// A binary format the extended type rounds to, its exponents on the extended type's bias.
struct Format {
    int precision;
    int32_t minExponent;  ///< of the normal values
    int32_t maxExponent;
};
constexpr Format kExtendedFormat{64, 1, 0x7FFE};
constexpr Format kDoubleFormat{53, kBias - 1022, kBias + 1023};
constexpr Format kFloatFormat{24, kBias - 126, kBias + 127};

struct Rounded {
    bool negative;
    int32_t exponent;      ///< meaningful when normal
    uint64_t significand;  ///< the format's precision bits, at the bottom
    bool normal;           ///< else subnormal or zero
    bool overflow;         ///< rounds to infinity
};

/// (significand + extra / 2^64) x 2^(exponent - kIntegerScale) rounded to the format, to nearest
/// with halves to even. Below the normal range the value is first shifted to the format's
/// subnormal scale, so that it is rounded once, as the x87 rounds it.
Rounded RoundTo(const Format& f, bool negative, int32_t exponent, uint64_t significand,
                uint64_t extra) {
    if (exponent < f.minExponent) {
        ShiftRightSticky(significand, extra, f.minExponent - exponent);
        exponent = f.minExponent;
    }
    const int drop = 64 - f.precision;
    if (drop > 0) {
        extra = (significand << (64 - drop)) | (extra != 0);
        significand >>= drop;
    }
    if (extra > kHalf || (extra == kHalf && (significand & 1))) {
        ++significand;
        if (drop == 0 ? significand == 0 : (significand >> f.precision) != 0) {
            significand = uint64_t{1} << (f.precision - 1);
            ++exponent;
        }
    }
    const bool normal = (significand >> (f.precision - 1)) != 0;
    return {negative, exponent, significand, normal, normal && exponent > f.maxExponent};
}

ExtendedBits Infinity(bool negative) {
    return {kIntegerBit, static_cast<uint16_t>((negative ? kSignBit : 0) | kExponentMask)};
}
ExtendedBits Zero(bool negative) { return {0, static_cast<uint16_t>(negative ? kSignBit : 0)}; }

/// A finite value again, in the one encoding the x87 gives it.
ExtendedBits Repack(const Parts& p) {
    return RoundToExtended(p.negative, p.exponent, p.significand, 0);
}

// ---- the operations -------------------------------------------------------------------------

/// |a| + |b| with the sign given; both finite and not zero.
ExtendedBits AddMagnitudes(Parts a, Parts b, bool negative) {
    if (a.exponent < b.exponent) std::swap(a, b);
    uint64_t bSignificand = b.significand, extra = 0;
    ShiftRightSticky(bSignificand, extra, a.exponent - b.exponent);
    uint64_t significand = a.significand + bSignificand;
    int32_t exponent = a.exponent;
    if (significand < a.significand) {  // carried out of the top
        extra = (significand << 63) | (extra >> 1) | (extra & 1);
        significand = (significand >> 1) | kIntegerBit;
        ++exponent;
    }
    return RoundToExtended(negative, exponent, significand, extra);
}

/// |a| - |b| with a's sign, or the other sign when |b| is larger; both finite and not zero.
ExtendedBits SubtractMagnitudes(Parts a, Parts b, bool negative) {
    if (a.exponent == b.exponent && a.significand == b.significand) return Zero(false);
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        std::swap(a, b);
        negative = !negative;
    }
    uint64_t bSignificand = b.significand, bExtra = 0;
    ShiftRightSticky(bSignificand, bExtra, a.exponent - b.exponent);
    uint64_t low = 0 - bExtra;
    uint64_t high = a.significand - bSignificand - (bExtra != 0);
    int32_t exponent = a.exponent;
    if (high == 0) {
        high = low;
        low = 0;
        exponent -= 64;
    }
    const int shift = __builtin_clzll(high);
    if (shift > 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
        exponent -= shift;
    }
    return RoundToExtended(negative, exponent, high, low);
}

/// a + b, with b's sign flipped first for a subtraction; a NaN operand comes through as it is.
ExtendedBits Add(ExtendedBits a, ExtendedBits b, bool subtract) {
    const Parts pa = Unpack(a);
    Parts pb = Unpack(b);
    if (pa.kind == Kind::Invalid || pb.kind == Kind::Invalid) return kIndefinite;
    if (IsNaN(pa) || IsNaN(pb)) return PropagateNaN(a, pa, b, pb);
    pb.negative ^= subtract;
    if (pa.kind == Kind::Infinity) {
        if (pb.kind == Kind::Infinity && pa.negative != pb.negative) return kIndefinite;
        return Infinity(pa.negative);
    }
    if (pb.kind == Kind::Infinity) return Infinity(pb.negative);
    if (pa.kind == Kind::Zero) {
        if (pb.kind == Kind::Zero) return Zero(pa.negative && pb.negative);
        return Repack(pb);
    }
    if (pb.kind == Kind::Zero) return Repack(pa);
    if (pa.negative == pb.negative) return AddMagnitudes(pa, pb, pa.negative);
    return SubtractMagnitudes(pa, pb, pa.negative);
}

ExtendedBits Multiply(ExtendedBits a, ExtendedBits b) {
    const Parts pa = Unpack(a), pb = Unpack(b);
    if (pa.kind == Kind::Invalid || pb.kind == Kind::Invalid) return kIndefinite;
    if (IsNaN(pa) || IsNaN(pb)) return PropagateNaN(a, pa, b, pb);
    const bool negative = pa.negative != pb.negative;
    if (pa.kind == Kind::Infinity || pb.kind == Kind::Infinity) {
        if (pa.kind == Kind::Zero || pb.kind == Kind::Zero) return kIndefinite;
        return Infinity(negative);
    }
    if (pa.kind == Kind::Zero || pb.kind == Kind::Zero) return Zero(negative);
    Wide p = Multiply(pa.significand, pb.significand);
    int32_t exponent = pa.exponent + pb.exponent - kBias + 1;
    if (!(p.high & kIntegerBit)) {
        p.high = (p.high << 1) | (p.low >> 63);
        p.low <<= 1;
        --exponent;
    }
    return RoundToExtended(negative, exponent, p.high, p.low);
}

/// What a remainder r of a division by d says of the quotient's fraction: the half it stands
/// for exactly, or a value strictly below or above it that rounds the same.
uint64_t FractionOfRemainder(uint64_t r, uint64_t d) {
    if (r == 0) return 0;
    const uint64_t rest = d - r;  // the remainder against a half of d: r + r vs d
    if (r == rest) return kHalf;
    return r > rest ? kHalf | 1 : 1;
}

ExtendedBits Divide(ExtendedBits a, ExtendedBits b) {
    const Parts pa = Unpack(a), pb = Unpack(b);
    if (pa.kind == Kind::Invalid || pb.kind == Kind::Invalid) return kIndefinite;
    if (IsNaN(pa) || IsNaN(pb)) return PropagateNaN(a, pa, b, pb);
    const bool negative = pa.negative != pb.negative;
    if (pa.kind == Kind::Infinity) {
        if (pb.kind == Kind::Infinity) return kIndefinite;
        return Infinity(negative);
    }
    if (pb.kind == Kind::Infinity) return Zero(negative);
    if (pb.kind == Kind::Zero) return pa.kind == Kind::Zero ? kIndefinite : Infinity(negative);
    if (pa.kind == Kind::Zero) return Zero(negative);
    // The quotient of the significands, scaled to fill 64 bits: a half of a's significand when
    // it is the larger, so that the quotient stays below 2^64.
    int32_t exponent = pa.exponent - pb.exponent + kBias;
    Wide n{pa.significand, 0};
    if (pa.significand >= pb.significand) {
        n = {pa.significand >> 1, pa.significand << 63};
    } else {
        --exponent;
    }
    uint64_t remainder;
    const uint64_t q = Divide(n, pb.significand, remainder);
    return RoundToExtended(negative, exponent, q, FractionOfRemainder(remainder, pb.significand));
}

/// The integer square root of n (2^126 <= n < 2^128) and what n has beyond its square. A
/// double's square root of the top half is within 2^12 of the root (its rounding and the low
/// half left out each move it by less than 2^-52 of it); one step of Newton's method from just
/// above that lands on the root or one above, which the square settles.
uint64_t SquareRoot(Wide n, Wide& remainder) {
    const double estimate = std::sqrt(static_cast<double>(n.high)) * 4294967296.0;
    constexpr uint64_t kMargin = uint64_t{1} << 14;
    uint64_t q = estimate >= 18446744073709551615.0 - kMargin
                     ? UINT64_MAX
                     : static_cast<uint64_t>(estimate) + kMargin;
    // q is at least the root, so n / q fits 64 bits (unless q is the root itself, at 2^64 - 1).
    if (n.high < q) {
        uint64_t rest;
        const uint64_t t = Divide(n, q, rest);
        if (t < q) q = t + (q - t) / 2;
    }
    Wide square = Multiply(q, q);
    while (Less(n, square)) {
        --q;
        square = Multiply(q, q);
    }
    remainder.low = n.low - square.low;
    remainder.high = n.high - square.high - (n.low < square.low);
    return q;
}

ExtendedBits SquareRootOf(ExtendedBits x) {
    const Parts p = Unpack(x);
    if (p.kind == Kind::Invalid) return kIndefinite;
    if (p.kind == Kind::NaN) return Quiet(x);
    if (p.kind == Kind::Zero) return x;
    if (p.negative) return kIndefinite;
    if (p.kind == Kind::Infinity) return x;
    // x = s x 2^e with s the 64-bit significand; the root of s x 2^64 or s x 2^63, whichever
    // leaves an even power of two, has 64 bits.
    const int32_t e = p.exponent - kIntegerScale;
    const bool even = (e & 1) == 0;
    const Wide n = even ? Wide{p.significand, 0} : Wide{p.significand >> 1, p.significand << 63};
    Wide remainder;
    const uint64_t root = SquareRoot(n, remainder);
    // The root's fraction is never exactly one half: a square root of an integer is whole or
    // irrational. It lies above one half when n - root^2 > root.
    const bool aboveHalf = remainder.high != 0 || remainder.low > root;
    const bool inexact = remainder.high != 0 || remainder.low != 0;
    const uint64_t extra = aboveHalf ? kHalf | 1 : inexact ? 1 : 0;
    const int32_t exponent = (even ? e - 64 : e - 63) / 2 + kIntegerScale;
    return RoundToExtended(false, exponent, root, extra);
}

enum class Order { Less, Equal, Greater, Unordered };

Order Compare(ExtendedBits a, ExtendedBits b) {
    const Parts pa = Unpack(a), pb = Unpack(b);
    if (pa.kind == Kind::Invalid || pb.kind == Kind::Invalid || IsNaN(pa) || IsNaN(pb))
        return Order::Unordered;
    if (pa.kind == Kind::Zero && pb.kind == Kind::Zero) return Order::Equal;
    if (pa.negative != pb.negative) return pa.negative ? Order::Less : Order::Greater;
    // Same sign: order the magnitudes, zero below everything, infinity above.
    auto key = [](const Parts& p) {
        const int32_t exponent = p.kind == Kind::Zero       ? INT32_MIN
                                 : p.kind == Kind::Infinity ? INT32_MAX
                                                            : p.exponent;
        return Wide{static_cast<uint64_t>(static_cast<int64_t>(exponent) - INT32_MIN),
                    p.significand};
    };
    const Wide ka = key(pa), kb = key(pb);
    if (ka.high == kb.high && ka.low == kb.low) return Order::Equal;
    const bool smaller = Less(ka, kb);
    return smaller != pa.negative ? Order::Less : Order::Greater;
}

/// x truncated towards zero as an integer of `bits` bits, or that width's integer indefinite.
int64_t Truncate(ExtendedBits x, int bits) {
    const int64_t indefinite = bits == 64 ? INT64_MIN : INT32_MIN;
    const Parts p = Unpack(x);
    if (p.kind == Kind::Zero) return 0;
    if (p.kind != Kind::Finite) return indefinite;
    const int32_t shift = kIntegerScale - p.exponent;
    if (shift >= 64) return 0;
    if (shift <= 0) return indefinite;
    const uint64_t magnitude = p.significand >> shift;
    const uint64_t limit = (uint64_t{1} << (bits - 1)) - (p.negative ? 0 : 1);
    if (magnitude > limit) return indefinite;
    return p.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

/// x rounded once to a binary format of fractionBits and the given exponent bias, as the bits
/// of that format; NaNs keep their sign and the top of their payload.
uint64_t ToBinary(ExtendedBits x, const Format& f, int32_t bias, int exponentBits) {
    const int fractionBits = f.precision - 1;
    const uint64_t maxExponent = (uint64_t{1} << exponentBits) - 1;
    const Parts p = Unpack(x);
    const uint64_t sign = static_cast<uint64_t>(p.negative) << (fractionBits + exponentBits);
    const uint64_t quiet = uint64_t{1} << (fractionBits - 1);
    const uint64_t fractionMask = (uint64_t{1} << fractionBits) - 1;
    switch (p.kind) {
        case Kind::Invalid:
            return (uint64_t{1} << (fractionBits + exponentBits)) | (maxExponent << fractionBits) |
                   quiet;
        case Kind::NaN:
            return sign | (maxExponent << fractionBits) | quiet |
                   ((p.significand >> (63 - fractionBits)) & fractionMask);
        case Kind::Infinity:
            return sign | (maxExponent << fractionBits);
        case Kind::Zero:
            return sign;
        case Kind::Finite:
            break;
    }
    const Rounded r = RoundTo(f, p.negative, p.exponent, p.significand, 0);
    if (r.overflow) return sign | (maxExponent << fractionBits);
    const uint64_t exponent = r.normal ? static_cast<uint64_t>(r.exponent - kBias + bias) : 0;
    return sign | (exponent << fractionBits) | (r.significand & fractionMask);
}

}  // namespace

namespace extended_detail {

ExtendedBits RoundToExtended(bool negative, int32_t exponent, uint64_t significand,
                             uint64_t extra) {
    const Rounded r = RoundTo(kExtendedFormat, negative, exponent, significand, extra);
    const uint16_t sign = negative ? kSignBit : 0;
    if (r.overflow) return {kIntegerBit, static_cast<uint16_t>(sign | kExponentMask)};
    return {r.significand, static_cast<uint16_t>(sign | (r.normal ? r.exponent : 0))};
}

uint64_t ToDouble(ExtendedBits x) { return ToBinary(x, kDoubleFormat, 1023, 11); }
uint32_t ToFloat(ExtendedBits x) {
    return static_cast<uint32_t>(ToBinary(x, kFloatFormat, 127, 8));
}
int64_t TruncateToInt64(ExtendedBits x) { return Truncate(x, 64); }
int32_t TruncateToInt32(ExtendedBits x) { return static_cast<int32_t>(Truncate(x, 32)); }

}  // namespace extended_detail

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return SoftExtended::FromBits(Add(a.bits(), b.bits(), false));
}
SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return SoftExtended::FromBits(Add(a.bits(), b.bits(), true));
}
SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return SoftExtended::FromBits(Multiply(a.bits(), b.bits()));
}
SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return SoftExtended::FromBits(Divide(a.bits(), b.bits()));
}
SoftExtended Sqrt(SoftExtended x) { return SoftExtended::FromBits(SquareRootOf(x.bits())); }

bool operator==(SoftExtended a, SoftExtended b) {
    return Compare(a.bits(), b.bits()) == Order::Equal;
}
bool operator<(SoftExtended a, SoftExtended b) {
    return Compare(a.bits(), b.bits()) == Order::Less;
}
bool operator<=(SoftExtended a, SoftExtended b) {
    const Order o = Compare(a.bits(), b.bits());
    return o == Order::Less || o == Order::Equal;
}
