#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes src/tree/trig_tables.h: every constant of the engine's own sines, cosines and
arctangents, worked out here with exact integer and rational arithmetic, so that anyone can
make them again and see where each bit comes from.

    scripts/trig_tables.py           write the header
    scripts/trig_tables.py --check   exit 1 when the header in the tree is not what this writes

Numbers in the header are fixed-point: a 128-bit entry {hi, lo} scaled by 2^-128 (Q128) or
2^-126 (Q126) is the exact value rounded to the nearest multiple of the scale. Each rounding is
checked to be decided by the bits computed, with an error bound carried along.
"""

import sys
from fractions import Fraction
from pathlib import Path

HEADER = Path(__file__).resolve().parent.parent / "src" / "tree" / "trig_tables.h"

# The largest binary exponent of an extended value's lowest significand bit: 16383 - 63.
MAX_LSB_EXPONENT = 16383 - 63
# Words of 2/pi that a reduction multiplies by; see the closeness check below.
REDUCTION_WORDS = 6
TWO_OVER_PI_WORDS = (MAX_LSB_EXPONENT + 64) // 64 + REDUCTION_WORDS + 1


def arctan_inverse(n, scale_bits):
    """atan(1/n) * 2^scale_bits, and a bound on the error, from the alternating series."""
    one = 1 << scale_bits
    total, error, k = 0, 0, 0
    power = one // n  # floor(one / n^(2k+1)), exact floors stay floors
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        error += 2  # each term is floored twice
        power //= n * n
        k += 1
    return total, error + 2  # and the tail, below the last (zero) power


def pi_bounds(scale_bits):
    """Integers lo, hi with lo <= pi * 2^scale_bits <= hi (Machin's formula)."""
    a, ea = arctan_inverse(5, scale_bits)
    b, eb = arctan_inverse(239, scale_bits)
    centre = 16 * a - 4 * b
    error = 16 * ea + 4 * eb
    return centre - error, centre + error


def exact_floor(lo_value, hi_value):
    """The floor of a number known to lie in [lo_value, hi_value] (Fractions), which must agree."""
    a, b = lo_value.numerator // lo_value.denominator, hi_value.numerator // hi_value.denominator
    assert a == b, "not enough bits to decide a floor"
    return a


def nearest(lo_value, hi_value):
    """The integer nearest to a number known to lie in [lo_value, hi_value]; no half between."""
    return exact_floor(lo_value + Fraction(1, 2), hi_value + Fraction(1, 2))


def two_over_pi_bits(bits):
    """floor(2/pi * 2^bits), exactly."""
    guard = bits + 256
    lo, hi = pi_bounds(guard)
    return exact_floor(Fraction(1 << (bits + 1 + guard), hi), Fraction(1 << (bits + 1 + guard), lo))


def pi_interval(scale_bits):
    lo, hi = pi_bounds(scale_bits + 64)
    return Fraction(lo, 1 << (scale_bits + 64)), Fraction(hi, 1 << (scale_bits + 64))


def sin_cos_interval(x):
    """Intervals holding sin(x) and cos(x) for a rational 0 <= x < 1 (Taylor, exact terms)."""
    s, c = Fraction(0), Fraction(0)
    term, n = Fraction(1), 0  # x^n / n!
    while True:
        if n % 2 == 0:
            c += term if n % 4 == 0 else -term
        else:
            s += term if n % 4 == 1 else -term
        n += 1
        term = term * x / n
        if term < Fraction(1, 1 << 300):
            break
    # The next term bounds each alternating tail.
    return (s - term, s + term), (c - term, c + term)


def arctan_interval(x):
    """An interval holding atan(x) for a rational 0 <= x <= 1, from Euler's series
    atan(x) = sum (2^2n (n!)^2 / (2n+1)!) x^(2n+1) / (1 + x^2)^(n+1), whose terms are positive
    and fall at least by half, so the tail is below the last term."""
    y = x * x / (1 + x * x)
    term = x / (1 + x * x)
    total, n = Fraction(0), 0
    while term > Fraction(1, 1 << 300):
        total += term
        n += 1
        term = term * y * (2 * n) / (2 * n + 1)
    return total, total + 2 * term


def q(value_lo, value_hi, scale_bits):
    """A fixed-point entry: the value rounded to the nearest multiple of 2^-scale_bits."""
    n = nearest(value_lo * (1 << scale_bits), value_hi * (1 << scale_bits))
    assert 0 <= n < 1 << 128
    return n


def wide(n):
    return "{0x%016X, 0x%016X}" % (n >> 64, n & (2**64 - 1))


def closest_approach(two_over_pi, bits):
    """log2 of the smallest distance, over every m < 2^64 and every lowest-bit exponent k from
    -64 (x of 0.5) to the largest, from m * 2^k * 2/pi to an integer: how close an extended or
    double argument can come to a multiple of pi/2. For each k it is ||q_n a|| with a the
    fraction of 2^k * 2/pi and q_n the last denominator of its continued fraction below 2^64
    (no smaller multiplier comes closer to an integer: best approximation)."""
    precision = 400
    found = []  # (distance, multiplier, k)
    for k in range(-64, MAX_LSB_EXPONENT + 1):
        # a = frac(2^k * 2/pi) to `precision` bits, as A / 2^precision.
        shift = bits - k - precision
        a = (two_over_pi >> shift) if shift >= 0 else (two_over_pi << -shift)
        a &= (1 << precision) - 1
        # Convergents p/q of a / 2^precision, up to the last with q below 2^64.
        num, den = a, 1 << precision
        whole = num // den
        p0, q0, p1, q1 = 1, 0, whole, 1
        while True:
            num, den = den, num - whole * den
            if den == 0:
                break
            whole = num // den
            p2, q2 = whole * p1 + p0, whole * q1 + q0
            if q2 >= 1 << 64:
                break
            p0, q0, p1, q1 = p1, q1, p2, q2
        distance = Fraction(abs(q1 * a - p1 * (1 << precision)), 1 << precision)
        found.append((distance, q1, k))
    found.sort()
    smallest = found[0][0]
    distinct = []
    for distance, m, k in found[:50]:
        shift = 64 - m.bit_length()
        if (m << shift, k - shift) not in [(a, b) for _, a, b in distinct]:
            distinct.append((distance, m << shift, k - shift))
    log2 = 0
    while Fraction(1, 1 << (log2 + 1)) > smallest:
        log2 += 1
    return log2 + 1, distinct[:4]  # smallest >= 2^-(log2 + 1)


# The GNU C Library's sine and cosine of the x87's extended format (sysdeps/ieee754/ldbl-96:
# k_sinl.c, k_cosl.c, t_sincosl.c; Copyright (C) 1999-2021 Free Software Foundation, Inc., based
# on quad-precision code by Jakub Jelinek; LGPL-2.1-or-later, used here under the GPL as that
# licence allows). Every tree drawn so far took its sines and cosines from them, and a tree can
# hang on their last bit, so the engine carries out the same steps with these same constants:
# the kernels' polynomial coefficients, as decimal numbers rounded to the extended format.
LIBRARY_SIN = [  # sin x ~ x + x^3 (SIN1 + SIN2 x^2 + ... + SIN8 x^14) below 0.1484375
    "-1.66666666666666666666666666666666538e-01", "8.33333333333333333333333333307532934e-03",
    "-1.98412698412698412698412534478712057e-04", "2.75573192239858906520896496653095890e-06",
    "-2.50521083854417116999224301266655662e-08", "1.60590438367608957516841576404938118e-10",
    "-7.64716343504264506714019494041582610e-13", "2.81068754939739570236322404393398135e-15"]
LIBRARY_COS = [  # cos x ~ 1 + x^2 (COS1 + COS2 x^2 + ... + COS8 x^14) below 0.1484375
    "-4.99999999999999999999999999999999759E-01", "4.16666666666666666666666666651287795E-02",
    "-1.38888888888888888888888742314300284E-03", "2.48015873015873015867694002851118210E-05",
    "-2.75573192239858811636614709689300351E-07", "2.08767569877762248667431926878073669E-09",
    "-1.14707451049343817400420280514614892E-11", "4.77810092804389587579843296923533297E-14"]
LIBRARY_SIN_NEAR = [  # sin l ~ l + l^3 (SSIN1 + ... + SSIN5 l^8) for |l| <= 1/256
    "-1.66666666666666666666666666666666659E-01", "8.33333333333333333333333333146298442E-03",
    "-1.98412698412698412697726277416810661E-04", "2.75573192239848624174178393552189149E-06",
    "-2.50521016467996193495359189395805639E-08"]
LIBRARY_COS_NEAR = [  # cos l ~ 1 + l^2 (SCOS1 + ... + SCOS5 l^8) for |l| <= 1/256
    "-5.00000000000000000000000000000000000E-01", "4.16666666666666666666666666556146073E-02",
    "-1.38888888888888888888309442601939728E-03", "2.48015873015862382987049502531095061E-05",
    "-2.75573112601362126593516899592158083E-07"]


def extended(value):
    """A non-zero normal value rounded to the extended format: (significand, sign and exponent)."""
    negative = value < 0
    value = abs(value)
    e = value.numerator.bit_length() - value.denominator.bit_length()
    while Fraction(2) ** e > value:
        e -= 1
    while Fraction(2) ** (e + 1) <= value:
        e += 1
    scaled = value / Fraction(2) ** (e - 63)
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m & 1):
        m += 1
    if m == 1 << 64:
        m, e = m >> 1, e + 1
    return m, (e + 16383) | (0x8000 if negative else 0), (-1 if negative else 1) * Fraction(m) * Fraction(2) ** (e - 63)


