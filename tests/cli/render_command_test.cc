// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

#include "render_fixture.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"
#include "support/picture_difference.h"

namespace {

using Result = RenderResult;
using RenderCommandTest = RenderTest;

/// Each pixel the mean of the three by three pixels around it (as far as the picture reaches).
QImage Blurred(const QImage& image) {
    // ARGB32 so alpha is averaged like the colour channels.
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A corner pixel averages four pixels, an edge pixel six, the rest nine; the centre is
            // always inside, so n is never 0.
            int sum[4] = {0, 0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!image.valid(x + dx, y + dy)) continue;
                    const QRgb p = image.pixel(x + dx, y + dy);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                    ++n;
                }
            // Integer division truncates each mean.
            out.setPixel(x, y, qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n));
        }
    return out;
}

}  // namespace

TEST_F(RenderCommandTest, TheSameSeedGivesTheSameSvg) {
    // Same seed and preset twice must give byte-identical files; another seed must change them.
    ASSERT_EQ(Run({"--seed", "7", "--preset", "B", "-o", Path("a.svg")}).status, 0);
    ASSERT_EQ(Run({"--seed", "7", "--preset", "B", "-o", Path("b.svg")}).status, 0);
    EXPECT_FALSE(Contents("a.svg").isEmpty());
    EXPECT_EQ(Contents("a.svg"), Contents("b.svg"));
    ASSERT_EQ(Run({"--seed", "8", "--preset", "B", "-o", Path("c.svg")}).status, 0);
    EXPECT_NE(Contents("a.svg"), Contents("c.svg"));
}

TEST_F(RenderCommandTest, SvgOfTheDefaultTreeStartsWithTheBackgroundAndTheTrunk) {
    // NB=1 keeps the tree small, so the first lines are the background and the trunk.
    ASSERT_EQ(Run({"--seed", "1", "--set", "NB=1", "-o", Path("t.svg")}).status, 0);
    // The document without the recipe it keeps in its metadata.
    const QStringList lines =
        QString::fromUtf8(Contents("t.svg"))
            .remove(QRegularExpression("<metadata>.*</metadata>",
                                       QRegularExpression::DotMatchesEverythingOption))
            .split('\n');
    ASSERT_GE(lines.size(), 6);
    // 796 x 402 is the default picture's size; the first rect paints it opaque white.
    EXPECT_TRUE(lines[1].contains("width=\"796\" height=\"402\""));
    EXPECT_EQ(
        lines[2],
        "<rect x=\"0\" y=\"0\" width=\"796\" height=\"402\" fill=\"#FFFFFF\" fill-opacity=\"1\"/>");
    // The trunk rises from the bottom centre, x 400, to y 287; the next path starts where it ends.
    EXPECT_EQ(lines[3],
              "<path d=\"M400 402 L400 287\" fill=\"none\" stroke=\"#54300E\" stroke-opacity=\"1\" "
              "stroke-width=\"23\" stroke-linecap=\"round\"/>");
    EXPECT_TRUE(lines[4].startsWith("<path d=\"M400 287 L"));
}

TEST_F(RenderCommandTest, SvgCirclesCarryTheLeafColoursAndOpacity) {
    ASSERT_EQ(Run({"--seed", "1", "--set", "NB=1", "--set", "LFOn=1", "-o", Path("l.svg")}).status,
              0);
    const QString svg = QString::fromUtf8(Contents("l.svg"));
    // Leaves show as filled circles of radius 9 with their opacity and outlined circles of radius
    // 3.
    EXPECT_TRUE(svg.contains("r=\"9\" fill=\"#00BB33\" fill-opacity=\"0.9333333333333333\"/>"))
        << qPrintable(svg);
    EXPECT_TRUE(svg.contains("r=\"3\" fill=\"none\" stroke=\"#00DD44\""));
}

TEST_F(RenderCommandTest, ThePngIsTheSvgsPicture) {
    // Presets A and D with seed 11 are drawn to PNG and to SVG, and the SVG is painted back with
    // QPainter for comparison.
    for (const char* preset : {"A", "D"}) {
        ASSERT_EQ(Run({"--seed", "11", "--preset", preset, "-o", Path("p.png")}).status, 0);
        ASSERT_EQ(Run({"--seed", "11", "--preset", preset, "-o", Path("p.svg")}).status, 0);
        const QImage png = QImage(Path("p.png")).convertToFormat(QImage::Format_ARGB32);
        QSvgRenderer svg(Path("p.svg"));
        ASSERT_TRUE(svg.isValid());
        QImage drawn(png.size(), QImage::Format_ARGB32);
        // Transparent start, so only what the SVG draws, its background included, shows.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // QPainter draws a one-pixel line by sampling it, the renderer by the area it covers:
        // over three by three pixels the two agree to a shade. Shapes must be the same.
        const QImage a = Blurred(png), b = Blurred(drawn);
        long farOff = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (ChannelDistance(a.pixel(x, y), b.pixel(x, y)) > 32) ++farOff;
        // RecordProperty puts the count into gtest's XML report for each preset.
        RecordProperty(std::string("far_off_") + preset, static_cast<int>(farOff));
        // Fewer than one pixel in a thousand may be far off.
        EXPECT_LT(farOff, png.width() * png.height() / 1000) << "preset " << preset;
    }
}

