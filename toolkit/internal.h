// The toolkit's record, and the core's functions that the backends call.
//
// Everything the toolkit knows lives in the one TwState record, `tw`. Any
// other mutable global in the toolkit is a bug. The neutral fields are the
// same on every platform; the window-system handles live in one sub-record
// of the backend's, which the chosen backend's header declares as
// TW_PLATFORM_STATE, its type and a member named for the backend, so that
// code reads tw.win32.hwnd or tw.x11.display. The build picks the backend:
// TW_BACKEND_WIN32, TW_BACKEND_X11, TW_BACKEND_WAYLAND, TW_BACKEND_LINUX (X11
// and Wayland both, the one to use chosen at run time), or TW_BACKEND_HEADER
// naming the header of a backend kept outside toolkit/. Each backend's
// header also defines its table of platform operations (platform.h).
#ifndef TARNWICK_INTERNAL_H
#define TARNWICK_INTERNAL_H

#include "platform.h"
#include "tarnwick.h"

#if defined(TW_BACKEND_WIN32)
#include "win32_platform.h"
#elif defined(TW_BACKEND_X11)
#include "x11_platform.h"
#elif defined(TW_BACKEND_WAYLAND)
#include "wl_platform.h"
#elif defined(TW_BACKEND_LINUX)
#include "linux_platform.h"
#elif defined(TW_BACKEND_HEADER)
#include TW_BACKEND_HEADER
#else
#error "no backend chosen: define TW_BACKEND_WIN32, TW_BACKEND_X11, TW_BACKEND_WAYLAND or TW_BACKEND_LINUX"
#endif

// A key held down: `id` is the platform's name for the key itself (an X
// keycode, a Windows scan code), which the key's release carries too.
struct TwHeldKey {
    int id;
    int code;      // the toolkit code its press was delivered with
    int physical;  // its position code (twPhysicalKey)
};
// More keys than any keyboard holds at once; a press beyond them is dropped,
// since its release could not be paired.
constexpr int TW_HELD_KEYS = 32;

struct TwState {
    // Configuration, set before the window opens.
    int init_x = -1;  // -1: no position chosen yet
    int init_y = 0;
    int init_width = 256;  // requested client size
    int init_height = 256;
    int display_mode = 0;
    int context_major_asked = 0;  // the GL context asked for; all three 0: the
    int context_minor_asked = 0;  // platform's classic context, asked as it
    int context_flags_asked = 0;  // always was

    // Window-system handles and whatever else only the backend knows.
    TW_PLATFORM_STATE;

    // Framebuffer properties of the configuration in use.
    int red_bits = 0;
    int green_bits = 0;
    int blue_bits = 0;
    int alpha_bits = 0;
    int depth_bits = 0;
    int stencil_bits = 0;
    int double_buffered = 0;
    int samples = 0;
    int srgb = 0;
    int rgba = 1;  // pixel type: 1 RGBA, 0 colour-index; RGBA until a format says otherwise

    // The GL context as it reports itself: read when it is made if one was
    // asked for, otherwise at the first query that needs it.
    int context_live = 0;  // made current once; `destroyed` says when it went
    int context_read = 0;  // the four fields below hold the context's answers
    int context_major = 0;
    int context_minor = 0;
    int context_profile = 0;  // TW_CONTEXT_CORE, TW_CONTEXT_COMPAT or TW_CONTEXT_ES
    int context_flags = 0;    // TW_CONTEXT_FORWARD, TW_CONTEXT_DEBUG, TW_CONTEXT_NO_ERROR
    int immediate_mode = 1;   // glBegin works: not core, forward-compatible or ES

    // Window state.
    int win_width = 0;  // last known client size
    int win_height = 0;
    int visible = 0;
    int fullscreen = 0;
    int saved_x = 0;  // outer corner before fullscreen
    int saved_y = 0;