def extended_entry(value):
    m, se, _ = extended(value)
    return "{0x%016X, 0x%04X}" % (m, se)


def truncated_24(value):
    """value cut to its 24 leading significant bits."""
    e = 0
    while Fraction(2) ** e > value:
        e -= 1
    while Fraction(2) ** (e + 1) <= value:
        e += 1
    scaled = value * Fraction(2) ** (23 - e)
    return Fraction(scaled.numerator // scaled.denominator) * Fraction(2) ** (e - 23)


def header():
    out = []
    w = out.append
    w("// SPDX-License-Identifier: GPL-3.0-or-later")
    w("// Generated by scripts/trig_tables.py from exact integer arithmetic; do not edit.")
    w("// clang-format off")
    w("// The constants of the own sines, cosines and arctangents (tree/trig_kernels.cc).")
    w("#pragma once")
    w("")
    w("#include <cstdint>")
    w("")
    w('#include "tree/extended.h"')
    w('#include "tree/wide_integer.h"')
    w("")
    w("namespace trig_tables {")
    w("")

    bits = 64 * TWO_OVER_PI_WORDS
    t = two_over_pi_bits(bits)
    closeness, closest = closest_approach(t, bits)
    # A reduction takes REDUCTION_WORDS words of 2/pi from the first one that matters; what it
    # leaves out is below 2^(64 + 65 - 64 * words) (see trig_kernels.cc). Relative to the
    # smallest fraction it can meet that must stay below 2^-140.
    assert 64 + 65 - 64 * REDUCTION_WORDS + closeness <= -140, "too few words of 2/pi"
    w("/// No extended or double value of at least pi/4 lies closer than 2^-%d times pi/2 to a" % closeness)
    w("/// multiple of pi/2: the reduction needs that many bits beyond its 128 of precision.")
    w("constexpr int kClosestApproachLog2 = %d;" % closeness)
    w("")
    w("/// The arguments m x 2^k that come closest, for the tests.")
    w("struct Approach {")
    w("    uint64_t m;")
    w("    int k;")
    w("};")
    w("constexpr Approach kClosestApproaches[%d] = {" % len(closest))
    for _, m, k in closest:
        w("    {0x%016X, %d}," % (m, k))
    w("};")
    w("")
    w("/// Words of 2/pi a reduction multiplies by.")
    w("constexpr int kReductionWords = %d;" % REDUCTION_WORDS)
    w("")
    w("/// The binary digits of 2/pi after the point, 64 to a word, most significant first.")
    w("constexpr uint64_t kTwoOverPi[%d] = {" % TWO_OVER_PI_WORDS)
    words = [(t >> (bits - 64 * (i + 1))) & (2**64 - 1) for i in range(TWO_OVER_PI_WORDS)]
    for i in range(0, len(words), 4):
        w("    " + " ".join("0x%016X," % v for v in words[i : i + 4]))
    w("};")
    w("")

    pi_lo, pi_hi = pi_interval(256)
    w("/// pi/2 to 128 bits, scaled by 2^-127 (the significand of a value in [1, 2)).")
    w("constexpr Wide kHalfPiSignificand = %s;" % wide(q(pi_lo / 2, pi_hi / 2, 127)))
    w("/// pi, pi/2 and pi/4, Q126.")
    w("constexpr Wide kPiQ126 = %s;" % wide(q(pi_lo, pi_hi, 126)))
    w("constexpr Wide kHalfPiQ126 = %s;" % wide(q(pi_lo / 2, pi_hi / 2, 126)))
    w("constexpr Wide kQuarterPiQ126 = %s;" % wide(q(pi_lo / 4, pi_hi / 4, 126)))
    w("")

    w("/// sin(k/64) and cos(k/64) for k = 0 ... 51 (beyond pi/4), Q128; cos(0) is held as the")
    w("/// largest Q128 value and never read.")
    w("constexpr Wide kSinStep[52] = {")
    sines, cosines = [], []
    for k in range(52):
        (slo, shi), (clo, chi) = sin_cos_interval(Fraction(k, 64))
        sines.append(q(slo, shi, 128))
        cosines.append(q(clo, chi, 128) if k else 2**128 - 1)
    for v in sines:
        w("    %s," % wide(v))
    w("};")
    w("constexpr Wide kCosStep[52] = {")
    for v in cosines:
        w("    %s," % wide(v))
    w("};")
    w("")

    w("/// atan(k/128) for k = 0 ... 128, Q128.")
    w("constexpr Wide kArcTanStep[129] = {")
    for k in range(129):
        lo, hi = arctan_interval(Fraction(k, 128))
        w("    %s," % wide(q(lo, hi, 128)))
    w("};")
    w("")

    w("/// Taylor coefficients, Q128: 1/3!, 1/5!, ... (sine); 1/2!, 1/4!, ... (cosine);")
    w("/// 1/3, 1/5, ... (arctangent). Each series alternates; the kernels apply the signs.")
    factorial = [1]
    for n in range(1, 40):
        factorial.append(factorial[-1] * n)
    sin_c = [q(Fraction(1, factorial[2 * j + 1]), Fraction(1, factorial[2 * j + 1]), 128) for j in range(1, 8)]
    cos_c = [q(Fraction(1, factorial[2 * j]), Fraction(1, factorial[2 * j]), 128) for j in range(1, 8)]
    cos_c[0] = 2**127  # 1/2
    atan_c = [q(Fraction(1, 2 * j + 1), Fraction(1, 2 * j + 1), 128) for j in range(1, 9)]
    for name, values in (("kSinTaylor", sin_c), ("kCosTaylor", cos_c), ("kArcTanTaylor", atan_c)):
        w("constexpr Wide %s[%d] = {" % (name, len(values)))
        for v in values:
            w("    %s," % wide(v))
        w("};")
    w("")
    w("// The C library's extended sine and cosine (tree/library_sincos.cc); see")
    w("// scripts/trig_tables.py for where these come from (GNU C Library, LGPL-2.1-or-later).")
    w("")
    w("/// pi/2 cut into pieces of 24 significant bits, each k-th one an integer times")
    w("/// 2^(-24 (k + 1)): the integers, of which the reduction uses the first five.")
    rest = (pi_lo + pi_hi) / 4
    pieces = []
    for k in range(5):
        piece = truncated_24(rest)
        rest -= piece
        scaled = piece * 2 ** (24 * (k + 1))
        assert scaled.denominator == 1
        pieces.append(scaled.numerator)
    assert pieces[:2] == [0x1921FB4, 0x14442D0]  # 0x3FF921FB40000000, 0x3E74442D00000000
    w("constexpr int64_t kHalfPiPieces[5] = {%s};" % ", ".join("0x%X" % v for v in pieces))
    w("")
    for name, values in (("kLibrarySin", LIBRARY_SIN), ("kLibraryCos", LIBRARY_COS),
                         ("kLibrarySinNear", LIBRARY_SIN_NEAR), ("kLibraryCosNear", LIBRARY_COS_NEAR)):
        w("constexpr ExtendedBits %s[%d] = {" % (name, len(values)))
        for v in values:
            w("    %s,  // %s" % (extended_entry(Fraction(v)), v))
        w("};")
    w("")
    w("/// cos h (high part, low part), sin h (high part, low part) for h = 0.1484375 + j/128,")
    w("/// j = 0 ... 82: each high part the value rounded to the extended format, each low part")
    w("/// the rest rounded again.")
    w("constexpr ExtendedBits kLibrarySinCosSteps[83][4] = {")
    for j in range(83):
        (slo, shi), (clo, chi) = sin_cos_interval(Fraction(1484375, 10**7) + Fraction(j, 128))
        row = []
        for lo, hi in ((clo, chi), (slo, shi)):
            m, se, head = extended((lo + hi) / 2)
            assert extended(lo)[2] == head == extended(hi)[2]
            tail = extended((lo + hi) / 2 - head)
            assert extended(lo - head)[:2] == tail[:2] == extended(hi - head)[:2]
            row += ["{0x%016X, 0x%04X}" % (m, se), "{0x%016X, 0x%04X}" % tail[:2]]
        w("    {%s}," % ", ".join(row))
    w("};")
    w("")
    w("}  // namespace trig_tables")
    return "\n".join(out) + "\n"


def main():
    text = header()
    if sys.argv[1:] == ["--check"]:
        if HEADER.read_text() != text:
            print("%s is not what scripts/trig_tables.py writes" % HEADER, file=sys.stderr)
            sys.exit(1)
        return
    HEADER.write_text(text)


if __name__ == "__main__":
    main()
