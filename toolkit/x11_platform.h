// The X11 backend's sub-record, its helpers, and its table of platform
// operations.
#ifndef TARNWICK_X11_PLATFORM_H
#define TARNWICK_X11_PLATFORM_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "glx_context.h"
#include "platform.h"

// A key event the input method filtered, as its server's copy repeats it.
struct TwX11TakenKey {
    int type;
    unsigned int keycode;
    Time time;
};

// What only the X11 backend knows; the record's member `x11`.
struct TwX11 {
    // The connection and the window.
    Display *display = nullptr;
    int screen = 0;
    Window root = 0;
    Window window = 0;  // 0 before it opens and once it is destroyed
    Colormap colormap = 0;
    // The window's size as the server last reported it (as created, then
    // each ConfigureNotify): what decides whether the pointer is inside.
    int width = 0;
    int height = 0;

    // The GL context and the configuration it was made for.
    GLXContext context = nullptr;
    GLXFBConfig fbconfig = nullptr;  // null on the classic visual path
    XVisualInfo *visual = nullptr;

    // Text input; both null when no input method could be opened.
    XIM im = nullptr;
    XIC ic = nullptr;
    // Key events the input method took, until the copy an input method
    // server hands back arrives (its text only: the key was delivered).
    TwX11TakenKey im_taken[8] = {};
    int im_taken_next = 0;
    int im_composing = 0;  // the method took a press: its commits may follow
    // A commit too long for the first lookup's buffer: the XIM protocol's
    // limit, so that no commit is ever cut.
    char long_text[65536] = {};

    // The keyboard: the keycodes the server can send, and whether they are
    // evdev's (Linux input codes + 8), which give the keys' positions.
    int min_keycode = 0;
    int max_keycode = 0;
    int evdev_keycodes = 0;
    // The keyboard's settings and the input method are made after the first
    // frame (or at the first key, if that comes sooner): 1 once they are.
    int input_ready = 0;

    // Atoms interned once at start.
    Atom wm_protocols = 0;
    Atom wm_delete_window = 0;
    Atom net_wm_name = 0;
    Atom utf8_string = 0;
    Atom net_wm_state = 0;
    Atom net_wm_state_fullscreen = 0;
    Atom net_wm_state_above = 0;
    Atom net_supporting_wm_check = 0;
    Atom net_frame_extents = 0;
    Atom wm_state = 0;

    // Client-area corner on the screen before fullscreen, and whether a
    // window manager was asked to do the fullscreen.
    int saved_client_x = 0;
    int saved_client_y = 0;
    int fullscreen_by_wm = 0;

    // The code of the first X error since errors were trapped, and the
    // serial of the trap's first request.
    int error_code = 0;
    unsigned long trap_serial = 0;

    // Unmapped by someone else (a window manager minimising it), or never
    // mapped within twOpenWindow's wait: the core has been told 0 by 0 and
    // iconified, and the next map undoes both.
    int iconified = 0;

    // The pointer's modes (x11_pointer.cpp).
    int xi_opcode = 0;      // XInput2's major opcode
    int xi_state = 0;       // 0: not asked yet; 1: raw motion to be had; -1: none (the warping way)
    Cursor blank_cursor = 0;
    int cursor_applied = 0;  // the TW_CURSOR_* mode last applied
    int grabbed = 0;         // the pointer is grabbed and confined for the captured mode
    int buttons = 0;         // Button1..3 held, as the window's button events said
    int warp_x = 0;          // without raw motion: where the pointer is put back after each move
    int warp_y = 0;
};
#define TW_PLATFORM_STATE TwX11 x11

// X's lengths are 16 bits and never 0: a length asked for, limited to 1..65535.
int tw_x11_length(int length);

// Events.
void tw_x11_configured(int width, int height);
void tw_x11_key_event(XKeyEvent *event);  // filters it through the input method itself
void tw_x11_input_event(XEvent *event);
void tw_x11_open_input_context();
void tw_x11_ready_input();  // opens it once per window, after the first frame

// Every X error of the connection is recorded only (x11_init.cpp); untrap
// returns the code of the first one of the requests since trap, syncing
// only when no answer after them has been read yet.
void tw_x11_trap_errors();
int tw_x11_untrap_errors();

bool tw_x11_window_manager_running();

// Maps the window and waits for the map, then gives it the keyboard focus:
// twOpenWindow's showing, and twShowWindow's.
void tw_x11_map_and_focus();
// The pointer's modes see every event first (GenericEvent ones included,
// which name no window); true when the event was theirs alone.
bool tw_x11_pointer_event(XEvent *event);
// A fixed window's size hints for the size it is about to be given.
void tw_x11_fixed_size(int width, int height);
// The monotonic clock in milliseconds, and a wait until the connection has
// something to read or the clock passes `deadline_ms`: false at the deadline.
long long tw_x11_now_ms();
bool tw_x11_wait_readable(long long deadline_ms);

// The platform operations (platform.h), and the backend's table of them.
bool tw_x11_connect();
void tw_x11_open_window(const char *title);
void tw_x11_wait_event();
bool tw_x11_poll_event();
void tw_x11_fullscreen();
int tw_x11_resize_window(int width, int height, int leaving_fullscreen);
void tw_x11_client_size(int *width, int *height);
void tw_x11_screen_size(int *width, int *height);
void tw_x11_window_pos(int *x, int *y);
int tw_x11_content_scale();
int tw_x11_refresh_rate();
void tw_x11_pointer(int *x, int *y);
void tw_x11_cursor(int mode);
void tw_x11_set_title(const char *title);
void tw_x11_show(int shown);
void tw_x11_move_window(int x, int y);
void tw_x11_size_rules();

inline constexpr TwPlatform tw_x11_platform = {
    "Failed to open X display\n",
    tw_x11_connect,
    tw_x11_open_window,
    tw_x11_wait_event,
    tw_x11_poll_event,
    tw_glx_swap_buffers,
    tw_glx_get_proc,
    tw_glx_swap_interval,
    tw_x11_fullscreen,
    tw_x11_resize_window,
    tw_x11_client_size,
    tw_x11_screen_size,
    tw_x11_window_pos,
    tw_x11_content_scale,
    tw_x11_refresh_rate,
    tw_x11_pointer,
    tw_x11_cursor,
    tw_x11_set_title,
    tw_x11_show,
    tw_x11_move_window,
    tw_x11_size_rules,
};
#define TW_PLATFORM tw_x11_platform

#endif
