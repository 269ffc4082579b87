// The EGL layer: a display, the framebuffer configuration, a window surface
// and its GL context, for any window system EGL has a platform for. The
// Wayland backend uses it; it names no window-system type, so X11 could.
#ifndef TARNWICK_EGL_CONTEXT_H
#define TARNWICK_EGL_CONTEXT_H

// No X11 types from eglplatform.h: the native handles are plain pointers.
#ifndef EGL_NO_X11
#define EGL_NO_X11
#endif
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "tarnwick.h"

// What only the EGL layer knows; the record's member `egl`.
struct TwEgl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int srgb_known = 0;  // EGL_KHR_gl_colorspace: sRGB window surfaces can be asked for
};

// The display of a native one on an EGL platform (EGL_PLATFORM_WAYLAND_KHR,
// EGL_PLATFORM_X11_KHR); false when EGL cannot be had there.
bool tw_egl_open_display(unsigned int platform, void *native_display);
// Chooses the configuration for a display mode (and for an ES context, if
// one is asked for) and fills the framebuffer fields, or ends the process.
void tw_egl_choose(int mode);
// The window surface on the native window (for Wayland a wl_egl_window, for
// X11 a pointer to the Window) and the context (the one asked for through
// EGL_KHR_create_context, else the classic one), made current and told to
// the core (tw_context_made); fatal on failure.
void tw_egl_create_context(void *native_window);
void tw_egl_release_context();
int tw_egl_swap_buffers();  // nonzero on success
// With the context current: a GL or EGL function by name, or null; the swap
// interval, nonzero when EGL took it.
TwGLProc tw_egl_get_proc(const char *name);
int tw_egl_swap_interval(int interval);

#endif
