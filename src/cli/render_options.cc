// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render_options.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "cli/member_assignment.h"
#include "cli/output_names.h"
#include "cli/picture_limits.h"
#include "export/gif_writer.h"
#include "export/picture_formats.h"
#include "render/sway_frame.h"
#include "store/colour_text.h"
#include "store/memory_slots.h"
#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

namespace {

QString Quoted(const QString& text) { return "\"" + text + "\""; }

/// A whole number from min to max; other texts, signs and values out of range get one message
/// that says the range.
std::optional<qint64> Whole(const QString& text, qint64 min, qint64 max, QString& problem) {
    // The pattern admits only an optional minus and digits, so "+5", "1e3" or "7.0" fail here. A
    // digit string too long for qint64 matches but leaves ok false. For example, Whole("101", 0,
    // 100) reads 101, which is above max, and the problem becomes "\"101\" is not a whole number
    // from 0 to 100".
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (!digits.match(text).hasMatch() || !ok || v < min || v > max) {
        problem = Quoted(text) + " is not a whole number from " + QString::number(min) + " to " +
                  QString::number(max);
        return std::nullopt;
    }
    return v;
}

/// "WxH" with both sides from min to max.
std::optional<std::pair<int, int>> Size(const QString& text, int minW, int minH, int maxW, int maxH,
                                        QString& problem) {
    // Either x or X separates the sides. The pattern takes no sign or space, so a negative side
    // never gets as far as the range test.
    static const QRegularExpression form(QStringLiteral("^([0-9]+)[xX]([0-9]+)$"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        problem = Quoted(text) + " is not WIDTHxHEIGHT, for example 800x600";
        return std::nullopt;
    }
    bool okW = false, okH = false;
    const qint64 w = match.captured(1).toLongLong(&okW);
    const qint64 h = match.captured(2).toLongLong(&okH);
    // Digits too long for qint64 clear okW or okH, so they land in the range message, not the form
    // message. For example, "0x5" with minimum 1 gives "0x5 is not from 1x1 to ...".
    if (!okW || !okH || w < minW || h < minH || w > maxW || h > maxH) {
        problem = text + " is not from " + QString::number(minW) + "x" + QString::number(minH) +
                  " to " + QString::number(maxW) + "x" + QString::number(maxH);
        return std::nullopt;
    }
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

/// How the picture follows the window, in words, with the numbers of window_picture.h.
QString WindowMargins() {
    // An empty picture leaves only what the window adds around a picture, and the message quotes
    // those two numbers as the difference.
    const PixelSize margin = WindowSizeForPicture({0, 0});
    return QStringLiteral("the picture is %1 narrower and %2 lower than the window")
        .arg(margin.width)
        .arg(margin.height);
}

// "-" is taken as it stands and skips CheckOutputName, because standard output has no file name to
// check.
QString TakeOutput(RenderOptions& o, const QString& v) {
    if (v.isEmpty()) return QStringLiteral("the file name is empty");
    if (v == QLatin1String("-")) {
        o.output = v;
        return {};
    }
    if (QString problem = CheckOutputName(v); !problem.isEmpty()) return problem;
    o.output = v;
    return {};
}

/// The format an extension or --format value names, or the empty text.
QString FormatOf(const QString& extension) {
    // Callers treat the empty result as an unknown format; a null from FormatOfExtension never
    // reaches them.
    const PictureFormat* format = FormatOfExtension(extension);
    return format ? format->name : QString();
}

QString TakeFormat(RenderOptions& o, const QString& v) {
    // o.format is overwritten even when the value is refused, but a refusal ends the parse, so the
    // empty value is never used.
    o.format = FormatOf(v);
    if (o.format.isEmpty()) return Quoted(v) + " is not one of " + ExtensionList();
    return {};
}

QString TakeSize(RenderOptions& o, const QString& v) {
    QString problem;
    // Each side runs from 1 to kMaxPictureSide. Only the window size is kept: the picture size is
    // turned into the window that would show it, so --size and --window end in the same fields.
    const auto size = Size(v, 1, 1, kMaxPictureSide, kMaxPictureSide, problem);
    if (!size) return problem;
    const PixelSize window = WindowSizeForPicture({size->first, size->second});
    o.windowWidth = static_cast<int>(window.width);
    o.windowHeight = static_cast<int>(window.height);
    return {};
}

QString TakeWindow(RenderOptions& o, const QString& v) {
    QString problem;
    // The window's range is what the smallest and the largest allowed pictures map to, so --window
    // admits exactly the pictures that --size does.
    const PixelSize smallest = WindowSizeForPicture({1, 1});
    const PixelSize largest = WindowSizeForPicture({kMaxPictureSide, kMaxPictureSide});
    const auto size = Size(v, int(smallest.width), int(smallest.height), int(largest.width),
                           int(largest.height), problem);
    if (!size) return problem + " (" + WindowMargins() + ")";
    o.windowWidth = size->first;
    o.windowHeight = size->second;
    return {};
}

QString TakeScale(RenderOptions& o, const QString& v) {
    bool ok = false;
    const double k = v.toDouble(&ok);
    if (!ok || !std::isfinite(k) || k <= 0 || k > kMaxPictureSide)
        return Quoted(v) + " is not a number above 0 and up to 16384, for example 2 or 0.5";
    o.scale = k;
    return {};
}

QString TakeBackground(RenderOptions& o, const QString& v) {
    // "none" matches in any case, so "NONE" works too, and it is stored as the value 0 rather than
    // parsed as a colour.
    if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        o.background = 0u;
        return {};
    }
    const std::optional<uint32_t> colour = ColourFromText(v);
    if (!colour)
        return Quoted(v) + " is not none or a colour (for example white, #FFFFFF or $FFFFFFFF)";
    o.background = *colour;
    return {};
}

QString TakeQuality(RenderOptions& o, const QString& v) {
    QString problem;
    const auto q = Whole(v, 0, 100, problem);
    if (!q) return problem;
    o.quality = static_cast<int>(*q);
    return {};
}

QString TakeSeed(RenderOptions& o, const QString& v) {
    QString problem;
    // The range is that of an unsigned 32-bit value, so the cast below cannot lose bits.
    const auto seed = Whole(v, 0, 0xFFFFFFFFLL, problem);
    if (!seed) return problem;
    o.seed = static_cast<uint32_t>(*seed);
    return {};
}

QString TakePreset(RenderOptions& o, const QString& v) {
    // Upper-casing lets "b" stand for B. Anything longer than one character, or outside A to D, is
    // refused.
    const QString letter = v.toUpper();
    if (letter.size() != 1 || letter[0] < u'A' || letter[0] > u'D')
        return Quoted(v) + " is not A, B, C or D";
    o.preset = letter[0].toLatin1();
    return {};
}

QString TakeSlot(RenderOptions& o, const QString& v) {
    QString problem;
    // Slots are counted from 1, so 0 stays free as the "no --slot" value that CheckSources tests.
    const auto slot = Whole(v, 1, kSlotCount, problem);
    if (!slot) return problem;
    o.slot = static_cast<int>(*slot);
    return {};
}

QString TakeSet(RenderOptions& o, const QString& v) {
    // indexOf gives -1 when there is no '=' and 0 when the name is empty, and both are refused.
    // The value is everything after the first '=', so "a=b=c" sets a to "b=c".
    const qsizetype equals = v.indexOf(u'=');
    if (equals <= 0) return Quoted(v) + " is not NAME=VALUE";
    // Tried on scratch members here, so a bad value is a usage error before anything is drawn.
    TreeParameters p;
    ApplicationSettings s;
    // A refusal is prefixed with the member's name, and ParseRenderArguments adds "--set: " in
    // front of that.
    if (QString problem = AssignMember(v.left(equals), v.mid(equals + 1), p, s); !problem.isEmpty())
        return v.left(equals) + ": " + problem;
    // The whole text is kept, not the scratch members, so each --set can be applied again later in
    // the order given.
    o.sets << v;
    return {};
}

QString TakeDefaults(RenderOptions& o, const QString&) {
    o.defaults = true;
    return {};
}

QString TakeSettings(RenderOptions& o, const QString& v) {
    if (v.isEmpty()) return QStringLiteral("the file name is empty");
    o.settingsFile = v;
    return {};
}

QString TakeRecipe(RenderOptions& o, const QString& v) {
    if (v.isEmpty()) return QStringLiteral("the file name is empty");
    o.recipeFile = v;
    return {};
}

QString TakeCount(RenderOptions& o, const QString& v) {
    QString problem;
    const auto count = Whole(v, 1, 100000, problem);
    if (!count) return problem;
    o.count = static_cast<int>(*count);
    return {};
}

QString TakeSheet(RenderOptions& o, const QString& v) {
    QString problem;
    const auto grid = Size(v, 1, 1, 32, 32, problem);
    if (!grid) return problem;
    o.sheetColumns = grid->first;
    o.sheetRows = grid->second;
    return {};
}

QString TakeGrow(RenderOptions& o, const QString& v) {
    if (v.isEmpty()) return QStringLiteral("the file name is empty");
    // "-" skips the extension test. Any extension that FormatOfExtension maps to gif is accepted,
    // not only ".gif".
    if (v != QLatin1String("-") && FormatOf(QFileInfo(v).suffix()) != QLatin1String("gif"))
        return Quoted(v) + " does not end in .gif; the growing tree is an animated GIF";
    if (QString problem = CheckOutputName(v); !problem.isEmpty()) return problem;
    // A pattern such as %03d would make several files, but the animation is one file.
    if (HasNumberPattern(v)) return Quoted(v) + " is one file and takes no number";
    o.grow = true;
    // --grow writes its name into o.output. A clash with -o is therefore found later through the
    // given set, not through this field.
    o.output = v;
    return {};
}

QString TakeDelay(RenderOptions& o, const QString& v) {
    QString problem;
    // The delay is a whole number of milliseconds from 0 to 655350.
    const auto ms = Whole(v, 0, 655350, problem);
    if (!ms) return problem;
    o.delayMs = static_cast<int>(*ms);
    return {};
}

QString TakeSway(RenderOptions& o, const QString& v) {
    if (v.isEmpty()) return QStringLiteral("the file name is empty");
    // No extension is checked here; CheckSwayFiles picks the format once --sheet and --format are
    // known.
    if (QString problem = CheckOutputName(v); !problem.isEmpty()) return problem;
    o.sway = true;
    o.output = v;
    return {};
}

QString TakeFrames(RenderOptions& o, const QString& v) {
    QString problem;
    const auto frames = Whole(v, 1, 1000, problem);
    if (!frames) return problem;
    o.frames = static_cast<int>(*frames);
    return {};
}

/// A number from least to most, with one message that names the range.
std::optional<double> Number(const QString& v, double least, double most, QString& problem) {
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok || !std::isfinite(x) || x < least || x > most) {
        problem = Quoted(v) + " is not a number from " + QString::number(least) + " to " +
                  QString::number(most);
        return std::nullopt;
    }
    return x;
}

QString TakeFps(RenderOptions& o, const QString& v) {
    QString problem;
    // A GIF keeps a frame's delay in hundredths of a second.
    const auto fps = Number(v, 0.01, 100, problem);
    if (!fps) return problem;
    o.fps = *fps;
    return {};
}

QString TakeWind(RenderOptions& o, const QString& v) {
    QString problem;
    // The range runs from 0 (no wind) to kMostWind.
    const auto wind = Number(v, 0, kMostWind, problem);
    if (!wind) return problem + " (1 is an ordinary wind, 0 none)";
    o.wind = *wind;
    return {};
}

QString TakeQuiet(RenderOptions& o, const QString&) {
    o.quiet = true;
    return {};
}

QString TakeList(RenderOptions& o, const QString&) {
    // --list, --version and --help each set the action, so when several are given the last one
    // decides.
    o.action = RenderOptions::Action::List;
    return {};
}

QString TakeVersion(RenderOptions& o, const QString&) {
    o.action = RenderOptions::Action::Version;
    return {};
}

QString TakeHelp(RenderOptions& o, const QString&) {
    o.action = RenderOptions::Action::Help;
    return {};
}

// Each entry holds the long name, the short letter (0 for none), the value's name (nullptr for a
// flag), the help text, whether it may repeat, and the function that takes its value. Only --set
// is repeatable.
std::vector<OptionSpec> MakeTable() {
    return {
        {"output", 'o', "FILE",
         "The file to write; its extension names the format (Formats, below). \"-\" writes to "
         "standard output (PNG unless --format says otherwise). With "
         "--count, %d or %03d in the name is the tree's number.",
         false, TakeOutput},
        {"format", 0, "EXT",
         "The format to write whatever the file name says: an extension of Formats, below.", false,
         TakeFormat},
        {"size", 0, "WxH", "The picture's size in pixels (default 796x402).", false, TakeSize},
        {"window", 0, "WxH",
         "The main window's outer size instead (default 800x600); the picture is (W - 4) x "
         "(H - 198).",
         false, TakeWindow},
        {"scale", 0, "K",
         "Draw the same tree K times larger (or smaller), strokes and leaves included, not "
         "resampled.",
         false, TakeScale},
        {"background", 0, "none|COLOUR",
         "What the tree is drawn on instead of white: none (transparent where the format keeps "
         "it, see Formats) or a colour.",
         false, TakeBackground},
        {"quality", 0, "N", "JPEG quality from 0 (smallest) to 100 (best); 75 when not given.",
         false, TakeQuality},
        {"seed", 0, "N",
         "The generator's state before the first tree, 0 to 4294967295; without it, seeded from "
         "the clock.",
         false, TakeSeed},
        {"preset", 0, "A|B|C|D", "Start from preset A, B, C or D.", false, TakePreset},
        {"slot", 0, "N", "Draw saved tree N (1 to 10).", false, TakeSlot},
        {"set", 0, "NAME=VALUE",
         "Set one member (listed below). Repeatable; applied after --slot and --preset, in the "
         "order given.",
         true, TakeSet},
        {"defaults", 0, nullptr,
         "Start from the start-up defaults and ignore the stored settings, so the same --seed "
         "draws the same tree for everyone.",
         false, TakeDefaults},
        {"settings", 0, "FILE", "Read the stored settings from FILE instead of the user's own.",
         false, TakeSettings},
        {"recipe", 0, "FILE",
         "Draw exactly the tree whose recipe the picture FILE (- for standard input) holds: its "
         "parameters, appearance, size, seed and background. Every picture of one tree that "
         "Sylvanor and sylvanor-render write holds one; a --sheet holds none. --set, --size and "
         "the output options still apply. A FIFO is read once something writes to it (until "
         "then the renderer waits, as cat does); a device or a socket is refused.",
         false, TakeRecipe},
        {"count", 0, "N",
         "Draw N trees in a row from one seeding, into numbered files (tree-001.png ...).", false,
         TakeCount},
        {"sheet", 0, "CxR",
         "One picture of C columns by R rows of the same tree from seeds N, N+1, ..., each "
         "labelled with its seed. With --sway, a sprite sheet: the loop's C x R frames row by "
         "row.",
         false, TakeSheet},
        {"grow", 0, "FILE.gif",
         "Write an animated GIF of the tree growing, one frame per level from the trunk to the "
         "whole tree (instead of -o).",
         false, TakeGrow},
        {"delay", 0, "MS", "How long each frame of --grow shows, in milliseconds (default 500).",
         false, TakeDelay},
        {"sway", 0, "FILE",
         "Write one loop of the tree swaying in the wind (instead of -o): an animated GIF that "
         "loops (FILE.gif), numbered frames (tree-%03d.png), or with --sheet one sprite sheet of "
         "the frames. The last frame leads into the first without a jump; the tree is drawn "
         "once, and the wind only moves it. Animated PNG and WebP are not written: Qt's image "
         "plugins cannot write them.",
         false, TakeSway},
        {"frames", 0, "N", "Frames in one loop of --sway, 1 to 1000 (default 24).", false,
         TakeFrames},
        {"fps", 0, "F",
         "Frames a second of --sway, 0.01 to 100 (default 12), at most 50 for an animated "
         "GIF, whose delays are whole hundredths of a second; one loop lasts N / F seconds (to "
         "a hundredth in a GIF).",
         false, TakeFps},
        {"wind", 0, "STRENGTH",
         "How strongly --sway's wind blows, 0 (still) to 4 (default 1; the window's weak, normal "
         "and strong are 0.5, 1 and 2).",
         false, TakeWind},
        {"quiet", 'q', nullptr,
         "Print neither the progress of a batch nor the names of the files written.", false,
         TakeQuiet},
        {"list", 0, nullptr,
         "List the presets and every member with its type, range and default, then stop.", false,
         TakeList},
        {"version", 'V', nullptr, "Print the version, then stop.", false, TakeVersion},
        {"help", 'h', nullptr, "Print this help, then stop.", false, TakeHelp},
    };
}

// The search is linear over the table and matches the long name exactly, without abbreviations.
const OptionSpec* FindOption(const QString& name) {
    for (const OptionSpec& option : RenderOptionTable())
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

// Options whose shortName is 0 have no short form and are skipped, so a 0 from the table can never
// match.
const OptionSpec* FindShort(QChar c) {
    for (const OptionSpec& option : RenderOptionTable())
        if (option.shortName != 0 && c == QLatin1Char(option.shortName)) return &option;
    return nullptr;
}

QString Dashed(const OptionSpec& option) { return QStringLiteral("--") + option.name; }

// Wraps a message in a filled optional, so each check can return it straight away.
std::optional<UsageError> Refused(const QString& text) {
    return std::optional<UsageError>(UsageError{text});
}

/// Options that cannot stand together: two that give the tree, its size or its settings, and
/// those only a loop of frames takes.
std::optional<UsageError> CheckSources(RenderOptions& o, const QSet<QString>& given) {
    // The given set holds long names only, so a short form such as -o counts as "output".
    auto has = [&](const char* name) { return given.contains(QLatin1String(name)); };
    const auto& error = Refused;

    if (has("size") && has("window"))
        return error("--size and --window both give the size: use one of them");
    // This is noted here because, once parsing ends, the window fields alone cannot tell a default
    // size from one that was asked for.
    o.sizeGiven = has("size") || has("window");
    // --sheet is allowed beside --recipe only with --sway, where it lays out the loop's frames
    // instead of drawing several seeds.
    if (has("recipe"))
        for (const char* other : {"seed", "preset", "slot", "sheet"})
            if (has(other) && !(o.sway && QLatin1String(other) == QLatin1String("sheet")))
                return error(QStringLiteral("--recipe gives the tree and its seed, so --%1 has no "
                                            "place beside it")
                                 .arg(QLatin1String(other)));
    if (o.defaults && has("settings"))
        return error("--defaults ignores the stored settings and --settings names them: use one");
    // o.slot is 0 unless --slot gave a value from 1 upward.
    if (o.defaults && o.slot != 0)
        return error(
            "--slot reads a saved tree from the stored settings, which --defaults "
            "ignores: use one");
    // These three only shape a loop, so without --sway they are refused rather than ignored.
    if (!o.sway)
        for (const char* swayOnly : {"frames", "fps", "wind"})
            if (has(swayOnly))
                return error(QStringLiteral("--%1: only --sway makes a loop of frames")
                                 .arg(QLatin1String(swayOnly)));
    return std::nullopt;
}

/// What --sway writes: files of its own for one tree, in the format their name or --format
/// gives; a sprite sheet holds one frame in each cell of one picture made of pixels.
std::optional<UsageError> CheckSwayFiles(RenderOptions& o, const QSet<QString>& given) {
    auto has = [&](const char* name) { return given.contains(QLatin1String(name)); };
    const auto& error = Refused;

    // Both options write o.output, so the later one would quietly replace the file the earlier one
    // named.
    if (o.grow) return error("--grow and --sway make different animations: use one");
    // has() is needed here because o.output already holds the --sway file name.
    if (has("output")) return error("--sway names the file it writes: leave out -o");
    if (o.count != 1) return error("--sway draws one tree: leave out --count");
    // TakeSway accepts "-", so standard output is refused only at this point.
    if (o.toStandardOutput()) return error("--sway writes files: name one, not -");
    // A non-zero sheetColumns means --sheet was given; TakeSheet sets both sides from 1 to 32.
    if (o.sheetColumns) {
        const int cells = o.sheetColumns * o.sheetRows;
        // For example, --sheet 4x3 holds 12 cells, so --frames 24 is refused with "--sheet 4x3
        // holds 12 frames, but --frames says 24".
        if (has("frames") && o.frames != cells)
            return error(QStringLiteral("--sheet %1x%2 holds %3 frames, but --frames says %4")
                             .arg(o.sheetColumns)
                             .arg(o.sheetRows)
                             .arg(cells)
                             .arg(o.frames));
        // Without --frames, the sheet's cell count replaces the default frame count.
        o.frames = cells;
        if (HasNumberPattern(o.output))
            return error("--sway: " + Quoted(o.output) +
                         " is one sprite sheet and takes no number");
    }
    // The suffix is read from the name OutputName gives for file 1 of 1, so a numbered name such
    // as tree-%03d.png still yields png.
    if (!has("format")) o.format = FormatOf(QFileInfo(OutputName(o.output, 1, 1)).suffix());
    if (o.format.isEmpty())
        return error("--sway: " + Quoted(o.output) + " has no known extension (." +
                     ExtensionList(QStringLiteral(" .")) + "); add one or give --format");
    // Vector formats are refused for sprite sheets, because the frames are laid out in one picture
    // made of pixels.
    if (o.sheetColumns && FormatNamed(o.format)->vector)
        return error("--sheet: a sprite sheet is made of pixels; name a .png, .gif ...");
    return std::nullopt;
}

/// A still picture's format, from -o's extension unless --format gave it: PNG on standard
/// output.
std::optional<UsageError> ChooseStillFormat(RenderOptions& o) {
    // On standard output there is no extension to read, so a still picture goes out as PNG.
    if (o.toStandardOutput()) {
        o.format = QStringLiteral("png");
        return std::nullopt;
    }
    // ChooseStillFormat runs only when --format was not given, so it never overwrites a format
    // that was named.
    o.format = FormatOf(QFileInfo(OutputName(o.output, 1, 1)).suffix());
    if (o.format.isEmpty())
        return Refused("-o: " + Quoted(o.output) + " has no known extension (." +
                       ExtensionList(QStringLiteral(" .")) + "); add one or give --format");
    return std::nullopt;
}

/// How the options go together, once each was read.
std::optional<UsageError> CheckTogether(RenderOptions& o, const QSet<QString>& given) {
    auto has = [&](const char* name) { return given.contains(QLatin1String(name)); };
    const auto& error = Refused;

    // The checks run in this order: sources first, then the kind of output. Only the first refusal
    // is reported.
    if (auto refused = CheckSources(o, given)) return refused;
    if (o.sway) {
        if (auto refused = CheckSwayFiles(o, given)) return refused;
        // A single file that is neither a GIF, a numbered series nor a sheet can hold only one
        // frame, so --frames 1 into a .png is still allowed.
        if (!o.sheetColumns && !HasNumberPattern(o.output) && o.format != QLatin1String("gif") &&
            o.frames > 1)
            return error("--sway: " + Quoted(o.output) +
                         " is one picture: write an animated .gif, number the frames with %03d, "
                         "or lay them out with --sheet");
        if (has("delay")) return error("--delay: --sway's frames last 1 / --fps seconds");
        // The cap applies only to an animated GIF; numbered frames and sprite sheets carry no
        // delays.
        if (o.format == QLatin1String("gif") && !o.sheetColumns && !HasNumberPattern(o.output) &&
            o.fps > kMostGifFramesPerSecond)
            return error("--fps: an animated GIF shows at most " +
                         QString::number(kMostGifFramesPerSecond) +
                         " frames a second (its delays are whole hundredths, and viewers slow "
                         "shorter ones down); number the frames with %03d for more");
    } else if (o.grow) {
        // As with --sway, -o would compete with the name that --grow already stored.
        if (has("output")) return error("--grow names the file it writes: leave out -o");
        if (o.count != 1) return error("--grow draws one tree: leave out --count");
        if (o.sheetColumns) return error("--grow and --sheet make different pictures: use one");
        if (has("format") && o.format != QLatin1String("gif"))
            return error("--format: --grow writes a GIF");
        // This is set even without --format, so a GIF is written to standard output for "--grow -"
        // as well.
        o.format = QStringLiteral("gif");
    } else {
        // Without --sway or --grow only a still picture is drawn, so it needs -o to name the file.
        if (has("delay")) return error("--delay: only --grow shows frames");
        if (o.output.isEmpty())
            return error("-o FILE is missing: name the file to write, or - for standard output");
    }
    // The --sway branch has already refused any count other than 1, so this test concerns still
    // pictures.
    if (o.sheetColumns && o.count != 1 && !o.sway)
        return error("--sheet draws one picture: leave out --count");

    // --grow wrote "gif" above: a growing tree is a GIF on standard output too.
    if (!has("format") && !o.grow && !o.sway)
        if (auto refused = ChooseStillFormat(o)) return refused;
    // One standard output cannot hold several files.
    if (o.toStandardOutput() && o.count > 1)
        return error(
            "-o -: --count writes one file per tree; name them with a pattern such as "
            "tree-%03d.png");
    // By this point o.format is either a value TakeFormat accepted or one of the names set above.
    const PictureFormat& format = *FormatNamed(o.format);
    // The format's takesQuality flag decides which formats take --quality.
    if (has("quality") && !format.takesQuality)
        return error("--quality: only JPEG has a quality, and this writes " + format.label);

    // The tree's own picture is within the caps (--size and --window saw to it); what --scale
    // and --sheet make of it must be too, for every format made of pixels.
    if (const QString problem = RasterProblem(o, o.picture()); !problem.isEmpty()) {
        // The message names the first cause in this order: --sheet, then a scale other than 1,
        // then --window, and otherwise --size.
        const QString option = o.sheetColumns  ? QStringLiteral("--sheet")
                               : o.scale != 1  ? QStringLiteral("--scale")
                               : has("window") ? QStringLiteral("--window")
                                               : QStringLiteral("--size");
        return error(option + ": " + problem);
    }
    return std::nullopt;
}

}  // namespace

// An unknown or empty format reports no problem, because the format checks reject such cases
// elsewhere.
QString RasterProblem(const RenderOptions& o, PixelSize picture) {
    const PictureFormat* format = FormatNamed(o.format);
    if (!format) return QString();
    // When there is no sheet, the picture counts as 1 by 1. Each cell is the scaled side rounded
    // up. For example, 796x402 at scale 0.5 on a 4x3 sheet gives 4 times 398, which is 1592, by 3
    // times 201, which is 603. qint64 keeps the products of large sides and scales from
    // overflowing.
    const qint64 columns = o.sheetColumns ? o.sheetColumns : 1;
    const qint64 rows = o.sheetRows ? o.sheetRows : 1;
    const qint64 width = columns * static_cast<qint64>(std::ceil(picture.width * o.scale));
    const qint64 height = rows * static_cast<qint64>(std::ceil(picture.height * o.scale));
    return format->vector ? VectorSizeProblem(width, height) : RasterSizeProblem(width, height);
}

const std::vector<OptionSpec>& RenderOptionTable() {
    // The table is built once, on the first call, so the pointers FindOption and FindShort return
    // stay valid for the rest of the run.
    static const std::vector<OptionSpec> table = MakeTable();
    return table;
}

std::variant<RenderOptions, UsageError> ParseRenderArguments(const QStringList& arguments) {
    RenderOptions o;
    QSet<QString> given;
    bool optionsEnded = false;
    // Counting starts at 1, which skips arguments[0].
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const OptionSpec* option = nullptr;
        QString shown;  // the option as the user wrote it, for messages
        std::optional<QString> value;
        // Only the first "--" ends the options. Any argument after it, a second "--" included,
        // falls through to "unexpected argument", because the renderer takes nothing but options.
        if (argument == QLatin1String("--") && !optionsEnded) {
            optionsEnded = true;  // what follows is no option, and the renderer takes nothing else
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(u'=');
            // The name is split off at the first '='. For example, "--size=800x600" gives the name
            // "size" and the value "800x600", while "--size" alone leaves the value for the next
            // argument.
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            option = FindOption(name);
            shown = "--" + name;
            if (equals >= 0) value = argument.mid(equals + 1);
        } else if (!optionsEnded && argument.size() >= 2 && argument[0] == u'-') {
            // "-o FILE", and as with any short option "-oFILE".
            option = FindShort(argument[1]);
            shown = argument.left(2);
            if (argument.size() > 2) {
                // Text after a flag's letter, such as "-qx", is refused as an unknown option
                // rather than read as a value.
                if (!option || !option->valueName)
                    return UsageError{"unknown option " + Quoted(argument) +
                                      " (--help lists them)"};
                // "-oout.png" gives the value "out.png".
                value = argument.mid(2);
            }
        } else {
            return UsageError{"unexpected argument " + Quoted(argument) +
                              " (the renderer takes options only; -o names the file to write)"};
        }
        // shown keeps the spelling the user typed, so a wrong short or long form is named as it
        // was written.
        if (!option) return UsageError{"unknown option " + shown + " (--help lists them)"};
        if (option->valueName) {
            if (!value) {
                if (i + 1 >= arguments.size())
                    return UsageError{shown + " needs a value: " + option->valueName};
                // The next argument is taken as the value even when it starts with '-', which is
                // how "-o -" names standard output.
                value = arguments[++i];
            }
        } else if (value) {
            // A flag written as "--quiet=1" is refused rather than having its value ignored.
            return UsageError{shown + " takes no value"};
        }
        const QString name = QLatin1String(option->name);
        // Repeats are counted by long name, so "-o a --output b" counts as the same option twice.
        if (given.contains(name) && !option->repeatable)
            return UsageError{Dashed(*option) + " is given more than once"};
        given.insert(name);
        // Flags receive an empty string, which their take functions ignore.
        if (QString problem = option->take(o, value.value_or(QString())); !problem.isEmpty())
            return UsageError{shown + ": " + problem};
    }
    // --help, --list and --version stop before CheckTogether, so they work beside options that
    // could not go together.
    if (o.action != RenderOptions::Action::Draw) return o;
    if (std::optional<UsageError> error = CheckTogether(o, given)) return *error;
    return o;
}
