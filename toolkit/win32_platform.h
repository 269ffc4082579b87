// The Win32 backend's sub-record, its helpers, and its table of platform
// operations.
#ifndef TARNWICK_WIN32_PLATFORM_H
#define TARNWICK_WIN32_PLATFORM_H

#include <windows.h>

#include "platform.h"
#include "wgl_context.h"

// The shape of GetDpiForWindow, which older versions of user32 lack.
typedef UINT(WINAPI *TwDpiForWindowFn)(HWND hwnd);

// Multi-axis controllers (3D mice) read through Raw Input: a small table of
// devices keyed by the device handle, each with the device's preparsed HID
// data copied into fixed storage. A device whose data does not fit, or that
// is no multi-axis controller, gives its slot back and is remembered by its
// handle alone, so that its reports cost one look-up each and it never keeps
// a readable device out.
//
// The record is initialised data (some fields start other than zero), so
// every byte here is a byte of the executable: two devices at a time, and
// 4 KiB each, which holds the parser data of a controller with dozens of
// buttons and LEDs (a classic six-axis mouse needs under 2 KiB).
constexpr int TW_DOF_DEVICES = 2;
constexpr int TW_DOF_PREPARSED_BYTES = 4096;
constexpr int TW_DOF_IGNORED = 8;   // handles remembered as unreadable
constexpr int TW_DOF_BUTTONS = 64;  // usages 1..64 of the button page

// How one HID axis (X..Rz) of a device is read.
struct TwDofAxis {
    int present = 0;
    int is_signed = 0;      // the logical minimum is negative
    int bits = 0;           // field width, 1..32
    long long centre = 0;   // subtracted from an unsigned reading
    unsigned short link_collection = 0;
};

struct TwDofDevice {
    HANDLE handle = nullptr;  // null: a free slot
    int has_buttons = 0;
    unsigned long long buttons_down = 0;  // bit n: button n held
    TwDofAxis axes[6] = {};               // by HID usage, X..Rz
    alignas(8) unsigned char preparsed[TW_DOF_PREPARSED_BYTES] = {};
};

struct TwDofDevices {
    TwDofDevice device[TW_DOF_DEVICES] = {};
    HANDLE ignored[TW_DOF_IGNORED] = {};  // oldest overwritten first
    int next_ignored = 0;
};

// What only the Win32 backend knows; the record's member `win32`.
struct TwWin32 {
    // Platform handles and extension entry points.
    HINSTANCE hinstance = nullptr;
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    TwChoosePixelFormatFn choose_pixel_format_fn = nullptr;
    TwGetPixelFormatAttribFn get_pixel_format_attrib_fn = nullptr;
    // Fetched by the probe only when a context was asked for: the entry
    // point and whether the driver advertises the profile and no-error
    // attributes.
    TwCreateContextAttribsFn create_context_attribs_fn = nullptr;
    int context_profiles = 0;
    int context_no_error = 0;

    // Window state: what fullscreen needs to come back to a maximised window,
    // and what WM_SIZE last said about minimising.
    int maximised = 0;        // the last WM_SIZE said SIZE_MAXIMIZED
    int saved_maximised = 0;  // maximised when it went fullscreen
    WINDOWPLACEMENT saved_placement = {};  // its normal placement then
    int minimised = 0;        // the last WM_SIZE said SIZE_MINIMIZED

    // Input state.
    unsigned int char_high = 0;  // a high surrogate waiting for its low half; 0: none
    int tracking_leave = 0;      // TrackMouseEvent asked for the next WM_MOUSELEAVE

    // The screen's scale: GetDpiForWindow, once looked for.
    int dpi_looked_up = 0;
    TwDpiForWindowFn dpi_for_window_fn = nullptr;

    // The pointer's modes (win32_pointer.cpp).
    int buttons = 0;          // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, as the last mouse message said
    int drag_captured = 0;    // SetCapture is in force for a drag
    int cursor_applied = 0;   // the TW_CURSOR_* mode last applied
    int raw_mouse = 0;        // the mouse is registered for raw input
    int raw_absolute = 0;     // a previous absolute raw position is known
    long raw_x = 0;           // that position, in screen pixels
    long raw_y = 0;
    int user_sizing = 0;      // inside the platform's sizing loop (win32_control.cpp)
    int live_timer = 0;       // the live-resize timer runs: only inside that loop
    int in_loop = 0;          // the loop's retrieval or dispatch is under way

