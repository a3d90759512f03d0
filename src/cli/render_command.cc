// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render_command.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFileInfo>
#include <cmath>
#include <functional>
#include <new>

#include "cli/contact_sheet.h"
#include "cli/frames_ahead.h"
#include "cli/growth_frames.h"
#include "cli/help_text.h"
#include "cli/in_order_worker.h"
#include "cli/member_assignment.h"
#include "cli/output_names.h"
#include "cli/picture_limits.h"
#include "cli/progress_line.h"
#include "cli/sprite_sheet.h"
#include "export/atomic_write.h"
#include "export/gif_writer.h"
#include "export/image_file_writer.h"
#include "export/native_name.h"
#include "export/picture_file.h"
#include "export/picture_formats.h"
#include "export/picture_recipe.h"
#include "render/pass_picture.h"
#include "render/qt/image_raster.h"
#include "render/sway_frame.h"
#include "render/work_out_pass.h"
#include "store/colour_text.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"
#include "store/startup_state.h"
#include "tree/pass_recipe.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/recipe_text.h"
#include "tree/tree_drawing.h"

namespace {

constexpr int kWritten = 0;
constexpr int kCannotWrite = 1;
constexpr int kUsage = 2;

struct Tree {
    TreeParameters params;
    ApplicationSettings settings;
    /// From a recipe: the window it was drawn in, the generator's state and the canvas's fill
    /// at its start.
    std::optional<WindowGeometry> window;
    std::optional<uint32_t> startState;
    uint32_t fill = 0xFFFFFFFF;
    /// From a recipe: what its picture was shown on.
    std::optional<uint32_t> background;
};

/// One pass: the picture and everything that decided it.
struct DrawnPass {
    PassRecipe recipe;
    PassPicture picture;
};

/// What the picture is drawn from: stored settings (unless --defaults), then the slot, the
/// preset and each --set. Returns the problem (a usage error) or the empty text.
QString Gather(const RenderOptions& o, Tree& tree, QTextStream& err) {
    if (!o.recipeFile.isEmpty()) {
        PassRecipe recipe;
        if (const QString problem = ReadPictureRecipe(o.recipeFile, recipe); !problem.isEmpty())
            return "--recipe: " + problem;
        tree.params = recipe.params;
        const int32_t levelLimit = tree.settings.MaxNB;
        tree.settings = recipe.settings;
        tree.settings.MaxNB = levelLimit;  // not part of a picture's recipe
        if (!o.sizeGiven) tree.window = recipe.window;
        tree.startState = recipe.startState;
        tree.fill = recipe.fillColor;
        tree.background = recipe.background;
        return QString();
    }
    if (o.defaults) return QString();  // the start-up defaults, and no file is opened
    // Anything else that is there, a device or a folder, is for the strict reading to refuse.
    if (!o.settingsFile.isEmpty() && !QFileInfo::exists(o.settingsFile))
        return "--settings: no file \"" + o.settingsFile + "\"";
    // The renderer only reads: nothing is written to the settings file or beside it, and a file
    // that is not a sound settings file is refused rather than guessed at.
    ReadOnlySettings opened =
        o.settingsFile.isEmpty()
            ? OpenSettingsReadOnly(SettingsStore::FileInUse(), /*missingIsEmpty=*/true)
            : OpenSettingsReadOnly(o.settingsFile);
    if (!opened.store)
        return opened.error + (o.settingsFile.isEmpty() ? " (--defaults draws without it)" : "");
    SettingsStore& store = *opened.store;
    const StartupState state = ReadStartupState(store);
    for (const QString& warning : state.warnings) err << "sylvanor-render: " << warning << "\n";
    tree.params = state.params;
    tree.settings = state.settings;
    if (o.slot != 0) {
        if (LoadSlotNames(store)[o.slot - 1].isEmpty())
            return "--slot: slot " + QString::number(o.slot) + " holds no saved tree";
        ReadUserParam(store, SlotPrefix(o.slot), tree.params);
    }
    return QString();
}

void Apply(const RenderOptions& o, Tree& tree) {
    if (o.preset) tree.params = Preset(*o.preset);
    for (const QString& assignment : o.sets) {
        const qsizetype equals = assignment.indexOf(u'=');
        // Checked while parsing.
        AssignMember(assignment.left(equals), assignment.mid(equals + 1), tree.params,
                     tree.settings);
    }
}

/// A colour with no alpha draws nothing; say which member, since the tree then looks broken.
/// The per-level step ChgColor is added to other colours and is meant to be transparent.
void WarnAboutInvisibleColours(const Tree& tree, QTextStream& err) {
    for (const MemberInfo& m : MemberTable()) {
        if (m.kind != MemberInfo::Kind::Colour || QLatin1String(m.name) == "ChgColor") continue;
        const uint32_t argb = argbOf(WithMember(
            m, tree.params, tree.settings, [](const auto& v) { return static_cast<Colour>(v); }));
        if ((argb >> 24) == 0)
            err << "sylvanor-render: warning: " << m.name << " is " << ColourText(argb)
                << ", fully transparent, so what it colours does not show\n";
    }
}

/// A level count above what a pass draws: the tree is drawn, cut, and the user should know.
void WarnAboutCutTree(const Tree& tree, QTextStream& err) {
    if (const std::optional<int32_t> last = CutLevel(tree.params))
        err << "sylvanor-render: warning: NB=" << tree.params.NB << " is more levels than a pass "
            << "draws with ND=" << tree.params.ND << "; the tree is cut after level " << *last
            << "\n";
}

void WarnAboutLostTransparency(const RenderOptions& o, QTextStream& err) {
    if (!o.background || (*o.background >> 24) == 255) return;
    if (const PictureFormat& format = *FormatNamed(o.format); !format.keepsTransparency)
        err << "sylvanor-render: warning: " << format.label
            << " holds no transparency, so the background is drawn on white\n";
}

/// Works the next pass out on the recorder (whose fill carries from pass to pass), from the
/// generator's state now.
DrawnPass Draw(const Tree& tree, const RenderOptions& o, PictureRecorder& recorder) {
    DrawnPass pass;
    pass.recipe = PassRecipe{
        tree.params,
        tree.settings,
        tree.window ? *tree.window : WindowGeometry::AtCreation(o.windowWidth, o.windowHeight),
        RandomState(),
        recorder.fillColor,
        o.background};
    WorkOutPass(pass.recipe, recorder);
    pass.picture = recorder.TakePicture();
    return pass;
}

/// The picture options for these.
PictureOptions PictureFor(const RenderOptions& o) {
    PictureOptions options;
    options.format = o.format;
    options.scale = o.scale;
    options.background = o.background;
    options.quality = o.quality;
    return options;
}

/// The rasteriser's options for these: scale and background; the rest keep their defaults.
RasterOptions RasterFor(const RenderOptions& o) {
    RasterOptions options;
    options.scale = o.scale;
    options.background = o.background;
    return options;
}

QString NoMemory(const QString& name, qint64 width, qint64 height) {
    // One pass over the template: a file name may hold a percent sign and a digit.
    return QStringLiteral("Cannot save \"%1\": not enough memory for a %2 x %3 picture")
        .arg(name, QString::number(width), QString::number(height));
}

class Renderer {
public:
    Renderer(const RenderOptions& o, RenderStreams& io) : o(o), io(io) {}

