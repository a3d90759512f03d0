// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/title_only_frame.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <memory>

#ifdef SYLVANOR_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

#ifdef SYLVANOR_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, qstrlen(name), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

/// A property of `window` as raw bytes, empty when it has none of that type.
QByteArray Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                    xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &free);
    if (!reply || reply->type != type) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}
#endif

}  // namespace

QString WindowManagerName() {
#ifdef SYLVANOR_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return QString();
    // The window manager names itself on a window of its own that the root window points to
    // through _NET_SUPPORTING_WM_CHECK, as EWMH window managers do.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const QByteArray id = Property(c, root, check, XCB_ATOM_WINDOW);
    if (id.size() != sizeof(xcb_window_t)) return QString();
    xcb_window_t wm;
    memcpy(&wm, id.constData(), sizeof wm);
    return QString::fromUtf8(Property(c, wm, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING")));
#else
    return QString();
#endif
}

void AskForTitleOnly(QWidget& window) {
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (WindowManagerName() != QLatin1String("Openbox")) return;
    // The type is set on the native window, which must exist for it.
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeMenu);
}
