// The window: creation, its properties for the window manager, the event
// loop's two platform operations, the lifecycle events and the geometry
// queries.
#include <X11/Xatom.h>
#include <string.h>

#include "internal.h"

static void tw_x11_set_properties(const char *title);

// NOTE: X refuses a window of width or height 0 (XCreateWindow: BadValue),
// where Windows makes one of its minimum size, and carries lengths in 16
// bits on the wire: a negative int became a huge unsigned one and 70000
// arrived as 4464. So each length asked for counts as 1 to 65535, X's whole
// range; a window manager may limit it further, as Windows' own tracking
// sizes do there.
int tw_x11_length(int length) { return length < 1 ? 1 : length > 65535 ? 65535 : length; }
static void tw_x11_wait_until_mapped();
static void tw_x11_destroy_window();
// One X event to the core.
static void tw_x11_dispatch(XEvent *event);
static void tw_x11_window_gone();
static void tw_x11_iconified();
static void tw_x11_restored();
static void tw_x11_focus_event(const XFocusChangeEvent &event);

// The X window is the client area: its corner goes on (init_x, init_y) and
// its size is the configured one; a window manager puts its frame around it.
void tw_x11_open_window(const char *title) {
    TwX11 &p = tw.x11;
    // Before twInit there is no connection, as there is no window class on
    // Windows, where the same misuse ends with this message.
    if (!p.display) tw_fatal("Failed to create window\n");
    tw_glx_choose(tw.display_mode);

    XSetWindowAttributes attributes = {};
    p.colormap = XCreateColormap(p.display, p.root, p.visual->visual, AllocNone);
    attributes.colormap = p.colormap;
    attributes.background_pixel = 0;  // black, as the Windows class's brush
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                            PropertyChangeMask;
    // No trap and no sync: nothing asked of this request can be refused.
    // The visual is the one GLX chose on this screen and the colormap was
    // made for it, the parent is the root, each length is within X's range
    // (tw_x11_length) and a position is truncated, never refused: only a
    // server out of memory is left, which a sync here would not mend.
    p.window = XCreateWindow(p.display, p.root, tw.init_x, tw.init_y,
                             static_cast<unsigned>(tw_x11_length(tw.init_width)),
                             static_cast<unsigned>(tw_x11_length(tw.init_height)), 0, p.visual->depth,
                             InputOutput, p.visual->visual,
                             CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    if (!p.window) tw_fatal("Failed to create window\n");
    // No ConfigureNotify tells the size of a window mapped as it was made.
    p.width = tw_x11_length(tw.init_width);
    p.height = tw_x11_length(tw.init_height);
    tw_x11_set_properties(title);
    if (tw_size_rules_set()) tw_x11_size_rules();  // x11_control.cpp
    tw_glx_create_context();
    tw_x11_open_input_context();

    if (tw.display_mode & TW_MODE_HIDDEN) {
        XFlush(p.display);
        return;
    }
    tw_x11_map_and_focus();
}

void tw_x11_map_and_focus() {
    TwX11 &p = tw.x11;
    XMapRaised(p.display, p.window);
    tw_x11_wait_until_mapped();
    // A window manager that destroys the window it is asked to map has
    // refused it: no window was created.
    if (!p.window) tw_fatal("Failed to create window\n");
    // As SetFocus on Windows: the keyboard goes to the new window.
    if (p.window) XSetInputFocus(p.display, p.window, RevertToParent, CurrentTime);
    XFlush(p.display);
}

// Title in the old property and, as UTF-8, in the desktop one; the class
// hint; a position and size that a window manager honours with the client
// area's corner where it was asked for; and the close protocol.
static void tw_x11_set_properties(const char *title) {
    TwX11 &p = tw.x11;
    XStoreName(p.display, p.window, title);
    XChangeProperty(p.display, p.window, p.net_wm_name, p.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title),
                    static_cast<int>(strlen(title)));

    char res_name[] = "tarnwick";
    char res_class[] = "Tarnwick";
    XClassHint class_hint = {res_name, res_class};
    XSetClassHint(p.display, p.window, &class_hint);

    XSizeHints size_hints = {};
    size_hints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    size_hints.x = tw.init_x;
    size_hints.y = tw.init_y;
    size_hints.width = tw_x11_length(tw.init_width);
    size_hints.height = tw_x11_length(tw.init_height);
    size_hints.win_gravity = StaticGravity;  // the corner is the client area's, not the frame's
    XSetWMNormalHints(p.display, p.window, &size_hints);

    XWMHints wm_hints = {};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = True;
    wm_hints.initial_state = NormalState;
    XSetWMHints(p.display, p.window, &wm_hints);

    XSetWMProtocols(p.display, p.window, &p.wm_delete_window, 1);
}

