#include "support/virtual_display.h"

#include <QStandardPaths>

VirtualDisplay::VirtualDisplay(const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        problem_ = QStringLiteral("Xvfb is not installed");
        return;
    }
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!server.waitForStarted(10000)) {
        problem_ = QStringLiteral("Xvfb did not start: ") + server.errorString();
        return;
    }
    // Xvfb writes the number it took once it accepts connections.
    QByteArray line;
    while (!line.contains('\n') && server.state() == QProcess::Running &&
           server.waitForReadyRead(20000))
        line += server.readAllStandardOutput();
    const QString number = QString::fromLatin1(line).trimmed();
    bool isNumber = false;
    number.toInt(&isNumber);
    if (!isNumber) {
        problem_ = QStringLiteral("Xvfb gave no display number: ") +
                   QString::fromLocal8Bit(server.readAllStandardError()).trimmed();
        return;
    }
    name_ = QStringLiteral(":") + number;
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