    int Run(const Tree& tree) {
        if (o.seed)
            SetRandomState(*o.seed);
        else if (tree.startState)
            SetRandomState(*tree.startState);
        else
            RandomizeFromClock();
        if (o.grow) return Finish(Grow(tree));
        if (o.sway) return Finish(Sway(tree));
        if (o.sheetColumns) return Finish(Sheet(tree));
        PictureRecorder recorder;
        recorder.fillColor = tree.fill;
        ProgressLine progress(io.err, io.errIsTerminal && !o.quiet, o.count);
        progressLine = &progress;
        // Tree i is worked out while tree i - 1 is rasterised, encoded and written; the pass of
        // tree i - 2, written by then, lends its memory to tree i.
        DrawnPass passes[2];
        InOrderWorker writer;
        for (int i = 1; i <= o.count; ++i) {
            const QString name = o.toStandardOutput() ? o.output : OutputName(o.output, i, o.count);
            DrawnPass& pass = passes[i % 2];
            recorder.Recycle(std::move(pass.picture));
            pass = Draw(tree, o, recorder);
            if (!writer.Hand([this, &pass, name, i, &progress] {
                    const QString problem = Single(pass, name);
                    if (problem.isEmpty()) progress.Update(i);
                    return problem;
                }))
                break;
        }
        if (const QString problem = writer.Finish(); !problem.isEmpty()) {
            progress.Clear();
            return Finish(problem);
        }
        return kWritten;
    }

private:
    /// Writes one tree's picture, its recipe inside, to name.
    QString Single(const DrawnPass& pass, const QString& name) {
        QByteArray bytes;
        if (const QString reason = EncodePicture(pass.picture, &pass.recipe, PictureFor(o), bytes);
            !reason.isEmpty())
            return QStringLiteral("Cannot save \"%1\": %2").arg(name, reason);
        return Deliver(bytes, name);
    }

