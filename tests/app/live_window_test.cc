// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X display, where speed and pixel density are what a user sees:
// while a very large tree is worked out the panel still answers at once, and on a screen scaled
// two times the tree is drawn with twice the pixels, not enlarged.
//
// The outer tests start this test program again under xvfb-run (live_program.h), where the
// inner tests drive the program with xdotool and read the screen directly.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <iostream>

#include "live_program.h"
#include "store/settings_store.h"
#include "tree/presets.h"
#include "x11_grab.h"

namespace {

TEST(LiveWindow, ThePanelAnswersWhileALargeTreeIsWorkedOut) {
    RunInnerTestsUnderXvfb("LiveWindowInside.PanelAnswers*", "1024x768x24", {"xdotool"}, 180000);
}

TEST(LiveWindow, ALargeTreeShowsItsProgressAndFollowsAResize) {
    RunInnerTestsUnderXvfb("LiveWindowInside.LargeTreeFollows*", "1400x1000x24", {"xdotool"},
                           240000);
}

TEST(LiveWindow, AScreenScaledTwiceShowsASharpTree) {
    RunInnerTestsUnderXvfb("LiveWindowInside.Sharp*", "1800x1400x24", {"xdotool"}, 180000);
}

class LiveWindowInside : public LiveProgramTest {
protected:
    /// Stores the tree and the level limit, then starts the program on them.
    void Start(const TreeParameters& p, int levelLimit, const QStringList& extraEnv = {}) {
        const QString config = work.filePath("config");
        SettingsStore::UseFile(config + "/Sylvanor/Sylvanor.conf");
        {
            SettingsStore store;
            store.setInteger(levelLimit, "Application.MaxNumOfBranch");
            store.setInteger(p.TW, "Sylvanor.TreeWidth");
            store.setInteger(p.TL, "Sylvanor.TreeLength");
            store.setInteger(p.BL, "Sylvanor.BranchLength");
            store.setInteger(p.BW, "Sylvanor.BranchWidth");
            store.setFloat(static_cast<float>(p.GR), "Sylvanor.GRate");
            store.setInteger(p.CBL, "Sylvanor.CenterBranchLength");
            store.setInteger(p.NB, "Sylvanor.NumOfBranch");
            store.setBool(p.LFOn, "Option.Leaf");
            store.setInteger(p.LT, "Option.TypeOfLeaf");
            store.setBool(p.BLVar, "Option.BranchLengthVar");
            store.setBool(p.BWVar, "Option.BranchWidthVar");
            store.setBool(p.RandDiv, "Option.RandomTree");
            store.setInteger(p.ND, "Option.NumberOfDivision");
            store.setInteger(p.BDir, "Option.BranchDirection");
            store.setBool(p.WB, "Option.WindingBranch");
            store.synchronize();
        }
        SettingsStore::UseFile(QString());
        ASSERT_TRUE(StartProgram(extraEnv));
    }

    /// Waits until `area` of the screen holds a colour other than white and grey: a tree.
    bool WaitForTree(const QRect& area, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < Patience(timeoutMs)) {
            const QImage shot = GrabScreen(qgetenv("DISPLAY"), area);
            for (int y = 0; y < shot.height(); y += 2)
                for (int x = 0; x < shot.width(); x += 2) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.saturation() > 80) return true;
                }
            QThread::msleep(50);
        }
        return false;
    }

    static void Click(int x, int y) {
        RunTool(Tool("xdotool"), {"mousemove", "--sync", QString::number(x), QString::number(y)});
        RunTool(Tool("xdotool"), {"click", "1"});
    }
};

