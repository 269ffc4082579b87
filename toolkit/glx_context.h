// The GLX layer: the framebuffer configuration and the GL context of an X
// window, beside the X11 window backend, which reaches GLX only through
// these functions (glx_context.cpp).
#ifndef TARNWICK_GLX_CONTEXT_H
#define TARNWICK_GLX_CONTEXT_H

#include <X11/Xlib.h>
// Legacy: keeps GL/glx.h from pulling in the extension header; the few
// extension constants needed are defined where they are used.
#define GLX_GLXEXT_LEGACY
#include <GL/glx.h>

#include "tarnwick.h"

// Context and configuration: the visual to create the window with, then the
// context once the window exists, current and told to the core; its release
// as the window goes.
void tw_glx_choose(int mode);
void tw_glx_create_context();
void tw_glx_release_context();
int tw_glx_swap_buffers();  // nonzero on success
// With the context current: a GL or GLX function by name, or null; the swap
// interval, nonzero when the server took it.
TwGLProc tw_glx_get_proc(const char *name);
int tw_glx_swap_interval(int interval);

#endif
