// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a colour through coverage, or a premultiplied picture, onto ARGB32 premultiplied
// pixels: source-over, each pixel once, with the same integer arithmetic as QPainter's raster
// engine (so a fully covered pixel of an opaque colour is that colour, and what is drawn here
// and what QPainter draws mix as they would on one painter). Four pixels at a time with the
// processor's vector instructions (SSE2, which every x86-64 has), one at a time elsewhere; the
// pixels are the same. Coverage comes from shape_coverage.h.
#pragma once

#include <cstdint>

/// The premultiplied ARGB32 value of an ARGB colour, rounded as QPainter rounds.
uint32_t Premultiply(uint32_t argb);

/// The premultiplied ARGB32 value of an ARGB colour with its alpha multiplied by opacity (0 to 1),
/// the alpha rounded as QColor rounds it, so that what is drawn here and what QPainter draws in
/// the same colour match.
uint32_t PremultipliedColour(uint32_t argb, float opacity);

/// Source-over of the premultiplied colour onto pixels[0 .. count - 1], pixel i taking
/// coverage[i] / 255 of it (0 leaves the pixel as it is).
void BlendSpan(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t colour);

/// The same as BlendSpan with every pixel covered whole, without a coverage to multiply by.
void BlendColour(uint32_t* pixels, int count, uint32_t colour);

/// Source-over of premultiplied pixels (a sprite's row) onto pixels[0 .. count - 1].
void BlendPixels(uint32_t* pixels, const uint32_t* source, int count);
