// The framebuffer configuration and the GL context through EGL, with the
// same requests, lower bounds and sample halving as the GLX layer, and sRGB
// as a property of the window surface (EGL_KHR_gl_colorspace).
#include <string.h>

#include "internal.h"

// The published numbers of EGL_KHR_gl_colorspace.
enum {
    TW_EGL_GL_COLORSPACE_KHR = 0x309D,
    TW_EGL_GL_COLORSPACE_SRGB_KHR = 0x3089,
};

static bool tw_egl_has_extension(const char *name);
static EGLContext tw_egl_create_requested_context();
static bool tw_egl_es_asked() { return (tw.context_flags_asked & TW_CONTEXT_ES) != 0; }
static EGLConfig tw_egl_choose_config(int mode);
static void tw_egl_read_config();

bool tw_egl_open_display(unsigned int platform, void *native_display) {
    TwEgl &e = tw.egl;
    e.display = eglGetPlatformDisplay(platform, native_display, nullptr);
    if (e.display == EGL_NO_DISPLAY) return false;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(e.display, &major, &minor)) {
        e.display = EGL_NO_DISPLAY;
        return false;
    }
    e.srgb_known = tw_egl_has_extension("EGL_KHR_gl_colorspace");
    return true;
}

static bool tw_egl_has_extension(const char *name) {
    return tw_extension_listed(eglQueryString(tw.egl.display, EGL_EXTENSIONS), name);
}

// EGL has neither colour-index buffers nor stereo: a mode asking for either
// finds no configuration, as it finds no GLX one on Mesa. It has no
// accumulation buffers either; legacy GL's accumulation calls then work on
// none, so that bit asks nothing here.
void tw_egl_choose(int mode) {
    TwEgl &e = tw.egl;
    if (mode & (TW_MODE_INDEX | TW_MODE_STEREO)) tw_fatal("Failed to find suitable pixel format\n");
    e.config = tw_egl_choose_config(mode);
    if (!e.config) tw_fatal("Failed to find suitable pixel format\n");
    tw_egl_read_config();
}

// NOTE: eglChooseConfig orders the configurations that meet the bounds
// otherwise than glXChooseFBConfig does, so the same request got another
// framebuffer on Mesa: 8-bit channels asked for gave a 10-bit configuration
// first (40 matched, under sway and weston), and a depth buffer of 16 bits
// or more gave 16 where GLX gives 32 (EGL sorts shallower depth first, GLX
// deeper), which moved a few edge pixels of the demo against the X11
// build's (1 to 6 in the oracle's shots). So of the configurations that
// meet the bounds, in EGL's order, the first with exactly 8-bit red, green
// and blue is taken, and where a depth buffer was asked for, the first of
// the deepest: the GLX layer's choice (which without the request, as EGL,
// has none).
static EGLConfig tw_egl_glx_like(const EGLint *list, bool deepest) {
    TwEgl &e = tw.egl;
    EGLConfig configs[256];
    EGLint count = 0;
    if (!eglChooseConfig(e.display, list, configs, 256, &count) || count < 1) return nullptr;
    EGLConfig chosen = nullptr;
    EGLint chosen_depth = -1;
    for (EGLint i = 0; i < count; ++i) {
        auto get = [&](EGLint attribute) {
            EGLint value = 0;
            eglGetConfigAttrib(e.display, configs[i], attribute, &value);
            return value;
        };
        if (get(EGL_RED_SIZE) != 8 || get(EGL_GREEN_SIZE) != 8 || get(EGL_BLUE_SIZE) != 8) continue;
        if (!deepest) return configs[i];
        EGLint depth = get(EGL_DEPTH_SIZE);
        if (depth > chosen_depth) {
            chosen = configs[i];
            chosen_depth = depth;
        }
    }
    return chosen;
}

