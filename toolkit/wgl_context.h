// The WGL layer: the pixel format and the GL context of a window on
// Windows, beside the Win32 window backend, which reaches WGL only through
// these functions (wgl_pixel_format.cpp, wgl_context.cpp).
#ifndef TARNWICK_WGL_CONTEXT_H
#define TARNWICK_WGL_CONTEXT_H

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
// The shape of wglCreateContextAttribsARB.
typedef HGLRC(WINAPI *TwCreateContextAttribsFn)(HDC dc, HGLRC share, const int *attribs);

// Extended pixel formats (wgl_pixel_format.cpp): the window made with one,
// its context current: 0; -1 when declined, and the caller takes the
// classic path. And the format chosen for a display mode.
int tw_wgl_create_with_extensions(const char *title, int w, int h);
int tw_wgl_choose_format(int mode);

// The GL context (wgl_context.cpp): the probe's fetch, with its throw-away
// context current on `dc`; and hglrc created on hdc and made current, as
// the classic wglCreateContext without a request. Every failure is fatal.
void tw_wgl_fetch_context_entry_points(HDC dc);
void tw_wgl_create_context();
// Made not current and deleted, as the window goes.
void tw_wgl_release_context();
int tw_wgl_swap_buffers();  // nonzero on success
// With the context current: a GL function by name, or null; the swap
// interval, nonzero when the driver took it.
TwGLProc tw_wgl_get_proc(const char *name);
int tw_wgl_swap_interval(int interval);

#endif