    // Main-loop state.
    int redraw_pending = 0;
    int reshape_pending = 0;
    int quit = 0;       // never cleared once set
    int destroyed = 0;  // the window is gone, and its context with it
    int retrieval_quit = 0;  // `quit` as the pass's retrieval began; 0 outside one (tw_retrieval_live)
    int live_resize = 0;  // twSetLiveResize: the loop's steps go on inside a platform's modal loop

    // Window life, as the loop and twQuery see it.
    int window_open = 0;  // set once twOpenWindow has a window, cleared when it goes
    int focused = 0;      // the keyboard focus, as last reported
    int pointer_inside = 0;

    // Rules for the window's size and the pointer's modes, as the program set
    // them (control.cpp); the backends read them when they make the window.
    int resizable = 1;
    int min_width = 0;  // client sizes; 0: no limit
    int min_height = 0;
    int max_width = 0;
    int max_height = 0;
    int aspect_numerator = 0;  // 0: any shape
    int aspect_denominator = 0;
    int cursor_mode = 0;    // TW_CURSOR_*
    int cursor_away = 0;    // the focus has gone: a captured pointer is let go until it comes back
    int drag_capture = 0;   // twSetDragCapture

    // Input state.
    int modifiers = 0;  // TW_MOD_* bits only (TW_MOD_SUPER is read from the held keys)
    // Keys down as they were delivered, so that each press gets exactly one
    // release with the code it went down with, whatever the layout says by
    // then, and a release nobody saw pressed reaches no callback.
    TwHeldKey held[TW_HELD_KEYS] = {};
    int held_count = 0;
    int key_x = 0;  // the pointer at the last key event, for releases made
    int key_y = 0;  // when the focus goes
    int key_repeat = 0;    // of the key event being delivered
    int key_physical = 0;

    // Clocks.
    unsigned int clock_start = 0;  // 0: not started
    unsigned long long counter_start = 0;  // the high-resolution one: 0 not started

    // Callback slots.
    TwDrawFn draw_cb = nullptr;
    TwResizeFn resize_cb = nullptr;
    TwKeyFn key_cb = nullptr;
    TwKeyFn key_up_cb = nullptr;
    TwKeyFn special_cb = nullptr;
    TwKeyFn special_up_cb = nullptr;
    TwButtonFn button_cb = nullptr;
    TwMotionFn drag_cb = nullptr;
    TwMotionFn hover_cb = nullptr;
    TwVisibilityFn visibility_cb = nullptr;
    TwIdleFn idle_cb = nullptr;
    TwDofFn dof_move_cb = nullptr;
    TwDofFn dof_turn_cb = nullptr;
    TwDofButtonFn dof_button_cb = nullptr;
    TwWheelFn wheel_cb = nullptr;
    TwCharFn char_cb = nullptr;
    TwFocusFn focus_cb = nullptr;
    TwEnterFn enter_cb = nullptr;
    TwCloseFn close_cb = nullptr;
    TwWheelFn hwheel_cb = nullptr;
    TwButtonFn side_button_cb = nullptr;
};

// The one record. Its linker name carries the toolkit's prefix like every
// symbol a program linking the library can see; inside the toolkit it is
// `tw`, a reference each file keeps to itself.
extern TwState tw_state;
static constexpr TwState &tw = tw_state;

inline const TwPlatform &tw_platform_table() { return TW_PLATFORM; }

// The core's own helpers.
[[noreturn]] void tw_fatal(const char *message);
int tw_elapsed_ms();
// The key position of a scan code of set 1 (0x100 | code for an E0-prefixed
// one, 0x145 for Pause) as twPhysicalKey reports it; 0 when unknown.
int tw_scan_code_usage(int code);

