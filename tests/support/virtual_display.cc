// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/virtual_display.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

QString WhyNoLiveTests(const QStringList& tools) {
    if (qEnvironmentVariableIntValue("SYLVANOR_SKIP_LIVE_TESTS") == 1)
        return QStringLiteral("SYLVANOR_SKIP_LIVE_TESTS=1 turns the live tests off");
    for (const QString& tool : QStringList{"Xvfb"} + tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) return tool + " is not installed";
    }
    return {};
}

VirtualDisplay::VirtualDisplay(const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        problem_ = QStringLiteral("Xvfb is not installed");
        return;
    }
    // A number of its own, far from the few that tests and desktops start with, so that a server
    // another test is just ending (and whose socket it is just taking away) is never picked up.
    for (int attempt = 0; attempt < 20 && name_.isEmpty(); ++attempt) {
        const int number = 1000 + static_cast<int>(QRandomGenerator::global()->bounded(50000));
        server.setProcessChannelMode(QProcess::SeparateChannels);
        // -noreset: an X server resets itself when its last client leaves, and a client that
        // comes during the reset is turned away; tools come and go here all the time.
        server.start(xvfb, {QStringLiteral(":%1").arg(number), "-displayfd", "1", "-screen", "0",
                            screen, "-nolisten", "tcp", "-noreset"});
        if (!server.waitForStarted(10000)) {
            problem_ = QStringLiteral("Xvfb did not start: ") + server.errorString();
            return;
        }
        // Xvfb writes the number once it accepts connections, or ends when the number is taken.
        QByteArray line;
        while (!line.contains('\n') && server.state() == QProcess::Running &&
               server.waitForReadyRead(20000))
            line += server.readAllStandardOutput();
        if (QString::fromLatin1(line).trimmed() == QString::number(number)) {
            name_ = QStringLiteral(":%1").arg(number);
        } else {
            problem_ = QStringLiteral("Xvfb gave no display: ") +
                       QString::fromLocal8Bit(server.readAllStandardError()).trimmed();
            server.kill();
            server.waitForFinished(5000);
        }
    }
    if (name_.isEmpty()) return;
    problem_.clear();
    // A client must get in before a test relies on it: on a busy machine the server may still be
    // setting up after it has said its number.
    const QString probe = QStandardPaths::findExecutable(QStringLiteral("xdpyinfo"));
    if (probe.isEmpty()) return;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QProcess p;
        p.start(probe, {"-display", name_});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return;
        if (clock.elapsed() > 30000) {
            problem_ = QStringLiteral("no client could connect to display ") + name_;
            name_.clear();
            return;
        }
        QThread::msleep(100);
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }
}
