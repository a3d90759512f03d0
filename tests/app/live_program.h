// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X display, for the tests that need a real window system. A
// live test has two halves: the outer test starts this same test program again on a virtual
// display of its own (Xvfb), and there the inner test starts the program as a new user would and
// drives it with the desktop's own tools (xdotool, xprop, ImageMagick's import).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// `ms` stretched for a build with sanitizers, whose programs work several times slower: for
/// waits on work to be done, never for the answers a test measures.
int Patience(int ms);

/// The full path of a tool on PATH, or empty.
QString Tool(const char* name);

/// Runs a tool to its end and gives its standard output; empty on failure.
QByteArray RunTool(const QString& program, const QStringList& args, int timeoutMs = 20000);

/// The program under test, in the build folder.
QString ProgramPath();

/// True in the run that RunInnerTestsUnderXvfb started.
bool InsideXvfb();

/// The outer half of a live test, to be its whole body: runs this test program again on a
/// virtual display of its own, on a screen of `screen` ("1024x768x24") with only the tests `filter`
/// names ("EndToEndInside.*"), and expects one test to run and pass within `timeoutMs`. Skips in
/// the inner run and wherever WhyNoLiveTests(tools) gives a reason; a program not built is a
/// failure.
void RunInnerTestsUnderXvfb(const QString& filter, const QString& screen, const QStringList& tools,
                            int timeoutMs);

/// Processor time (user and system) a process has used, in clock ticks; -1 when unknown.
long long CpuTicks(qint64 pid);
/// The processor time (in clock ticks) the process uses over the next `ms` milliseconds, or -1
/// when it cannot be read.
long long CpuTicksOver(qint64 pid, int ms);

/// Starts openbox on the display and waits until it has run its start-up command (a window
/// mapped before that may never be managed); `readyFile` is a path it may create. False when it
/// did not come up within 20 seconds.
bool StartOpenbox(QProcess& wm, const QString& readyFile);

/// Waits up to `timeoutMs` for a window whose title is exactly `title`; its id, or 0.
unsigned long WaitForWindow(const QString& title, int timeoutMs);

/// The inner half: runs only on that virtual display, with a work folder that holds a new user's
/// home, settings (work/config) and runtime folder. The program is killed if a test leaves it
/// running, and the work folder, with whatever screenshots and stores the test put there, is kept
/// when a test fails.
class LiveProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the program on the display as the new user; `environment` adds "NAME=VALUE"
    /// pairs. False when it did not start.
    bool StartProgram(const QStringList& environment = {});

    QTemporaryDir work;
    QProcess program;
};
