// The Win32/WGL backend's sub-record and its internal operations.
#ifndef TARNWICK_WIN32_PLATFORM_H
#define TARNWICK_WIN32_PLATFORM_H

#include <windows.h>

// The shapes of wglChoosePixelFormatARB and wglGetPixelFormatAttribivARB;
// the EXT entry points have the same shapes.
typedef BOOL(WINAPI *TwChoosePixelFormatFn)(HDC dc, const int *int_attribs,
                                            const FLOAT *float_attribs,
                                            UINT max_formats, int *formats,
                                            UINT *count);
typedef BOOL(WINAPI *TwGetPixelFormatAttribFn)(HDC dc, int format, int layer,
                                               UINT count, const int *attribs,
                                               int *values);
// The shape of wglCreateContextAttribsARB.
typedef HGLRC(WINAPI *TwCreateContextAttribsFn)(HDC dc, HGLRC share, const int *attribs);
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

    // Multi-axis controllers seen since the window opened.
    TwDofDevices dof;
};
#define TW_PLATFORM_STATE TwWin32 win32

// Window and lifecycle.
LRESULT CALLBACK tw_window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                LPARAM lparam);
void tw_release_context();

// Extended pixel formats: 0 when the window exists, -1 when declined.
int tw_create_with_extensions(const char *title, int w, int h);
int tw_choose_format(int mode);

// The GL context (wgl_context.cpp): the probe's fetch, with its throw-away
// context current on `dc`; and hglrc created on hdc and made current, as
// the classic wglCreateContext without a request. Every failure is fatal.
void tw_wgl_fetch_context_entry_points(HDC dc);
void tw_wgl_create_context();

// Input: handles a key or mouse message; false for any other message, and
// for a wheel or side-button message with no callback to take it.
bool tw_input_message(UINT message, WPARAM wparam, LPARAM lparam);
// The loop's retrieval and dispatch of one message; `wait` blocks in
// GetMessage, otherwise PeekMessage, whose result is returned.
struct TwMessage {
    MSG msg;
    bool wide;  // retrieved in UTF-16 form, to be dispatched the same way
};
BOOL tw_retrieve(TwMessage *m, bool wait);
void tw_dispatch(const TwMessage *m);
// Refreshes `modifiers` from the keyboard state of the message being handled.
void tw_update_modifiers();
int tw_translate_key(int vk);

// Placement: rectangles computed in 64 bits and handed to the platform in
// the int range.
void tw_frame(long long left, long long top, long long right, long long bottom, RECT *frame);
int tw_saturate(long long value);
int tw_span(int start, long long end);
// Multi-axis controllers: registration once the window exists, and the
// window procedure's two raw-input messages.
void tw_dof_register();
void tw_dof_input(WPARAM wparam, LPARAM lparam);
void tw_dof_device_change(WPARAM wparam, LPARAM lparam);

#endif
