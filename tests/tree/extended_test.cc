// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type against the x87 itself, bit for bit: a table of hard cases and
// millions of random operands for every operation. Elsewhere only what needs no x87 runs.
#include "tree/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tree/extended_math.h"

namespace {

// Formats the bits as four hex digits of sign and exponent, a colon and sixteen of significand: 21
// characters, which fit the buffer.
std::string Hex(ExtendedBits b) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return text;
}

SoftExtended Soft(ExtendedBits b) { return SoftExtended::FromBits(b); }

// The bits must follow the x87 layout. 1 is the integer bit alone with biased exponent 0x3FFF; -2
// adds the sign bit 0x8000 and one to the exponent; 0.5 has one less. Comparing Hex strings makes
// failures readable.
TEST(ExtendedBits, AreTheX87Layout) {
    const struct {
        Extended x;
        ExtendedBits bits;
    } cases[] = {
        {1, {0x8000000000000000u, 0x3FFF}},
        {-2, {0x8000000000000000u, 0xC000}},
        {0, {0, 0}},
        {0.5f, {0x8000000000000000u, 0x3FFE}},
        {ExtendedFromBits({0xC90FDAA22168C235u, 0x4000}), {0xC90FDAA22168C235u, 0x4000}},
        {ExtendedFromBits({1, 0}), {1, 0}},  // the smallest subnormal
        {ExtendedFromBits({0xC000000000000000u, 0xFFFF}), {0xC000000000000000u, 0xFFFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(BitsOf(c.x)), Hex(c.bits));
}

TEST(Round, HalvesGoToTheEvenNeighbourAndWhatDoesNotFitToTheIndefinite) {
    const struct {
        ExtendedBits x;
        int64_t rounded;
    } cases[] = {
        {BitsOf(SoftExtended(8.5)), 8},
        {BitsOf(SoftExtended(25.5)), 26},
        {BitsOf(SoftExtended(-2.5)), -2},
        {BitsOf(SoftExtended(-0.5)), 0},
        {BitsOf(SoftExtended(0.5000001)), 1},
        {BitsOf(SoftExtended(INT64_MAX)), INT64_MAX},
        {BitsOf(SoftExtended(INT64_MIN)), INT64_MIN},
        {BitsOf(-SoftExtended(INT64_MAX - 1023)), -(INT64_MAX - 1023)},
        {{0xFFFFFFFFFFFFFFFFu, 0x403D}, INT64_MIN},  // 2^63 - 1/2 rounds up to 2^63
        {{0xFFFFFFFFFFFFFFFEu, 0x403D}, INT64_MAX},  // 2^63 - 1 exactly
        {{0xFFFFFFFFFFFFFFFFu, 0xC03D}, INT64_MIN},  // -(2^63 - 1/2): -2^63 fits, and is it
        {{0x8000000000000000u, 0x7FFF}, INT64_MIN},  // infinity
        {{0xC000000000000000u, 0x7FFF}, INT64_MIN},  // NaN
        {{0x4000000000000000u, 0x3FFF}, INT64_MIN},  // no integer bit: not a value
        {{0x8000000000000000u, 0x0000}, 0},          // a pseudo-denormal
    };
    for (const auto& c : cases) EXPECT_EQ(RoundBits(c.x), c.rounded) << Hex(c.x);
}

#if SYLVANOR_X87_LONG_DOUBLE

// Reinterprets the same 80 bits as the native long double, so both sides start from identical
// operands.
long double Hard(ExtendedBits b) { return LongDoubleFromBits(b); }

/// The same bits, NaNs included.
::testing::AssertionResult Same(ExtendedBits soft, long double hard) {
    // The software result's bits must equal the hardware result's bits, NaN payloads included.
    const ExtendedBits h = BitsOf(hard);
    if (soft == h) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "software " << Hex(soft) << ", x87 " << Hex(h);
}

// An operation's name for failure messages, its software form and its hardware form. The table
// fills these with capture-less lambdas, which convert to these function pointers.
struct BinaryOperation {
    const char* name;
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    long double (*hard)(long double, long double);
};

const BinaryOperation kBinaryOperations[] = {
    {"+", [](SoftExtended a, SoftExtended b) { return a + b; },
     [](long double a, long double b) { return a + b; }},
    {"-", [](SoftExtended a, SoftExtended b) { return a - b; },
     [](long double a, long double b) { return a - b; }},
    {"*", [](SoftExtended a, SoftExtended b) { return a * b; },
     [](long double a, long double b) { return a * b; }},
    {"/", [](SoftExtended a, SoftExtended b) { return a / b; },
     [](long double a, long double b) { return a / b; }},
};

/// Every check of one operand pair: the four operations and the comparisons.
void CheckPair(ExtendedBits a, ExtendedBits b) {
    const SoftExtended sa = Soft(a), sb = Soft(b);
    const long double ha = Hard(a), hb = Hard(b);
    // ASSERT inside a void helper returns only from the helper, so callers must check
    // HasFatalFailure themselves.
    for (const BinaryOperation& op : kBinaryOperations)
        ASSERT_TRUE(Same(BitsOf(op.soft(sa, sb)), op.hard(ha, hb)))
            << Hex(a) << " " << op.name << " " << Hex(b);
    // The six comparisons in the same order on both sides: ==, !=, <, <=, >, >=. NaNs and signed
    // zeros must give the same answers as the hardware.
    const bool soft[] = {sa == sb, sa != sb, sa<sb, sa <= sb, sa> sb, sa >= sb};
    const bool hard[] = {ha == hb, ha != hb, ha<hb, ha <= hb, ha> hb, ha >= hb};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(soft[i], hard[i]) << "comparison " << i << " of " << Hex(a) << " and " << Hex(b);
}

/// Every check of one operand: square root, negation and the conversions out.
void CheckOne(ExtendedBits a) {
    const SoftExtended s = Soft(a);
    const long double h = Hard(a);
    ASSERT_TRUE(Same(BitsOf(Sqrt(s)), std::sqrt(h))) << "sqrt " << Hex(a);
    ASSERT_TRUE(Same(BitsOf(-s), -h)) << "- " << Hex(a);
    const double sd = static_cast<double>(s), hd = static_cast<double>(h);
    // Compared with memcmp rather than ==, so NaN payloads and the sign of zero count and a NaN
    // equals itself.
    ASSERT_EQ(std::memcmp(&sd, &hd, sizeof sd), 0) << "double " << Hex(a) << " " << sd << " " << hd;
    const float sf = static_cast<float>(s), hf = static_cast<float>(h);
    ASSERT_EQ(std::memcmp(&sf, &hf, sizeof sf), 0) << "float " << Hex(a) << " " << sf << " " << hf;
    ASSERT_EQ(static_cast<int64_t>(s), static_cast<int64_t>(h)) << "int64_t " << Hex(a);
    ASSERT_EQ(static_cast<int32_t>(s), static_cast<int32_t>(h)) << "int32_t " << Hex(a);
    // llrintl rounds in the current rounding mode, ties to even by default, which matches
    // RoundBits's halves.
    ASSERT_EQ(RoundBits(a), llrintl(h)) << "Round " << Hex(a);
}

// Bit 63 of the significand, the x87's explicit integer bit.
constexpr uint64_t kTop = 0x8000000000000000u;

/// Values whose sums, products, quotients and roots land on the hard spots.
std::vector<ExtendedBits> HardOperands() {
    // Each entry is {significand, sign and biased exponent}.
    std::vector<ExtendedBits> v = {
        {0, 0},
        {0, 0x8000},               // -0
        {1, 0},                    // the smallest subnormal
        {0x7FFFFFFFFFFFFFFFu, 0},  // the largest subnormal
        {kTop, 0},                 // a pseudo-denormal: the smallest normal's value
        {kTop | 5, 0x8000},        // another, negative
        {kTop, 1},                 // the smallest normal
        {kTop | 1, 1},
        {0xFFFFFFFFFFFFFFFFu, 0x7FFE},  // the largest finite
        {kTop, 0x7FFE},
        {kTop, 0x7FFF},                 // infinity
        {kTop, 0xFFFF},                 // -infinity
        {0xC000000000000000u, 0xFFFF},  // the real indefinite
        {0xC000000000000001u, 0x7FFF},  // quiet NaNs
        {0xC000000000000002u, 0xFFFF},
        {kTop | 1, 0x7FFF},  // signalling NaNs
        {kTop | 3, 0xFFFF},
        {0, 0x7FFF},                    // pseudo-infinity
        {0x4000000000000000u, 0x7FFF},  // pseudo-NaN
        {0x4000000000000000u, 0x3FFF},  // an unnormal
        {kTop, 0x3FFF},                 // 1
        {kTop | 1, 0x3FFF},             // 1 + ulp
        {0xFFFFFFFFFFFFFFFFu, 0x3FFE},  // 1 - ulp / 2
        {0xFFFFFFFFFFFFFFFFu, 0x3FFF},  // 2 - ulp
        {kTop, 0x3FBF},                 // ulp of 1
        {kTop, 0x3FBE},                 // half that: 1 + it is a halfway point
        {kTop | 1, 0x3FBE},
        {0xC000000000000000u, 0x3FBF},  // 1.5 ulp
        {kTop, 0x4000},                 // 2
        {0xC000000000000000u, 0x4000},  // 3
        {0xA000000000000000u, 0x4002},  // 10
        {0xC800000000000000u, 0x4005},  // 100
        {0xFA00000000000000u, 0x4008},  // 1000
        {0xB400000000000000u, 0x4006},  // 180
        {0xC90FDAA22168C235u, 0x4000},  // pi
        {0xD99999999999999Au, 0x3FFE},  // 0.85
        {0xBD70A3D70A3D70A4u, 0x3FFE},  // 0.74
        {kTop, 0x1FFF},                 // products and quotients that go out of range
        {kTop, 0x5FFF},
        {0xFFFFFFFFFFFFFFFFu, 0x2000},
        {kTop | 1, 0x5FFE},
        {0xB504F333F9DE6484u, 0x3FFF},  // near the root of 2: squares that round at a half
        {0xB504F333F9DE6485u, 0x3FFF},
        {kTop, 0x3FC0},
        {kTop, 0x0040},  // near the subnormal border
        {kTop, 0x003F},
        {0xFFFFFFFFFFFFFFFFu, 0x0001},
    };
    const size_t n = v.size();
    // XOR with 0x8000 flips the sign bit, adding the opposite-signed copy of every entry.
    for (size_t i = 0; i < n; ++i)
        v.push_back({v[i].significand, static_cast<uint16_t>(v[i].signExponent ^ 0x8000)});
    return v;
}

TEST(ExtendedRatio, IsTheLiteralsValueInEveryBuild) {
    const struct {
        Extended constant;
        long double literal;
    } cases[] = {
        {ExtendedRatio(85, 100), 0.85L},
        {ExtendedRatio(74, 100), 0.74L},
        {ExtendedRatio(2, 10), 0.2L},
        {ExtendedRatio(87, 100), 0.87L},
        {ExtendedRatio(851, 1000), 0.851L},
        {ExtendedRatio(919, 1000), 0.919L},
        {ExtendedRatio(813, 1000), 0.813L},
        {ExtendedRatio(3, 1), 3.0L},
        {ExtendedRatio(1, 3), 1.0L / 3},
        {ExtendedRatio(2305843009213693951u, 7), 2305843009213693951.0L / 7},
        {kPi, 3.141592653589793238462643383279502884L},
        {kHalfPi, 3.141592653589793238462643383279502884L / 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(BitsOf(c.constant)), Hex(BitsOf(c.literal)));
    std::mt19937_64 gen(3);
    for (int i = 0; i < 20000; ++i) {
        // Odd i take n up to 10^6 and even i up to 2^61, and every third i does the same for d.
        // Values up to 2^61 fit long double's 64-bit significand, so only the division itself
        // rounds.
        const uint64_t n = 1 + gen() % (i % 2 ? 1000000 : (uint64_t{1} << 61));
        const uint64_t d = 1 + gen() % (i % 3 ? 1000000 : (uint64_t{1} << 61));
        ASSERT_EQ(Hex(BitsOf(ExtendedRatio(n, d))),
                  Hex(BitsOf(static_cast<long double>(n) / static_cast<long double>(d))))
            << n << " / " << d;
    }
}

// Every ordered pair of hard operands is checked, each operand with itself included, along with
// every single-operand check.
TEST(SoftExtended, HardCasesAreTheX87sBitForBit) {
    const std::vector<ExtendedBits> operands = HardOperands();
    for (ExtendedBits a : operands) {
        CheckOne(a);
        for (ExtendedBits b : operands) CheckPair(a, b);
    }
}

TEST(SoftExtended, ConversionsInAreTheX87s) {
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -0.1,
                              5e-324,
                              -2.2250738585072014e-308,
                              1.7976931348623157e308,
                              HUGE_VAL,
                              -HUGE_VAL,
                              __builtin_nan(""),
                              -__builtin_nan("5"),
                              __builtin_nans("5"),
                              __builtin_nans("0x8000000000000")};
    // The expected bits come from the hardware's own conversion, so the software must match
    // whatever it does to signalling NaNs and subnormals.
    for (double d : doubles) ASSERT_TRUE(Same(BitsOf(SoftExtended(d)), d)) << d;
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1e-45f,
                            -1.1754942e-38f,
                            3.4028235e38f,
                            HUGE_VALF,
                            __builtin_nanf("7"),
                            -__builtin_nansf("3")};
    for (float f : floats) ASSERT_TRUE(Same(BitsOf(SoftExtended(f)), f)) << f;
    const int64_t integers[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, 1 << 30};
    for (int64_t i : integers) {
        ASSERT_TRUE(Same(BitsOf(SoftExtended(i)), static_cast<long double>(i))) << i;
        // Narrowing to int32_t also exercises the int32_t constructor on the truncated values.
        const auto narrow = static_cast<int32_t>(i);
        ASSERT_TRUE(Same(BitsOf(SoftExtended(narrow)), static_cast<long double>(narrow))) << narrow;
    }
}

/// Random operands of many shapes: significands with long runs of ones and zeros, which make
/// carries and halfway points, exponents across the whole range and near its ends, values as
/// the engine makes them, and now and then any 80 bits at all.
class Operands {
public:
    explicit Operands(uint64_t seed) : gen_(seed) {}

    ExtendedBits Next() {
        // One in ten draws is any 80 bits, including unnormals and pseudo-NaNs. Two in ten are
        // engine-like values, and the rest a shaped significand with a chosen exponent.
        switch (Pick(10)) {
            case 0:
                return {gen_(), static_cast<uint16_t>(gen_())};
            case 1:
            case 2:
                return Engine();
            default:
                return {Significand(), Exponent()};
        }
    }

    /// An operand for b in a op b: often near a, so that sums cancel and quotients are near 1.
    ExtendedBits Near(ExtendedBits a) {
        // A quarter of the time b gets a random significand within 70 binades of a. Another
        // quarter it keeps a's top bits and flips a random number of low bits, with the sign also
        // flipped half of the time. The remaining half is an unrelated operand.
        switch (Pick(4)) {
            case 0: {
                const int delta = static_cast<int>(Pick(140)) - 70;
                const int e = (a.signExponent & 0x7FFF) + delta;
                const uint16_t sign = static_cast<uint16_t>((gen_() & 1) << 15);
                // The exponent is clamped to the field, so it may land on 0 (subnormal or
                // pseudo-denormal) or 0x7FFF (infinity or NaN).
                return {Significand(), static_cast<uint16_t>(sign | (e < 0        ? 0
                                                                     : e > 0x7FFF ? 0x7FFF
                                                                                  : e))};
            }
            case 1:
                return {a.significand ^ (gen_() >> Pick(64)),
                        static_cast<uint16_t>(a.signExponent ^ ((gen_() & 1) << 15))};
            default:
                return Next();
        }
    }

private:
    // The modulo bias for these small n against 64 random bits is negligible.
    uint64_t Pick(uint64_t n) { return gen_() % n; }

    uint64_t Significand() {
        uint64_t s;
        switch (Pick(3)) {
            case 0:
                s = gen_();
                break;
            case 1: {  // runs of ones and zeros
                s = 0;
                int bit = 64;
                bool ones = gen_() & 1;
                while (bit > 0) {
                    // Each run is 1 to min(bit, 40) bits long and never longer than what is left,
                    // so bit reaches exactly 0. Runs alternate between filled with ones and left
                    // as zeros.
                    const int run = 1 + static_cast<int>(Pick(std::min(bit, 40)));
                    bit -= run;
                    if (ones) s |= (run == 64 ? ~uint64_t{0} : ((uint64_t{1} << run) - 1)) << bit;
                    ones = !ones;
                }
                break;
            }
            default:
                // Clears between 0 and 63 of the lowest bits, leaving a short or long significand.
                s = gen_() & ~((uint64_t{1} << Pick(64)) - 1);  // few bits at the bottom
        }
        // The integer bit is always set, so an exponent field of 0 gives a pseudo-denormal rather
        // than a subnormal.
        return s | kTop;
    }

    uint16_t Exponent() {
        const uint16_t sign = static_cast<uint16_t>((gen_() & 1) << 15);
        int e;
        switch (Pick(6)) {
            case 0:
                // Pick(0x7FFF) stops at 0x7FFE, so this case never gives the infinity and NaN
                // exponent.
                e = static_cast<int>(Pick(0x7FFF));
                break;
            case 1:
                e = static_cast<int>(Pick(80));
                break;  // subnormal results
            case 2:
                e = 0x7FFE - static_cast<int>(Pick(80));
                break;  // overflow
            case 3:
                e = 0x1FFF + static_cast<int>(Pick(80)) - 40;
                break;  // squares near the bottom
            case 4:
                e = 0x5FFF + static_cast<int>(Pick(80)) - 40;
                break;  // and near the top
            default:
                // Within 70 binades of the bias, that is, values near 1.
                e = 16383 + static_cast<int>(Pick(140)) - 70;
        }
        return static_cast<uint16_t>(sign | e);
    }

    /// Coordinates, lengths, angles and their sums and products, as a drawing makes them.
    ExtendedBits Engine() {
        // Engine values are built in native long double arithmetic, so this code needs the x87
        // build it sits in.
        std::uniform_real_distribution<double> coordinate(-4000, 4000), angle(-7, 7);
        long double x = 0;
        switch (Pick(5)) {
            case 0:
                // Coordinates go through float first, as drawing coordinates do.
                x = static_cast<float>(coordinate(gen_));
                break;
            case 1:
                x = static_cast<long double>(angle(gen_)) * (1 + Pick(1000)) / 1000;
                break;
            case 2:
                x = static_cast<long double>(static_cast<int64_t>(Pick(2000)) - 1000);
                break;
            case 3:
                // A square root of a sum of a product and 1e6, like a hypotenuse.
                x = std::sqrt(static_cast<long double>(coordinate(gen_)) * coordinate(gen_) + 1e6L);
                break;
            default:
                x = static_cast<long double>(coordinate(gen_)) / (1 + Pick(200)) + 0.5L;
        }
        return BitsOf(x);
    }

    std::mt19937_64 gen_;
};

TEST(SoftExtended, RandomOperandsAreTheX87sBitForBit) {
    // A fixed seed, so a failing operand is reproducible; the message prints its bits.
    Operands operands(20260425);
    for (int i = 0; i < 1000000; ++i) {
        const ExtendedBits a = operands.Next();
        CheckOne(a);
        CheckPair(a, operands.Near(a));
        // CheckOne and CheckPair only return on a fatal failure, so the test stops here instead of
        // running on through a million iterations.
        if (HasFatalFailure()) return;
    }
}

TEST(SoftExtended, RandomConversionsInAreTheX87s) {
    std::mt19937_64 gen(7);
    for (int i = 0; i < 1000000; ++i) {
        // One random 64-bit word serves as a double's raw bits, and its low half as a float's, so
        // NaNs, infinities and subnormals all appear.
        const uint64_t u = gen();
        double d;
        std::memcpy(&d, &u, sizeof d);
        ASSERT_TRUE(Same(BitsOf(SoftExtended(d)), d)) << d;
        const auto u32 = static_cast<uint32_t>(u);
        float f;
        std::memcpy(&f, &u32, sizeof f);
        ASSERT_TRUE(Same(BitsOf(SoftExtended(f)), f)) << f;
        // A random right shift spreads the integers over all magnitudes, from 0 up to the full 64
        // bits.
        const auto i64 = static_cast<int64_t>(u >> (gen() % 64));
        ASSERT_TRUE(Same(BitsOf(SoftExtended(i64)), static_cast<long double>(i64))) << i64;
    }
}

#endif

}  // namespace
