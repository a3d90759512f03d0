// SPDX-License-Identifier: GPL-3.0-or-later
// The method and its constants are those of the GNU C Library (sysdeps/ieee754/ldbl-96 and
// dbl-64/k_rem_pio2.c; see scripts/trig_tables.py); the code is this program's own.
#include "tree/library_sincos.h"

#include <cstdint>

#include "tree/trig_tables.h"
#include "tree/wide_integer.h"

namespace {

using namespace trig_tables;

constexpr uint16_t kSign = 0x8000;
constexpr uint16_t kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

Extended FromBits(ExtendedBits b) { return ExtendedFromBits(b); }

/// |x|, the sign bit cleared.
Extended Abs(Extended x) {
    const ExtendedBits b = BitsOf(x);
    return ExtendedFromBits({b.significand, static_cast<uint16_t>(b.signExponent & kMaxExponent)});
}

bool SignBit(Extended x) { return (BitsOf(x).signExponent & kSign) != 0; }

// The reduction modulo pi/2.

/// The j-th piece of 24 bits of 2/pi: bits 24 j + 1 to 24 j + 24 after the point.
int64_t TwoOverPiPiece(int j) {
    const int word = 24 * j / 64, shift = 24 * j % 64;
    uint64_t v = kTwoOverPi[word] << shift;
    if (shift > 40) v |= kTwoOverPi[word + 1] >> (64 - shift);
    return static_cast<int64_t>(v >> 40);
}

/// A double as the library's reduction holds one: m x 2^e with |m| below 2^53, or zero.
struct Double {
    int64_t m = 0;
    int e = 0;
};

int BitLength(uint64_t v) { return v ? 64 - __builtin_clzll(v) : 0; }

uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

/// a + b rounded to a double's 53 bits, to nearest with halves to even. The larger is placed
/// with its top bit at bit 125 of a 128-bit frame, the smaller below it with the bits that
/// fall out kept as one sticky bit: the sum is then rounded as the exact one would be.
Double Sum(Double a, Double b) {
    if (a.m == 0) return b;
    if (b.m == 0) return a;
    int lengthA = BitLength(Magnitude(a.m)), lengthB = BitLength(Magnitude(b.m));
    if (a.e + lengthA < b.e + lengthB) {
        const Double t = a;
        a = b;
        b = t;
        const int l = lengthA;
        lengthA = lengthB;
        lengthB = l;
    }
    const int unit = a.e + lengthA - 126;  // the exponent of the frame's bit 0
    Wide big = Wide{0, Magnitude(a.m)} << (126 - lengthA);
    Wide small;
    const int shift = b.e - unit;
    if (shift >= 0) {
        small = Wide{0, Magnitude(b.m)} << shift;
    } else {
        small = -shift >= 64 ? Wide{} : Wide{0, Magnitude(b.m) >> -shift};
        if (-shift >= 64 || (small.lo << -shift) != Magnitude(b.m)) small = small | Wide{0, 1};
    }
    bool negative = a.m < 0;
    Wide sum;
    if ((a.m < 0) == (b.m < 0)) {
        sum = big + small;
    } else if (small < big) {
        sum = big - small;
    } else {
        sum = small - big;
        negative = !negative;
    }
    if (sum == Wide{}) return {};  // x - x is +0
    const int drop = 128 - LeadingZeros(sum) - 53;
    if (drop <= 0) {  // exact
        const auto m = static_cast<int64_t>(sum.lo);
        return {negative ? -m : m, unit};
    }
    const Wide kept = sum >> drop;
    uint64_t q = kept.lo;
    const Wide rest = sum - (kept << drop), half = Wide{0, 1} << (drop - 1);
    int e = unit + drop;
    if (half < rest || (rest == half && (q & 1))) {
        if (++q >> 53) {
            q >>= 1;
            ++e;
        }
    }
    return {negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q), e};
}

Extended ToExtended(Double d) {
    const uint64_t m = Magnitude(d.m);
    if (m == 0) return 0;
    const int length = BitLength(m);
    return ExtendedFromBits({m << (64 - length), static_cast<uint16_t>((d.e + length - 1 + 16383) |
                                                                       (d.m < 0 ? kSign : 0))});
}

struct Reduced {
    Extended y0, y1;  ///< |x| - n pi/2 as a sum of two extended values, with x's sign
    int n;
};