// The GL context's neutral half (context.cpp). Whether a version or flags
// were asked for: without, a backend makes exactly its classic context.
bool tw_context_requested();
// Called by the backend as soon as its context is current. With a request
// the context is read back here; `from_request` says the platform made it
// from the request's attributes, otherwise it is the classic context, which
// must then meet the request by itself or the process ends.
void tw_context_made(bool from_request);
// The request as WGL_ARB_create_context and GLX_ARB_create_context take
// it, in pairs with the numbers both extensions (and their profile, ES and
// no-error companions) share: only what was asked for, so that the
// platform's defaults hold for the rest. Writes at most
// TW_CONTEXT_ATTRIBUTE_INTS ints, no terminating 0, and returns their count.
constexpr int TW_CONTEXT_ATTRIBUTE_INTS = 10;
int tw_context_attributes(int *list);
// Whether a space-separated extension list names `name` as a whole word; a
// null list names nothing.
bool tw_extension_listed(const char *list, const char *name);
int tw_context_query(int key);  // TWQ_CONTEXT_MAJOR .. TWQ_CONTEXT_FLAGS
// Whether the shapes may draw in immediate mode; the shapes, which see no
// record, declare it in shapes/tw_shapes.h.
int tw_immediate_mode();

// The loop's pass in its steps (loop.cpp): the pending size; idle and at
// most one frame; and both together, which is a pass without the retrieval
// for a backend whose platform holds the thread in a loop of its own
// (Windows' move and size loop) and dispatches to it from there. Only from a
// dispatched message, never nested inside a callback.
void tw_pass_resize();
void tw_pass_draw();
void tw_pass_steps();

// Window events: what every backend reports, in the core's terms. Each runs
// the callbacks it names synchronously; none of them draws.
void tw_event_size(int width, int height);  // client size as the platform reports it
void tw_event_paint();                      // part of the client area needs drawing
void tw_event_visibility(int shown);        // shown: nonzero while shown
void tw_event_iconified(int iconified);     // minimised or back; `visible` stays as it is
void tw_event_destroyed();                  // after the backend has released the context
// A key went down or up. `id` names the key itself (nonzero; the same for
// its press, repeats and release), `code` is the toolkit code the layout
// gives it now (a release is delivered with its press's code instead),
// `physical` its position code or 0, (x, y) the pointer in client
// coordinates. Modifiers already refreshed. A press of a key already held is
// a repeat.
void tw_event_key(int id, int code, int physical, int down, int x, int y);
// The slot that event would reach, null when none is registered or when
// nothing is delivered (a release without its press): for a backend whose
// key position costs platform calls that it makes only for a callback.
TwKeyFn tw_key_slot(int id, int code, int down);
// The code a held key went down with, -1 when the key is not held: for a
// backend that translates only a press.
int tw_key_held_code(int id);
// How many held keys were delivered with this code: the two Shift keys are
// two keys with one code.
int tw_key_held(int code);
// The focus came (1) or went (0): on leaving, every held key is released.
void tw_event_focus(int focused);
void tw_event_enter(int entered);  // the pointer entered (1) or left (0) the client area
// The user asked to close the window. True when a close callback took the
// request, so the backend must leave the window open; false: close it.
bool tw_event_close_request();
void tw_event_button(int button, int state, int x, int y);  // modifiers already refreshed
void tw_event_side_button(int button, int state, int x, int y);
void tw_event_motion(int button_held, int x, int y);  // dropped while the pointer is captured
// The pointer moved by (dx, dy) while captured: what the hover and drag
// callbacks get then, from the platform's raw motion where it has one.
void tw_event_relative_motion(int button_held, int dx, int dy);
void tw_event_wheel(int delta, int x, int y);
void tw_event_hwheel(int delta, int x, int y);
// One typed character; anything that is not a Unicode scalar value of 1 or
// more (0, a surrogate, beyond 0x10FFFF) is dropped here for every backend.
void tw_event_char(unsigned int codepoint);

// Window rules and the pointer's modes, the core's half (control.cpp).
// The mode the platform is to apply now: a captured pointer is let go while
// the focus is away.
int tw_cursor_effective();
// From tw_event_focus: takes a captured pointer back or lets it go.
void tw_cursor_focus(int focused);
// From twOpenWindow, once the window exists: what was set before it.
void tw_control_opened();
// A client size held to the limits and the aspect ratio.
void tw_size_rules_clamp(int *width, int *height);
bool tw_size_rules_set();  // any rule other than the defaults

#endif
