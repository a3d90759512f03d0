// Running the real program on a virtual X display and looking at it with the desktop's own
// tools (xdotool, xprop, ImageMagick's import), for the tests that need a real window system.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

/// The full path of a tool on PATH, or empty.
QString Tool(const char* name);

/// Runs a tool to its end and gives its standard output; empty on failure.
QByteArray RunTool(const QString& program, const QStringList& args, int timeoutMs = 20000);

/// The program under test, in the build folder.
QString ProgramPath();

/// Waits up to `timeoutMs` for a window whose title is exactly `title`; its id, or 0.
unsigned long WaitForWindow(const QString& title, int timeoutMs);

/// Where a window is on the screen: its client area, and its outer rectangle with the frame
/// the window manager reports (_NET_FRAME_EXTENTS); without a window manager the two are the
/// same. Null when unknown.
struct WindowRects {
    QRect client;
    QRect outer;
    bool viewable = false;  ///< mapped, and so are its parents
};
WindowRects RectsOf(unsigned long window);