/// x - n pi/2 for |x| above pi/4 as the library works it out: x's 64 bits in three pieces of 24
/// times 2/pi in pieces of 24, summed by columns of equal weight as far as the fraction needs
/// (more where its leading pieces are zero), the fraction in pieces of 24 bits times pi/2 in
/// pieces, and the columns of that summed twice into a double and the double below it.
Reduced Reduce(ExtendedBits x) {
    const bool negative = (x.signExponent & kSign) != 0;
    const int e0 = (x.signExponent & kMaxExponent) - 16383 - 23;
    const int64_t xs[3] = {static_cast<int64_t>(x.significand >> 40),
                           static_cast<int64_t>((x.significand >> 16) & 0xFFFFFF),
                           static_cast<int64_t>((x.significand << 8) & 0xFFFFFF)};
    // The pieces of 2/pi from jv - 2 on; those before make multiples of 8 of x 2/pi.
    const int jv = (e0 - 3) / 24 > 0 ? (e0 - 3) / 24 : 0;
    int q0 = e0 - 24 * (jv + 1);  // the weight of the product's top column
    int64_t f[28];                // f[i] is piece jv - 2 + i
    int known = 0;
    auto column = [&](int i) {
        for (; known <= i + 2; ++known)
            f[known] = jv - 2 + known < 0 ? 0 : TwoOverPiPiece(jv - 2 + known);
        return xs[0] * f[i + 2] + xs[1] * f[i + 1] + xs[2] * f[i];
    };
    constexpr int jk = 4;
    int64_t q[24];
    for (int i = 0; i <= jk; ++i) q[i] = column(i);
    int jz = jk;
    int64_t iq[24];
    int n = 0, ih = 0;
    int64_t fraction = 0;  // the top column's fraction below the point, in units of 2^q0
    for (;;) {
        // Carry the columns into pieces of 24 bits, the lowest first.
        int64_t z = q[jz];
        for (int i = 0, j = jz; j > 0; ++i, --j) {
            const int64_t carry = z >> 24;
            iq[i] = z - (carry << 24);
            z = q[j - 1] + carry;
        }
        if (q0 >= 0) {
            n = static_cast<int>((z << q0) & 7);
            fraction = 0;
        } else {
            n = static_cast<int>((z >> -q0) & 7);
            fraction = z & ((int64_t{1} << -q0) - 1);
        }
        ih = 0;
        if (q0 > 0) {
            const int64_t whole = iq[jz - 1] >> (24 - q0);
            n += static_cast<int>(whole);
            iq[jz - 1] -= whole << (24 - q0);
            ih = static_cast<int>(iq[jz - 1] >> (23 - q0));
        } else if (q0 == 0) {
            ih = static_cast<int>(iq[jz - 1] >> 23);
        } else if (fraction >= int64_t{1} << (-q0 - 1)) {
            ih = 2;
        }
        if (ih > 0) {
            // At least a half: the next multiple is nearer, and the fraction becomes 1 minus it.
            ++n;
            bool borrow = false;
            for (int i = 0; i < jz; ++i) {
                if (!borrow) {
                    if (iq[i] != 0) {
                        borrow = true;
                        iq[i] = 0x1000000 - iq[i];
                    }
                } else {
                    iq[i] = 0xFFFFFF - iq[i];
                }
            }
            if (q0 == 1) iq[jz - 1] &= 0x7FFFFF;
            if (q0 == 2) iq[jz - 1] &= 0x3FFFFF;
            if (ih == 2) fraction = (int64_t{1} << -q0) - fraction - (borrow ? 1 : 0);
        }
        if (fraction != 0) break;
        int64_t below = 0;
        for (int i = jz - 1; i >= jk; --i) below |= iq[i];
        if (below != 0) break;
        // The fraction's leading pieces are zero: take in as many more columns.
        int more = 1;
        while (jk - more >= 0 && iq[jk - more] == 0) ++more;
        if (jz + more >= 24) break;  // never: no argument comes that close to a multiple
        for (int i = jz + 1; i <= jz + more; ++i) q[i] = column(i);
        jz += more;
    }
    // The fraction in pieces of 24 bits, iq[jz] the top one.
    if (fraction == 0) {
        --jz;
        q0 -= 24;
        while (iq[jz] == 0) {
            --jz;
            q0 -= 24;
        }
    } else if (fraction >= int64_t{1} << 24) {
        iq[jz] = fraction & 0xFFFFFF;
        ++jz;
        q0 += 24;
        iq[jz] = fraction >> 24;
    } else {
        iq[jz] = fraction;
    }
    // Times pi/2, column by column (each exact, worth 2^(q0 - 24 (m + 1))), then the columns
    // summed from the lowest into a double, and what that leaves summed from the highest into
    // the double below it.
    auto product = [&](int m) {
        int64_t sum = 0;
        for (int k = 0; k <= 4 && k <= m; ++k) sum += kHalfPiPieces[k] * iq[jz - m + k];
        return Double{sum, q0 - 24 * (m + 1)};
    };
    Double high;
    for (int m = jz; m >= 0; --m) high = Sum(high, product(m));
    Double low = Sum(product(0), {-high.m, high.e});
    for (int m = 1; m <= jz; ++m) low = Sum(low, product(m));
    if (ih > 0) {
        high.m = -high.m;
        low.m = -low.m;
    }
    const Extended t0 = ToExtended(high), t1 = ToExtended(low);
    if (!negative) {
        const Extended y0 = t0 + t1;
        return {y0, t1 - (y0 - t0), n & 7};
    }
    const Extended y0 = -(t0 + t1);
    return {y0, -t1 - (y0 + t0), -(n & 7)};
}