    QString Sheet(const Tree& tree) {
        // Each cell is what a fresh run with --seed would draw, so the labels can be trusted:
        // a new recorder each time, which records into the memory of the cell before.
        const SeededPicture draw = [&](uint32_t seed, PassPicture& picture) {
            SetRandomState(seed);
            PictureRecorder recorder;
            recorder.fillColor = tree.fill;
            recorder.Recycle(std::move(picture));
            picture = Draw(tree, o, recorder).picture;
        };
        const uint32_t firstSeed = RandomState();
        const SheetLayout layout{o.sheetColumns, o.sheetRows, o.scale, o.background};
        const QString name = OutputName(o.output, 1, 1);
        if (o.format == QLatin1String("svg")) {
            const std::string document = SheetSvg(draw, firstSeed, layout);
            return Deliver(QByteArrayView(document.data(), qsizetype(document.size())), name);
        }
        if (o.format == QLatin1String("pdf"))
            return Deliver(SheetPdf(draw, firstSeed, layout), name);
        const QImage sheet = RasteriseSheet(draw, firstSeed, layout);
        if (sheet.isNull())
            return NoMemory(name, qint64(o.sheetColumns) * std::ceil(o.pictureWidth() * o.scale),
                            qint64(o.sheetRows) * std::ceil(o.pictureHeight() * o.scale));
        return Encoded(sheet, name);
    }

    QString Grow(const Tree& tree) {
        const QString name = OutputName(o.output, 1, 1);
        PictureRecorder recorder;
        recorder.fillColor = tree.fill;
        const DrawnPass pass = Draw(tree, o, recorder);
        const PassPicture& whole = pass.picture;
        const int levels = LevelCount(whole);
        bool outOfMemory = false;
        PassPicture part;  // one frame's levels, its memory reused from frame to frame
        FramesAhead frame(levels, [&](int k) {
            if (k + 1 < levels) UpToLevel(whole, k, part);
            QImage image = Rasterise(k + 1 == levels ? whole : part, RasterFor(o));
            if (image.isNull()) outOfMemory = true;
            return image;
        });
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The whole tree's recipe goes with it: the last frame is that tree.
        const QString reason =
            WriteGifAnimation(levels, std::ref(frame), (o.delayMs + 5) / 10, buffer,
                              QByteArray::fromStdString(RecipeText(pass.recipe)));
        if (outOfMemory) {
            const QSize size = RasterSize(whole, o.scale);
            return NoMemory(name, size.width(), size.height());
        }
        if (!reason.isEmpty()) return QStringLiteral("Cannot save \"%1\": %2").arg(name, reason);
        return Deliver(bytes, name);
    }

