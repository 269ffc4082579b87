// The framebuffer configuration and the GL context: GLX 1.3 configurations
// where the server has them, the classic visual choice otherwise.
#include <string.h>

#include "internal.h"

// The published numbers of GLX_ARB_multisample and of
// GLX_ARB_framebuffer_sRGB (GLX_EXT_framebuffer_sRGB uses the same one).
enum {
    TW_GLX_SAMPLE_BUFFERS_ARB = 100000,
    TW_GLX_SAMPLES_ARB = 100001,
    TW_GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB = 0x20B2,
};

static bool tw_glx_has_extension(const char *name);
static GLXFBConfig tw_glx_choose_config(int mode, bool srgb_known);
static void tw_glx_read_config(bool srgb_known);
static void tw_glx_choose_classic_visual(int mode);

// Fills tw.x11.visual (and fbconfig on the GLX 1.3 path) and the
// framebuffer fields, or ends the process.
void tw_glx_choose(int mode) {
    TwX11 &p = tw.x11;
    int major = 0, minor = 0;
    if (!glXQueryVersion(p.display, &major, &minor) || (major == 1 && minor < 3)) {
        tw_glx_choose_classic_visual(mode);
        return;
    }
    bool srgb_known = tw_glx_has_extension("GLX_ARB_framebuffer_sRGB") ||
                      tw_glx_has_extension("GLX_EXT_framebuffer_sRGB");
    p.fbconfig = tw_glx_choose_config(mode, srgb_known);
    if (!p.fbconfig) tw_fatal("Failed to find suitable pixel format\n");
    p.visual = glXGetVisualFromFBConfig(p.display, p.fbconfig);
    if (!p.visual) tw_fatal("Failed to find suitable pixel format\n");
    tw_glx_read_config(srgb_known);
}

