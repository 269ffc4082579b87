// The pointer: where it is, the cursor's modes, for the X11 backend.
// Nothing here makes a request before a program sets a mode: every event
// passes through tw_x11_pointer_event, which only keeps the buttons' state
// until then.
//
// A captured pointer is grabbed, confined to the window and shown as a
// blank cursor, and its movement read from XInput2's raw motion, the
// device's own unaccelerated deltas that go on at the screen's edge. A
// server without XInput2 2.0 gets the older way: the pointer is put back in
// the window's middle after every move and the move is the difference.
#include <X11/extensions/XInput2.h>

#include "internal.h"

void tw_x11_pointer(int *x, int *y) {
    TwX11 &p = tw.x11;
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0;
    unsigned int mask = 0;
    *x = *y = 0;
    XQueryPointer(p.display, p.window, &root, &child, &root_x, &root_y, x, y, &mask);
}

// Asked once, at the first capture.
static bool tw_x11_raw_motion() {
    TwX11 &p = tw.x11;
    if (p.xi_state == 0) {
        int event = 0, error = 0, major = 2, minor = 0;
        p.xi_state = -1;
        if (XQueryExtension(p.display, "XInputExtension", &p.xi_opcode, &event, &error) &&
            XIQueryVersion(p.display, &major, &minor) == Success && major >= 2)
            p.xi_state = 1;
    }
    return p.xi_state == 1;
}

// Raw motion comes to the root window only; the focus events to the window
// itself, so that the capture follows the focus even where nothing else of
// the backend listens to it.
static void tw_x11_select_raw(bool on) {
    TwX11 &p = tw.x11;
    unsigned char root_bits[XIMaskLen(XI_LASTEVENT)] = {};
    unsigned char window_bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) {
        XISetMask(root_bits, XI_RawMotion);
        XISetMask(window_bits, XI_FocusIn);
        XISetMask(window_bits, XI_FocusOut);
    }
    XIEventMask root_mask = {XIAllMasterDevices, sizeof root_bits, root_bits};
    XIEventMask window_mask = {XIAllMasterDevices, sizeof window_bits, window_bits};
    XISelectEvents(p.display, p.root, &root_mask, 1);
    XISelectEvents(p.display, p.window, &window_mask, 1);
}

static Cursor tw_x11_blank_cursor() {
    TwX11 &p = tw.x11;
    if (!p.blank_cursor) {
        char bits[1] = {0};
        Pixmap empty = XCreateBitmapFromData(p.display, p.window, bits, 1, 1);
        XColor black = {};
        p.blank_cursor = XCreatePixmapCursor(p.display, empty, empty, &black, &black, 0, 0);
        XFreePixmap(p.display, empty);
    }
    return p.blank_cursor;
}

static void tw_x11_middle(int *x, int *y) {
    int width = 0, height = 0;
    tw_x11_client_size(&width, &height);
    *x = width / 2;
    *y = height / 2;
}

// NOTE: a grab fails while the window is not viewable (a hidden or not yet
// mapped window) or another client holds one (a window manager's, for a
// moment, after a click on the frame); it is tried again at the next map,
// focus or press.
static void tw_x11_grab() {
    TwX11 &p = tw.x11;
    if (p.grabbed) return;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    p.grabbed = XGrabPointer(p.display, p.window, True, mask, GrabModeAsync, GrabModeAsync, p.window,
                             tw_x11_blank_cursor(), CurrentTime) == GrabSuccess;
    if (!p.grabbed) return;
    tw_x11_middle(&p.warp_x, &p.warp_y);
    XWarpPointer(p.display, None, p.window, 0, 0, 0, 0, p.warp_x, p.warp_y);
}