    /// One loop of the tree swaying: the tree is worked out once, and every frame is that
    /// picture moved by the wind at its share of the loop, so the last frame leads into the
    /// first. Every file holds the still tree's recipe.
    QString Sway(const Tree& tree) {
        PictureRecorder recorder;
        recorder.fillColor = tree.fill;
        const DrawnPass pass = Draw(tree, o, recorder);
        const QByteArray recipe = QByteArray::fromStdString(RecipeText(pass.recipe));
        PassPicture frame;  // its memory reused from frame to frame
        auto frameAt = [&](int k) -> const PassPicture& {
            SwayFrame(pass.picture, o.wind, static_cast<double>(k) / o.frames, frame);
            return frame;
        };
        bool outOfMemory = false;
        // Drawn as the window draws its frames; without wind, the still picture itself.
        RasterOptions raster = RasterFor(o);
        raster.moving = o.wind != 0;
        PictureOptions picture = PictureFor(o);
        picture.moving = raster.moving;
        // Frames made one ahead of the encoder, on the worker's thread; only there is `frame`
        // touched.
        FramesAhead pixelsOf(o.sheetColumns ? o.sheetColumns * o.sheetRows : o.frames, [&](int k) {
            QImage image = Rasterise(frameAt(k), raster);
            if (image.isNull()) outOfMemory = true;
            return image;
        });
        auto noMemory = [&](const QString& name, bool sheet) {
            const QSize size = RasterSize(pass.picture, o.scale);
            return NoMemory(name, qint64(size.width()) * (sheet ? o.sheetColumns : 1),
                            qint64(size.height()) * (sheet ? o.sheetRows : 1));
        };

        if (o.sheetColumns) {
            const QString name = OutputName(o.output, 1, 1);
            const QImage sheet = SpriteSheet(o.sheetColumns, o.sheetRows, std::ref(pixelsOf));
            if (sheet.isNull()) return noMemory(name, true);
            return Encoded(sheet, name, QString::fromUtf8(recipe));
        }
        if (o.format == QLatin1String("gif") && !HasNumberPattern(o.output)) {
            const QString name = OutputName(o.output, 1, 1);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            const int delay = static_cast<int>(std::lround(100 / o.fps));
            const QString reason =
                WriteGifAnimation(o.frames, std::ref(pixelsOf), delay, buffer, recipe);
            if (outOfMemory) return noMemory(name, false);
            if (!reason.isEmpty())
                return QStringLiteral("Cannot save \"%1\": %2").arg(name, reason);
            return Deliver(bytes, name);
        }
        ProgressLine progress(io.err, io.errIsTerminal && !o.quiet, o.frames);
        // Frame k is moved while frame k - 1 is rasterised, encoded and written.
        PassPicture moved[2];
        InOrderWorker writer;
        for (int k = 0; k < o.frames; ++k) {
            const QString name = OutputName(o.output, k + 1, o.frames);
            PassPicture& moving = moved[k % 2];
            SwayFrame(pass.picture, o.wind, static_cast<double>(k) / o.frames, moving);
            if (!writer.Hand([this, &moving, &pass, &picture, name, k, &progress] {
                    QByteArray bytes;
                    if (const QString reason = EncodePicture(moving, &pass.recipe, picture, bytes);
                        !reason.isEmpty())
                        return QStringLiteral("Cannot save \"%1\": %2").arg(name, reason);
                    const QString problem = Deliver(bytes, name);
                    if (problem.isEmpty()) progress.Update(k + 1);
                    return problem;
                }))
                break;
        }
        const QString problem = writer.Finish();
        if (!problem.isEmpty()) progress.Clear();
        return problem;
    }

    QString Encoded(const QImage& image, const QString& name, const QString& recipe = {}) {
        QByteArray bytes;
        ImageEncoding encoding;
        encoding.format = o.format;
        encoding.quality = o.quality;
        encoding.recipe = recipe;
        if (const QString reason = EncodeImage(image, encoding, bytes); !reason.isEmpty())
            return QStringLiteral("Cannot save \"%1\": %2").arg(name, reason);
        return Deliver(bytes, name);
    }