// Windows shows a window synchronously, with the visibility callback nested
// in twOpenWindow; X maps it when the server (or a window manager) gets to
// it. Waiting for the map keeps the first pass of the loop able to draw.
//
// NOTE: a window manager may never map it: openbox with a rule that opens
// the window iconic (it sets WM_STATE Iconic and leaves it unmapped) or on
// another desktop, or a client that holds the root's substructure
// redirection without managing, which leaves the MapRequest unanswered;
// waiting for the map hung twOpenWindow for ever in each case. So the wait
// ends at a WM_STATE of Iconic or after a second, and a window not mapped
// by then is told as Windows tells a window shown minimised: shown, then
// minimised (the same as an unmap by another client, below). Its map, if
// it ever comes, restores it.
static bool tw_x11_wm_state_iconic(const XEvent &event);

static void tw_x11_wait_until_mapped() {
    TwX11 &p = tw.x11;
    const long long bound_ms = 1000;
    long long deadline = tw_x11_now_ms() + bound_ms;
    while (!tw.visible && p.window) {
        if (!tw_x11_wait_readable(deadline)) break;
        XEvent event;
        XNextEvent(p.display, &event);
        tw_x11_dispatch(&event);
        if (tw_x11_wm_state_iconic(event)) break;
    }
    if (tw.visible || !p.window) return;
    tw_event_visibility(1);
    tw_x11_iconified();
}

static bool tw_x11_wm_state_iconic(const XEvent &event) {
    TwX11 &p = tw.x11;
    if (event.type != PropertyNotify || event.xproperty.atom != p.wm_state || !p.window) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool iconic = XGetWindowProperty(p.display, p.window, p.wm_state, 0, 1, False, p.wm_state, &type,
                                     &format, &count, &after, &data) == Success &&
                  type == p.wm_state && format == 32 && count == 1 &&
                  *reinterpret_cast<const long *>(data) == IconicState;
    if (data) XFree(data);
    return iconic;
}

// Nothing of the toolkit runs inside XNextEvent (an X error only records its
// code), so no event can destroy the window or quit during a retrieval and
// every event retrieved is dispatched.
void tw_x11_wait_event() {
    if (!tw.x11.window) return;
    XEvent event;
    XNextEvent(tw.x11.display, &event);
    tw_x11_dispatch(&event);
}

bool tw_x11_poll_event() {
    if (!tw.x11.window) return false;
    if (XPending(tw.x11.display) == 0) return false;
    XEvent event;
    XNextEvent(tw.x11.display, &event);
    tw_x11_dispatch(&event);
    return true;
}

// The lifecycle events here; keys and the pointer in x11_input.cpp.
static void tw_x11_dispatch(XEvent *event) {
    TwX11 &p = tw.x11;
    // The window's keys go to the input method from x11_input.cpp, which
    // must see them before the method does (see tw_x11_key_event).
    if ((event->type == KeyPress || event->type == KeyRelease) && p.window &&
        event->xany.window == p.window) {
        tw_x11_key_event(&event->xkey);
        return;
    }
    // The input method may take an event for itself.
    bool filtered = XFilterEvent(event, None) == True;
    // A new keyboard mapping (a layout switch, or a keycode that xdotool
    // binds for a symbol the layout lacks) is for the whole connection.
    // Where the server has XKB, Xlib follows it without this (setxkbmap
    // under the running keys test needed nothing); without XKB it must.
    if (event->type == MappingNotify) {
        XRefreshKeyboardMapping(&event->xmapping);
        return;
    }
    if (tw_x11_pointer_event(event)) return;
    if (event->xany.window != p.window || !p.window) return;
    // Whatever an input method does with them, the focus has moved.
    if (event->type == FocusIn || event->type == FocusOut) {
        tw_x11_focus_event(event->xfocus);
        return;
    }
    if (filtered) return;
    switch (event->type) {
    case Expose:
        tw_event_paint();
        return;
    case ConfigureNotify:
        tw_x11_configured(event->xconfigure.width, event->xconfigure.height);
        return;
    case MapNotify:
        if (p.iconified) {
            tw_x11_restored();
            return;
        }
        tw_event_visibility(1);
        return;
    case UnmapNotify:
        tw_x11_iconified();
        return;
    case DestroyNotify:
        // Another client destroyed the window: the close, without the asking.
        if (event->xdestroywindow.window == p.window) tw_x11_window_gone();
        return;
    case ClientMessage:
        // The close box, as WM_CLOSE on Windows: a close callback may keep
        // the window.
        if (event->xclient.message_type == p.wm_protocols &&
            static_cast<Atom>(event->xclient.data.l[0]) == p.wm_delete_window &&
            !tw_event_close_request())
            tw_x11_destroy_window();
        return;
    }
    tw_x11_input_event(event);
}

