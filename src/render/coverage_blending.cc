// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/coverage_blending.h"

#include <algorithm>

// The four-pixel paths and the one-pixel twins give the same pixels; SYLVANOR_SCALAR_PIXELS
// takes the twins alone on x86-64 too, as machines without SSE2 do, to compare whole pictures.
#if defined(__SSE2__) && !defined(SYLVANOR_SCALAR_PIXELS)
#define SYLVANOR_SSE2_PIXELS 1
#else
#define SYLVANOR_SSE2_PIXELS 0
#endif

#if SYLVANOR_SSE2_PIXELS
#include <emmintrin.h>
#endif

namespace {

/// Each of the four channels of x times a / 255, rounded as QPainter rounds: two channels at a
/// time in the even and odd bytes of one word.
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

inline uint32_t Over(uint32_t source, uint32_t pixel) {
    return source + ByteMul(pixel, 255 - (source >> 24));
}

#if SYLVANOR_SSE2_PIXELS
// Four pixels at a time, each channel in a 16-bit lane: the same products and the same rounding
// as ByteMul.

/// x times a / 255 in each 16-bit lane (both at most 255).
inline __m128i ByteMul16(__m128i x, __m128i a) {
    __m128i t = _mm_mullo_epi16(x, a);
    t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
    t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
    return _mm_srli_epi16(t, 8);
}

/// The alpha of each of two pixels (16-bit lanes, four per pixel) in all four of its lanes.
inline __m128i Alphas(__m128i pixels16) {
    const __m128i lo = _mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}

/// Source-over of two premultiplied pixels (16-bit lanes) onto two.
inline __m128i Over16(__m128i source, __m128i pixel) {
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), Alphas(source));
    return _mm_add_epi16(source, ByteMul16(pixel, inverse));
}

inline __m128i Over4(__m128i source, __m128i pixel) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Over16(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(pixel, zero));
    const __m128i hi = Over16(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(pixel, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

}  // namespace

uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    uint32_t t = (argb & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    uint32_t g = ((argb >> 8) & 0xff) * a;
    g = (g + ((g >> 8) & 0xff) + 0x80) & 0xff00;
    return g | t | a << 24;
}

uint32_t PremultipliedColour(uint32_t argb, float opacity) {
    if (opacity == 1.0f) return Premultiply(argb);
    // As a colour of 16-bit channels takes the opacity: its alpha (the byte times 257) scaled as
    // a float, rounded half up, and back to a byte: the nearest to a 257th of it.
    constexpr float kMost = 65535;
    const float scaled = static_cast<float>((argb >> 24) * 257) / kMost * opacity;
    const float within = scaled > 0.0f ? std::min(scaled, 1.0f) : 0.0f;  // not a number: none
    const uint32_t alpha16 = static_cast<uint32_t>(within * kMost + 0.5f);
    const uint32_t alpha = (alpha16 + 0x80 - ((alpha16 + 0x80) >> 8)) >> 8;
    return Premultiply((argb & 0xFFFFFF) | alpha << 24);
}

void BlendSpan(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t colour) {
    int i = 0;
#if SYLVANOR_SSE2_PIXELS
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    for (; i + 4 <= count; i += 4) {
        uint32_t four;
        __builtin_memcpy(&four, coverage + i, 4);
        if (four == 0) continue;
        // Each pixel's coverage in the four lanes of its channels.
        const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        const __m128i c4 = _mm_unpacklo_epi16(c, c);  // c0 c0 c1 c1 c2 c2 c3 c3
        const __m128i lo = _mm_unpacklo_epi32(c4, c4), hi = _mm_unpackhi_epi32(c4, c4);
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i pixel = _mm_loadu_si128(at);
        const __m128i sourceLo = ByteMul16(colour16, lo), sourceHi = ByteMul16(colour16, hi);
        const __m128i outLo = Over16(sourceLo, _mm_unpacklo_epi8(pixel, zero));
        const __m128i outHi = Over16(sourceHi, _mm_unpackhi_epi8(pixel, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(outLo, outHi));
    }
#endif
    for (; i < count; ++i) pixels[i] = Over(ByteMul(colour, coverage[i]), pixels[i]);
}

void BlendColour(uint32_t* pixels, int count, uint32_t colour) {
    int i = 0;
#if SYLVANOR_SSE2_PIXELS
    const __m128i source = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(at, Over4(source, _mm_loadu_si128(at)));
    }
#endif
    for (; i < count; ++i) pixels[i] = Over(colour, pixels[i]);
}

void BlendPixels(uint32_t* pixels, const uint32_t* source, int count) {
    int i = 0;
#if SYLVANOR_SSE2_PIXELS
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(at, Over4(s, _mm_loadu_si128(at)));
    }
#endif
    for (; i < count; ++i) pixels[i] = Over(source[i], pixels[i]);
}
