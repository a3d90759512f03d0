// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/extended_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Temporary, until the engine's own sines, cosines, arctangents and powers replace the C
// library's: the software extended type hands its values to the library as the x87's long
// double, which has the same bits (so this builds only where long double is the x87's).
#if SYLVANOR_SOFT_EXTENDED
long double ToLibrary(Extended x) { return LongDoubleFromBits(BitsOf(x)); }
Extended FromLibrary(long double x) { return ExtendedFromBits(BitsOf<long double>(x)); }
#else
long double ToLibrary(Extended x) { return x; }
Extended FromLibrary(long double x) { return x; }
#endif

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

Extended Power(Extended base, Extended exponent) {
    return exponent == 0 ? Extended(1)
                         : FromLibrary(std::pow(ToLibrary(base), ToLibrary(exponent)));
}

SineAndCosine SinCos(Extended extended) {
    const long double x = ToLibrary(extended);
    const Bits key = BitsOf(x);
    SinCosEntry& e = ThisThreadsTables().sinCos[Slot(key, kSinCosBits)];
    if (!(e.key == key)) {
        // sincosl reduces the argument once and runs the same kernels as sinl and cosl.
        long double s, c;
        sincosl(x, &s, &c);
        e.key = key;
        e.value = {FromLibrary(s), FromLibrary(c)};
    }
    return e.value;
}

Extended ArcTan2(Extended extendedY, Extended extendedX) {
    const long double y = ToLibrary(extendedY), x = ToLibrary(extendedX);
    const Bits ky = BitsOf(y), kx = BitsOf(x);
    const Bits mixed{ky.significand ^ (kx.significand * 0x9E3779B97F4A7C15ull),
                     ky.signExponent ^ (kx.signExponent << 17)};
    ArcTanEntry& e = ThisThreadsTables().arcTan[Slot(mixed, kArcTanBits)];
    if (!(e.y == ky && e.x == kx)) {
        e.y = ky;
        e.x = kx;
        e.value = FromLibrary(atan2l(y, x));
    }
    return e.value;
}
