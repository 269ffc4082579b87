// The Win32 backend's shared record and internal operations.
//
// Everything the toolkit knows lives in the one TwState record, `tw`. Any
// other mutable global in the toolkit is a bug.
#ifndef TARNWICK_WIN32_PLATFORM_H
#define TARNWICK_WIN32_PLATFORM_H

#include <windows.h>

#include "tarnwick.h"

// The shapes of wglChoosePixelFormatARB and wglGetPixelFormatAttribivARB;
// the EXT entry points have the same shapes.
typedef BOOL(WINAPI *TwChoosePixelFormatFn)(HDC dc, const int *int_attribs,
                                            const FLOAT *float_attribs,
                                            UINT max_formats, int *formats,
                                            UINT *count);
typedef BOOL(WINAPI *TwGetPixelFormatAttribFn)(HDC dc, int format, int layer,
                                               UINT count, const int *attribs,
                                               int *values);

// Multi-axis controllers (3D mice) read through Raw Input: a small table of
// devices keyed by the device handle, each with the device's preparsed HID
// data copied into fixed storage. A device whose data does not fit, or that
// is no multi-axis controller, keeps a slot marked ignored, so that its
// reports cost one table look-up each.
constexpr int TW_DOF_DEVICES = 4;
constexpr int TW_DOF_PREPARSED_BYTES = 8192;
constexpr int TW_DOF_BUTTONS = 64;  // usages 1..64 of the button page

enum TwDofSlot : int { TW_DOF_FREE = 0, TW_DOF_USABLE = 1, TW_DOF_IGNORED = 2 };

// How one HID axis (X..Rz) of a device is read.
struct TwDofAxis {
    int present = 0;
    int is_signed = 0;      // the logical minimum is negative
    int bits = 0;           // field width, 1..32
    long long centre = 0;   // subtracted from an unsigned reading
    unsigned short link_collection = 0;
};

struct TwDofDevice {
    HANDLE handle = nullptr;
    int slot = TW_DOF_FREE;
    int has_buttons = 0;
    unsigned long long buttons_down = 0;  // bit n: button n held
    TwDofAxis axes[6] = {};               // by HID usage, X..Rz
    alignas(8) unsigned char preparsed[TW_DOF_PREPARSED_BYTES] = {};
};

struct TwDofDevices {
    TwDofDevice device[TW_DOF_DEVICES] = {};
};

struct TwState {
    // Configuration, set before the window opens.
    int init_x = -1;  // -1: no position chosen yet
    int init_y = 0;
    int init_width = 256;  // requested client size
    int init_height = 256;
    int display_mode = 0;

    // Platform handles and extension entry points.
    HINSTANCE hinstance = nullptr;
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    TwChoosePixelFormatFn choose_pixel_format_fn = nullptr;
    TwGetPixelFormatAttribFn get_pixel_format_attrib_fn = nullptr;

    // Framebuffer properties of the pixel format in use.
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

    // Window state.
    int win_width = 0;  // last known client size
    int win_height = 0;
    int visible = 0;
    int fullscreen = 0;
    int saved_x = 0;  // outer corner before fullscreen
    int saved_y = 0;
    int maximised = 0;        // the last WM_SIZE said SIZE_MAXIMIZED
    int saved_maximised = 0;  // maximised when it went fullscreen
    WINDOWPLACEMENT saved_placement = {};  // its normal placement then

    // Main-loop state.
    int redraw_pending = 0;
    int reshape_pending = 0;
    int quit = 0;  // never cleared once set
    int destroyed = 0;  // WM_DESTROY came: the window and the context are gone

    // Input state.
    int modifiers = 0;  // TW_MOD_* bits only
    int key_x = 0;      // the pointer in client coordinates, written just
    int key_y = 0;      // before a key callback is called
    unsigned int char_high = 0;  // a high surrogate waiting for its low half; 0: none
    int minimised = 0;           // the last WM_SIZE said SIZE_MINIMIZED

    // Clock.
    unsigned int clock_start = 0;  // 0: not started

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

    // Multi-axis controllers seen since the window opened.
    TwDofDevices dof;
};

extern TwState tw;

// State and main loop.
[[noreturn]] void tw_fatal(const char *message);
int tw_write(int descriptor, const void *bytes, int length);
[[noreturn]] void tw_exit(int status);
void tw_client_size(int *width, int *height);
void tw_screen_size(int *width, int *height);

// Window and lifecycle.
LRESULT CALLBACK tw_window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                LPARAM lparam);
void tw_release_context();

// Extended pixel formats: 0 when the window exists, -1 when declined.
int tw_create_with_extensions(const char *title, int w, int h);
int tw_choose_format(int mode);

// Input: handles a key or mouse message; false for any other message.
bool tw_input_message(UINT message, WPARAM wparam, LPARAM lparam);
// The main loop's retrieval and dispatch of one message; `wait` blocks in
// GetMessage, otherwise PeekMessage, whose result is returned.
struct TwMessage {
    MSG msg;
    bool wide;  // retrieved in UTF-16 form, to be dispatched the same way
};
BOOL tw_retrieve(TwMessage *m, bool wait);
void tw_dispatch(const TwMessage *m);
// Tells the visibility callback about minimising and restoring (WM_SIZE).
void tw_size_visibility(WPARAM kind);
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

// Queries and clock.
void tw_window_pos(int *x, int *y);
int tw_elapsed_ms();

#endif
