// Asks a top-level X window to close as a window manager's close button
// would: sends it the WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol.
// The window is found by its WM_NAME (default "tarnwick test") and must take
// part in that protocol. Exits 0 when the message was sent, 1 if not.
//   x11-close [TITLE]
// NOTE: `xdotool windowclose` destroys the window outright instead and
// `wmctrl -c` needs a window manager; neither is what a user's close sends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <string.h>

static Window find_named(Display *display, Window window, const char *title) {
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        bool match = strcmp(name, title) == 0;
        XFree(name);
        if (match) return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = find_named(display, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

static bool takes_delete(Display *display, Window window, Atom delete_window) {
    Atom *protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i) found = found || protocols[i] == delete_window;
        XFree(protocols);
    }
    return found;
}

int main(int argc, char **argv) {
    const char *title = argc > 1 ? argv[1] : "tarnwick test";
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "x11-close: cannot open the display\n");
        return 1;
    }
    Window window = find_named(display, DefaultRootWindow(display), title);
    if (!window) {
        fprintf(stderr, "x11-close: no window \"%s\"\n", title);
        return 1;
    }
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!takes_delete(display, window, delete_window)) {
        fprintf(stderr, "x11-close: \"%s\" does not take WM_DELETE_WINDOW\n", title);
        return 1;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
