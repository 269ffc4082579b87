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

// What only the Win32 backend knows; the record's member `win32`.
struct TwWin32 {
    // Platform handles and extension entry points.
    HINSTANCE hinstance = nullptr;
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    TwChoosePixelFormatFn choose_pixel_format_fn = nullptr;
    TwGetPixelFormatAttribFn get_pixel_format_attrib_fn = nullptr;

    // Window state: what fullscreen needs to come back to a maximised window,
    // and what WM_SIZE last said about minimising.
    int maximised = 0;        // the last WM_SIZE said SIZE_MAXIMIZED
    int saved_maximised = 0;  // maximised when it went fullscreen
    WINDOWPLACEMENT saved_placement = {};  // its normal placement then
    int minimised = 0;        // the last WM_SIZE said SIZE_MINIMIZED

    // Input state.
    unsigned int char_high = 0;  // a high surrogate waiting for its low half; 0: none
};
#define TW_PLATFORM_STATE TwWin32 win32

// Window and lifecycle.
LRESULT CALLBACK tw_window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                LPARAM lparam);
void tw_release_context();

// Extended pixel formats: 0 when the window exists, -1 when declined.
int tw_create_with_extensions(const char *title, int w, int h);
int tw_choose_format(int mode);

// Input: handles a key or mouse message; false for any other message.
bool tw_input_message(UINT message, WPARAM wparam, LPARAM lparam);
// The loop's retrieval and dispatch of one message; `wait` blocks in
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

#endif
