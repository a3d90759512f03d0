// SPDX-License-Identifier: GPL-3.0-or-later
// How long a program on an X11 display takes to answer, seen from another client: a
// _NET_WM_PING sent to its window, which the program answers from its event loop, and a request
// for what it holds on the clipboard, which it answers there too after converting it.
#pragma once

#include <QByteArray>
#include <memory>

class X11Answers {
public:
    /// Opens a connection of its own to `display`; libX11 is loaded at run time, so the tests
    /// link nothing of X11.
    explicit X11Answers(const QByteArray& display);
    ~X11Answers();
    /// Whether libX11 and the display could be opened.
    bool ok() const;

    /// Milliseconds until `window` answers a _NET_WM_PING; -1 when no answer came within
    /// `timeoutMs`.
    double Ping(unsigned long window, int timeoutMs);
    /// Milliseconds until the clipboard's owner answers a request for its content as `target`
    /// ("image/png"), its content read; -1 when no answer came within `timeoutMs` or the owner
    /// refused.
    double AskClipboard(const char* target, int timeoutMs);

private:
    struct Xlib;
    std::unique_ptr<Xlib> x;
};
