// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_close.h"

#include <dlfcn.h>

// Xlib's macros (None, Bool, Status ...) clash with other headers; this file includes nothing
// after it.
#include <X11/Xlib.h>

bool AskWindowToClose(const QByteArray& display, unsigned long window) {
    // libX11 is opened at run time; without it the function returns false before anything is sent
    // or opened.
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    auto internAtom =
        reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(lib, "XInternAtom"));
    auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
        dlsym(lib, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XFlush"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
    bool sent = false;
    // All five functions must resolve, or no display is opened and the result stays false.
    if (openDisplay && internAtom && sendEvent && flush && closeDisplay) {
        if (Display* d = openDisplay(display.constData())) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = internAtom(d, "WM_PROTOCOLS", False);
            // A WM_PROTOCOLS message carries 32-bit items: the first names the protocol asked for,
            // the second its time.
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(internAtom(d, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            // An empty event mask sends the event to the client that created the window; true only
            // says the request was made, not that the window closed.
            sent = sendEvent(d, window, False, NoEventMask, &event) != 0;
            flush(d);
            closeDisplay(d);
        }
    }
    // Closed last, after the display, since every function called lives in this library.
    dlclose(lib);
    return sent;
}
