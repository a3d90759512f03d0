// SPDX-License-Identifier: GPL-3.0-or-later
// Colours blended by the raster core match what QPainter is given for the same operation.
#include "render/coverage_blending.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <limits>
#include <random>

namespace {

// The reference: the colour's alpha is scaled by the opacity, a NaN opacity counts as 0, and an
// opacity of exactly 1 leaves the colour untouched. The result is then premultiplied as Qt does
// it.
uint32_t AsQPainterTakesIt(uint32_t argb, float opacity) {
    QColor c = QColor::fromRgba(argb);
    if (opacity != 1.0f) c.setAlphaF(std::isnan(opacity) ? 0.0f : c.alphaF() * opacity);
    return qPremultiply(c.rgba());
}

// Every alpha from 0 to 255 is tried with five colours and 410 opacities. The opacities include 0,
// 1, values just inside them, values outside 0 to 1, and NaN. The first mismatch stops the test
// and prints the colour in hex.
TEST(PremultipliedColour, IsQColorsColourWithItsOpacityForEveryAlpha) {
    std::mt19937 random(29);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    std::vector<float> opacities = {
        1.0f,  0.0f,      0.5f, 0.25f, 0.75f,
        1e-6f, 0.999999f, 2.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i < 400; ++i) opacities.push_back(share(random));
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (const uint32_t rgb : {0x000000u, 0xFFFFFFu, 0x54300Eu, 0x00BB33u, 0xF7E726u})
            for (const float opacity : opacities) {
                const uint32_t argb = alpha << 24 | rgb;
                ASSERT_EQ(PremultipliedColour(argb, opacity), AsQPainterTakesIt(argb, opacity))
                    << std::hex << argb << " at " << opacity;
            }
}

}  // namespace
