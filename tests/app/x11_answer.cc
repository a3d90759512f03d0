// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_answer.h"

#include <dlfcn.h>
#include <poll.h>

#include <QElapsedTimer>

// Xlib's macros clash with other headers; this file includes nothing after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Holds the libX11 handle, the display connection, a window of its own and Xlib functions looked
// up by name; each pointer stays null until the constructor loads it.
struct X11Answers::Xlib {
    void* lib = nullptr;
    Display* display = nullptr;
    Window own = 0;  ///< a window of this client's, where the clipboard's answers arrive
    // Counts the pings sent, so each ping gets a stamp of its own.
    long pings = 0;

    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XSelectInput) selectInput = nullptr;
    decltype(&XCreateSimpleWindow) createSimpleWindow = nullptr;
    decltype(&XDestroyWindow) destroyWindow = nullptr;
    decltype(&XConvertSelection) convertSelection = nullptr;
    decltype(&XNextEvent) nextEvent = nullptr;
    decltype(&XPending) pending = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XConnectionNumber) connectionNumber = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;

    template <typename F>
    bool Load(F& f, const char* name) {
        // Casts the looked-up symbol to the pointer's own type; a missing symbol leaves it null
        // and returns false.
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }

    /// Waits for the next event that `wanted` accepts, dropping the others; false at the
    /// deadline.
    template <typename Wanted>
    bool WaitFor(const QElapsedTimer& clock, int timeoutMs, XEvent& event, Wanted wanted) {
        for (;;) {
            // Drains everything already queued before it sleeps; an event that `wanted` rejects is
            // read and lost for good.
            while (pending(display) > 0) {
                nextEvent(display, &event);
                if (wanted(event)) return true;
            }
            // Time left on the caller's clock: with a 500 ms timeout and 120 ms gone, poll waits
            // at most 380 ms, then the loop checks the queue again.
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0) return false;
            pollfd fd{connectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
    }
};

// Every failing step returns early and leaves display null, so ok() is false and Ping and
// AskClipboard return -1.
X11Answers::X11Answers(const QByteArray& display) : x(std::make_unique<Xlib>()) {
    x->lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x->lib) return;
    // The && chain stops at the first missing symbol, so the display is opened only once every
    // function has loaded.
    const bool loaded =
        x->Load(x->openDisplay, "XOpenDisplay") && x->Load(x->closeDisplay, "XCloseDisplay") &&
        x->Load(x->internAtom, "XInternAtom") && x->Load(x->sendEvent, "XSendEvent") &&
        x->Load(x->selectInput, "XSelectInput") &&
        x->Load(x->createSimpleWindow, "XCreateSimpleWindow") &&
        x->Load(x->destroyWindow, "XDestroyWindow") &&
        x->Load(x->convertSelection, "XConvertSelection") && x->Load(x->nextEvent, "XNextEvent") &&
        x->Load(x->pending, "XPending") && x->Load(x->flush, "XFlush") &&
        x->Load(x->connectionNumber, "XConnectionNumber") &&
        x->Load(x->getWindowProperty, "XGetWindowProperty") && x->Load(x->free, "XFree");
    if (!loaded) return;
    x->display = x->openDisplay(display.constData());
    if (!x->display) return;
    const Window root = DefaultRootWindow(x->display);
    // A client answers a ping to the root window, for the window manager to see; this client
    // listens there too.
    x->selectInput(x->display, root, StructureNotifyMask);
    // A 1x1 window that this code never maps; it serves only as the requestor where clipboard
    // answers land.
    x->own = x->createSimpleWindow(x->display, root, 0, 0, 1, 1, 0, 0, 0);
    x->flush(x->display);
}

// The window is destroyed only if the display opened, while the library is closed whenever dlopen
// worked.
X11Answers::~X11Answers() {
    if (x->display) {
        x->destroyWindow(x->display, x->own);
        x->closeDisplay(x->display);
    }
    if (x->lib) dlclose(x->lib);
}

bool X11Answers::ok() const { return x->display != nullptr; }

double X11Answers::Ping(unsigned long window, int timeoutMs) {
    if (!ok()) return -1;
    Display* d = x->display;
    const Atom protocols = x->internAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = x->internAtom(d, "_NET_WM_PING", False);
    // The first ping gets stamp 1001, the next 1002, and so on; only an answer that carries the
    // same stamp counts.
    const long stamp = 1000 + ++x->pings;  // tells this ping's answer from a window manager's
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    QElapsedTimer clock;
    clock.start();
    x->sendEvent(d, window, False, NoEventMask, &event);
    x->flush(d);
    // The clock starts before the send, so the time includes the round trip; other client messages
    // are dropped while it waits.
    const bool answered = x->WaitFor(clock, timeoutMs, event, [&](const XEvent& e) {
        return e.type == ClientMessage && e.xclient.message_type == protocols &&
               e.xclient.data.l[0] == static_cast<long>(ping) && e.xclient.data.l[1] == stamp;
    });
    // Converts nanoseconds to milliseconds, so 2,500,000 ns gives 2.5, and gives -1 when no answer
    // came in time.
    return answered ? clock.nsecsElapsed() / 1e6 : -1;
}

double X11Answers::AskClipboard(const char* target, int timeoutMs) {
    if (!ok()) return -1;
    Display* d = x->display;
    const Atom clipboard = x->internAtom(d, "CLIPBOARD", False);
    const Atom wanted = x->internAtom(d, target, False);
    const Atom into = x->internAtom(d, "SYLVANOR_TEST_ANSWER", False);
    XEvent event{};
    QElapsedTimer clock;
    clock.start();
    // Asks the clipboard owner to convert to `target` and to put the result in a property on this
    // client's own window.
    x->convertSelection(d, clipboard, wanted, into, x->own, CurrentTime);
    x->flush(d);
    const bool answered = x->WaitFor(clock, timeoutMs, event, [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == x->own;
    });
    // A property of None means the conversion was refused, and that counts as no answer.
    if (!answered || event.xselection.property == None) return -1;
    // The time is taken before the property is read, so reading it is not counted.
    const double ms = clock.nsecsElapsed() / 1e6;
    // Read and delete what arrived, so the owner's transfer ends.
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1 << 24 longs and deletes the property, which ends the owner's transfer.
    x->getWindowProperty(d, x->own, into, 0, 1 << 24, True, AnyPropertyType, &type, &format, &items,
                         &after, &data);
    if (data) x->free(data);
    // Only an answer that actually carried data counts as a success.
    return items > 0 ? ms : -1;
}