// Whole names only: one extension's name can be the start of another's.
static bool tw_glx_has_extension(const char *name) {
    const char *list = glXQueryExtensionsString(tw.x11.display, tw.x11.screen);
    size_t length = strlen(name);
    for (const char *at = list; at && (at = strstr(at, name)) != nullptr; at += length) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// The same lower bounds as the Windows extended path. Only the sample count
// is ever relaxed: halved from 32 down to 1, then one try with sample buffers
// and no count.
static GLXFBConfig tw_glx_choose_config(int mode, bool srgb_known) {
    int list[40] = {};
    int n = 0;
    auto add = [&](int attribute, int value) {
        list[n++] = attribute;
        list[n++] = value;
    };
    add(GLX_X_RENDERABLE, True);
    add(GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT);
    if (mode & TW_MODE_DOUBLE) add(GLX_DOUBLEBUFFER, True);
    add(GLX_RENDER_TYPE, (mode & TW_MODE_INDEX) ? GLX_COLOR_INDEX_BIT : GLX_RGBA_BIT);
    add(GLX_BUFFER_SIZE, 8);
    if (mode & TW_MODE_ALPHA) add(GLX_ALPHA_SIZE, 4);
    if (mode & TW_MODE_DEPTH) add(GLX_DEPTH_SIZE, 16);
    if (mode & TW_MODE_STENCIL) add(GLX_STENCIL_SIZE, 1);
    if (mode & TW_MODE_ACCUM) add(GLX_ACCUM_RED_SIZE, 1);
    if (mode & TW_MODE_STEREO) add(GLX_STEREO, True);
    if ((mode & TW_MODE_SRGB) && srgb_known) add(TW_GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB, True);
    int samples_at = -1;  // index of the sample-count attribute
    if (mode & TW_MODE_MULTISAMPLE) {
        add(TW_GLX_SAMPLE_BUFFERS_ARB, 1);
        samples_at = n;
        add(TW_GLX_SAMPLES_ARB, 32);
    }
    list[n] = None;

    for (;;) {
        int count = 0;
        GLXFBConfig *configs =
            glXChooseFBConfig(tw.x11.display, tw.x11.screen, list, &count);
        if (configs && count >= 1) {
            GLXFBConfig chosen = configs[0];
            XFree(configs);
            return chosen;
        }
        if (configs) XFree(configs);
        if (samples_at < 0 || list[samples_at + 1] == 0) return nullptr;
        list[samples_at + 1] /= 2;
        // Past 1 sample: end the list after the sample-buffer pair.
        if (list[samples_at + 1] == 0) list[samples_at] = None;
    }
}

// What was obtained, not what was asked for.
static void tw_glx_read_config(bool srgb_known) {
    TwX11 &p = tw.x11;
    auto get = [&](int attribute, int *field) {
        *field = 0;
        glXGetFBConfigAttrib(p.display, p.fbconfig, attribute, field);
    };
    get(GLX_RED_SIZE, &tw.red_bits);
    get(GLX_GREEN_SIZE, &tw.green_bits);
    get(GLX_BLUE_SIZE, &tw.blue_bits);
    get(GLX_ALPHA_SIZE, &tw.alpha_bits);
    get(GLX_DEPTH_SIZE, &tw.depth_bits);
    get(GLX_STENCIL_SIZE, &tw.stencil_bits);
    get(GLX_DOUBLEBUFFER, &tw.double_buffered);
    tw.srgb = 0;
    if (srgb_known) get(TW_GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB, &tw.srgb);
    get(TW_GLX_SAMPLES_ARB, &tw.samples);
    // The pixel type the configuration has, and the context is made of that
    // type (tw_glx_create_context). One that has both takes the mode's.
    int render_type = 0;
    get(GLX_RENDER_TYPE, &render_type);
    bool has_rgba = (render_type & GLX_RGBA_BIT) != 0;
    bool has_index = (render_type & GLX_COLOR_INDEX_BIT) != 0;
    tw.rgba = has_rgba && !(has_index && (tw.display_mode & TW_MODE_INDEX)) ? 1 : 0;
}

// Before GLX 1.3 a visual is all there is: no multisampling and no sRGB, as
// on the Windows classic path, and double buffering asked for whatever the
// mode says.
static void tw_glx_choose_classic_visual(int mode) {
    TwX11 &p = tw.x11;
    int list[24] = {};
    int n = 0;
    if (!(mode & TW_MODE_INDEX)) list[n++] = GLX_RGBA;
    list[n++] = GLX_DOUBLEBUFFER;
    if (mode & TW_MODE_STEREO) list[n++] = GLX_STEREO;
    auto add = [&](int attribute, int value) {
        list[n++] = attribute;
        list[n++] = value;
    };
    add(GLX_BUFFER_SIZE, 24);
    if (mode & TW_MODE_ALPHA) add(GLX_ALPHA_SIZE, 8);
    if (mode & TW_MODE_ACCUM) add(GLX_ACCUM_RED_SIZE, 8);
    if (mode & TW_MODE_DEPTH) add(GLX_DEPTH_SIZE, 24);
    if (mode & TW_MODE_STENCIL) add(GLX_STENCIL_SIZE, 8);
    list[n] = None;

    p.visual = glXChooseVisual(p.display, p.screen, list);
    if (!p.visual) tw_fatal("Failed to find suitable pixel format\n");
    auto get = [&](int attribute, int *field) {
        *field = 0;
        glXGetConfig(p.display, p.visual, attribute, field);
    };
    get(GLX_RED_SIZE, &tw.red_bits);
    get(GLX_GREEN_SIZE, &tw.green_bits);
    get(GLX_BLUE_SIZE, &tw.blue_bits);
    get(GLX_ALPHA_SIZE, &tw.alpha_bits);
    get(GLX_DEPTH_SIZE, &tw.depth_bits);
    get(GLX_STENCIL_SIZE, &tw.stencil_bits);
    get(GLX_DOUBLEBUFFER, &tw.double_buffered);
    get(GLX_RGBA, &tw.rgba);
    tw.samples = 0;
    tw.srgb = 0;
}

// Direct rendering where the server allows it; an X error (a visual the
// server cannot render to, for one) counts as failure like a null context.
// NOTE: GLX reports a refused context through the error handler as well as
// with a null result: LIBGL_ALWAYS_INDIRECT=1 against an Xvfb without
// indirect GLX gave BadValue from GLX CreateNewContext and a null context
// (tests/x11/misuse_test.cpp, context-refused). The handler only records it,
// so the failure ends here with the toolkit's own message.
void tw_glx_create_context() {
    TwX11 &p = tw.x11;
    tw_x11_trap_errors();
    if (p.fbconfig)
        p.context = glXCreateNewContext(p.display, p.fbconfig,
                                        tw.rgba ? GLX_RGBA_TYPE : GLX_COLOR_INDEX_TYPE, nullptr,
                                        True);
    else
        p.context = glXCreateContext(p.display, p.visual, nullptr, True);
    if (tw_x11_untrap_errors() != 0 || !p.context)
        tw_fatal("Failed to create the OpenGL context\n");
    glXMakeCurrent(p.display, p.window, p.context);
}

void tw_glx_release_context() {
    TwX11 &p = tw.x11;
    glXMakeCurrent(p.display, None, nullptr);
    glXDestroyContext(p.display, p.context);
}

int tw_platform_swap_buffers() {
    if (!tw.x11.window) return 0;
    glXSwapBuffers(tw.x11.display, tw.x11.window);
    return 1;
}
