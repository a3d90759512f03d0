// SPDX-License-Identifier: GPL-3.0-or-later
// The heaviest tree the window draws, swaying in the wind in the real program: the window
// answers as quickly as when the tree stands still, also while other programs keep every core
// busy. Another X11 client pings the window's event loop and asks for the copied picture, and
// the answers are compared in the same run, still against swaying.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <vector>

#include "live_program.h"
#include "store/settings_store.h"
#include "tree/presets.h"
#include "x11_answer.h"
#include "x11_grab.h"

namespace {

TEST(LiveWindAnswers, TheWindowAnswersAsQuicklyWhileTheHeaviestTreeSways) {
    RunInnerTestsUnderXvfb("LiveWindAnswersInside.*", "1024x768x24", {"xdotool"}, 400000);
}

/// How the window answered a series of requests, in milliseconds.
struct Answers {
    std::vector<double> ping, clipboard;
    int missed = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 1e9;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The answer that nine in ten answers are quicker than.
double NinthDecile(std::vector<double> v) {
    if (v.empty()) return 1e9;
    std::sort(v.begin(), v.end());
    return v[v.size() * 9 / 10];
}

double Slowest(const std::vector<double>& v) {
    return v.empty() ? 1e9 : *std::max_element(v.begin(), v.end());
}

std::ostream& operator<<(std::ostream& out, const Answers& a) {
    return out << "ping median " << Median(a.ping) << " ms, nine in ten within "
               << NinthDecile(a.ping) << " ms, slowest " << Slowest(a.ping)
               << " ms; clipboard median " << Median(a.clipboard) << " ms, nine in ten within "
               << NinthDecile(a.clipboard) << " ms, slowest " << Slowest(a.clipboard) << " ms; "
               << a.missed << " unanswered";
}

class LiveWindAnswersInside : public LiveProgramTest {
protected:
    void TearDown() override {
        for (QProcess* hog : hogs) {
            hog->kill();
            hog->waitForFinished(5000);
            delete hog;
        }
        LiveProgramTest::TearDown();
    }

    /// Preset D with a stored level count of 19: the most levels a pass of three branches
    /// draws, about half a million forks, each with a winding stroke and autumn leaves.
    void StartOnTheHeaviestTree() {
        const TreeParameters p = Preset('D');
        SettingsStore::UseFile(work.filePath("config") + "/Sylvanor/Sylvanor.conf");
        {
            SettingsStore store;
            store.setInteger(p.TW, "Sylvanor.TreeWidth");
            store.setInteger(p.TL, "Sylvanor.TreeLength");
            store.setInteger(p.BL, "Sylvanor.BranchLength");
            store.setInteger(p.BW, "Sylvanor.BranchWidth");
            store.setFloat(static_cast<float>(p.GR), "Sylvanor.GRate");
            store.setInteger(p.CBL, "Sylvanor.CenterBranchLength");
            store.setInteger(19, "Sylvanor.NumOfBranch");
            store.setBool(p.LFOn, "Option.Leaf");
            store.setInteger(p.LT, "Option.TypeOfLeaf");
            store.setBool(p.BLVar, "Option.BranchLengthVar");
            store.setBool(p.BWVar, "Option.BranchWidthVar");
            store.setInteger(p.ND, "Option.NumberOfDivision");
            store.setInteger(p.BDir, "Option.BranchDirection");
            store.setBool(p.WB, "Option.WindingBranch");
            store.synchronize();
        }
        SettingsStore::UseFile(QString());
        ASSERT_TRUE(StartProgram());
        id = WaitForWindow("Sylvanor for MacOSX", Patience(20000));
        ASSERT_NE(id, 0u);
    }

    /// Waits until the program has worked its tree out: it rests.
    bool WaitUntilResting(int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < Patience(timeoutMs))
            if (CpuTicksOver(program.processId(), 500) <= 2) return true;
        return false;
    }

