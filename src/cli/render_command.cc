#include "cli/render_command.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

#include "cli/member_assignment.h"
#include "export/image_file_writer.h"
#include "render/image_canvas.h"
#include "render/svg_canvas.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"
#include "store/startup_state.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

/// A usage error: the text names the option and what was wrong with it.
struct UsageError {
    QString message;
};

const char* const kDescription =
    "Draws the tree Sylvanor would draw at start-up (the stored parameters and appearance\n"
    "settings) into an image file: JPEG, TIFF, GIF, PNG, BMP, or exact SVG.\n"
    "Options apply in this order: --slot, --preset, then each --set as given.";

struct Options {
    QString output;
    int windowWidth = 800;
    int windowHeight = 600;
    std::optional<uint32_t> seed;
    std::optional<char> preset;
    QStringList sets;
    int count = 1;
    int slot = 0;
    QString settingsFile;
};

qulonglong ParseUnsigned(const QString& option, const QString& text, qulonglong max) {
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 10);
    if (!ok || text.startsWith('+'))
        throw UsageError{option + ": \"" + text + "\" is not a whole number"};
    if (v > max) throw UsageError{option + ": " + text + " is larger than " + QString::number(max)};
    return v;
}

Options Parse(const QStringList& arguments, QCommandLineParser& parser) {
    const QCommandLineOption output({"o", "output"},
                                    "The file to write; its extension names the format (.jpg .jpeg "
                                    ".tif .tiff .gif .png .bmp .svg).",
                                    "FILE");
    const QCommandLineOption window(
        "window",
        "The main window's outer size (default 800x600); the picture is (W - 4) x (H - 198).",
        "WxH");
    const QCommandLineOption seed("seed",
                                  "The generator's state before the first pass (0 to 4294967295); "
                                  "without it, seeded from the clock.",
                                  "N");
    const QCommandLineOption preset("preset", "Start from preset A, B, C or D.", "A|B|C|D");
    const QCommandLineOption set(
        "set",
        "Set one member (TW, TL, BL, BW, GR, CBL, NB, LFOn, LT, BLVar, BWVar, RandDiv, WB, ND, "
        "BDir, MaxNB, LeafSize, DrawRange, TrColor, ChgColor, ...). Repeatable.",
        "NAME=VALUE");
    const QCommandLineOption count(
        "count", "Draw N passes in a row from one seeding, into numbered files (tree-001.png ...).",
        "N");
    const QCommandLineOption slot("slot", "Draw saved tree N (1 to 10).", "N");
    const QCommandLineOption settings(
        "settings", "Read the settings from FILE instead of the user's own.", "FILE");
    parser.setApplicationDescription(kDescription);
    parser.addOptions({output, window, seed, preset, set, count, slot, settings});
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments)) throw UsageError{parser.errorText()};

    Options o;
    if (parser.isSet(help)) return o;
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{"unexpected argument \"" + parser.positionalArguments().first() + "\""};
    auto single = [&](const QCommandLineOption& option) {
        const QStringList values = parser.values(option);
        if (values.size() > 1)
            throw UsageError{"--" + option.names().last() + " is given more than once"};
        return values.value(0);
    };
    o.output = single(output);
    if (o.output.isEmpty()) throw UsageError{"-o FILE is missing: name the file to write"};
    if (parser.isSet(window)) {
        const QString text = single(window);
        const auto match = QRegularExpression("^(\\d+)x(\\d+)$").match(text);
        if (!match.hasMatch())
            throw UsageError{"--window: \"" + text + "\" is not WIDTHxHEIGHT, for example 800x600"};
        o.windowWidth = static_cast<int>(ParseUnsigned("--window", match.captured(1), 20000));
        o.windowHeight = static_cast<int>(ParseUnsigned("--window", match.captured(2), 20000));
        if (o.windowWidth < 5 || o.windowHeight < 199)
            throw UsageError{"--window: " + text + " leaves no picture; the smallest is 5x199"};
    }
    if (parser.isSet(seed))
        o.seed = static_cast<uint32_t>(ParseUnsigned("--seed", single(seed), 0xFFFFFFFFu));
    if (parser.isSet(preset)) {
        const QString text = single(preset).toUpper();
        if (text.size() != 1 || text[0] < 'A' || text[0] > 'D')
            throw UsageError{"--preset: \"" + single(preset) + "\" is not A, B, C or D"};
        o.preset = text[0].toLatin1();
    }
    if (parser.isSet(count)) {
        o.count = static_cast<int>(ParseUnsigned("--count", single(count), 100000));
        if (o.count < 1) throw UsageError{"--count: draw at least one tree"};
    }
    if (parser.isSet(slot)) {
        o.slot = static_cast<int>(ParseUnsigned("--slot", single(slot), 1000));
        if (o.slot < 1 || o.slot > kSlotCount)
            throw UsageError{"--slot: " + single(slot) + " is not a slot from 1 to 10"};
    }
    o.settingsFile = single(settings);
    o.sets = parser.values(set);
    return o;
}

