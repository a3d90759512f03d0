// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/wide_integer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// What a compiler without 128-bit integers (32-bit WebAssembly) runs must give the same words.
TEST(WideInteger, ProductsAndQuotientsFromHalvesAreTheSame) {
    // The edges sit at word and half-word boundaries. The random values are shifted by random
    // amounts so that every magnitude appears.
    std::mt19937_64 gen(128);
    const uint64_t edges[] = {0,
                              1,
                              0xFFFFFFFFu,
                              0x100000000u,
                              uint64_t{1} << 63,
                              ~uint64_t{0},
                              ~uint64_t{0} - 1,
                              0x8000000000000001u};
    std::vector<uint64_t> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 20000; ++i) values.push_back(gen() >> (gen() % 64));
    for (size_t i = 0; i < values.size(); ++i) {
        // The stride 7919 pairs each a with a b from elsewhere in the list.
        const uint64_t a = values[i], b = values[(i * 7919 + 3) % values.size()];
        ASSERT_TRUE(MultiplyByHalves(a, b) == Multiply(a, b)) << a << " " << b;
        // A divisor with its top bit set and a numerator whose upper word is below it.
        const uint64_t d = b | (uint64_t{1} << 63);
        const Wide n{a % d, values[(i * 104729 + 1) % values.size()]};
        const Quotient q = Divide(n, d), h = DivideByHalves(n, d);
        ASSERT_EQ(h.quotient, q.quotient) << n.hi << ":" << n.lo << " / " << d;
        ASSERT_EQ(h.remainder, q.remainder);
    }
    // This is the largest numerator for this divisor: (2^64 - 2) x 2^64 + 2^64 - 1 = (2^64 - 1)^2
    // + 2^64 - 2, so the quotient and remainder are both at their maximum.
    const Quotient largest = DivideByHalves({~uint64_t{0} - 1, ~uint64_t{0}}, ~uint64_t{0});
    EXPECT_EQ(largest.quotient, ~uint64_t{0});
    EXPECT_EQ(largest.remainder, ~uint64_t{0} - 1);
}

TEST(WideInteger, UpperHalfOfAProductIsExact) {
    // (2^128 - 1)^2 / 2^128 = 2^128 - 2, exactly.
    const Wide all{~uint64_t{0}, ~uint64_t{0}};
    EXPECT_TRUE(MultiplyHigh(all, all) == (Wide{~uint64_t{0}, ~uint64_t{0} - 1}));
    // 2^64 x 2^64 = 2^128, whose upper half is 1.
    EXPECT_TRUE(MultiplyHigh(Wide{1, 0}, Wide{1, 0}) == (Wide{0, 1}));
    // With a single word, the upper 128 bits of the 192-bit product are kept: (2^128 - 1)(2^64 -
    // 1) / 2^64 floors to 2^128 - 2^64 - 1.
    EXPECT_TRUE(MultiplyHigh(all, ~uint64_t{0}) == (Wide{~uint64_t{0} - 1, ~uint64_t{0}}));
}

}  // namespace
