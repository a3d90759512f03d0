// SPDX-License-Identifier: GPL-3.0-or-later
// The tree in the wind in the real program, under a window manager on a virtual display: the
// menu starts the wind, a slider moved while it blows gives a new tree that sways on, and a
// minimised window stops its clock (the process then uses no processor time).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include "live_program.h"
#include "x11_grab.h"

namespace {

TEST(LiveWind, TheTreeSwaysChangesAndRestsWhileMinimised) {
    RunInnerTestsUnderXvfb("LiveWindInside.*", "1024x768x24",
                           {"openbox", "xdotool", "xprop", "import"}, 180000);
}

class LiveWindInside : public LiveProgramTest {
protected:
    void TearDown() override {
        LiveProgramTest::TearDown();  // the program first, then its window manager
        if (wm.state() != QProcess::NotRunning) {
            wm.kill();
            wm.waitForFinished(5000);
        }
    }

    /// The window's client area on the screen.
    QRect ClientArea() const {
        const QString shell = QString::fromLatin1(
            RunTool(Tool("xdotool"), {"getwindowgeometry", "--shell", QString::number(id)}));
        auto field = [&](const char* name) {
            const QRegularExpression re(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(name)));
            return re.match(shell).captured(1).toInt();
        };
        return QRect(field("X"), field("Y"), field("WIDTH"), field("HEIGHT"));
    }

    /// Left, right, top and bottom of the frame openbox draws around the window.
    QList<int> FrameExtents() const {
        const QString text = QString::fromLatin1(
            RunTool(Tool("xprop"), {"-id", QString::number(id), "_NET_FRAME_EXTENTS"}));
        QList<int> sides;
        for (const QString& n : text.section('=', 1).split(',')) sides << n.trimmed().toInt();
        return sides.size() == 4 ? sides : QList<int>{0, 0, 0, 0};
    }

    QImage Grab(const QRect& area) const { return GrabScreen(qgetenv("DISPLAY"), area); }

    /// Whether the area changes within a second: the tree moves.
    bool Moves(const QRect& area) const {
        const QImage first = Grab(area);
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(50);
            if (Grab(area) != first) return true;
        }
        return false;
    }

    /// How many pixels of a row are darker than the background: the trunk's width at its foot.
    int DarkPixels(const QRect& row) const {
        const QImage line = Grab(row);
        int n = 0;
        for (int x = 0; x < line.width(); ++x) n += line.pixelColor(x, 0).lightness() < 160;
        return n;
    }

    QProcess wm;
    unsigned long id = 0;
};

TEST_F(LiveWindInside, SwaysChangesAndRests) {
    ASSERT_TRUE(StartOpenbox(wm, work.filePath("wm-ready"))) << "openbox did not start";
    ASSERT_TRUE(StartProgram());
    id = WaitForWindow("Sylvanor for MacOSX", Patience(20000));
    ASSERT_NE(id, 0u);
    QThread::msleep(Patience(1500));
    const QRect client = ClientArea();
    const QRect tree(client.x(), client.y(), client.width(), client.height() - 200);
    EXPECT_FALSE(Moves(tree)) << "the tree moved before the wind";

    // The tree's menu, from the keyboard: the last item is the wind's strength, above it "風".
    RunTool(Tool("xdotool"), {"mousemove", "--window", QString::number(id), "100", "100"});
    RunTool(Tool("xdotool"), {"click", "3"});
    QThread::msleep(500);
    RunTool(Tool("xdotool"), {"key", "Up", "Up", "Return"});
    QThread::msleep(500);
    ASSERT_TRUE(Moves(tree)) << "the wind does not move the tree";
    Grab(client).save(work.filePath("wind.png"));

    // The trunk's foot, on the picture's bottom row, does not move in the wind: its width is
    // the trunk's. The picture ends where the window's grey begins; the panel lies 7 pixels
    // below it, centred on the outer width. A click on the thickness bar right of its knob
    // makes the trunk thicker.
    const QImage shot = Grab(client);
    int pictureHeight = 0;
    while (pictureHeight < shot.height() && shot.pixel(5, pictureHeight) == 0xFFFFFFFF)
        ++pictureHeight;
    ASSERT_GT(pictureHeight, 100);
    const QList<int> frame = FrameExtents();
    const int outerW = client.width() + frame[0] + frame[1];
    const QRect foot(client.x() + client.width() / 2 - 60, client.y() + pictureHeight - 2, 120, 1);
    const int thinFoot = DarkPixels(foot);
    ASSERT_GT(thinFoot, 5) << "no trunk found";
    const QPoint panel((outerW - 737 + 1) / 2, pictureHeight + 7);
    RunTool(Tool("xdotool"),
            {"mousemove", "--sync", QString::number(client.x() + panel.x() + 222 + 95),
             QString::number(client.y() + panel.y() + 10 + 9)});
    RunTool(Tool("xdotool"), {"click", "1"});
    QElapsedTimer clock;
    clock.start();
    while (DarkPixels(foot) <= thinFoot && clock.elapsed() < Patience(10000)) QThread::msleep(50);
    Grab(client).save(work.filePath("changed.png"));
    EXPECT_GT(DarkPixels(foot), thinFoot)
        << "the new tree was not shown; clicked at " << panel.x() + 222 + 95 << ", "
        << panel.y() + 19 << " in " << client.width() << " x " << client.height();
    RunTool(Tool("xdotool"), {"mousemove", "--window", QString::number(id), "100", "100"});
    EXPECT_TRUE(Moves(tree)) << "the new tree does not sway";

    // Minimised, the clock stops: the process rests.
    RunTool(Tool("xdotool"), {"windowminimize", "--sync", QString::number(id)});
    QThread::msleep(500);
    const long long used = CpuTicksOver(program.processId(), 1500);
    ASSERT_GE(used, 0);
    EXPECT_LE(used, 2) << "the minimised window used processor time";

    // Back again, the wind goes on.
    RunTool(Tool("xdotool"), {"windowactivate", "--sync", QString::number(id)});
    QThread::msleep(500);
    EXPECT_TRUE(Moves(tree)) << "the wind did not come back with the window";
}

}  // namespace
