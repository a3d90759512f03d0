// SPDX-License-Identifier: GPL-3.0-or-later
#include "live_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <iostream>

#include "support/virtual_display.h"

namespace {

/// Set in the inner run, so that the outer tests skip there and the inner ones run only there.
constexpr char kInside[] = "SYLVANOR_UNDER_XVFB";

}  // namespace

// Empty when the tool is not on PATH; RunTool then fails to start it and gives an empty result.
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

int Patience(int ms) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // Under ThreadSanitizer or AddressSanitizer every wait is eight times longer, so
    // Patience(20000) waits 160 s.
    return ms * 8;
#else
    return ms;
#endif
}

QByteArray RunTool(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    // A timeout and a non-zero exit both give an empty array, so callers cannot tell a failure
    // from a tool that printed nothing.
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

QString ProgramPath() {
    const QByteArray build = qgetenv("SYLVANOR_BUILD_DIR");
    // Without SYLVANOR_BUILD_DIR, the test binary is taken to sit one folder below the build root:
    // a binary in build/tests gives build/tests/../src/sylvanor.
    const QString dir = build.isEmpty() ? QCoreApplication::applicationDirPath() + "/.."
                                        : QString::fromLocal8Bit(build);
    return dir + "/src/sylvanor";
}

bool InsideXvfb() { return qEnvironmentVariableIsSet(kInside); }

void RunInnerTestsUnderXvfb(const QString& filter, const QString& screen, const QStringList& tools,
                            int timeoutMs) {
    // The inner process inherits kInside, so without this skip an outer test reached by the filter
    // would start itself again.
    if (InsideXvfb()) GTEST_SKIP() << "this is the inner run";
    if (const QString why = WhyNoLiveTests(tools); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(QFile::exists(ProgramPath())) << ProgramPath().toStdString();

    const VirtualDisplay display(screen);
    ASSERT_TRUE(display.started()) << display.problem().toStdString();
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kInside, "1");
    env.insert("DISPLAY", display.name());
    env.remove("XAUTHORITY");
    inner.setProcessEnvironment(env);
    // Merged channels keep the inner run's error output in the failure messages and in the PASSED
    // search below.
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    ASSERT_TRUE(inner.waitForFinished(Patience(timeoutMs)));
    const QByteArray output = inner.readAll();
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    // Exit code 0 alone would also accept a filter that matched no test; this line requires
    // exactly one test to have passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

long long CpuTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces; fields are counted after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();  // utime, stime
}

long long CpuTicksOver(qint64 pid, int ms) {
    const long long before = CpuTicks(pid);
    QThread::msleep(static_cast<unsigned long>(ms));
    const long long after = CpuTicks(pid);
    // -1 when either read fails, for instance because the process ended in between.
    return before < 0 || after < 0 ? -1 : after - before;
}

bool StartOpenbox(QProcess& wm, const QString& readyFile) {
    wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Openbox runs its start-up command only once it is ready, so the file that touch creates
    // marks that moment.
    wm.start(Tool("openbox"), {"--startup", Tool("touch") + " " + readyFile});
    if (!wm.waitForStarted(10000)) return false;
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(readyFile) && clock.elapsed() < 20000) QThread::msleep(100);
    return QFile::exists(readyFile);
}

unsigned long WaitForWindow(const QString& title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QByteArray found =
            RunTool(Tool("xdotool"), {"search", "--name", "^" + title + "$"}).trimmed();
        // With several matching windows, only the first id xdotool lists is returned.
        if (!found.isEmpty()) return found.split('\n').first().toULong();
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return 0;
}

void LiveProgramTest::SetUp() {
    if (!InsideXvfb()) GTEST_SKIP() << "runs only under xvfb-run";
    ASSERT_TRUE(work.isValid());
}

void LiveProgramTest::TearDown() {
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    // On failure the work folder is not deleted, so its screenshots stay available for inspection.
    if (HasFailure()) {
        work.setAutoRemove(false);
        std::cerr << "Screenshots and stores kept in " << work.path().toStdString() << "\n";
    }
}

bool LiveProgramTest::StartProgram(const QStringList& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so that a platform chosen for the test process is not passed on to the program.
    env.remove("QT_QPA_PLATFORM");
    env.remove(kInside);
    env.insert("HOME", work.filePath("home"));
    env.insert("XDG_CONFIG_HOME", work.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", work.path());
    for (const QString& pair : environment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(ProgramPath(), {});
    return program.waitForStarted(10000);
}