    // Multi-axis controllers seen since the window opened.
    TwDofDevices dof;
};
#define TW_PLATFORM_STATE TwWin32 win32

// Window and lifecycle.
LRESULT CALLBACK tw_win32_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void tw_win32_release_context();

// Input: handles a key or mouse message; false for any other message, and
// for a wheel or side-button message with no callback to take it.
bool tw_win32_input_message(UINT message, WPARAM wparam, LPARAM lparam);
// The loop's retrieval and dispatch of one message; `wait` blocks in
// GetMessage, otherwise PeekMessage, whose result is returned.
struct TwWin32Message {
    MSG msg;
    bool wide;  // retrieved in UTF-16 form, to be dispatched the same way
};
BOOL tw_win32_retrieve(TwWin32Message *m, bool wait);
void tw_win32_dispatch(const TwWin32Message *m);
int tw_win32_translate_key(int vk);

// The pointer's modes and drag capture: the window procedure hands it every
// message first (nothing there makes a platform call until a program sets a
// mode or drag capture); true when it answered the message itself (a hidden
// cursor's WM_SETCURSOR: TRUE).
bool tw_win32_pointer_message(UINT message, WPARAM wparam, LPARAM lparam);
// One raw mouse packet while the pointer is captured.
void tw_win32_pointer_raw(const RAWMOUSE &mouse);
// Window rules (win32_control.cpp): the style of a framed window as the
// rules make it, and the sizes WM_GETMINMAXINFO reports; false when the
// message is left to the platform.
DWORD tw_win32_style();
bool tw_win32_control_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Placement: rectangles computed in 64 bits and handed to the platform in
// the int range.
void tw_win32_frame(long long left, long long top, long long right, long long bottom, RECT *frame);
int tw_win32_saturate(long long value);
int tw_win32_span(int start, long long end);
// Multi-axis controllers: registration once the window exists, and the
// window procedure's two raw-input messages.
void tw_win32_dof_register();
// WM_INPUT: one packet read, and handed to the pointer (a mouse) or the
// multi-axis controllers (a HID device).
void tw_win32_raw_input(WPARAM wparam, LPARAM lparam);
void tw_win32_dof_device_change(WPARAM wparam, LPARAM lparam);

// The platform operations (platform.h), and the backend's table of them.
bool tw_win32_connect();
void tw_win32_open_window(const char *title);
void tw_win32_wait_event();
bool tw_win32_poll_event();
void tw_win32_fullscreen();
int tw_win32_resize_window(int width, int height, int leaving_fullscreen);
void tw_win32_client_size(int *width, int *height);
void tw_win32_screen_size(int *width, int *height);
void tw_win32_window_pos(int *x, int *y);
int tw_win32_content_scale();
int tw_win32_refresh_rate();
void tw_win32_pointer(int *x, int *y);
void tw_win32_cursor(int mode);
void tw_win32_set_title(const char *title);
void tw_win32_show(int shown);
void tw_win32_move_window(int x, int y);
void tw_win32_size_rules();

inline constexpr TwPlatform tw_win32_platform = {
    "Failed to register \"Tarnwick\" window class\n",
    tw_win32_connect,
    tw_win32_open_window,
    tw_win32_wait_event,
    tw_win32_poll_event,
    tw_wgl_swap_buffers,
    tw_wgl_get_proc,
    tw_wgl_swap_interval,
    tw_win32_fullscreen,
    tw_win32_resize_window,
    tw_win32_client_size,
    tw_win32_screen_size,
    tw_win32_window_pos,
    tw_win32_content_scale,
    tw_win32_refresh_rate,
    tw_win32_pointer,
    tw_win32_cursor,
    tw_win32_set_title,
    tw_win32_show,
    tw_win32_move_window,
    tw_win32_size_rules,
};
#define TW_PLATFORM tw_win32_platform

#endif
