// Fullscreen and back. With a window manager the desktop conventions ask it
// to do the work; without one the window simply covers the screen, since
// nothing else would move or stack it.
#include "internal.h"

static void tw_x11_send_wm_state(long action);
static void tw_x11_client_corner(int *x, int *y);

void tw_platform_fullscreen() {
    TwX11 &p = tw.x11;
    tw_window_pos(&tw.saved_x, &tw.saved_y);
    tw_x11_client_corner(&p.saved_client_x, &p.saved_client_y);
    p.fullscreen_by_wm = tw_x11_window_manager_running();
    if (p.fullscreen_by_wm) {
        tw_x11_send_wm_state(1);  // _NET_WM_STATE_ADD
    } else {
        int width, height;
        tw_screen_size(&width, &height);
        XMoveResizeWindow(p.display, p.window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        XRaiseWindow(p.display, p.window);
    }
    XFlush(p.display);
}

// The size is a client size, as twOpenWindow's is. Leaving fullscreen puts
// the client area's corner back where it stood, so that a round trip gives
// back the same window; otherwise the corner stays where it is.
int tw_platform_resize_window(int width, int height, int leaving_fullscreen) {
    TwX11 &p = tw.x11;
    if (!p.window) return 0;
    int x, y;
    if (leaving_fullscreen) {
        if (p.fullscreen_by_wm) tw_x11_send_wm_state(0);  // _NET_WM_STATE_REMOVE
        x = p.saved_client_x;
        y = p.saved_client_y;
    } else {
        tw_x11_client_corner(&x, &y);
    }
    XMoveResizeWindow(p.display, p.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XFlush(p.display);
    return 1;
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
