// SPDX-License-Identifier: GPL-3.0-or-later
// A contact sheet: the same parameters drawn from consecutive seeds, side by side in one
// picture, each tree labelled with its seed so a user can pick one and draw it again alone with
// --seed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "render/pass_picture.h"

struct SheetLayout {
    int columns = 1;
    int rows = 1;
    /// Device pixels per picture pixel, as for a single picture.
    double scale = 1;
    /// Replaces the white each tree is drawn on; 0 leaves the sheet transparent.
    std::optional<uint32_t> background;
};

/// Draws into `picture` the tree a fresh run with --seed seed would draw, reusing the memory of
/// what the picture held. Every cell must have the same size.
using SeededPicture = std::function<void(uint32_t seed, PassPicture& picture)>;

/// The label of a cell: "seed 12345".
QString SeedLabel(uint32_t seed);

/// The sheet as pixels: cell i (row by row) is the tree of seed firstSeed + i (modulo 2^32),
/// rasterised at the layout's scale, with its label in the top left corner and a thin grey line
/// between cells. Needs the fonts of a QGuiApplication. Null when the pixels cannot be had.
QImage RasteriseSheet(const SeededPicture& draw, uint32_t firstSeed, const SheetLayout& layout);

/// The same sheet as a one-page PDF: each cell the vectors of its tree, clipped to the cell, the
/// labels as text (which needs the fonts, as the pixels do) and no recipe.
QByteArray SheetPdf(const SeededPicture& draw, uint32_t firstSeed, const SheetLayout& layout);

/// The same sheet as an SVG document: each cell the exact SVG of its tree, nested at its place,
/// and the labels as text.
std::string SheetSvg(const SeededPicture& draw, uint32_t firstSeed, const SheetLayout& layout);