// The kernels, for |x| up to pi/4 given as x + y.

Extended Poly(Extended z, const ExtendedBits* c, int count) {
    // c[0] + z (c[1] + z (... c[count - 1])), from the inside out.
    Extended p = FromBits(c[count - 1]);
    for (int i = count - 2; i >= 0; --i) p = FromBits(c[i]) + z * p;
    return p;
}

/// The row of the tables nearest below |x|, for |x| from 0.1484375 on: h = 0.1484375 + j/128.
int Row(Extended absx) {
    return static_cast<int32_t>(128 * (absx - Extended(0.14453125)));  // 0.1484375 - 1/256
}

Extended RowStart(int row) { return Extended(0.1484375) + Extended(row) / 128; }

/// sin l and cos l - 1 for |l| <= 1/256.
void NearSinCos(Extended l, Extended& sinL, Extended& cosLMinus1) {
    const Extended z = l * l;
    sinL = l * (1 + z * Poly(z, kLibrarySinNear, 5));
    cosLMinus1 = z * Poly(z, kLibraryCosNear, 5);
}

Extended SinKernel(Extended x, Extended y, bool withY) {
    const Extended absx = Abs(x);
    if (absx < Extended(0.1484375)) {
        if (absx < Extended(0x1p-33)) return x;
        const Extended z = x * x;
        return x + (x * (z * Poly(z, kLibrarySin, 8)));
    }
    const int row = Row(absx);
    const Extended h = RowStart(row);
    const Extended l = withY ? (x < 0 ? -y : y) - (h - absx) : absx - h;
    Extended sinL, cosLMinus1;
    NearSinCos(l, sinL, cosLMinus1);
    const ExtendedBits* t = kLibrarySinCosSteps[row];
    const Extended cosHigh = FromBits(t[0]), sinHigh = FromBits(t[2]), sinLow = FromBits(t[3]);
    const Extended z = sinHigh + (sinLow + (sinHigh * cosLMinus1) + (cosHigh * sinL));
    return x < 0 ? -z : z;
}

Extended CosKernel(Extended x, Extended y) {
    if (SignBit(x)) {
        x = -x;
        y = -y;
    }
    if (x < Extended(0.1484375)) {
        if (x < Extended(0x1p-33)) return 1;
        const Extended z = x * x;
        return 1 + (z * Poly(z, kLibraryCos, 8));
    }
    const int row = Row(x);
    const Extended h = RowStart(row);
    const Extended l = y - (h - x);
    Extended sinL, cosLMinus1;
    NearSinCos(l, sinL, cosLMinus1);
    const ExtendedBits* t = kLibrarySinCosSteps[row];
    const Extended cosHigh = FromBits(t[0]), cosLow = FromBits(t[1]), sinHigh = FromBits(t[2]);
    return cosHigh + (cosLow - (sinHigh * sinL - cosHigh * cosLMinus1));
}

}  // namespace

LibrarySineAndCosine LibrarySinCos(Extended x) {
    const ExtendedBits b = BitsOf(x);
    const uint16_t exponent = b.signExponent & kMaxExponent;
    // Up to pi/4 (as the library tests it, on the upper 32 bits) no reduction.
    if (exponent < 0x3FFE || (exponent == 0x3FFE && (b.significand >> 32) <= 0xC90FDAA2u)) {
        return {SinKernel(x, 0, false), CosKernel(x, 0)};
    }
    if (exponent == kMaxExponent) return {x - x, x - x};
    if (!(b.significand & kIntegerBit)) {
        const Extended indefinite =
            FromBits({kIntegerBit | (kIntegerBit >> 1), kSign | kMaxExponent});
        return {indefinite, indefinite};
    }
    const Reduced r = Reduce(b);
    switch (r.n & 3) {
        case 0:
            return {SinKernel(r.y0, r.y1, true), CosKernel(r.y0, r.y1)};
        case 1:
            return {CosKernel(r.y0, r.y1), -SinKernel(r.y0, r.y1, true)};
        case 2:
            return {-SinKernel(r.y0, r.y1, true), -CosKernel(r.y0, r.y1)};
        default:
            return {-CosKernel(r.y0, r.y1), SinKernel(r.y0, r.y1, true)};
    }
}
