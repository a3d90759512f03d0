// SPDX-License-Identifier: GPL-3.0-or-later
// One loop of the tree in the wind: an animated GIF whose frames and delays another program
// reads back, numbered frames, a sprite sheet, and the still tree's recipe in every file.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "export/picture_recipe.h"
#include "render_fixture.h"
#include "support/run_program.h"

namespace {

const QStringList kTree{"--seed", "5", "--preset", "D", "--size", "240x180"};

TEST_F(RenderTest, SwayWritesALoopingGifThatAnotherReaderCounts) {
    const QString gifsicle = QStandardPaths::findExecutable("gifsicle");
    if (gifsicle.isEmpty()) GTEST_SKIP() << "gifsicle is not installed (scripts/setup.sh)";
    ASSERT_EQ(
        Run(kTree + QStringList{"--sway", Path("w.gif"), "--frames", "10", "--fps", "25"}).status,
        0);
    const ProgramRun info = RunProgram(gifsicle, {"--info", Path("w.gif")});
    ASSERT_TRUE(info.finished);
    const QString text = QString::fromUtf8(info.out);
    EXPECT_TRUE(text.contains("10 images")) << text.toStdString();
    EXPECT_TRUE(text.contains("loop forever")) << text.toStdString();
    EXPECT_EQ(text.count("delay 0.04s"), 10) << text.toStdString();

    // The recipe inside is the still tree's.
    ASSERT_EQ(Run(kTree + QStringList{"-o", Path("still.png")}).status, 0);
    ASSERT_EQ(Run({"--recipe", Path("w.gif"), "-o", Path("again.png")}).status, 0);
    EXPECT_EQ(Picture("again.png"), Picture("still.png"));
}

// On a transparent background, a pixel the moving crown leaves turns transparent again: every
// frame another program builds from the GIF shows just what the numbered frame shows.
TEST_F(RenderTest, ATransparentSwayGifShowsEachFrameWithoutTrails) {
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick is not installed (scripts/setup.sh)";
    const QStringList tree{"--seed",   "12", "--preset", "D", "--size",       "240x180",
                           "--frames", "12", "--wind",   "4", "--background", "none"};
    ASSERT_EQ(Run(tree + QStringList{"--sway", Path("tr.gif")}).status, 0);
    ASSERT_EQ(Run(tree + QStringList{"--sway", Path("tr-%02d.png")}).status, 0);
    const ProgramRun coalesce =
        RunProgram(convert, {Path("tr.gif"), "-coalesce", Path("co-%02d.png")});
    ASSERT_TRUE(coalesce.finished);
    ASSERT_EQ(coalesce.status, 0) << coalesce.err.toStdString();
    for (int k = 1; k <= 12; ++k) {
        const QImage shown = Picture(QString("co-%1.png").arg(k - 1, 2, 10, QChar('0')));
        const QImage frame = Picture(QString("tr-%1.png").arg(k, 2, 10, QChar('0')));
        ASSERT_EQ(shown.size(), frame.size());
        int opaqueShown = 0, opaqueFrame = 0, apart = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const bool a = qAlpha(shown.pixel(x, y)) != 0, b = qAlpha(frame.pixel(x, y)) != 0;
                opaqueShown += a;
                opaqueFrame += b;
                apart += a != b;
            }
        EXPECT_EQ(apart, 0) << "frame " << k << ": " << opaqueShown << " pixels shown, "
                            << opaqueFrame << " drawn";
    }
}

// Without wind every frame is the still picture; frame 1 of a loop of N is the first frame of a
// sheet too, and the sheet is the frames side by side.
TEST_F(RenderTest, SwayFramesAndSheetAreTheLoopsFrames) {
    ASSERT_EQ(Run(kTree + QStringList{"-o", Path("still.png")}).status, 0);
    ASSERT_EQ(
        Run(kTree + QStringList{"--sway", Path("calm-%d.png"), "--frames", "2", "--wind", "0"})
            .status,
        0);
    EXPECT_EQ(Picture("calm-1.png"), Picture("still.png"));
    EXPECT_EQ(Picture("calm-2.png"), Picture("still.png"));

    ASSERT_EQ(Run(kTree + QStringList{"--sway", Path("f-%03d.png"), "--frames", "4", "--wind", "2"})
                  .status,
              0);
    ASSERT_EQ(Run(kTree + QStringList{"--sway", Path("sheet.png"), "--sheet", "2x2", "--wind", "2"})
                  .status,
              0);
    const QImage sheet = Picture("sheet.png");
    ASSERT_EQ(sheet.size(), QSize(480, 360));
    for (int k = 0; k < 4; ++k) {
        const QImage frame = Picture(QString("f-%1.png").arg(k + 1, 3, 10, QChar('0')));
        EXPECT_EQ(sheet.copy(k % 2 * 240, k / 2 * 180, 240, 180), frame) << k;
        EXPECT_NE(frame, Picture("still.png")) << "frame " << k << " moves";
    }
    PassRecipe recipe;
    EXPECT_EQ(ReadPictureRecipe(Path("sheet.png"), recipe), "");
    EXPECT_EQ(ReadPictureRecipe(Path("f-003.png"), recipe), "");
}

}  // namespace
