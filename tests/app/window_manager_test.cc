// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a real window manager, which frames it, places it and answers resizes in
// its own time: a stored size below the smallest opens laid out for the size the window gets,
// with its frame where it was stored, and that is what the next run finds stored, every run.
//
// The outer test starts this test program again under xvfb-run (live_program.h); the inner
// test starts openbox there and then the program, twice per stored geometry.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <functional>

#include "desktop_tools.h"
#include "live_program.h"
#include "store/settings_store.h"
#include "x11_close.h"

namespace {

TEST(WindowManager, StoredSizesBelowTheSmallestUnderOpenbox) {
    RunInnerTestsUnderXvfb("WindowManagerInside.*", "1024x768x24",
                           {"openbox", "xdotool", "xprop", "xwininfo", "import"}, 240000);
}

class WindowManagerInside : public LiveProgramTest {
protected:
    void SetUp() override {
        LiveProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Ready once it has run its start-up command: a window mapped before that may never be
        // managed, while the root window already names the window manager.
        ASSERT_TRUE(StartOpenbox(wm, work.filePath("wm-ready"))) << "openbox did not start";
    }

    void TearDown() override {
        SettingsStore::UseFile(QString());
        LiveProgramTest::TearDown();  // the program first, then its window manager
        if (wm.state() != QProcess::NotRunning) {
            wm.kill();
            wm.waitForFinished(5000);
        }
    }

    QString StoreFile() const { return work.filePath("config/Sylvanor/Sylvanor.conf"); }

    /// One run of the program over the store as it is: waits until the window manager has
    /// framed and placed the window, it stays put and the screen shows what `shows` looks
    /// for (or 20 seconds have passed), then closes the window as the frame's close button
    /// would. Where the window was; the last screenshot stays in lastShot.
    WindowRects RunOnce(const QString& shot,
                        const std::function<bool(const QImage&, const WindowRects&)>& shows) {
        if (!StartProgram()) return {};
        const unsigned long window = WaitForWindow("Sylvanor for MacOSX", 20000);
        EXPECT_NE(window, 0u) << "no window came up";
        if (window == 0) return {};

        // Settled: on screen, framed, the same rectangles twice in a row, and drawn.
        const QString file = work.filePath(shot + ".png");
        WindowRects rects;
        WindowRects before;
        QElapsedTimer clock;
        clock.start();
        bool settled = false;
        while (!settled && clock.elapsed() < 20000) {
            QThread::msleep(300);
            before = rects;
            rects = RectsOf(window);
            if (!rects.viewable || rects.outer == rects.client || rects.outer != before.outer ||
                rects.client != before.client) {
                continue;
            }
            RunTool(Tool("import"), {"-window", "root", file});
            lastShot = QImage(file);
            settled = !lastShot.isNull() && shows(lastShot, rects);
        }

        EXPECT_TRUE(AskWindowToClose(qgetenv("DISPLAY"), window));
        EXPECT_TRUE(program.waitForFinished(20000)) << "the window did not close";
        return rects;
    }

    QProcess wm;
    QImage lastShot;
};

TEST_F(WindowManagerInside, SmallStoredSizesOpenLaidOutWhereTheFrameWasStored) {
    struct Case {
        int width, height;  // stored
        QSize opens;        // the outer size the window gets
    };
    const Case cases[] = {{500, 400, {800, 600}}, {900, 500, {900, 600}}, {700, 650, {800, 650}}};
    const QColor trunk(0x54, 0x30, 0x0E);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.width << " x " << c.height);
        QDir().mkpath(QFileInfo(StoreFile()).path());
        QFile::remove(StoreFile());
        {
            SettingsStore::UseFile(StoreFile());
            SettingsStore store;
            store.setInteger(40, "Window.Left");
            store.setInteger(30, "Window.Top");
            store.setInteger(c.width, "Window.Width");
            store.setInteger(c.height, "Window.Height");
            store.synchronize();
        }
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(testing::Message() << "run " << run);
            // Laid out for the size it gets, the trunk stands in the middle of the picture,
            // whose bitmap is (outer width - 4) x (outer height - 198) at the client's top
            // left. Laid out for the stored size, the picture was narrower and showed no tree.
            auto trunkPoint = [&c](const WindowRects& rects) {
                return rects.client.topLeft() +
                       QPoint((c.opens.width() - 4) / 2, c.opens.height() - 198 - 20);
            };
            const WindowRects rects =
                RunOnce(QStringLiteral("run-%1x%2-%3").arg(c.width).arg(c.height).arg(run),
                        [&](const QImage& shot, const WindowRects& rects) {
                            return shot.pixelColor(trunkPoint(rects)) == trunk;
                        });
            // The frame, title bar included, where it was stored, at the size it keeps.
            EXPECT_EQ(rects.outer, QRect(QPoint(40, 30), c.opens));
            ASSERT_FALSE(lastShot.isNull());
            EXPECT_EQ(lastShot.pixelColor(trunkPoint(rects)), trunk)
                << "at " << trunkPoint(rects).x() << ", " << trunkPoint(rects).y();

            // What the next run starts from.
            SettingsStore::UseFile(StoreFile());
            SettingsStore store;
            EXPECT_EQ(store.integerForKey("Window.Left"), 40);
            EXPECT_EQ(store.integerForKey("Window.Top"), 30);
            EXPECT_EQ(store.integerForKey("Window.Width"), c.opens.width());
            EXPECT_EQ(store.integerForKey("Window.Height"), c.opens.height());
        }
    }
}

}  // namespace
