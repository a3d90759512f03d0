// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/extended_math.h"

#include <memory>

#include "tree/library_sincos.h"
#include "tree/trig_kernels.h"
#include "tree/trig_tables.h"

namespace {

constexpr uint16_t kSign = 0x8000;
constexpr uint16_t kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
/// The NaN an invalid operation makes on the x87.
constexpr ExtendedBits kIndefinite{kIntegerBit | kQuietBit, kSign | kMaxExponent};
constexpr ExtendedBits kOneBits{kIntegerBit, 0x3FFF};

bool IsNaN(ExtendedBits x) {
    return (x.signExponent & kMaxExponent) == kMaxExponent && (x.significand << 1) != 0;
}
bool IsInfinite(ExtendedBits x) {
    return (x.signExponent & kMaxExponent) == kMaxExponent && x.significand == kIntegerBit;
}
bool IsZero(ExtendedBits x) { return (x.signExponent & kMaxExponent) == 0 && x.significand == 0; }
bool IsNegative(ExtendedBits x) { return (x.signExponent & kSign) != 0; }
/// An encoding the x87 refuses as an operand: an exponent without the integer bit.
bool IsUnsupported(ExtendedBits x) {
    return (x.signExponent & kMaxExponent) != 0 && !(x.significand & kIntegerBit);
}
ExtendedBits Zero(bool negative) { return {0, negative ? kSign : uint16_t{0}}; }
ExtendedBits Infinity(bool negative) {
    return {kIntegerBit, static_cast<uint16_t>(kMaxExponent | (negative ? kSign : 0))};
}
ExtendedBits Quiet(ExtendedBits x) { return {x.significand | kQuietBit, x.signExponent}; }
/// The NaN the x87 carries on from two operands of which at least one is a NaN: the quiet one
/// before a signalling one, else the larger significand, else the positive one.
ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b) {
    if (!IsNaN(a)) return Quiet(b);
    if (!IsNaN(b)) return Quiet(a);
    const bool quietA = a.significand & kQuietBit, quietB = b.significand & kQuietBit;
    if (quietA != quietB) return quietA ? a : b;
    if (a.significand != b.significand) return Quiet(a.significand > b.significand ? a : b);
    return Quiet(IsNegative(a) ? b : a);
}

/// pi x multiple / 4, rounded once.
ExtendedBits QuarterPis(int multiple, bool negative) {
    using namespace trig_tables;
    const Wide q126 = multiple == 1   ? kQuarterPiQ126
                      : multiple == 2 ? kHalfPiQ126
                      : multiple == 3 ? kHalfPiQ126 + kQuarterPiQ126
                                      : kPiQ126;
    return ToExtendedBits(FromFixed(q126, 126, negative));
}

ExtendedBits ArcTan2Of(ExtendedBits y, ExtendedBits x) {
    if (IsNaN(y) || IsNaN(x)) return PropagateNaN(y, x);
    if (IsUnsupported(y) || IsUnsupported(x)) return kIndefinite;
    const bool yNegative = IsNegative(y), xNegative = IsNegative(x);
    if (IsZero(y)) return xNegative ? QuarterPis(4, yNegative) : y;
    if (IsInfinite(y)) {
        if (IsInfinite(x)) return QuarterPis(xNegative ? 3 : 1, yNegative);
        return QuarterPis(2, yNegative);
    }
    if (IsZero(x)) return QuarterPis(2, yNegative);
    if (IsInfinite(x)) return xNegative ? QuarterPis(4, yNegative) : Zero(yNegative);
    return ToExtendedBits(ArcTan2Kernel(FromExtendedBits(y), FromExtendedBits(x)));
}

// The tables of worked-out values.

/// An argument's bits as a table key; bit 16 of the exponent word marks a used entry.
struct Key {
    uint64_t significand = 0;
    uint64_t signExponent = 0;
};

Key KeyOf(Extended x) {
    const ExtendedBits b = BitsOf(x);
    return {b.significand, b.signExponent | (uint64_t{1} << 16)};
}

bool operator==(const Key& a, const Key& b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

uint32_t Slot(const Key& b, unsigned bits) {
    const uint64_t h =
        (b.significand ^ (b.signExponent * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
    return static_cast<uint32_t>(h >> (64 - bits));
}

constexpr unsigned kSinCosBits = 13;
constexpr unsigned kArcTanBits = 12;

struct SinCosEntry {
    Key key{};
    SineAndCosine value{};
};

struct ArcTanEntry {
    Key y{}, x{};
    Extended value = 0;
};

struct Tables {
    SinCosEntry sinCos[1u << kSinCosBits];
    ArcTanEntry arcTan[1u << kArcTanBits];
};

Tables& ThisThreadsTables() {
    thread_local const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
    return *tables;
}

}  // namespace

Extended Power(Extended base, int32_t exponent) {
    if (exponent == 0) return 1;
    if (exponent > -4 && exponent < 4) {
        // Square and multiply, as the x87 does small integer powers.
        Extended b = exponent < 0 ? 1 / base : base;
        Extended result = 1;
        for (int e = exponent < 0 ? -exponent : exponent; e; e >>= 1) {
            if (e & 1) result = result * b;
            if (e > 1) b = b * b;
        }
        return result;
    }
    const ExtendedBits x = BitsOf(base);
    if (IsNaN(x)) return ExtendedFromBits(Quiet(x));
    if (IsUnsupported(x)) return ExtendedFromBits(kIndefinite);
    const bool odd = exponent & 1;
    const bool negative = IsNegative(x) && odd;
    if (IsZero(x) || IsInfinite(x)) {
        // 0^n is 0 and inf^n is inf for n > 0, the other way round for n < 0; an odd power
        // keeps the sign.
        const bool infinite = IsZero(x) == (exponent < 0);
        return ExtendedFromBits(infinite ? Infinity(negative) : Zero(negative));
    }
    return ExtendedFromBits(ToExtendedBits(PowerKernel(FromExtendedBits(x), exponent)));
}

SineAndCosine SinCos(Extended x) {
    const Key key = KeyOf(x);
    SinCosEntry& e = ThisThreadsTables().sinCos[Slot(key, kSinCosBits)];
    if (!(e.key == key)) {
        const LibrarySineAndCosine r = LibrarySinCos(x);
        e.key = key;
        e.value = {r.sin, r.cos};
    }
    return e.value;
}

Extended ArcTan2(Extended y, Extended x) {
    const Key ky = KeyOf(y), kx = KeyOf(x);
    const Key mixed{ky.significand ^ (kx.significand * 0x9E3779B97F4A7C15ull),
                    ky.signExponent ^ (kx.signExponent << 17)};
    ArcTanEntry& e = ThisThreadsTables().arcTan[Slot(mixed, kArcTanBits)];
    if (!(e.y == ky && e.x == kx)) {
        e.y = ky;
        e.x = kx;
        e.value = ExtendedFromBits(ArcTan2Of(BitsOf(y), BitsOf(x)));
    }
    return e.value;
}
