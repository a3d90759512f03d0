// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer's options make: a transparent PNG on standard output, the same tree for
// everyone with --defaults, a tree replayed larger, backgrounds, JPEG quality, a growing tree
// frame by frame, a labelled contact sheet, and the progress of a batch.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/render_command.h"
#include "render_fixture.h"
#include "store/settings_store.h"
#include "support/run_program.h"

namespace {

// Tests what the renderer's options produce. Most runs are in process through the fixture, with
// the written files read back as pictures, SVG text or GIF frames. A few run the built program
// through RunProgram where only a real process shows the result: standard output, a FIFO,
// /dev/full, or names that are not UTF-8. The helpers in the anonymous namespace read GIF frames,
// count non-white pixels, measure a brown run in a row and write a text file. Expected sizes,
// colours and counts are those the given seeds and presets produce.
std::vector<QImage> GifFrames(const QString& path) {
    QImageReader reader(path, "gif");
    std::vector<QImage> frames;
    // QImageReader returns a null image once no frame is left, which ends the loop. Each frame is
    // converted to ARGB32 so that pixel() comparisons see one format.
    for (QImage f = reader.read(); !f.isNull(); f = reader.read())
        frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

int NonWhite(const QImage& image) {
    // Alpha is masked off, so a transparent white pixel such as 0x00FFFFFF counts as white and is
    // not counted.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

/// Pixels in a row whose colour is near the trunk's brown: the trunk's width there.
int BrownRun(const QImage& image, int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        // Each channel must lie within 23 of 0x54, 0x30 and 0x0E, the opaque brown checked at the
        // trunk in StandardOutputCarriesATransparentPng; edge pixels blended further away are not
        // counted.
        if (std::abs(qRed(p) - 0x54) < 24 && std::abs(qGreen(p) - 0x30) < 24 &&
            std::abs(qBlue(p) - 0x0E) < 24)
            ++n;
    }
    return n;
}

void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    // In a void helper, ASSERT_TRUE returns only from the helper; the file closes when f leaves
    // scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST_F(RenderTest, StandardOutputCarriesATransparentPng) {
    // The real program: standard output must hold the PNG and nothing else.
    ProgramSetting setting;
    // HOME and XDG_CONFIG_HOME point into the test's folder, so any settings the program opened
    // would appear under config, which the last check looks for.
    setting.environment = {"HOME=" + dir.path(), "XDG_CONFIG_HOME=" + dir.filePath("config")};
    const ProgramRun p = RunProgram(
        RendererPath(),
        {"--defaults", "--seed", "7", "--size", "1920x1080", "--background", "none", "-o", "-"},
        setting);
    ASSERT_TRUE(p.finished);
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    EXPECT_TRUE(p.err.isEmpty());
    const QImage png = QImage::fromData(p.out, "PNG");
    ASSERT_EQ(png.size(), QSize(1920, 1080));
    const QImage argb = png.convertToFormat(QImage::Format_ARGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(1919, 0), QPoint(0, 1079), QPoint(1919, 1079)})
        EXPECT_EQ(qAlpha(argb.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // Pixel 962,1075 lies at the bottom centre of the 1920x1080 picture; 0xFF54300E is the brown
    // with full alpha.
    EXPECT_EQ(argb.pixel(962, 1075), 0xFF54300Eu) << "the trunk stands in the middle, opaque";
    EXPECT_FALSE(QFile::exists(dir.filePath("config"))) << "--defaults opened no settings";
}

TEST_F(RenderTest, DefaultsDrawTheSameTreeUnderDifferentStoredSettings) {
    const QString other = Path("other.conf");
    WriteFile(other,
              "[General]\nSylvanor.TreeLength=200\nSylvanor.NumOfBranch=7\nOption.Leaf=true\n"
              "Option.WindingBranch=true\nApplication.TreeColor=$FF0000FF\n");
    const QStringList args{"--defaults", "--seed", "7", "-o"};
    // The two stores are used in turn: the fixture's empty file, then one describing a different
    // tree. Runs with --defaults must match across the stores, runs without it must differ, and
    // the empty store must match the defaults.
    SettingsStore::UseFile(settingsFile);
    ASSERT_EQ(RunAsGiven(args + QStringList{Path("a.svg")}).status, 0);
    ASSERT_EQ(RunAsGiven({"--seed", "7", "-o", Path("a-stored.svg")}).status, 0);
    SettingsStore::UseFile(other);
    ASSERT_EQ(RunAsGiven(args + QStringList{Path("b.svg")}).status, 0);
    ASSERT_EQ(RunAsGiven({"--seed", "7", "-o", Path("b-stored.svg")}).status, 0);
    EXPECT_EQ(Contents("a.svg"), Contents("b.svg"));
    EXPECT_NE(Contents("a-stored.svg"), Contents("b-stored.svg")) << "without it they differ";
    EXPECT_EQ(Contents("a.svg"), Contents("a-stored.svg")) << "an empty store holds the defaults";
}

TEST_F(RenderTest, ScaleReplaysTheTreeLargerNotResampled) {
    const QStringList tree{"--seed", "2", "--preset", "B", "-o"};
    ASSERT_EQ(Run(tree + QStringList{Path("one.png")}).status, 0);
    ASSERT_EQ(Run(tree + QStringList{Path("two.png"), "--scale", "2"}).status, 0);
    const QImage one = Picture("one.png"), two = Picture("two.png");
    // Preset B with no --size gives 796x402, and --scale 2 doubles both sides.
    ASSERT_EQ(one.size(), QSize(796, 402));
    ASSERT_EQ(two.size(), QSize(1592, 804));
    // The trunk is stroked twice as thick, not blurred: its brown run doubles.
    const int thin = BrownRun(one, 395), thick = BrownRun(two, 790);
    EXPECT_GT(thin, 4);
    // A tolerance of 2 means a thin run of 6 accepts a thick run from 10 to 14.
    EXPECT_NEAR(thick, 2 * thin, 2);

    ASSERT_EQ(Run(tree + QStringList{Path("one.svg")}).status, 0);
    ASSERT_EQ(Run(tree + QStringList{Path("two.svg"), "--scale", "2"}).status, 0);
    // In the SVG only the second line, which holds the root element's size and viewBox, may
    // differ; the viewBox keeps the unscaled 796x402 coordinates, so every drawing line stays
    // identical.
    QList<QByteArray> a = Contents("one.svg").split('\n'), b = Contents("two.svg").split('\n');
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(b[1].contains("width=\"1592\" height=\"804\" viewBox=\"0 0 796 402\""));
    a.removeAt(1);
    b.removeAt(1);
    EXPECT_EQ(a, b) << "the drawing itself is the same";
}

TEST_F(RenderTest, BackgroundNoneOrAColour) {
    const struct {
        const char* file;
        const char* background;
        QRgb corner;
    } cases[] = {
        {"n.png", "none", 0x00000000},      {"n.tif", "none", 0x00000000},
        {"n.gif", "none", 0x00000000},      {"c.png", "#336699", 0xFF336699},
        {"c.bmp", "steelblue", 0xFF4682B4}, {"c.jpg", "none", 0xFFFFFFFF},
    };
    // JPEG has no alpha, so none gives white there; steelblue is the named colour 4682B4.
    for (const auto& c : cases) {
        ASSERT_EQ(Run({"--seed", "1", "--background", c.background, "-o", Path(c.file)}).status, 0);
        const QRgb corner = Picture(c.file).pixel(0, 0);
        // A transparent expectation checks alpha only. Otherwise the summed channel difference may
        // be at most 6; for example, a corner of 0x346698 against 336699 gives 1+0+1=2.
        if (qAlpha(c.corner) == 0) {
            EXPECT_EQ(qAlpha(corner), 0) << c.file;
        } else {
            EXPECT_LE(std::abs(qRed(corner) - qRed(c.corner)) +
                          std::abs(qGreen(corner) - qGreen(c.corner)) +
                          std::abs(qBlue(corner) - qBlue(c.corner)),
                      6)
                << c.file;
        }
    }
    ASSERT_EQ(Run({"--seed", "1", "--background", "none", "-o", Path("n.svg")}).status, 0);
    ASSERT_EQ(Run({"--seed", "1", "--background", "#336699", "-o", Path("c.svg")}).status, 0);
    // In SVG the background is a rect covering the whole 796x402 picture, and it is absent for
    // none.
    EXPECT_FALSE(Contents("n.svg").contains("<rect"));
    EXPECT_TRUE(
        Contents("c.svg").contains("<rect x=\"0\" y=\"0\" width=\"796\" height=\"402\" "
                                   "fill=\"#336699\" fill-opacity=\"1\"/>"));
}

TEST_F(RenderTest, JpegQualityTradesSizeForFidelity) {
    for (const char* q : {"5", "95"})
        ASSERT_EQ(Run({"--seed", "4", "--preset", "D", "--quality", q, "-o",
                       Path(QString("q%1.jpg").arg(q))})
                      .status,
                  0);
    ASSERT_EQ(Run({"--seed", "4", "--preset", "D", "-o", Path("q.png")}).status, 0);
    // Quality 5 must give less than a third of the bytes of quality 95, and it must differ more
    // from the lossless PNG of the same tree.
    EXPECT_LT(Contents("q5.jpg").size() * 3, Contents("q95.jpg").size());
    EXPECT_GT(MeanError(Picture("q5.jpg"), Picture("q.png")),
              MeanError(Picture("q95.jpg"), Picture("q.png")));
}

TEST_F(RenderTest, GrowShowsOneLevelMoreInEachFrameUpToTheWholeTree) {
    const QStringList tree{"--seed", "3", "--preset", "D", "--size", "400x300"};
    ASSERT_EQ(Run(tree + QStringList{"--grow", Path("g.gif"), "--delay", "250"}).status, 0);
    ASSERT_EQ(Run(tree + QStringList{"-o", Path("whole.png")}).status, 0);
    const std::vector<QImage> frames = GifFrames(Path("g.gif"));
    ASSERT_EQ(frames.size(), 8u) << "the trunk and the seven levels of preset D";
    for (const QImage& f : frames) ASSERT_EQ(f.size(), QSize(400, 300));
    // A mean error below 1.5 allows for the GIF's limited palette.
    EXPECT_LT(MeanError(frames.back(), Picture("whole.png")), 1.5) << "the last is the whole tree";

    // The first frame is the trunk alone: a narrow upright stroke in the middle.
    int left = 400, right = -1;
    // The bounds start outside the 400-pixel width, so right stays -1 if the first frame is all
    // white, which the next check rejects.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if ((frames[0].pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(right, 0);
    // Fewer than 40 columns between the leftmost and rightmost drawn pixels means a narrow stroke
    // rather than branches.
    EXPECT_LT(right - left, 40);
    // Each frame only adds: whatever one frame drew, the next still shows.
    for (size_t k = 1; k < frames.size(); ++k) {
        EXPECT_GT(NonWhite(frames[k]), NonWhite(frames[k - 1])) << k;
        // lost counts the pixels drawn in the previous frame that are white in this one.
        long lost = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if ((frames[k - 1].pixel(x, y) & 0xFFFFFF) != 0xFFFFFF &&
                    (frames[k].pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    ++lost;
        EXPECT_EQ(lost, 0) << "frame " << k;
    }
    QImageReader reader(Path("g.gif"), "gif");
    // After the first read, nextImageDelay gives that frame's delay in milliseconds, which is the
    // --delay given above.
    reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 250);
}

TEST_F(RenderTest, SheetHoldsSixTreesEachLabelledWithItsSeed) {
    const QStringList tree{"--preset", "D", "--size", "200x150"};
    ASSERT_EQ(Run(tree + QStringList{"--seed", "40", "--sheet", "3x2", "-o", Path("s.png")}).status,
              0);
    const QImage sheet = Picture("s.png");
    // A 3x2 sheet of 200x150 cells is 600x300.
    ASSERT_EQ(sheet.size(), QSize(600, 300));
    for (int i = 0; i < 6; ++i) {
        const QString single = QString("t%1.png").arg(i);
        ASSERT_EQ(
            Run(tree + QStringList{"--seed", QString::number(40 + i), "-o", Path(single)}).status,
            0);
        const QImage alone = Picture(single);
        // Cell i sits at column i%3 and row i/3, so cell 4 starts at (200,150).
        const QPoint corner((i % 3) * 200, (i / 3) * 150);
        const QRect label(0, 0, 70, 26);  // the label's box in the cell's corner
        long differ = 0, dark = 0;
        // Row 0 and column 0 of each cell are not compared.
        for (int y = 1; y < 150; ++y)
            for (int x = 1; x < 200; ++x) {
                const QRgb s = sheet.pixel(corner + QPoint(x, y));
                // Inside the 70x26 box, pixels that are dark in the sheet (gray below 150) but
                // light in the lone tree (gray above 200) count as label ink. Outside the box,
                // each pixel must equal the lone render of seed 40+i.
                if (label.contains(x, y)) {
                    if (qGray(s) < 150 && qGray(alone.pixel(x, y)) > 200) ++dark;
                } else if (s != alone.pixel(x, y)) {
                    ++differ;
                }
            }
        EXPECT_EQ(differ, 0) << "cell " << i << " is the tree of seed " << 40 + i;
        EXPECT_GT(dark, 12) << "cell " << i << " has a label";
    }

    ASSERT_EQ(Run(tree + QStringList{"--seed", "40", "--sheet", "3x2", "-o", Path("s.svg")}).status,
              0);
    const QString svg = QString::fromUtf8(Contents("s.svg"));
    for (int seed = 40; seed < 46; ++seed)
        EXPECT_TRUE(svg.contains(QString(">seed %1</text>").arg(seed))) << seed;
    // Each cell is a nested svg element; the one at x=400, y=150 is cell 5, since 5%3=2 and 5/3=1.
    EXPECT_EQ(svg.count("<svg x=\""), 6);
    EXPECT_TRUE(svg.contains("<svg x=\"400\" y=\"150\" xmlns="));
}

TEST_F(RenderTest, ABatchShowsItsProgressOnlyOnATerminal) {
    const QStringList batch{"--seed", "1", "--count", "3", "-o"};
    // Passing true for errIsTerminal asks for progress; with false, or with -q, standard error
    // must stay empty.
    const RenderResult shown = Run(batch + QStringList{Path("a-%d.svg")}, true);
    EXPECT_TRUE(shown.err.contains("\rsylvanor-render: 3 of 3 trees")) << qPrintable(shown.err);
    // The final carriage return leaves the cursor at the start of the line.
    EXPECT_TRUE(shown.err.endsWith("\r")) << "the line is cleared at the end";
    // Each written name goes to standard output on a line of its own; -q silences these too, as
    // the quiet run checks.
    EXPECT_EQ(shown.out,
              (Path("a-1.svg") + "\n" + Path("a-2.svg") + "\n" + Path("a-3.svg") + "\n").toUtf8());
    EXPECT_EQ(Run(batch + QStringList{Path("b-%d.svg")}, false).err, QString());
    const RenderResult quiet = Run(batch + QStringList{Path("c-%d.svg"), "-q"}, true);
    EXPECT_EQ(quiet.err, QString());
    EXPECT_TRUE(quiet.out.isEmpty());
    // Three runs of three trees give nine files besides the settings file.
    EXPECT_EQ(Written().size(), 9);
}

// On a terminal the names (standard output) and the progress (standard error) share the
// screen: every name starts on a line the progress line was cleared from, for a batch of trees
// and for the frames of a loop in the wind alike, and the line says what it counts.
TEST_F(RenderTest, TheProgressLineIsClearedBeforeEachName) {
    const struct {
        QStringList args;
        const char* pattern;
        const char* counted;
    } cases[] = {
        {{"--count", "5", "-o", "@p-%d.png"}, "p-%1.png", "5 of 5 trees"},
        {{"--sway", "@f-%02d.png", "--frames", "5"}, "f-0%1.png", "5 of 5 frames"},
    };
    for (const auto& c : cases) {
        QByteArray screen;
        QBuffer out(&screen);
        // Both streams write into the one buffer in Append mode, so their output interleaves the
        // way it would on a terminal.
        out.open(QIODevice::WriteOnly | QIODevice::Append);
        QTextStream err(&out);
        RenderStreams streams{out, err, true};
        QStringList args{"sylvanor-render", "--settings", settingsFile, "--seed", "1",
                         "--size",          "40x30"};
        // An argument starting with @ names a file in the test's folder.
        for (const QString& a : c.args) args << (a.startsWith('@') ? Path(a.mid(1)) : a);
        ASSERT_EQ(RunRender(args, streams), 0) << c.pattern;
        err.flush();
        EXPECT_TRUE(screen.contains(QByteArray("\rsylvanor-render: ") + c.counted))
            << screen.toStdString();
        for (int i = 1; i <= 5; ++i) {
            // The argument f-%02d writes f-01.png, and the pattern f-0%1 with arg(1) gives the
            // same name.
            const QByteArray name = Path(QString(c.pattern).arg(i)).toUtf8();
            const qsizetype at = screen.indexOf(name);
            ASSERT_GE(at, 0) << screen.toStdString();
            // What stands on the screen's line before the name: nothing, or spaces that cleared
            // it.
            const qsizetype lineStart =
                std::max(screen.lastIndexOf('\n', at), screen.lastIndexOf('\r', at)) + 1;
            // The name must follow that break directly, with nothing from the progress line before
            // it.
            EXPECT_EQ(screen.mid(lineStart, at - lineStart), "") << screen.toStdString();
        }
    }
}

// The real program: a device or a pipe named by -o is written straight into, standard output
// that cannot be written is a failure, and --recipe reads standard input.
TEST_F(RenderTest, PipesDevicesAndAFullStandardOutput) {
    const QString fifo = Path("fifo");
    ASSERT_EQ(RunProgram("mkfifo", {fifo}).status, 0);
    // The reader must be there while the renderer writes, so one shell runs both. A renderer
    // that never opened the pipe would leave the reader waiting for a writer: it is stopped.
    static const char kThroughFifo[] = R"(
        cat "$1" > "$2" & reader=$!
        "$0" --defaults --seed 2 -o "$1" --format png
        status=$?
        [ "$status" -eq 0 ] || kill "$reader"
        wait "$reader"
        exit "$status"
    )";
    ProgramSetting both;
    both.timeoutMs = 120000;
    // The words after the script become $0, $1 and $2: the renderer, the FIFO and the file that
    // cat fills.
    const ProgramRun writer =
        RunProgram("sh", {"-c", kThroughFifo, RendererPath(), fifo, Path("from-fifo.png")}, both);
    ASSERT_TRUE(writer.finished);
    EXPECT_EQ(writer.status, 0) << writer.err.toStdString();
    // The FIFO must still be a FIFO afterwards: the renderer wrote into it and did not replace it
    // with a regular file.
    EXPECT_TRUE(QFileInfo(fifo).isSymLink() || !QFileInfo(fifo).isFile()) << "still a FIFO";
    EXPECT_TRUE(Contents("from-fifo.png").startsWith("\x89PNG"));

    // Every write to /dev/full fails with no space left. Each command, even --version, must
    // therefore notice the failed write to standard output and exit with status 1.
    for (const QStringList& args :
         {QStringList{"--version"}, QStringList{"--list"}, QStringList{"--help"},
          QStringList{"--defaults", "--seed", "2", "-o", Path("named.png")}}) {
        ProgramSetting full;
        full.output = "/dev/full";
        const ProgramRun r = RunProgram(RendererPath(), args, full);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 1) << qPrintable(args.join(' '));
        EXPECT_TRUE(r.err.contains("write error")) << qPrintable(args.join(' '));
    }

    ProgramSetting fromFile;
    // The PNG that came through the pipe is fed to --recipe - on standard input, and the new
    // render must equal it pixel for pixel.
    fromFile.input = Path("from-fifo.png");
    const ProgramRun piped =
        RunProgram(RendererPath(), {"--recipe", "-", "-o", Path("again.png")}, fromFile);
    ASSERT_TRUE(piped.finished);
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    EXPECT_EQ(Picture("again.png"), Picture("from-fifo.png"));
}

// A file name is bytes: one that is not UTF-8 is written, printed and read back as it came.
TEST_F(RenderTest, FileNamesThatAreNotUtf8KeepTheirBytes) {
    const std::string folder = dir.path().toStdString();
    // The lone byte 0xFF is never valid UTF-8.
    const std::string name = folder + "/bad\xff.png";
    // printf's octal escape makes the raw byte in the shell, so the name reaches the program
    // unchanged; the second command then reads that picture back as a recipe.
    const ProgramRun p = RunProgram(
        "sh",
        {"-c",
         "cd \"$1\" && \"$0\" --defaults --seed 1 --size 40x30 -o \"$(printf 'bad\\377.png')\""
         " && \"$0\" --recipe \"$(printf 'bad\\377.png')\" -o again.png",
         RendererPath(), dir.path()});
    ASSERT_TRUE(p.finished);
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    // The names are printed byte for byte, one per line, as they were given, relative to the
    // folder.
    EXPECT_EQ(p.out.toStdString(), "bad\xff.png\nagain.png\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The folder must hold the settings file, the picture under its raw name and the one made from
    // its recipe, and nothing else.
    EXPECT_EQ(names, (std::vector<std::string>{"Sylvanor.conf", "again.png", "bad\xff.png"}));
    // The temporary folder cannot name it to remove it.
    std::filesystem::remove(name);
}
