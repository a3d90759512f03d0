// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/extended_math.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

/// The 80 significant bits of an x87 extended value: significand and sign with exponent.
struct Bits {
    uint64_t significand;
    uint64_t signExponent;  ///< the top 16 bits of the value; bit 16 marks a used entry
};

Bits BitsOf(long double x) {
    static_assert(sizeof(long double) >= 10, "long double must be the 80-bit extended format");
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof raw);
    Bits b{};
    std::memcpy(&b.significand, raw, 8);
    uint16_t top;
    std::memcpy(&top, raw + 8, 2);
    b.signExponent = top | (uint64_t{1} << 16);
    return b;
}

bool operator==(const Bits& a, const Bits& b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

uint32_t Slot(const Bits& b, unsigned bits) {
    const uint64_t h =
        (b.significand ^ (b.signExponent * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
    return static_cast<uint32_t>(h >> (64 - bits));
}

constexpr unsigned kSinCosBits = 13;
constexpr unsigned kArcTanBits = 12;

struct SinCosEntry {
    Bits key{};
    SineAndCosine value{};
};

struct ArcTanEntry {
    Bits y{}, x{};
    long double value = 0;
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

SineAndCosine SinCos(long double x) {
    const Bits key = BitsOf(x);
    SinCosEntry& e = ThisThreadsTables().sinCos[Slot(key, kSinCosBits)];
    if (!(e.key == key)) {
        // sincosl reduces the argument once and runs the same kernels as sinl and cosl.
        long double s, c;
        sincosl(x, &s, &c);
        e.key = key;
        e.value = {s, c};
    }
    return e.value;
}

long double ArcTan2(long double y, long double x) {
    const Bits ky = BitsOf(y), kx = BitsOf(x);
    const Bits mixed{ky.significand ^ (kx.significand * 0x9E3779B97F4A7C15ull),
                     ky.signExponent ^ (kx.signExponent << 17)};
    ArcTanEntry& e = ThisThreadsTables().arcTan[Slot(mixed, kArcTanBits)];
    if (!(e.y == ky && e.x == kx)) {
        e.y = ky;
        e.x = kx;
        e.value = atan2l(y, x);
    }
    return e.value;
}
