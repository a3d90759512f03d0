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
