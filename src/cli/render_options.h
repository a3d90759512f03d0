// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's command line: one table of options that parsing and --help both read, and a
// parser from arguments to RenderOptions or one usage error. Parsing touches no file, setting
// or clock, so it can be tried on any input.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "tree/window_picture.h"

struct RenderOptions {
    enum class Action { Draw, Help, Version, List };
    Action action = Action::Draw;

    /// -o (or --grow): a file name, a numbered pattern ("tree-%03d.png") or "-" for standard
    /// output.
    QString output;
    /// What is written: a format's name (export/picture_formats.h).
    QString format;
    /// The main window's outer size, which the picture's size follows (tree/window_picture.h).
    int windowWidth = 800;
    int windowHeight = 600;
    /// Device pixels per picture pixel: the tree replayed larger, not resampled.
    double scale = 1;
    /// An ARGB colour instead of the white the tree is drawn on; 0 leaves it transparent.
    std::optional<uint32_t> background;
    /// JPEG quality 0 to 100; -1 the encoder's default.
    int quality = -1;
    std::optional<uint32_t> seed;
    std::optional<char> preset;
    int slot = 0;  ///< 0: none
    /// "NAME=VALUE" assignments, in the order given; each was checked.
    QStringList sets;
    /// Start from the start-up defaults: the user's stored settings are not read.
    bool defaults = false;
    QString settingsFile;
    /// --recipe: the picture whose recipe is drawn exactly; its size, seed, parameters and
    /// appearance replace the stored ones.
    QString recipeFile;
    /// --size or --window was given: a recipe is then drawn at that size instead of its own.
    bool sizeGiven = false;
    int count = 1;
    /// --sheet CxR: columns and rows of seeded variants in one picture; 0 for no sheet.
    int sheetColumns = 0;
    int sheetRows = 0;
    /// --grow: an animated GIF of the tree growing level by level, written to output.
    bool grow = false;
    int delayMs = 500;  ///< --grow: how long each frame shows
    /// --sway: one loop of the tree swaying in the wind, written to output as an animated GIF,
    /// numbered frames, or (with --sheet) a sprite sheet of the frames.
    bool sway = false;
    int frames = 24;  ///< --sway: frames in the loop (with --sheet: columns x rows)
    double fps = 12;  ///< --sway: frames a second
    double wind = 1;  ///< --sway: the wind's strength, 0 (still) to kMostWind
    bool quiet = false;

    PixelSize picture() const { return PictureSizeForWindow({windowWidth, windowHeight}); }
    int pictureWidth() const { return static_cast<int>(picture().width); }
    int pictureHeight() const { return static_cast<int>(picture().height); }
    bool toStandardOutput() const { return output == QLatin1String("-"); }
};

/// A command line that cannot be run: one line naming the option and what was wrong.
struct UsageError {
    QString message;
};

/// One option of the command line.
struct OptionSpec {
    const char* name;       ///< the long name without its dashes: "output"
    char shortName;         ///< 'o' for -o, or 0
    const char* valueName;  ///< what the value is ("FILE"), or nullptr for a switch
    const char* help;       ///< a sentence or two for --help
    bool repeatable;
    /// Takes the option's value (empty for a switch) into the options; returns what is wrong
    /// with it in words, or the empty text.
    QString (*take)(RenderOptions& options, const QString& value);
};

/// Every option in the order --help lists them.
const std::vector<OptionSpec>& RenderOptionTable();

/// Empty when what the options make of a tree picture of `picture` pixels (times --scale, times
/// --sheet's columns and rows) is within the caps, else why not: a raster's, or a drawing of
/// vectors' far larger one. Parsing checks the options' own picture; a recipe's is checked once
/// it is read.
QString RasterProblem(const RenderOptions& options, PixelSize picture);

/// Reads the arguments (the first is the program's name). Options take their value as the next
/// argument or after "=" ("--seed 7", "--seed=7"), so a value may start with a dash. Besides
/// each value, checks how the options go together, resolves the format and keeps the picture
/// within the size caps; only what needs the settings file (an empty slot, a missing file) is
/// left for drawing time.
std::variant<RenderOptions, UsageError> ParseRenderArguments(const QStringList& arguments);