/// tree.png, 3 of 12 -> tree-003.png; a single file keeps its name.
QString NumberedName(const QString& path, int index, int count) {
    if (count == 1) return path;
    const QFileInfo info(path);
    const QString number = QString::number(index).rightJustified(3, '0');
    const QString name = info.completeBaseName() + "-" + number + "." + info.suffix();
    return info.path() == "." && !path.startsWith("./") ? name : info.path() + "/" + name;
}

QString WriteSvg(const std::string& document, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return "Cannot save \"" + path + "\": " + file.errorString();
    file.write(document.data(), static_cast<qint64>(document.size()));
    if (!file.commit()) return "Cannot save \"" + path + "\": " + file.errorString();
    return {};
}

}  // namespace

int RunRender(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    Options o;
    try {
        o = Parse(arguments, parser);
        if (o.output.isEmpty()) {  // --help
            out << parser.helpText();
            return 0;
        }
        const bool svg = QFileInfo(o.output).suffix().compare("svg", Qt::CaseInsensitive) == 0;
        if (!svg && ImageFormatForFile(o.output).isEmpty())
            throw UsageError{
                "-o: \"" + o.output +
                "\" has no known extension (.jpg .jpeg .tif .tiff .gif .png .bmp .svg)"};
        if (!o.settingsFile.isEmpty()) {
            if (!QFileInfo(o.settingsFile).isFile())
                throw UsageError{"--settings: no file \"" + o.settingsFile + "\""};
            SettingsStore::UseFile(o.settingsFile);
        }
    } catch (const UsageError& e) {
        err << "sylvanor-render: " << e.message << "\n";
        return 2;
    }

    SettingsStore store;
    StartupState state = ReadStartupState(store);
    for (const QString& warning : state.warnings) err << "sylvanor-render: " << warning << "\n";
    TreeParameters params = state.params;
    ApplicationSettings settings = state.settings;
    try {
        if (o.slot != 0) {
            if (LoadSlotNames(store)[o.slot - 1].isEmpty())
                throw UsageError{"--slot: slot " + QString::number(o.slot) +
                                 " holds no saved tree"};
            ReadUserParam(store, SlotPrefix(o.slot), params);
        }
        if (o.preset) params = Preset(*o.preset);
        for (const QString& assignment : o.sets) {
            const int equals = assignment.indexOf('=');
            if (equals <= 0) throw UsageError{"--set: \"" + assignment + "\" is not NAME=VALUE"};
            const QString problem =
                AssignMember(assignment.left(equals), assignment.mid(equals + 1), params, settings);
            if (!problem.isEmpty()) throw UsageError{"--set " + assignment + ": " + problem};
        }
    } catch (const UsageError& e) {
        err << "sylvanor-render: " << e.message << "\n";
        return 2;
    }

    if (o.seed)
        SetRandomState(*o.seed);
    else
        RandomizeFromClock();

    const auto window = WindowGeometry::AtCreation(o.windowWidth, o.windowHeight);
    SvgCanvas svgCanvas;
    ImageCanvas imageCanvas;
    Canvas& canvas = QFileInfo(o.output).suffix().compare("svg", Qt::CaseInsensitive) == 0
                         ? static_cast<Canvas&>(svgCanvas)
                         : static_cast<Canvas&>(imageCanvas);
    for (int i = 1; i <= o.count; ++i) {
        Sylvanor1(params, settings, canvas, window);
        const QString path = NumberedName(o.output, i, o.count);
        const QString problem = &canvas == &svgCanvas ? WriteSvg(svgCanvas.Document(), path)
                                                      : WriteImageFile(imageCanvas.image(), path);
        if (!problem.isEmpty()) {
            err << "sylvanor-render: " << problem << "\n";
            return 1;
        }
        out << path << "\n";
    }
    return 0;
}