void tw_x11_cursor(int mode) {
    TwX11 &p = tw.x11;
    int before = p.cursor_applied;
    p.cursor_applied = mode;
    // Let go for the focus's sake, the selection stays: the focus coming
    // back is heard through it.
    if (before == TW_CURSOR_CAPTURED && mode != TW_CURSOR_CAPTURED) {
        if (p.grabbed) XUngrabPointer(p.display, CurrentTime);
        p.grabbed = 0;
        if (p.xi_state == 1 && tw.cursor_mode != TW_CURSOR_CAPTURED) tw_x11_select_raw(false);
    }
    if (mode == TW_CURSOR_NORMAL)
        XUndefineCursor(p.display, p.window);
    else
        XDefineCursor(p.display, p.window, tw_x11_blank_cursor());
    if (mode == TW_CURSOR_CAPTURED && before != TW_CURSOR_CAPTURED) {
        if (tw_x11_raw_motion()) tw_x11_select_raw(true);
        tw_x11_grab();
    }
    XFlush(p.display);
}

static bool tw_x11_held() { return tw.x11.buttons != 0; }

// The valuators set in a raw event come packed, lowest number first: x is
// valuator 0, y valuator 1.
static void tw_x11_raw_event(const XIRawEvent *raw) {
    double moved[2] = {0.0, 0.0};
    const double *value = raw->raw_values;
    for (int i = 0; i < raw->valuators.mask_len * 8 && i < 2; ++i)
        if (XIMaskIsSet(raw->valuators.mask, i)) moved[i] = *value++;
    tw_event_relative_motion(tw_x11_held(), static_cast<int>(moved[0]), static_cast<int>(moved[1]));
}

// Focus changes made by a keyboard grab (a window manager's switcher, the
// toolkit's own key handling) are not the window's losing the focus.
static void tw_x11_xi_focus_event(const XIFocusOutEvent *focus) {
    if (focus->mode == XINotifyGrab || focus->mode == XINotifyUngrab || focus->detail == XINotifyInferior)
        return;
    tw_cursor_focus(focus->evtype == XI_FocusIn);
    if (focus->evtype == XI_FocusIn && tw_cursor_effective() == TW_CURSOR_CAPTURED) tw_x11_grab();
}

static void tw_x11_generic_event(XGenericEventCookie *cookie) {
    TwX11 &p = tw.x11;
    if (cookie->extension != p.xi_opcode || p.xi_state != 1 || !XGetEventData(p.display, cookie)) return;
    switch (cookie->evtype) {
    case XI_RawMotion:
        tw_x11_raw_event(static_cast<const XIRawEvent *>(cookie->data));
        break;
    case XI_FocusIn:
    case XI_FocusOut:
        if (static_cast<const XIFocusOutEvent *>(cookie->data)->event == p.window)
            tw_x11_xi_focus_event(static_cast<const XIFocusOutEvent *>(cookie->data));
        break;
    }
    XFreeEventData(p.display, cookie);
}

// Without raw motion: each move away from the middle is the movement, and
// the pointer goes back there; the motion the warp itself makes arrives at
// the middle and is nothing.
static void tw_x11_warped_motion(const XMotionEvent &m) {
    TwX11 &p = tw.x11;
    int dx = m.x - p.warp_x, dy = m.y - p.warp_y;
    if (dx == 0 && dy == 0) return;
    XWarpPointer(p.display, None, p.window, 0, 0, 0, 0, p.warp_x, p.warp_y);
    tw_event_relative_motion(tw_x11_held(), dx, dy);
}

static int tw_x11_button_bit(unsigned int button) {
    return button == Button1 ? 1 : button == Button2 ? 2 : button == Button3 ? 4 : 0;
}

bool tw_x11_pointer_event(XEvent *event) {
    TwX11 &p = tw.x11;
    if (event->type == GenericEvent) {
        tw_x11_generic_event(&event->xcookie);
        return true;
    }
    if (event->xany.window != p.window || !p.window) return false;
    bool captured = p.cursor_applied == TW_CURSOR_CAPTURED;
    switch (event->type) {
    case ButtonPress:
        p.buttons |= tw_x11_button_bit(event->xbutton.button);
        if (captured) tw_x11_grab();
        return false;
    case ButtonRelease:
        p.buttons &= ~tw_x11_button_bit(event->xbutton.button);
        return false;
    case MapNotify:
        if (captured) tw_x11_grab();
        return false;
    case MotionNotify:
        if (!captured || p.xi_state == 1) return false;
        tw_x11_warped_motion(event->xmotion);
        return true;
    }
    return false;
}