// The same lower bounds as the GLX layer. Only the sample count is ever
// relaxed: halved from 32 down to 1, then one try with sample buffers and no
// count.
static EGLConfig tw_egl_choose_config(int mode) {
    EGLint list[32] = {};
    int n = 0;
    auto add = [&](EGLint attribute, EGLint value) {
        list[n++] = attribute;
        list[n++] = value;
    };
    add(EGL_SURFACE_TYPE, EGL_WINDOW_BIT);
    add(EGL_RENDERABLE_TYPE, tw_egl_es_asked() ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT);
    add(EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER);
    add(EGL_BUFFER_SIZE, 8);
    if (mode & TW_MODE_ALPHA) add(EGL_ALPHA_SIZE, 4);
    if (mode & TW_MODE_DEPTH) add(EGL_DEPTH_SIZE, 16);
    if (mode & TW_MODE_STENCIL) add(EGL_STENCIL_SIZE, 1);
    int samples_at = -1;  // index of the sample-count attribute
    if (mode & TW_MODE_MULTISAMPLE) {
        add(EGL_SAMPLE_BUFFERS, 1);
        samples_at = n;
        add(EGL_SAMPLES, 32);
    }
    list[n] = EGL_NONE;

    for (;;) {
        EGLConfig chosen = tw_egl_glx_like(list, (mode & TW_MODE_DEPTH) != 0);
        if (chosen) return chosen;
        if (samples_at < 0 || list[samples_at + 1] == 0) return nullptr;
        list[samples_at + 1] /= 2;
        // Past 1 sample: end the list after the sample-buffer pair.
        if (list[samples_at + 1] == 0) list[samples_at] = EGL_NONE;
    }
}

// What was obtained, not what was asked for. A window surface always has a
// back buffer; sRGB is the surface's, known once it exists.
static void tw_egl_read_config() {
    TwEgl &e = tw.egl;
    auto get = [&](EGLint attribute, int *field) {
        EGLint value = 0;
        eglGetConfigAttrib(e.display, e.config, attribute, &value);
        *field = value;
    };
    get(EGL_RED_SIZE, &tw.red_bits);
    get(EGL_GREEN_SIZE, &tw.green_bits);
    get(EGL_BLUE_SIZE, &tw.blue_bits);
    get(EGL_ALPHA_SIZE, &tw.alpha_bits);
    get(EGL_DEPTH_SIZE, &tw.depth_bits);
    get(EGL_STENCIL_SIZE, &tw.stencil_bits);
    get(EGL_SAMPLES, &tw.samples);
    tw.double_buffered = 1;
    tw.rgba = 1;
    tw.srgb = 0;
}

