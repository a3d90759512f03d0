// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal text of extended values against the C library's "%.21Lg" and strtold on the x87's
// long double: hard cases and random values, text and bits alike. Elsewhere the round trip.
#include "tree/extended_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Hex(ExtendedBits b) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return text;
}

TEST(ExtendedText, IsWhatTheRecipeHasAlwaysWritten) {
    const struct {
        ExtendedBits x;
        const char* text;
    } cases[] = {
        {BitsOf(SoftExtended(87) / 100), "0.870000000000000000004"},
        {BitsOf(SoftExtended(1)), "1"},
        {BitsOf(-SoftExtended(0)), "-0"},
        {BitsOf(SoftExtended(1) / 100000), "9.99999999999999999995e-06"},
        {BitsOf(SoftExtended(1e21)), "1e+21"},
        {BitsOf(SoftExtended(123456.5)), "123456.5"},
        {{0x8000000000000000u, 0x7FFF}, "inf"},
        {{0xC000000000000000u, 0xFFFF}, "-nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtendedText(c.x), c.text) << Hex(c.x);
}

TEST(ExtendedText, ReadsBackToTheSameValue) {
    std::mt19937_64 gen(5);
    for (int i = 0; i < 2000; ++i) {
        const ExtendedBits x{gen() | (uint64_t{1} << 63),
                             static_cast<uint16_t>(16383 - 40 + static_cast<int>(gen() % 80))};
        const std::string text = ExtendedText(x);
        const char* end;
        EXPECT_TRUE(ReadExtendedBits(text.c_str(), &end) == x) << text;
        EXPECT_EQ(*end, '\0');
    }
}

#if SYLVANOR_X87_LONG_DOUBLE

std::string LibraryText(ExtendedBits x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", LongDoubleFromBits(x));
    return text;
}

/// Reads text both ways: the same bits (for a NaN, a NaN of the same sign) and the same end.
void ExpectReadLikeTheLibrary(const std::string& text) {
    char* libraryEnd;
    const ExtendedBits library = BitsOf(std::strtold(text.c_str(), &libraryEnd));
    const char* end;
    const ExtendedBits ours = ReadExtendedBits(text.c_str(), &end);
    ASSERT_EQ(end - text.c_str(), libraryEnd - text.c_str()) << text;
    ASSERT_EQ(Hex(ours), Hex(library)) << text.substr(0, 200);
}

TEST(ExtendedText, WritesWhatTheLibraryWrites) {
    const std::vector<ExtendedBits> values = {
        {1, 0},                         // the smallest subnormal
        {0x7FFFFFFFFFFFFFFFu, 0},       // the largest
        {0x8000000000000000u, 0},       // a pseudo-denormal
        {0x8000000000000000u, 1},       // the smallest normal
        {0xFFFFFFFFFFFFFFFFu, 0x7FFE},  // the largest finite
        {0x8000000000000000u, 0xFFFF},  // -inf
        {0x4000000000000000u, 0x7FFF},  // not values the x87 takes
        {0, 0x7FFF},
        {0x4000000000000001u, 0xBFFF},
        {0xC000000000000001u, 0x7FFF},  // NaNs
        {0x8000000000000001u, 0xFFFF},
        {0x8000000000000000u, 0x403F},  // 2^64
        {0xDE0B6B3A76400000u, 0x403B},  // 10^19
        {0x8AC7230489E80000u, 0x4043},  // 10^20
        {0xD8D726B7177A8000u, 0x4046},  // 10^21, which changes style
        {0xFFFFFFFFFFFFFFFFu, 0x3FF1},  // just below 1e-4: rounds up to it
        {0xD1B71758E219652Cu, 0x3FF1},  // 1e-4
        {0xA7C5AC471B478423u, 0x3FEE},  // 1e-5
    };
    for (ExtendedBits x : values) {
        EXPECT_EQ(ExtendedText(x), LibraryText(x)) << Hex(x);
        EXPECT_EQ(ExtendedText(
                      ExtendedBits{x.significand, static_cast<uint16_t>(x.signExponent ^ 0x8000)}),
                  LibraryText(
                      ExtendedBits{x.significand, static_cast<uint16_t>(x.signExponent ^ 0x8000)}));
    }
    // 22 digits that end in a five exactly: the halves go to the even digit, down and up.
    for (long double v : {4194301.0L / 4194304, 4194303.0L / 4194304, -4194301.0L / 4194304,
                          9.99999999999999999999e20L, 0.000123456789012345678905L}) {
        EXPECT_EQ(ExtendedText(BitsOf(v)), LibraryText(BitsOf(v)));
    }
}

TEST(ExtendedText, RandomValuesAreWrittenAsTheLibraryWritesThem) {
    std::mt19937_64 gen(11);
    for (int i = 0; i < 20000; ++i) {
        uint16_t se;
        switch (i % 4) {
            case 0:
                se = static_cast<uint16_t>(gen());
                break;  // anywhere, NaNs and all
            case 1:
                se = static_cast<uint16_t>(16383 - 30 + gen() % 80);
                break;  // the engine's
            default:
                se = static_cast<uint16_t>(16383 - 70 + gen() % 140);
        }
        uint64_t s = gen();
        if (i % 3) s |= uint64_t{1} << 63;
        if (i % 7 == 0) s &= ~((uint64_t{1} << (gen() % 64)) - 1);  // few bits: exact halves
        const ExtendedBits x{s, se};
        const std::string text = ExtendedText(x);
        ASSERT_EQ(text, LibraryText(x)) << Hex(x);
        if (i % 4 != 0) ExpectReadLikeTheLibrary(text);
    }
}

TEST(ExtendedText, ReadsWhatTheLibraryReads) {
    const std::string tail(12100, '0');
    const char* texts[] = {
        "0.87",
        "0.851",
        "0.919",
        "0.813",
        "1",
        "-0",
        "+0.0",
        "  \t12.5",
        "1e",
        "1e+",
        "2e-3x",
        ".5",
        "5.",
        ".",
        "-",
        "+",
        "",
        "x",
        "-.e5",
        "1.2.3",
        "00000.000001e5",
        "1e100000000000",
        "1e-100000000000",
        "1E4932",
        "1.18973149535723176502e+4932",
        "1.18973149535723176505e+4932",  // past the largest: infinity
        "3.64519953188247460253e-4951",  // the smallest subnormal
        "1.82259976594123730126e-4951",  // half of it, and just above
        "1.82259976594123730127e-4951",
        "1e-4951",
        "1e-4952",
        "3.36210314311209350626e-4932",  // the smallest normal
        // 1 + 2^-64: halfway between 1 and its next value, then just above and below
        "1.0000000000000000000542101086242752217003726400434970855712890625",
        "1.00000000000000000005421010862427522170037264004349708557128906250001",
        "1.00000000000000000005421010862427522170037264004349708557128906249999",
        "1.0000000000000000001626303258728256651011179201304912567138671875",  // 1 + 3 x 2^-64
        "0x1.8p1",
        "0X1P-16445",
        "0x1p-16446",
        "0x1.00000000000000008p0",
        "0x1.000000000000000081p0",
        "0x1.00000000000000018p0",
        "0x.8p1",
        "0x",
        "0xg",
        "0x1p",
        "0x1.p3",
        "-0x0p0",
        "0x1.fffffffffffffffffp16383",
        "0xffffffffffffffffffffffffffffffffp-100",
        "inf",
        "-INF",
        "Infinity",
        "infinit",
        "nan",
        "-NaN",
        "nan(123)",
        "nan(0x1f)",
        "nan(",
        "nan()",
        "nan(abc_1)",
        "nan(12",
    };
    for (const char* t : texts) ExpectReadLikeTheLibrary(t);
    // Very long texts: the digits beyond those kept only say whether anything is left.
    ExpectReadLikeTheLibrary("1.0000000000000000000542101086242752217003726400434970855712890625" +
                             tail + "1");
    ExpectReadLikeTheLibrary("1.0000000000000000000542101086242752217003726400434970855712890625" +
                             tail);
    ExpectReadLikeTheLibrary("3" + tail + "e-16000");
    ExpectReadLikeTheLibrary("0." + tail + "1e12000");
}

TEST(ExtendedText, RandomTextsAreReadAsTheLibraryReadsThem) {
    std::mt19937_64 gen(13);
    const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 15000; ++i) {
        const bool hex = i % 5 == 0;
        std::string t = gen() % 2 ? "-" : "";
        if (hex) t += "0x";
        const int n = 1 + static_cast<int>(gen() % 40);
        const int point = static_cast<int>(gen() % (n + 1));
        for (int k = 0; k < n; ++k) {
            if (k == point) t += '.';
            t += digits[gen() % (hex ? 16 : 10)];
        }
        const int range = i % 3 == 0 ? (hex ? 17000 : 5000) : 40;
        t += (hex ? "p" : "e") + std::to_string(static_cast<int>(gen() % (2 * range)) - range);
        ExpectReadLikeTheLibrary(t);
        if (HasFatalFailure()) return;
    }
}

#endif

}  // namespace
