// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser's premultiplied ARGB as the straight RGBA bytes a canvas and a PNG take,
// divided as the desktop's Qt divides them when it writes a PNG: each channel times a float
// factor for its alpha (unpremultiply_table.h), rounded to the nearest, halves to even.
#pragma once

#include <cstddef>
#include <cstdint>

/// count pixels of premultiplied ARGB32 (alpha in the top byte) into 4 x count bytes R, G, B, A.
void StraightRgba(const uint32_t* argb, size_t count, uint8_t* rgba);