    /// Writes the finished bytes to their file (in one piece) or to standard output, and says
    /// which file was written.
    QString Deliver(QByteArrayView bytes, const QString& name) {
        if (o.toStandardOutput())
            return WriteAllTo(io.out, bytes, QStringLiteral("standard output"));
        if (const QString problem = WriteFileAtomically(name, bytes); !problem.isEmpty())
            return problem;
        if (o.quiet) return QString();
        // The progress line shares the terminal: the name starts on a line of its own.
        if (progressLine) progressLine->Clear();
        const QString problem =
            WriteAllTo(io.out, BytesOfName(name + "\n"), QStringLiteral("standard output"));
        return problem.isEmpty() ? QString() : "write error: " + problem;
    }

    int Finish(const QString& problem) {
        if (problem.isEmpty()) return kWritten;
        io.err << "sylvanor-render: " << problem << "\n";
        return kCannotWrite;
    }

    const RenderOptions& o;
    RenderStreams& io;
    ProgressLine* progressLine = nullptr;
};

/// Prints text on standard output; a failure there is a failure of the run.
int Print(RenderStreams& io, const QString& text) {
    if (const QString problem = WriteAllTo(io.out, text.toUtf8(), "standard output");
        !problem.isEmpty()) {
        io.err << "sylvanor-render: write error: " << problem << "\n";
        return kCannotWrite;
    }
    return kWritten;
}

/// The picture the options and the tree make is within the caps: a recipe's own window is
/// checked here, once it is known, as --size and --window were while parsing.
QString SizeProblem(const RenderOptions& o, const Tree& tree) {
    if (!tree.window || FormatNamed(o.format)->vector) return QString();
    const PixelSize picture = PictureSizeForWindow({tree.window->width, tree.window->height});
    const QString problem =
        RasterSizeProblem(static_cast<qint64>(std::ceil(picture.width * o.scale)),
                          static_cast<qint64>(std::ceil(picture.height * o.scale)));
    return problem.isEmpty() ? QString()
                             : QStringLiteral("--recipe: its window of %1x%2: ")
                                       .arg(tree.window->width)
                                       .arg(tree.window->height) +
                                   problem;
}

}  // namespace

bool NeedsFonts(const RenderOptions& options) {
    // Only the SVG sheet leaves its labels' letters to the viewer.
    return options.action == RenderOptions::Action::Draw && options.sheetColumns != 0 &&
           !options.sway && options.format != QLatin1String("svg");
}

int RunRender(const QStringList& arguments, RenderStreams& streams) {
    const auto parsed = ParseRenderArguments(arguments);
    if (const UsageError* error = std::get_if<UsageError>(&parsed)) {
        streams.err << "sylvanor-render: " << error->message << "\n";
        return kUsage;
    }
    return RunRender(std::get<RenderOptions>(parsed), streams);
}

int RunRender(const RenderOptions& given, RenderStreams& io) {
    switch (given.action) {
        case RenderOptions::Action::Help:
            return Print(io, HelpText());
        case RenderOptions::Action::List:
            return Print(io, ListText());
        case RenderOptions::Action::Version:
            return Print(io, VersionText());
        case RenderOptions::Action::Draw:
            break;
    }
    Tree tree;
    if (const QString problem = Gather(given, tree, io.err); !problem.isEmpty()) {
        io.err << "sylvanor-render: " << problem << "\n";
        return kUsage;
    }
    // A recipe's picture is drawn on what it was shown on, unless --background says otherwise.
    RenderOptions o = given;
    if (!o.background) o.background = tree.background;
    if (const QString problem = SizeProblem(o, tree); !problem.isEmpty()) {
        io.err << "sylvanor-render: " << problem << "\n";
        return kUsage;
    }
    Apply(o, tree);
    WarnAboutInvisibleColours(tree, io.err);
    WarnAboutCutTree(tree, io.err);
    WarnAboutLostTransparency(o, io.err);
    try {
        return Renderer(o, io).Run(tree);
    } catch (const std::bad_alloc&) {
        io.err << "sylvanor-render: not enough memory to draw this tree\n";
        return kCannotWrite;
    }
}
