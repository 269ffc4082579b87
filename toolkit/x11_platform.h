// The X11/GLX backend's sub-record and its internal operations.
#ifndef TARNWICK_X11_PLATFORM_H
#define TARNWICK_X11_PLATFORM_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Legacy: keeps GL/glx.h from pulling in the extension header; the few
// extension constants needed are defined where they are used.
#define GLX_GLXEXT_LEGACY
#include <GL/glx.h>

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

// Context and configuration: the visual to create the window with, then the
// context once the window exists.
void tw_glx_choose(int mode);
void tw_glx_create_context();
void tw_glx_release_context();

// X's lengths are 16 bits and never 0: a length asked for, limited to 1..65535.
int tw_x11_length(int length);

// Events: one X event to the core.
void tw_x11_dispatch(XEvent *event);
void tw_x11_configured(int width, int height);
void tw_x11_key_event(XKeyEvent *event);  // filters it through the input method itself
void tw_x11_input_event(XEvent *event);
void tw_x11_open_input_context();
void tw_x11_ready_input();  // opens it once per window, after the first frame
int tw_x11_translate_key(XKeyEvent *event);

// Every X error of the connection reaches tw_x11_error_handler, which only
// records it; untrap syncs and returns the code of the first one since trap.
int tw_x11_error_handler(Display *display, XErrorEvent *error);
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

#endif