// NOTE: at swap interval 1 Mesa's Wayland surfaces wait in eglSwapBuffers
// for the compositor's frame event of the frame before, and a compositor
// sends none for a surface it does not show: the spinning demo hidden in
// sway's scratchpad slept in that wait (0 CPU, in poll) and did not take
// the compositor's close until it was shown again. Swapping at interval 0
// never waits for the compositor, as the GLX layer never does on a server
// without swap control; hidden, the demo then kept drawing (and closed at
// once), as a minimised window does on Windows.
void tw_egl_create_context(void *native_window) {
    TwEgl &e = tw.egl;
    bool srgb = (tw.display_mode & TW_MODE_SRGB) && e.srgb_known;
    EGLAttrib surface_list[3] = {EGL_NONE, EGL_NONE, EGL_NONE};
    if (srgb) {
        surface_list[0] = TW_EGL_GL_COLORSPACE_KHR;
        surface_list[1] = TW_EGL_GL_COLORSPACE_SRGB_KHR;
    }
    e.surface = eglCreatePlatformWindowSurface(e.display, e.config, native_window, surface_list);
    if (e.surface == EGL_NO_SURFACE) tw_fatal("Failed to find suitable pixel format\n");
    tw.srgb = srgb ? 1 : 0;

    bool from_request = tw_context_requested();
    if (!eglBindAPI(tw_egl_es_asked() ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        tw_fatal(from_request ? "Failed to create the requested GL context\n"
                              : "Failed to create the OpenGL context\n");
    if (from_request) {
        e.context = tw_egl_create_requested_context();
        if (e.context == EGL_NO_CONTEXT) tw_fatal("Failed to create the requested GL context\n");
    } else {
        e.context = eglCreateContext(e.display, e.config, EGL_NO_CONTEXT, nullptr);
        if (e.context == EGL_NO_CONTEXT) tw_fatal("Failed to create the OpenGL context\n");
    }
    if (!eglMakeCurrent(e.display, e.surface, e.surface, e.context))
        tw_fatal("Failed to create the OpenGL context\n");
    eglSwapInterval(e.display, 0);
    tw_context_made(from_request);
}

// The request in EGL_KHR_create_context's terms: the core's list has the
// numbers GLX and WGL share, and EGL names the same things otherwise (the
// flag bits alike); ES is an API to bind rather than a profile. Without the
// extension, or the no-error one where that is asked, the request cannot be
// made: no context.
static EGLContext tw_egl_create_requested_context() {
    TwEgl &e = tw.egl;
    enum {
        TW_EGL_CONTEXT_MAJOR_VERSION = 0x3098,
        TW_EGL_CONTEXT_MINOR_VERSION = 0x30FB,
        TW_EGL_CONTEXT_FLAGS_KHR = 0x30FC,
        TW_EGL_CONTEXT_OPENGL_PROFILE_MASK = 0x30FD,
        TW_EGL_CONTEXT_OPENGL_NO_ERROR_KHR = 0x31B3,
        TW_ARB_CONTEXT_MAJOR_VERSION = 0x2091,
        TW_ARB_CONTEXT_MINOR_VERSION = 0x2092,
        TW_ARB_CONTEXT_FLAGS = 0x2094,
        TW_ARB_CONTEXT_PROFILE_MASK = 0x9126,
        TW_ARB_CONTEXT_NO_ERROR = 0x31B3,
        TW_ARB_ES_PROFILE_BIT = 0x4,
    };
    if (!tw_egl_has_extension("EGL_KHR_create_context")) return EGL_NO_CONTEXT;
    if ((tw.context_flags_asked & TW_CONTEXT_NO_ERROR) &&
        !tw_egl_has_extension("EGL_KHR_create_context_no_error"))
        return EGL_NO_CONTEXT;
    int asked[TW_CONTEXT_ATTRIBUTE_INTS] = {};
    int n = tw_context_attributes(asked);
    EGLint list[TW_CONTEXT_ATTRIBUTE_INTS + 1] = {};
    int m = 0;
    for (int i = 0; i + 1 < n; i += 2) {
        EGLint value = asked[i + 1];
        EGLint attribute = EGL_NONE;
        switch (asked[i]) {
        case TW_ARB_CONTEXT_MAJOR_VERSION: attribute = TW_EGL_CONTEXT_MAJOR_VERSION; break;
        case TW_ARB_CONTEXT_MINOR_VERSION: attribute = TW_EGL_CONTEXT_MINOR_VERSION; break;
        case TW_ARB_CONTEXT_FLAGS: attribute = TW_EGL_CONTEXT_FLAGS_KHR; break;
        case TW_ARB_CONTEXT_NO_ERROR: attribute = TW_EGL_CONTEXT_OPENGL_NO_ERROR_KHR; break;
        case TW_ARB_CONTEXT_PROFILE_MASK:
            value &= ~TW_ARB_ES_PROFILE_BIT;
            if (value) attribute = TW_EGL_CONTEXT_OPENGL_PROFILE_MASK;
            break;
        }
        if (attribute == EGL_NONE) continue;
        list[m++] = attribute;
        list[m++] = value;
    }
    list[m] = EGL_NONE;
    return eglCreateContext(e.display, e.config, EGL_NO_CONTEXT, list);
}

// Any name EGL knows, GL's and EGL's own (EGL 1.5 hands out core functions
// too).
TwGLProc tw_egl_get_proc(const char *name) {
    return reinterpret_cast<TwGLProc>(eglGetProcAddress(name));
}

// EGL clamps an interval to the configuration's range and has no negative
// (adaptive) one.
int tw_egl_swap_interval(int interval) {
    TwEgl &e = tw.egl;
    if (interval < 0 || e.surface == EGL_NO_SURFACE) return 0;
    return eglSwapInterval(e.display, interval) ? 1 : 0;
}

void tw_egl_release_context() {
    TwEgl &e = tw.egl;
    if (e.display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (e.context != EGL_NO_CONTEXT) eglDestroyContext(e.display, e.context);
    if (e.surface != EGL_NO_SURFACE) eglDestroySurface(e.display, e.surface);
    e.context = EGL_NO_CONTEXT;
    e.surface = EGL_NO_SURFACE;
}

int tw_egl_swap_buffers() {
    TwEgl &e = tw.egl;
    if (e.surface == EGL_NO_SURFACE) return 0;
    return eglSwapBuffers(e.display, e.surface) ? 1 : 0;
}
