// Fullscreen and back. With a window manager the desktop conventions ask it
// to do the work; without one the window simply covers the screen, since
// nothing else would move or stack it.
#include <poll.h>

#include "internal.h"

static void tw_x11_send_wm_state(long action);
static void tw_x11_client_corner(int *x, int *y);
static void tw_x11_await_size(int width, int height);

// Before twOpenWindow there is no window to move: as on Windows, where the
// calls on a null window fail, nothing happens and the corner saved is 0, 0.
void tw_x11_fullscreen() {
    TwX11 &p = tw.x11;
    tw.saved_x = tw.saved_y = 0;
    if (!p.window) return;
    tw_x11_window_pos(&tw.saved_x, &tw.saved_y);
    tw_x11_client_corner(&p.saved_client_x, &p.saved_client_y);
    p.fullscreen_by_wm = tw_x11_window_manager_running();
    int width, height;
    tw_x11_screen_size(&width, &height);
    if (p.fullscreen_by_wm) {
        tw_x11_send_wm_state(1);  // _NET_WM_STATE_ADD
    } else {
        XMoveResizeWindow(p.display, p.window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        XRaiseWindow(p.display, p.window);
    }
    tw_x11_await_size(width, height);
}

// The size is a client size, as twOpenWindow's is, and limited as it is.
// Leaving fullscreen puts the client area's corner back where it stood, so
// that a round trip gives back the same window; otherwise the corner stays
// where it is.
int tw_x11_resize_window(int width, int height, int leaving_fullscreen) {
    TwX11 &p = tw.x11;
    if (!p.window) return 0;
    width = tw_x11_length(width);
    height = tw_x11_length(height);
    int x, y;
    if (leaving_fullscreen) {
        if (p.fullscreen_by_wm) tw_x11_send_wm_state(0);  // _NET_WM_STATE_REMOVE
        x = p.saved_client_x;
        y = p.saved_client_y;
    } else {
        tw_x11_client_corner(&x, &y);
    }
    if (!tw.resizable) tw_x11_fixed_size(width, height);  // x11_control.cpp
    XMoveResizeWindow(p.display, p.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    tw_x11_await_size(width, height);
    return 1;
}

// NOTE: SetWindowPos sends WM_SIZE before it returns, so on Windows the
// resize callback runs nested inside twFullscreen and twResizeWindow; X
// reports the new size with a ConfigureNotify some time later. Without a
// window manager the server has answered by the time XSync returns; openbox
// answers a fullscreen or a resize within a few milliseconds on an idle
// Xvfb, but a window manager may take as long as it likes (or refuse). So
// the new size is waited for, a bounded time, and only the window's
// ConfigureNotify events are taken from the queue meanwhile, in their order:
// input and everything else stay queued for the loop, as Windows' posted
// messages do. A size that comes after the bound arrives in the loop.
static void tw_x11_await_size(int width, int height) {
    TwX11 &p = tw.x11;
    const long long bound_ms = 200;
    XSync(p.display, False);
    int current_width = 0, current_height = 0;
    tw_x11_client_size(&current_width, &current_height);
    bool reached = false;
    long long deadline = tw_x11_now_ms() + bound_ms;
    for (;;) {
        XEvent event;
        while (p.window && XCheckTypedWindowEvent(p.display, p.window, ConfigureNotify, &event)) {
            tw_x11_configured(event.xconfigure.width, event.xconfigure.height);
            if (event.xconfigure.width == width && event.xconfigure.height == height)
                reached = true;
        }
        // Nothing to wait for when the size was already that one, or the
        // window went away inside the resize callback.
        if (reached || !p.window) return;
        if (current_width == width && current_height == height && tw.win_width == width &&
            tw.win_height == height)
            return;
        long long left = deadline - tw_x11_now_ms();
        if (left <= 0) return;
        pollfd connection = {ConnectionNumber(p.display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

static void tw_x11_send_wm_state(long action) {
    TwX11 &p = tw.x11;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = p.window;
    event.xclient.message_type = p.net_wm_state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = static_cast<long>(p.net_wm_state_fullscreen);
    event.xclient.data.l[2] = static_cast<long>(p.net_wm_state_above);
    event.xclient.data.l[3] = 1;  // source: a normal application
    XSendEvent(p.display, p.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

static void tw_x11_client_corner(int *x, int *y) {
    TwX11 &p = tw.x11;
    Window child = 0;
    *x = *y = 0;
    XTranslateCoordinates(p.display, p.window, p.root, 0, 0, x, y, &child);
}
