// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/double_math.h"

#include <cstdint>
#include <cstring>

#include "tree/trig_kernels.h"
#include "tree/trig_tables.h"

namespace {

// These are masks for the IEEE 754 binary64 layout: the sign bit, the eleven exponent bits, and
// the top fraction bit that marks a NaN as quiet.
constexpr uint64_t kSign = uint64_t{1} << 63;
constexpr uint64_t kExponentMask = uint64_t{0x7FF} << 52;
constexpr uint64_t kQuietBit = uint64_t{1} << 51;
/// The NaN an invalid operation makes with SSE2 (and the C library's sin of an infinity).
constexpr uint64_t kDefaultNaN = kSign | kExponentMask | kQuietBit;
// This is the bit pattern of 1.0: exponent bias 1023 and a zero fraction.
constexpr uint64_t kOne = uint64_t{0x3FF} << 52;

uint64_t BitsOf(double x) {
    uint64_t b;
    // memcpy copies the bits without breaking the aliasing rules.
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double FromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// With the sign cleared, a NaN has all exponent bits set and a non-zero fraction, so it is greater
// than the mask. An infinity equals the mask, and both zeros are 0.
bool IsNaN(uint64_t x) { return (x & ~kSign) > kExponentMask; }
bool IsInfinite(uint64_t x) { return (x & ~kSign) == kExponentMask; }
bool IsZero(uint64_t x) { return (x & ~kSign) == 0; }
bool IsNegative(uint64_t x) { return (x & kSign) != 0; }

/// pi x multiple / 4, rounded once.
double QuarterPis(int multiple, bool negative) {
    using namespace trig_tables;
    // Multiples 1, 2 and 3 select pi/4, pi/2 and their sum; any other value gives pi.
    const Wide q126 = multiple == 1   ? kQuarterPiQ126
                      : multiple == 2 ? kHalfPiQ126
                      : multiple == 3 ? kHalfPiQ126 + kQuarterPiQ126
                                      : kPiQ126;
    return FromBits(ToDoubleBits(FromFixed(q126, 126, negative)));
}

}  // namespace

DoubleSineAndCosine DoubleSinCos(double x) {
    const uint64_t b = BitsOf(x);
    // Setting the quiet bit keeps a NaN's sign and payload while turning a signalling NaN into a
    // quiet one.
    if (IsNaN(b)) return {FromBits(b | kQuietBit), FromBits(b | kQuietBit)};
    if (IsInfinite(b)) return {FromBits(kDefaultNaN), FromBits(kDefaultNaN)};
    // sin keeps the sign of zero, so -0 gives -0, and cos of either zero is exactly 1.
    if (IsZero(b)) return {x, FromBits(kOne)};
    const WideSineAndCosine k = SinCosKernel(FromDoubleBits(b));
    return {FromBits(ToDoubleBits(k.sin)), FromBits(ToDoubleBits(k.cos))};
}

double DoubleArcTan2(double y, double x) {
    const uint64_t by = BitsOf(y), bx = BitsOf(x);
    // A NaN as the C library carries it on: x's first.
    if (IsNaN(bx)) return FromBits(bx | kQuietBit);
    if (IsNaN(by)) return FromBits(by | kQuietBit);
    const bool yNegative = IsNegative(by), xNegative = IsNegative(bx);
    // A zero y gives ±pi when x is negative, including -0, and otherwise y itself with its sign.
    if (IsZero(by)) return xNegative ? QuarterPis(4, yNegative) : y;
    if (IsInfinite(by)) {
        // When both are infinite, the result is ±3pi/4 for a negative x and ±pi/4 for a positive
        // one, with y's sign.
        if (IsInfinite(bx)) return QuarterPis(xNegative ? 3 : 1, yNegative);
        return QuarterPis(2, yNegative);
    }
    if (IsZero(bx)) return QuarterPis(2, yNegative);
    // A finite y over an infinite x gives ±pi for -inf, and for +inf a zero with y's sign.
    if (IsInfinite(bx)) return xNegative ? QuarterPis(4, yNegative) : FromBits(by & kSign);
    return FromBits(ToDoubleBits(ArcTan2Kernel(FromDoubleBits(by), FromDoubleBits(bx))));
}

double DoubleArcCos(double x) {
    const uint64_t b = BitsOf(x);
    if (IsNaN(b)) return FromBits(b | kQuietBit);
    const uint64_t magnitude = b & ~kSign;
    // Any magnitude above 1 is outside the domain, infinities included since their bits are
    // larger.
    if (magnitude > kOne) return FromBits(kDefaultNaN & ~kSign);  // the C library's +NaN
    // The ends are exact: arccos(1) = 0 and arccos(-1) = pi.
    if (magnitude == kOne) return IsNegative(b) ? QuarterPis(4, false) : 0.0;
    // Both zeros give pi/2.
    if (IsZero(b)) return QuarterPis(2, false);
    return FromBits(ToDoubleBits(ArcCosKernel(FromDoubleBits(b))));
}
