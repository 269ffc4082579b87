// The window: creation, its properties for the window manager, the event
// loop's two platform operations, the lifecycle events and the geometry
// queries.
#include <X11/Xatom.h>
#include <string.h>

#include "internal.h"

static void tw_x11_set_properties(const char *title);

// NOTE: X refuses a window of width or height 0 (XCreateWindow: BadValue),
// where Windows makes one of its minimum size; a negative int becomes a huge
// unsigned one on the wire. So the configured size counts as at least 1.
static int tw_x11_length(int configured) { return configured < 1 ? 1 : configured; }
static void tw_x11_wait_until_mapped();
static void tw_x11_destroy_window();
static void tw_x11_window_gone();
static void tw_x11_iconified();
static void tw_x11_restored();

// The X window is the client area: its corner goes on (init_x, init_y) and
// its size is the configured one; a window manager puts its frame around it.
void tw_platform_open_window(const char *title) {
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
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    tw_x11_trap_errors();
    p.window = XCreateWindow(p.display, p.root, tw.init_x, tw.init_y,
                             static_cast<unsigned>(tw_x11_length(tw.init_width)),
                             static_cast<unsigned>(tw_x11_length(tw.init_height)), 0, p.visual->depth,
                             InputOutput, p.visual->visual,
                             CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    if (tw_x11_untrap_errors() != 0 || !p.window) tw_fatal("Failed to create window\n");
    tw_x11_set_properties(title);
    if (tw_size_rules_set()) tw_platform_size_rules();  // x11_control.cpp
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
static void tw_x11_wait_until_mapped() {
    XEvent event;
    while (!tw.visible && tw.x11.window) {
        XNextEvent(tw.x11.display, &event);
        tw_x11_dispatch(&event);
    }
}

// Nothing of the toolkit runs inside XNextEvent (an X error only records its
// code), so no event can destroy the window or quit during a retrieval and
// every event retrieved is dispatched.
void tw_platform_wait_event() {
    if (!tw.x11.window) return;
    XEvent event;
    XNextEvent(tw.x11.display, &event);
    tw_x11_dispatch(&event);
}

bool tw_platform_poll_event() {
    if (!tw.x11.window) return false;
    if (XPending(tw.x11.display) == 0) return false;
    XEvent event;
    XNextEvent(tw.x11.display, &event);
    tw_x11_dispatch(&event);
    return true;
}

// The lifecycle events here; keys and the pointer in x11_input.cpp.
void tw_x11_dispatch(XEvent *event) {
    TwX11 &p = tw.x11;
    // The input method may take an event for itself; a key it takes still
    // reaches the key callbacks, only its text is the method's.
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
    if (event->type == KeyPress || event->type == KeyRelease) {
        tw_x11_key_event(&event->xkey, filtered);
        return;
    }
    if (filtered) return;
    switch (event->type) {
    case Expose:
        tw_event_paint();
        return;
    case ConfigureNotify:
        tw_event_size(event->xconfigure.width, event->xconfigure.height);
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
        if (event->xclient.message_type == p.wm_protocols &&
            static_cast<Atom>(event->xclient.data.l[0]) == p.wm_delete_window)
            tw_x11_destroy_window();
        return;
    }
    tw_x11_input_event(event);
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
    tw_client_size(&width, &height);
    tw_event_size(width, height);
    if (!p.window) return;
    tw_event_iconified(0);
}

// A minimised window's client area is 0 by 0 on Windows.
void tw_client_size(int *width, int *height) {
    TwX11 &p = tw.x11;
    XWindowAttributes attributes = {};  // no window: 0 by 0
    if (p.window && !p.iconified) XGetWindowAttributes(p.display, p.window, &attributes);
    *width = attributes.width;
    *height = attributes.height;
}

// The outer corner: the client area's corner on the screen, less the frame
// that a window manager reports it has drawn around it.
void tw_window_pos(int *x, int *y) {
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
        *x -= static_cast<int>(extents[0]);
        *y -= static_cast<int>(extents[2]);
    }
    if (data) XFree(data);
}

// Until the screen's resolution is read, every screen counts as 96 dpi.
int tw_platform_content_scale() { return 100; }
