// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_grab.h"

#include <dlfcn.h>

#include <cstring>

// Xlib's macros clash with other headers; this file includes nothing after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

QImage GrabScreen(const QByteArray& display, const QRect& area) {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    // Every failure below gives the same null image: no library, a missing symbol, no display, a
    // refused read or an unhandled depth.
    if (!lib) return QImage();
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    auto getImage = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned,
                                                 unsigned long, int)>(dlsym(lib, "XGetImage"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
    auto destroyImage = reinterpret_cast<int (*)(XImage*)>(dlsym(lib, "XDestroyImage"));
    QImage result;
    if (openDisplay && getImage && closeDisplay && destroyImage) {
        if (Display* d = openDisplay(display.constData())) {
            const Window root = DefaultRootWindow(d);
            // ZPixmap over all planes returns whole pixels row by row, the layout the copy below
            // reads.
            if (XImage* x = getImage(d, root, area.x(), area.y(), area.width(), area.height(),
                                     AllPlanes, ZPixmap)) {
                // Only 32-bit pixels are copied; any other depth leaves the result null.
                if (x->bits_per_pixel == 32) {
                    result = QImage(area.size(), QImage::Format_RGB32);
                    // Rows are copied one by one because bytes_per_line can exceed width times
                    // four; RGB32 ignores each pixel's fourth byte.
                    for (int y = 0; y < area.height(); ++y)
                        std::memcpy(result.scanLine(y), x->data + y * x->bytes_per_line,
                                    static_cast<size_t>(area.width()) * 4);
                }
                // XDestroyImage frees the pixel data too, so the copy has to be finished before
                // it.
                destroyImage(x);
            }
            closeDisplay(d);
        }
    }
    dlclose(lib);
    return result;
}
