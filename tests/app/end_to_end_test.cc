// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X display: a first start draws the tree, the window sits idle
// without using the processor, a press on "枝を増やす" grows the tree, and closing the window
// keeps the new level count in the store.
//
// The outer test starts this same test program again under xvfb-run, where the inner test
// drives the program with xdotool and looks at it with ImageMagick's import (live_program.h).
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include "live_program.h"
#include "store/settings_store.h"
#include "x11_close.h"

namespace {

TEST(EndToEnd, TheProgramUnderAVirtualDisplay) {
    RunInnerTestsUnderXvfb("EndToEndInside.*", "1024x768x24", {"xdotool", "import"}, 120000);
}

class EndToEndInside : public LiveProgramTest {
protected:
    /// The whole screen, as the user sees it.
    QImage Screenshot(const QString& name) {
        const QString file = work.filePath(name + ".png");
        RunTool(Tool("import"), {"-window", "root", file});
        return QImage(file);
    }
};

TEST_F(EndToEndInside, StartGrowCloseAndKeepTheCount) {
    // A new user: empty home, nothing stored.
    ASSERT_TRUE(StartProgram());
    const unsigned long window = WaitForWindow("Sylvanor for MacOSX", 15000);
    ASSERT_NE(window, 0u) << "no window came up";

    // No window manager: the window stands at 0, 0 at its default 800 x 600, and the trunk,
    // 23 pixels thick and 115 long, stands on the picture's bottom edge at x 400 (y 402).
    const QColor trunk(0x54, 0x30, 0x0E);
    QImage shot;
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(200);
        shot = Screenshot("start");
    } while ((shot.isNull() || shot.pixelColor(400, 380) != trunk) && clock.elapsed() < 10000);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(400, 380), trunk);
    EXPECT_EQ(shot.pixelColor(400, 300), trunk);
    EXPECT_EQ(shot.pixelColor(420, 380), QColor(Qt::white));  // beside the trunk

    // Idle means idle: no timer, no repaint feeding itself.
    QThread::msleep(300);
    const long long used = CpuTicksOver(program.processId(), 1500);
    ASSERT_GE(used, 0);
    EXPECT_LE(used, 2) << "the idle window used processor time";

    // "枝を増やす": the panel is centred 4 pixels above the bottom of the 800 x 600 client,
    // at (32, 435); the button's middle is at (542 + 56, 5 + 12) inside it.
    RunTool(Tool("xdotool"), {"mousemove", "--sync", "630", "452"});
    RunTool(Tool("xdotool"), {"click", "1"});
    QThread::msleep(500);
    Screenshot("grown");

    ASSERT_TRUE(AskWindowToClose(qgetenv("DISPLAY"), window));
    ASSERT_TRUE(program.waitForFinished(10000)) << "the window did not close";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    QStringList stores;
    QDirIterator it(work.filePath("config"), {"*.conf", "*.ini"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) stores << it.next();
    ASSERT_EQ(stores.size(), 1) << stores.join(", ").toStdString();
    SettingsStore::UseFile(stores.front());
    SettingsStore store;
    EXPECT_EQ(store.integerForKey("Sylvanor.NumOfBranch"), 6);
    EXPECT_EQ(store.integerForKey("Window.Width"), 800);
    EXPECT_EQ(store.integerForKey("Window.Height"), 600);
    SettingsStore::UseFile(QString());
}

}  // namespace
