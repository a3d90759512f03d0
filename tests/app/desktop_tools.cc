// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_tools.h"

#include <QRegularExpression>

#include "live_program.h"

WindowRects RectsOf(unsigned long window) {
    const QString id = QString::number(window);
    // xwininfo gives the client's place on the screen itself; xdotool adds the frame to it.
    const QString info = QString::fromLatin1(RunTool(Tool("xwininfo"), {"-id", id}));
    // Takes the signed number after "name:" in xwininfo's output, or -1 when the field is missing.
    auto field = [&info](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)))
                .match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                       field("Width"), field("Height"));
    // A missing or zero width, -1 included, gives default rects: null, and not viewable.
    if (client.width() <= 0) return {};
    // Outer starts as the client and stays so when xprop reports no frame extents.
    WindowRects rects{client, client, info.contains(QLatin1String("IsViewable"))};
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents =
        QString::fromLatin1(RunTool(Tool("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}).trimmed());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (m.hasMatch()) {
        // Grows the client by each side's extent; for a client at 100,50, 800×600 with extents 2,
        // 2, 30, 2, the outer rectangle is at 98,20, 804×632.
        rects.outer = client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(),
                                      m.captured(2).toInt(), m.captured(4).toInt());
    }
    return rects;
}
