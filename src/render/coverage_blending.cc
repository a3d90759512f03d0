// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/coverage_blending.h"

#include <QColor>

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

}  // namespace

uint32_t PremultipliedColour(uint32_t argb, float opacity) {
    if (opacity == 1.0f) return qPremultiply(argb);
    QColor c = QColor::fromRgba(argb);
    if (opacity != 1.0f) c.setAlphaF(c.alphaF() * opacity);
    return qPremultiply(c.rgba());
}

void BlendSpan(uint32_t* __restrict pixels, const uint8_t* __restrict coverage, int count,
               uint32_t colour) {
    // No branch in the loop, so the compiler can work on several pixels at once: a coverage of
    // 255 scales the colour by exactly one and a coverage of 0 leaves the pixel exactly as it was.
    for (int i = 0; i < count; ++i) {
        const uint32_t source = ByteMul(colour, coverage[i]);
        pixels[i] = source + ByteMul(pixels[i], 255 - (source >> 24));
    }
}

void BlendPixels(uint32_t* __restrict pixels, const uint32_t* __restrict source, int count) {
    for (int i = 0; i < count; ++i)
        pixels[i] = source[i] + ByteMul(pixels[i], 255 - (source[i] >> 24));
}
