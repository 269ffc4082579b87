// The seam between the neutral core and a window system: the table of
// platform operations every backend fills, and the process services.
//
// Each backend defines its operations as tw_<prefix>_<op> functions (tw_win32_,
// tw_x11_, tw_wl_) and, in its header, its table as an inline constexpr
// TwPlatform (tw_win32_platform, tw_x11_platform, tw_wl_platform), and sets
// TW_PLATFORM to it. The core never names a backend: it calls
// tw_platform_<op>, which goes through TW_PLATFORM. In a build with one
// backend the table is a constant, so each call folds to a direct call of
// the backend's function; the Linux build with both window systems sets
// TW_PLATFORM to the table that twInit chose (linux_platform.h).
#ifndef TARNWICK_PLATFORM_H
#define TARNWICK_PLATFORM_H

#include "tarnwick.h"

struct TwPlatform {
    // The fatal message when the window system cannot be reached.
    const char *unreachable;
    // twInit's platform half: whatever must exist before the window, such as
    // the window class or the display connection; false when the window
    // system cannot be reached (the core then ends the process with
    // `unreachable`). Any other failure is fatal here.
    bool (*connect)();
    // Creates the window and its GL context from init_x, init_y, init_width,
    // init_height and display_mode, makes the context current, fills the
    // framebuffer fields with what was obtained and shows the window. Every
    // failure is fatal, so a return means success. Events that arrive
    // meanwhile are dispatched as in the loop. The core sets both pending
    // flags after it.
    void (*open_window)(const char *title);
    // Blocks until it retrieves one event, then dispatches it. Events sent
    // from elsewhere that the platform handles inside the retrieval (Win32
    // does) come first; what the retrieval brought is dispatched only while
    // tw_retrieval_live() says so.
    void (*wait_event)();
    // The same without blocking: false when no event was retrieved.
    bool (*poll_event)();
    int (*swap_buffers)();  // nonzero on success
    // With the toolkit's context current: a GL function by name (never null
    // `name`), or null; and the swap interval, nonzero when the platform took
    // it.
    TwGLProc (*get_proc)(const char *name);
    int (*swap_interval)(int interval);
    // Saves the outer corner in saved_x and saved_y and makes the window
    // borderless and above the others over the whole primary screen. The
    // core calls it only when not in fullscreen and sets `fullscreen` before
    // it, so that a resize callback nested in it that calls twResizeWindow
    // leaves fullscreen again.
    void (*fullscreen)();
    // Gives the client area the size asked for; with `leaving_fullscreen`
    // first restores the frame, the stacking and the saved corner, otherwise
    // keeps the outer corner where it is. The core has already cleared
    // `fullscreen`. Nonzero on success.
    int (*resize_window)(int width, int height, int leaving_fullscreen);
    void (*client_size)(int *width, int *height);  // the client area, asked afresh
    void (*screen_size)(int *width, int *height);  // the primary screen
    void (*window_pos)(int *x, int *y);            // outer corner on the screen
    int (*content_scale)();                        // the window's screen, percent of 96 dpi
    int (*refresh_rate)();                         // the primary screen's, Hz; 0 when not known
    // The pointer in client coordinates, asked now; only while the window
    // exists.
    void (*pointer)(int *x, int *y);
    // Applies a TW_CURSOR_* mode now (the core has already let a captured
    // pointer go for a window without the focus).
    void (*cursor)(int mode);
    // The window's title, show or hide, the outer corner, and the size rules
    // handed to the window system again from the record; each only while the
    // window exists.
    void (*set_title)(const char *title);
    void (*show)(int shown);
    void (*move_window)(int x, int y);
    void (*size_rules)();
};

// The table in force: TW_PLATFORM, which may live in the record, so the
// record's header (internal.h) defines this once the record is declared.
inline const TwPlatform &tw_platform_table();

// The core's calls, one per operation.
inline bool tw_platform_connect() { return tw_platform_table().connect(); }
inline void tw_platform_open_window(const char *title) { tw_platform_table().open_window(title); }
inline void tw_platform_wait_event() { tw_platform_table().wait_event(); }
inline bool tw_platform_poll_event() { return tw_platform_table().poll_event(); }
inline int tw_platform_swap_buffers() { return tw_platform_table().swap_buffers(); }
inline TwGLProc tw_platform_get_proc(const char *name) { return tw_platform_table().get_proc(name); }
inline int tw_platform_swap_interval(int interval) { return tw_platform_table().swap_interval(interval); }
inline void tw_platform_fullscreen() { tw_platform_table().fullscreen(); }
inline int tw_platform_resize_window(int width, int height, int leaving_fullscreen) {
    return tw_platform_table().resize_window(width, height, leaving_fullscreen);
}
inline void tw_platform_client_size(int *width, int *height) { tw_platform_table().client_size(width, height); }
inline void tw_platform_screen_size(int *width, int *height) { tw_platform_table().screen_size(width, height); }
inline void tw_platform_window_pos(int *x, int *y) { tw_platform_table().window_pos(x, y); }
inline int tw_platform_content_scale() { return tw_platform_table().content_scale(); }
inline int tw_platform_refresh_rate() { return tw_platform_table().refresh_rate(); }
inline void tw_platform_pointer(int *x, int *y) { tw_platform_table().pointer(x, y); }
inline void tw_platform_cursor(int mode) { tw_platform_table().cursor(mode); }
inline void tw_platform_set_title(const char *title) { tw_platform_table().set_title(title); }
inline void tw_platform_show(int shown) { tw_platform_table().show(shown); }
inline void tw_platform_move_window(int x, int y) { tw_platform_table().move_window(x, y); }
inline void tw_platform_size_rules() { tw_platform_table().size_rules(); }

// Whether what a retrieval brought may still be dispatched: no destroy, and
// `quit` as it was when the loop's pass began retrieving. A platform may
// handle events sent from elsewhere inside the retrieval itself (Win32
// does), or deliver several events in one read (Wayland); when one of them
// destroyed the window or quit, the rest would run callbacks with the
// context gone or after the program asked to stop, so every backend asks
// this before it dispatches what it retrieved (loop.cpp).
bool tw_retrieval_live();

// The process services. They belong to the operating system, not to the
// window system, and the two Linux window systems share one process: so
// they are plain functions, defined once for POSIX (posix_process.cpp) and
// once for Windows (win32_init.cpp), outside the table.
unsigned int tw_platform_ticks_ms();  // a millisecond counter that wraps at 2^32
// A monotonic counter that never wraps in practice, with its ticks per second.
unsigned long long tw_platform_counter(unsigned long long *frequency);
// Unbuffered write to standard output (descriptor 1) or standard error (any
// other); bytes written, or -1.
int tw_platform_write(int descriptor, const void *bytes, int length);
[[noreturn]] void tw_platform_exit(int status);  // ends the process at once, cleaning up nothing

#endif