    /// Opens the tree's menu over the picture and picks an item from the keyboard.
    void Menu(const QStringList& keys) {
        RunTool(Tool("xdotool"), {"mousemove", "--sync", "200", "150"});
        RunTool(Tool("xdotool"), {"click", "3"});
        QThread::msleep(Patience(700));
        RunTool(Tool("xdotool"), QStringList{"key"} + keys);
        QThread::msleep(300);
    }
    void CopyPicture() { Menu({"Down", "Return"}); }     // the first item: コピー
    void ToggleWind() { Menu({"Up", "Up", "Return"}); }  // above the wind's strength: 風

    /// Whether the picture changes within half a minute: a frame of the heaviest tree takes a
    /// while, and on a busy machine the wind waits for everything else.
    bool Moves() const {
        const QRect area(0, 0, 796, 380);
        const QImage first = GrabScreen(qgetenv("DISPLAY"), area);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < Patience(30000)) {
            QThread::msleep(50);
            if (GrabScreen(qgetenv("DISPLAY"), area) != first) return true;
        }
        return false;
    }

    /// Pings the window and asks for the copied picture, one after the other, at moments
    /// unrelated to the wind's frames.
    Answers Ask(X11Answers& x) {
        Answers a;
        for (int i = 0; i < 24; ++i) {
            const double ping = x.Ping(id, 5000);
            if (ping < 0)
                ++a.missed;
            else
                a.ping.push_back(ping);
            QThread::msleep(37);
            const double asked = x.AskClipboard("image/png", 5000);
            if (asked < 0)
                ++a.missed;
            else
                a.clipboard.push_back(asked);
            QThread::msleep(29);
        }
        return a;
    }

    /// Keeps every core busy with programs of their own, as a build or a game would.
    void LoadEveryCore() {
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            auto* hog = new QProcess;
            hog->start(Tool("sh"), {"-c", "while :; do :; done"});
            hog->waitForStarted(5000);
            hogs.push_back(hog);
        }
        QThread::msleep(300);
    }

    /// Swaying against standing still: the medians differ by at most 25 ms, and nine answers in
    /// ten by at most a tenth of a second (a busy machine has its moments, swaying or not; a
    /// frame made on the window's thread held it up for most of a second).
    static void ExpectAsQuick(const Answers& sway, const Answers& still, const char* when) {
        EXPECT_EQ(sway.missed, 0) << when;
        EXPECT_LE(Median(sway.ping), Median(still.ping) + 25) << when;
        EXPECT_LE(Median(sway.clipboard), Median(still.clipboard) + 25) << when;
        EXPECT_LE(NinthDecile(sway.ping), NinthDecile(still.ping) + 100) << when;
        EXPECT_LE(NinthDecile(sway.clipboard), NinthDecile(still.clipboard) + 100) << when;
    }

    unsigned long id = 0;
    std::vector<QProcess*> hogs;
};

TEST_F(LiveWindAnswersInside, AsQuickSwayingAsStandingStill) {
    StartOnTheHeaviestTree();
    ASSERT_TRUE(WaitUntilResting(120000)) << "the first tree was never finished";
    X11Answers x(qgetenv("DISPLAY"));
    ASSERT_TRUE(x.ok());
    CopyPicture();
    ASSERT_GE(x.AskClipboard("image/png", 5000), 0) << "the picture was not copied";

    const Answers still = Ask(x);
    ASSERT_EQ(still.missed, 0) << still;
    ToggleWind();
    ASSERT_TRUE(Moves()) << "the wind does not move the tree";
    const Answers sway = Ask(x);
    std::cout << "still: " << still << "\nswaying: " << sway << "\n";
    ExpectAsQuick(sway, still, "on a quiet machine");

    LoadEveryCore();
    const Answers swayLoaded = Ask(x);
    ToggleWind();
    EXPECT_TRUE(WaitUntilResting(20000)) << "the wind did not stop";
    const Answers stillLoaded = Ask(x);
    std::cout << "under load, still: " << stillLoaded << "\nunder load, swaying: " << swayLoaded
              << "\n";
    ExpectAsQuick(swayLoaded, stillLoaded, "with every core busy");
}

}  // namespace
