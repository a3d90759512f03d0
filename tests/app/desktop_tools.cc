#include "desktop_tools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QByteArray RunTool(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

QString ProgramPath() {
    const QByteArray build = qgetenv("SYLVANOR_BUILD_DIR");
    const QString dir = build.isEmpty() ? QCoreApplication::applicationDirPath() + "/.."
                                        : QString::fromLocal8Bit(build);
    return dir + "/src/sylvanor";
}

unsigned long WaitForWindow(const QString& title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QByteArray found =
            RunTool(Tool("xdotool"), {"search", "--name", "^" + title + "$"}).trimmed();
        if (!found.isEmpty()) return found.split('\n').first().toULong();
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return 0;
}

WindowRects RectsOf(unsigned long window) {
    const QString id = QString::number(window);
    // xwininfo gives the client's place on the screen itself; xdotool adds the frame to it.
    const QString info = QString::fromLatin1(RunTool(Tool("xwininfo"), {"-id", id}));
    auto field = [&info](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)))
                .match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                       field("Width"), field("Height"));
    if (client.width() <= 0) return {};
    WindowRects rects{client, client, info.contains(QLatin1String("IsViewable"))};
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents =
        QString::fromLatin1(RunTool(Tool("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}).trimmed());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (m.hasMatch()) {
        rects.outer = client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(),
                                      m.captured(2).toInt(), m.captured(4).toInt());
    }
    return rects;
}
