// SPDX-License-Identifier: GPL-3.0-or-later
// The appearance settings that only the settings store supplies; the application reads them
// at start-up and never writes them.
#pragma once

#include <cstdint>

/// A colour as the members hold it: the 32-bit ARGB value (alpha in the top byte),
/// sign-extended to 64 bits, so "$FF54300E" is held as -11259890.
using Colour = int64_t;

/// Sign-extends a 32-bit ARGB value into a colour member.
constexpr Colour colourFromArgb(uint32_t argb) { return static_cast<int32_t>(argb); }

/// The 32-bit ARGB value a canvas is given: the low 32 bits of the member.
constexpr uint32_t argbOf(Colour c) { return static_cast<uint32_t>(static_cast<uint64_t>(c)); }

/// The stroke colour of depth `depth`: base + depth x step, computed on the whole word modulo
/// 2^32, so a carry out of one channel runs into the next.
constexpr uint32_t depthColour(Colour base, Colour step, int64_t depth) {
    return static_cast<uint32_t>(static_cast<uint64_t>(base) +
                                 static_cast<uint64_t>(depth) * static_cast<uint64_t>(step));
}

struct ApplicationSettings {
    int32_t MaxNB = 12;     ///< level limit for growing; three branches use MaxNB - 5
    int32_t LeafSize = 3;   ///< radius of a leaf's or flower's outline circle, pixels
    int32_t DrawRange = 5;  ///< margin around the image inside which branches still grow, pixels
    Colour TrColor = colourFromArgb(0xFF54300E);     ///< trunk stroke, depth 0
    Colour ChgColor = colourFromArgb(0x00060404);    ///< added to the stroke colour per depth
    Colour FlColor = colourFromArgb(0xEEFFAAAA);     ///< flower outline
    Colour CFlColor = colourFromArgb(0xEEFFCCCC);    ///< flower disc
    Colour LfColor = colourFromArgb(0xEE00DD44);     ///< green leaf outline
    Colour CLfColor = colourFromArgb(0xEE00BB33);    ///< green leaf disc
    Colour Lf2aColor = colourFromArgb(0xEEF7E726);   ///< autumn leaf outline, first pair
    Colour CLf2aColor = colourFromArgb(0x55F7E726);  ///< autumn leaf disc, first pair
    Colour Lf2bColor = colourFromArgb(0xEEFFDD33);   ///< second pair
    Colour CLf2bColor = colourFromArgb(0x55FFDD33);
    Colour Lf2cColor = colourFromArgb(0xEEFB4816);  ///< third pair
    Colour CLf2cColor = colourFromArgb(0x55FB4816);
    Colour Lf2dColor = colourFromArgb(0xEEF01A02);  ///< fourth pair
    Colour CLf2dColor = colourFromArgb(0x55F01A02);
};
