// SPDX-License-Identifier: GPL-3.0-or-later
#include "straight_rgba.h"

#include <cmath>
#include <cstring>

#include "unpremultiply_table.h"

// Writes four bytes per pixel, so rgba must hold 4 x count bytes; opaque pixels are copied as they
// are and fully transparent ones come out black.
void StraightRgba(const uint32_t* argb, size_t count, uint8_t* rgba) {
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        const uint32_t p = argb[i];
        const uint32_t alpha = p >> 24;
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (alpha == 255) {
            rgba[0] = static_cast<uint8_t>(r);
            rgba[1] = static_cast<uint8_t>(g);
            rgba[2] = static_cast<uint8_t>(b);
        } else if (alpha == 0) {
            rgba[0] = rgba[1] = rgba[2] = 0;
        } else {
            float factor;
            // memcpy reads the table entry's bits as a float without breaking aliasing rules;
            // alpha here lies between 1 and 254.
            std::memcpy(&factor, &kUnpremultiplyFactorBits[alpha], sizeof factor);
            const auto divided = [factor](uint32_t channel) {
                // Packed with saturation, as the conversion packs its integers.
                const float divided = std::nearbyint(static_cast<float>(channel) * factor);
                // A product above 255 clamps, e.g. 200 x 1.3 = 260 gives 255.
                return static_cast<uint8_t>(divided > 255 ? 255 : divided);
            };
            rgba[0] = divided(r);
            rgba[1] = divided(g);
            rgba[2] = divided(b);
        }
        rgba[3] = static_cast<uint8_t>(alpha);
    }
}