TEST_F(LiveWindowInside, PanelAnswersWhileALargeTreeIsWorkedOut) {
    // Preset D one level short of twelve, with the level limit raised so the panel reaches
    // twelve: the next level is about half a million forks of three.
    TreeParameters p = Preset('D');
    p.NB = 11;
    Start(p, 17);
    const QRect tree(0, 0, 800, 400);
    ASSERT_TRUE(WaitForTree(tree, 60000)) << "no tree came up";
    QThread::msleep(500);

    // No window manager: the window stands at 0, 0 and its 800 x 600 client holds the panel at
    // (32, 435). "枝を増やす" is at (542, 5) in the panel, "長さのゆらぎ" (checked by the
    // preset) at (353, 56).
    const QRect checkBox(32 + 353, 435 + 56, 18, 18);
    const QImage before = GrabScreen(qgetenv("DISPLAY"), tree);
    Click(32 + 542 + 56, 435 + 5 + 12);  // grow to twelve levels
    // While that is worked out, untick the box: the mouse goes there first, so that what
    // changes is the tick and not the hover.
    RunTool(Tool("xdotool"),
            {"mousemove", "--sync", QString::number(32 + 353 + 8), QString::number(435 + 56 + 9)});
    QThread::msleep(30);
    const QImage ticked = GrabScreen(qgetenv("DISPLAY"), checkBox);
    RunTool(Tool("xdotool"), {"click", "1"});
    QElapsedTimer clock;
    clock.start();
    qint64 answered = -1;
    while (clock.elapsed() < 2000) {
        if (GrabScreen(qgetenv("DISPLAY"), checkBox) != ticked) {
            answered = clock.elapsed();
            break;
        }
        QThread::msleep(2);
    }
    ASSERT_GE(answered, 0) << "the check box never changed";
    EXPECT_LE(answered, 100) << "the check box took " << answered << " ms to answer";
    std::cout << "answered in " << answered << " ms\n";
    // The tree was still being worked out then: the picture was the one from before.
    EXPECT_EQ(GrabScreen(qgetenv("DISPLAY"), tree), before);
    // And it comes, in the end.
    clock.restart();
    bool changed = false;
    while (!changed && clock.elapsed() < Patience(60000)) {
        QThread::msleep(100);
        changed = GrabScreen(qgetenv("DISPLAY"), tree) != before;
    }
    EXPECT_TRUE(changed) << "the large tree was never shown";
}

TEST_F(LiveWindowInside, LargeTreeFollowsAResizeAndShowsItsProgress) {
    TreeParameters p = Preset('D');
    p.NB = 11;
    Start(p, 17);
    ASSERT_TRUE(WaitForTree(QRect(0, 0, 800, 400), 60000)) << "no tree came up";
    QThread::msleep(500);
    const QByteArray display = qgetenv("DISPLAY");
    // The 800 x 600 window at 0, 0: the image is 431 high, the bar lies in the 4 rows below it.
    const QRect strip(0, 431, 800, 3);
    const QImage idle = GrabScreen(display, strip);

    Click(32 + 542 + 56, 435 + 5 + 12);  // grow to twelve levels: worked out aside
    QThread::msleep(300);
    EXPECT_NE(GrabScreen(display, strip), idle) << "no progress bar while the tree is worked out";

    // Larger while it works: the paint at the new size asks for a pass at that size.
    const QByteArray id = RunTool(Tool("xdotool"), {"search", "--name", "^Sylvanor for MacOSX$"});
    ASSERT_FALSE(id.trimmed().isEmpty());
    RunTool(Tool("xdotool"),
            {"windowsize", QString::fromLatin1(id.trimmed().split('\n').first()), "1200", "800"});
    QElapsedTimer clock;
    clock.start();
    // The trunk of the new picture stands at the middle of the wider window, on the picture's
    // bottom row; the old picture had it at 400.
    const QRect trunkFoot(590, 800 - 198 - 6, 20, 4);
    bool moved = false;
    while (!moved && clock.elapsed() < Patience(120000)) {
        QThread::msleep(200);
        const QImage foot = GrabScreen(display, trunkFoot);
        moved = foot.pixelColor(10, 2).lightness() < 160;
    }
    EXPECT_TRUE(moved) << "the tree was not drawn again at the new size";
    QThread::msleep(500);
    // The bar is gone once the tree came: the rows below the image are the window's own again.
    const QImage after = GrabScreen(display, QRect(0, 800 - 161 - 8, 1200, 3));
    int barPixels = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) barPixels += after.pixel(x, y) != idle.pixel(0, 0);
    EXPECT_EQ(barPixels, 0) << "the progress bar stayed after the tree came";
    GrabScreen(display, QRect(0, 0, 1200, 800)).save(work.filePath("resized.png"));
}

TEST_F(LiveWindowInside, SharpOnAScreenScaledTwice) {
    TreeParameters p = Preset('B');
    Start(p, 12, {"QT_SCALE_FACTOR=2"});
    // The 800 x 600 window is 1600 x 1200 device pixels; its picture fills the top 1600 x 804.
    const QRect tree(0, 0, 1600, 800);
    ASSERT_TRUE(WaitForTree(tree, 30000)) << "no tree came up";
    QThread::msleep(500);
    const QImage shot = GrabScreen(qgetenv("DISPLAY"), tree);
    // A picture drawn at half the pixels and doubled repeats every pixel in the next column; a
    // picture drawn at the screen's own density does not, along every edge of every branch.
    int differ = 0, edges = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x + 2 < shot.width(); x += 2) {
            const QRgb a = shot.pixel(x, y), b = shot.pixel(x + 1, y), c = shot.pixel(x + 2, y);
            if (a != c) ++edges;
            if (a != b) ++differ;
        }
    ASSERT_GT(edges, 1000) << "no tree to look at";
    EXPECT_GT(differ, edges / 4) << differ << " of " << edges;
    shot.save(work.filePath("sharp.png"));
}

}  // namespace
