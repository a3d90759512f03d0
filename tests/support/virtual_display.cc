#include "support/virtual_display.h"

#include <QRandomGenerator>
#include <QStandardPaths>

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
        server.start(xvfb, {QStringLiteral(":%1").arg(number), "-displayfd", "1", "-screen", "0",
                            screen, "-nolisten", "tcp"});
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
    if (!name_.isEmpty()) problem_.clear();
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