void tw_x11_configured(int width, int height) {
    tw.x11.width = width;
    tw.x11.height = height;
    tw_event_size(width, height);
}

// The focus is where key events go. So a grab of the keyboard by another
// client (a window manager's Alt+Tab, a key binding while its key is down)
// takes it away: FocusOut with mode NotifyGrab, and the keys released
// meanwhile go to the grabber; its FocusIn with mode NotifyUngrab gives it
// back. A FocusIn while another client's grab lasts (NotifyWhileGrabbed)
// brings no keys yet. NotifyPointer events are not this window's focus: the
// server sends them when the focus becomes PointerRoot and the pointer
// happens to be in the window, and sends nothing when the pointer then
// leaves it. A FocusOut to a window inside this one (NotifyInferior) keeps
// the keys within it.
static void tw_x11_focus_event(const XFocusChangeEvent &event) {
    if (event.type == FocusIn) {
        if (event.mode == NotifyWhileGrabbed || event.detail == NotifyPointer) return;
        tw_event_focus(1);
        return;
    }
    if (event.detail == NotifyInferior) return;
    tw_event_focus(0);
}

// The window manager's close, as the Windows close button: the context goes,
// the window goes, and the loop ends after this event.
static void tw_x11_destroy_window() {
    TwX11 &p = tw.x11;
    Window window = p.window;
    tw_x11_window_gone();
    XDestroyWindow(p.display, window);
    XFlush(p.display);
}

static void tw_x11_window_gone() {
    TwX11 &p = tw.x11;
    tw_glx_release_context();
    if (p.ic) XDestroyIC(p.ic);
    p.ic = nullptr;
    p.window = 0;
    tw_event_destroyed();
}

// NOTE: minimising on Windows sends WM_SIZE 0 by 0 and leaves the window
// shown (FINDINGS.md o), so drawing goes on and the loop still blocks once
// the pending frame is drawn; on X a window manager minimises by unmapping
// the window (openbox under xdotool windowminimize: UnmapNotify, WM_STATE
// Iconic). Counting that unmap as hidden stopped drawing and left the
// pending redraw polled for ever, a busy loop. The toolkit never unmaps its window itself,
// so every unmap is someone else's minimising (or hiding, as xdotool
// windowunmap without a window manager does), and it is told as Windows
// tells a minimise: the size 0 by 0, then visibility 0, `visible` kept.
static void tw_x11_iconified() {
    TwX11 &p = tw.x11;
    if (p.iconified || !tw.visible) return;  // before the first map it means nothing
    p.iconified = 1;
    tw_event_size(0, 0);
    tw_event_iconified(1);
}

// Back from minimised: the real size, then visibility 1, as Windows'
// WM_SIZE with SIZE_RESTORED.
static void tw_x11_restored() {
    TwX11 &p = tw.x11;
    p.iconified = 0;
    int width, height;
    tw_x11_client_size(&width, &height);
    tw_event_size(width, height);
    if (!p.window) return;
    tw_event_iconified(0);
}

// A minimised window's client area is 0 by 0 on Windows.
void tw_x11_client_size(int *width, int *height) {
    TwX11 &p = tw.x11;
    XWindowAttributes attributes = {};  // no window: 0 by 0
    if (p.window && !p.iconified) XGetWindowAttributes(p.display, p.window, &attributes);
    *width = attributes.width;
    *height = attributes.height;
}

// The outer corner: the client area's corner on the screen, less the frame
// that a window manager reports it has drawn around it.
//
// NOTE: any client may write _NET_FRAME_EXTENTS, with any values: extents of
// 0x80000000 overflowed the subtraction (UBSan). X positions and lengths fit
// in 16 bits, so a frame wider than 32767 pixels on any side is no frame
// (the property is ignored whole), and what is left cannot overflow.
static bool tw_x11_frame_extent(long extent) { return extent >= 0 && extent <= 32767; }

void tw_x11_window_pos(int *x, int *y) {
    TwX11 &p = tw.x11;
    *x = *y = 0;
    if (!p.window) return;
    Window child = 0;
    XTranslateCoordinates(p.display, p.window, p.root, 0, 0, x, y, &child);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(p.display, p.window, p.net_frame_extents, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        const long *extents = reinterpret_cast<const long *>(data);  // left, right, top, bottom
        bool valid = true;
        for (unsigned long i = 0; i < count; ++i) valid = valid && tw_x11_frame_extent(extents[i]);
        if (valid) {
            *x -= static_cast<int>(extents[0]);
            *y -= static_cast<int>(extents[2]);
        }
    }
    if (data) XFree(data);
}
