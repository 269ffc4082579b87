// The window's rules and the program's control of it, for the X11 backend:
// the size hints a window manager holds the user to, the title, showing and
// hiding, moving, and the screen's rate.
#include <X11/Xatom.h>
#include <poll.h>
#include <string.h>

#include "internal.h"

// The hints of twOpenWindow (position, size, gravity) stay; only the
// minimum, maximum and aspect are the rules'. A fixed window's minimum and
// maximum are its size; X has no limit of 0, so a side without one is held
// to X's largest length.
static void tw_x11_write_size_hints(int fixed_width, int fixed_height) {
    TwX11 &p = tw.x11;
    XSizeHints hints = {};
    long supplied = 0;
    XGetWMNormalHints(p.display, p.window, &hints, &supplied);
    hints.flags &= ~(PMinSize | PMaxSize | PAspect);
    const int largest = 32767;
    if (!tw.resizable) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = fixed_width;
        hints.min_height = hints.max_height = fixed_height;
    } else {
        if (tw.min_width > 0 || tw.min_height > 0) {
            hints.flags |= PMinSize;
            hints.min_width = tw.min_width > 0 ? tw.min_width : 1;
            hints.min_height = tw.min_height > 0 ? tw.min_height : 1;
        }
        if (tw.max_width > 0 || tw.max_height > 0) {
            hints.flags |= PMaxSize;
            hints.max_width = tw.max_width > 0 ? tw.max_width : largest;
            hints.max_height = tw.max_height > 0 ? tw.max_height : largest;
        }
    }
    if (tw.aspect_numerator > 0 && tw.aspect_denominator > 0) {
        hints.flags |= PAspect;
        hints.min_aspect.x = hints.max_aspect.x = tw.aspect_numerator;
        hints.min_aspect.y = hints.max_aspect.y = tw.aspect_denominator;
    }
    XSetWMNormalHints(p.display, p.window, &hints);
}

void tw_x11_size_rules() {
    int width = 0, height = 0;
    tw_x11_client_size(&width, &height);
    tw_x11_write_size_hints(width, height);
    XFlush(tw.x11.display);
}

void tw_x11_fixed_size(int width, int height) { tw_x11_write_size_hints(width, height); }

// WM_NAME is a STRING for ASCII; anything else goes there as UTF8_STRING,
// as desktops read it, and always as UTF-8 in _NET_WM_NAME.
void tw_x11_set_title(const char *title) {
    TwX11 &p = tw.x11;
    int length = static_cast<int>(strlen(title));
    bool ascii = true;
    for (int i = 0; i < length; ++i) ascii = ascii && static_cast<unsigned char>(title[i]) < 0x80;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(title);
    XChangeProperty(p.display, p.window, XA_WM_NAME, ascii ? XA_STRING : p.utf8_string, 8, PropModeReplace,
                    bytes, length);
    XChangeProperty(p.display, p.window, p.net_wm_name, p.utf8_string, 8, PropModeReplace, bytes, length);
    XFlush(p.display);
}

// Hiding is withdrawing, as the conventions have it (the window manager
// forgets the window, and maps it anew when it is shown). The core hears
// of it here: the unmap that follows comes to a window already counted as
// hidden, which is not a minimising (tw_x11_iconified).
void tw_x11_show(int shown) {
    TwX11 &p = tw.x11;
    if (shown) {
        if (!tw.visible) tw_x11_map_and_focus();
        return;
    }
    if (!tw.visible) return;
    tw_event_visibility(0);
    XWithdrawWindow(p.display, p.window, p.screen);
    XFlush(p.display);
}

// The frame's extents are the client corner's distance from the outer one;
// with the static gravity of twOpenWindow's hints the window manager puts
// the client area where it is asked for. Like the resizes, the move is
// waited for, a bounded time (a window manager may take its time or
// refuse), so that the queries read the new corner when this returns.
void tw_x11_move_window(int x, int y) {
    TwX11 &p = tw.x11;
    int outer_x = 0, outer_y = 0, client_x = 0, client_y = 0;
    Window child = 0;
    tw_x11_window_pos(&outer_x, &outer_y);
    XTranslateCoordinates(p.display, p.window, p.root, 0, 0, &client_x, &client_y, &child);
    XMoveWindow(p.display, p.window, x + (client_x - outer_x), y + (client_y - outer_y));
    long long deadline = tw_x11_now_ms() + 200;
    for (;;) {
        XSync(p.display, False);
        tw_x11_window_pos(&outer_x, &outer_y);
        long long left = deadline - tw_x11_now_ms();
        if ((outer_x == x && outer_y == y) || left <= 0 || !p.window) return;
        pollfd connection = {ConnectionNumber(p.display), POLLIN, 0};
        poll(&connection, 1, left < 5 ? static_cast<int>(left) : 5);
    }
}

// NOTE: the core protocol has no refresh rate, and Xvfb's RandR reports its
// one mode at 0 Hz (FINDINGS.md v): the RandR library would be a dependency
// that says nothing here, so the X11 backend does not say.
int tw_x11_refresh_rate() { return 0; }