TEST_F(RenderCommandTest, CountDrawsPassesInARowIntoNumberedFiles) {
    // --count 3 without a % in the name writes tree-001 to tree-003 and no tree.svg.
    ASSERT_EQ(Run({"--seed", "5", "--preset", "A", "--count", "3", "-o", Path("tree.svg")}).status,
              0);
    ASSERT_EQ(Run({"--seed", "5", "--preset", "A", "-o", Path("single.svg")}).status, 0);
    // The first pass equals a single run of the same seed; the second differs from it.
    EXPECT_EQ(Contents("tree-001.svg"), Contents("single.svg"));
    EXPECT_NE(Contents("tree-002.svg"), Contents("tree-001.svg"));
    EXPECT_FALSE(Contents("tree-003.svg").isEmpty());
    EXPECT_FALSE(QFile::exists(Path("tree.svg")));
}

TEST_F(RenderCommandTest, SlotTreesAreDrawnAndEmptySlotsRefused) {
    {
        // The block ends the store before the renderer runs, so the slot is read from settingsFile
        // by the renderer alone.
        SettingsStore::UseFile(settingsFile);
        SettingsStore store;
        // Slot 4 gets a tree with TL=150 and NB=3, named tall; the --set run below gives the same
        // members.
        WriteIniFile(
            store, SlotPrefix(4),
            [] {
                TreeParameters p;
                p.TL = 150;
                p.NB = 3;
                return p;
            }(),
            "tall");
    }
    ASSERT_EQ(Run({"--seed", "1", "--slot", "4", "-o", Path("slot.svg")}).status, 0);
    ASSERT_EQ(
        Run({"--seed", "1", "--set", "TL=150", "--set", "NB=3", "-o", Path("set.svg")}).status, 0);
    // The same drawing; the recipes differ only in GR, which a slot keeps as a 32-bit float.
    auto drawing = [&](const char* name) {
        return QString::fromUtf8(Contents(name))
            .remove(QRegularExpression("<metadata>.*</metadata>",
                                       QRegularExpression::DotMatchesEverythingOption));
    };
    // The metadata is removed before comparing, since the recipes it holds differ in GR.
    EXPECT_EQ(drawing("slot.svg"), drawing("set.svg"));

    // Slot 5 was never written: status 2, an error naming the slot and no file.
    const Result empty = Run({"--slot", "5", "-o", Path("none.svg")});
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(empty.err.contains("slot 5")) << qPrintable(empty.err);
    EXPECT_FALSE(QFile::exists(Path("none.svg")));
}

TEST_F(RenderCommandTest, BadOptionsGiveOneLineNamingTheOption) {
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{"-o", "tree.webp"}, "-o"},
        {{"--seed", "-1", "-o", "t.png"}, "--seed"},
        {{"--seed", "4294967296", "-o", "t.png"}, "--seed"},
        {{"--window", "800", "-o", "t.png"}, "--window"},
        {{"--window", "4x600", "-o", "t.png"}, "--window"},
        {{"--preset", "E", "-o", "t.png"}, "--preset"},
        {{"--count", "0", "-o", "t.png"}, "--count"},
        {{"--slot", "11", "-o", "t.png"}, "--slot"},
        {{"--set", "TW=99999999999", "-o", "t.png"}, "TW"},
        {{"--set", "LFOn=yes", "-o", "t.png"}, "LFOn"},
        {{"--set", "TrColor=$FF54300E ", "-o", "t.png"}, "TrColor"},
        {{"--set", "Height=3", "-o", "t.png"}, "Height"},
        {{"--set", "GR=0.9x", "-o", "t.png"}, "GR"},
        {{"--bogus", "-o", "t.png"}, "bogus"},
        {{"--seed", "1"}, "-o"},
    };
    // Names starting t. or tree. are moved into the folder; each case must fail with status 2 and
    // a single line naming the option or member.
    for (const auto& c : cases) {
        QStringList args = c.args;
        for (QString& a : args)
            if (a.startsWith("t.") || a.startsWith("tree.")) a = Path(a);
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << qPrintable(args.join(' '));
        EXPECT_TRUE(r.err.contains(c.named)) << qPrintable(r.err);
        EXPECT_EQ(r.err.count('\n'), 1) << qPrintable(r.err);
    }
    // Only the fixture's settings file is left, so no case wrote a picture.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Sylvanor.conf"});
}

TEST_F(RenderCommandTest, AFailedWriteSaysSoAndLeavesNoFile) {
    // Writing into a folder that does not exist.
    const Result r = Run({"--seed", "1", "-o", Path("missing-folder/tree.png")});
    // Status 1 for a failed write, apart from the 2 of bad arguments.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("tree.png")) << qPrintable(r.err);
    // The missing folder is not created for the file.
    EXPECT_FALSE(QFile::exists(Path("missing-folder")));
}
