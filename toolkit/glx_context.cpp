// The framebuffer configuration and the GL context: GLX 1.3 configurations
// where the server has them, the classic visual choice otherwise; the
// context asked for through GLX_ARB_create_context; GL function loading and
// the swap interval.
#include <stdio.h>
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
static bool tw_glx_has_configs();
static GLXFBConfig tw_glx_choose_config(int mode, bool srgb_known);
static void tw_glx_read_config(bool srgb_known);
static void tw_glx_choose_classic_visual(int mode);

// Fills tw.x11.visual (and fbconfig on the GLX 1.3 path) and the
// framebuffer fields, or ends the process.
void tw_glx_choose(int mode) {
    TwX11 &p = tw.x11;
    if (!tw_glx_has_configs()) {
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

// GLX 1.3 configurations on both sides, found without glXQueryVersion,
// whose question to the server costs a round trip before the first frame:
// the library's version is its own to tell, and the library fetched the
// server's configurations when it set the connection up, which a server
// older than 1.3 (without the SGIX ones either) has none of. A version that
// cannot be read counts as older.
static bool tw_glx_has_configs() {
    TwX11 &p = tw.x11;
    const char *version = glXGetClientString(p.display, GLX_VERSION);
    int major = 0, minor = 0;
    if (!version || sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    if (major == 1 && minor < 3) return false;
    int count = 0;
    GLXFBConfig *configs = glXGetFBConfigs(p.display, p.screen, &count);
    if (configs) XFree(configs);
    return count > 0;
}

// The extensions that both the client library and the server have, the
// ones a direct context can use.
static bool tw_glx_has_extension(const char *name) {
    return tw_extension_listed(glXQueryExtensionsString(tw.x11.display, tw.x11.screen), name);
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
//
// A context request goes through GLX_ARB_create_context where the server
// has it and the window has a GLX 1.3 configuration; otherwise the classic
// context is made, which must then meet the request by itself
// (tw_context_made).
static bool tw_glx_can_express_request();
static GLXContext tw_glx_create_requested_context();

void tw_glx_create_context() {
    TwX11 &p = tw.x11;
    bool from_request =
        tw_context_requested() && p.fbconfig && tw_glx_has_extension("GLX_ARB_create_context");
    if (from_request && !tw_glx_can_express_request())
        tw_fatal("Failed to create the requested GL context\n");
    tw_x11_trap_errors();
    if (from_request)
        p.context = tw_glx_create_requested_context();
    else if (p.fbconfig)
        p.context = glXCreateNewContext(p.display, p.fbconfig,
                                        tw.rgba ? GLX_RGBA_TYPE : GLX_COLOR_INDEX_TYPE, nullptr,
                                        True);
    else
        p.context = glXCreateContext(p.display, p.visual, nullptr, True);
    // NOTE: a version the driver does not have (4.6 under Mesa 22.3) is
    // refused with the X error GLXBadFBConfig as well as a null context
    // (FINDINGS.md r); trapped, it ends here as any refusal.
    if (tw_x11_untrap_errors() != 0 || !p.context)
        tw_fatal(from_request ? "Failed to create the requested GL context\n"
                              : "Failed to create the OpenGL context\n");
    glXMakeCurrent(p.display, p.window, p.context);
    tw_context_made(from_request);
}

// The profile attribute exists with GLX_ARB_create_context_profile, its ES
// bit with GLX_EXT_create_context_es2_profile, the no-error attribute with
// GLX_ARB_create_context_no_error.
static bool tw_glx_can_express_request() {
    int asked = tw.context_flags_asked;
    if ((asked & (TW_CONTEXT_CORE | TW_CONTEXT_COMPAT | TW_CONTEXT_ES)) &&
        !tw_glx_has_extension("GLX_ARB_create_context_profile"))
        return false;
    if ((asked & TW_CONTEXT_ES) && !tw_glx_has_extension("GLX_EXT_create_context_es2_profile"))
        return false;
    if ((asked & TW_CONTEXT_NO_ERROR) && !tw_glx_has_extension("GLX_ARB_create_context_no_error"))
        return false;
    return true;
}

typedef GLXContext (*TwGLXCreateContextAttribsFn)(Display *display, GLXFBConfig config,
                                                  GLXContext share, Bool direct, const int *attribs);

// The request's attributes and the pixel type of the configuration, as the
// classic context is made of it.
static GLXContext tw_glx_create_requested_context() {
    TwX11 &p = tw.x11;
    auto create = reinterpret_cast<TwGLXCreateContextAttribsFn>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glXCreateContextAttribsARB")));
    if (!create) return nullptr;
    int list[TW_CONTEXT_ATTRIBUTE_INTS + 3] = {};
    int n = tw_context_attributes(list);
    list[n++] = GLX_RENDER_TYPE;
    list[n++] = tw.rgba ? GLX_RGBA_TYPE : GLX_COLOR_INDEX_TYPE;
    list[n] = None;
    return create(p.display, p.fbconfig, nullptr, True, list);
}

void tw_glx_release_context() {
    TwX11 &p = tw.x11;
    glXMakeCurrent(p.display, None, nullptr);
    glXDestroyContext(p.display, p.context);
}

int tw_glx_swap_buffers() {
    if (!tw.x11.window) return 0;
    glXSwapBuffers(tw.x11.display, tw.x11.window);
    tw_x11_ready_input();  // x11_input.cpp: once the first frame is out
    return 1;
}

// The GLX functions of extensions, by the extension that brings each: a
// function of GLX itself (1.0 to 1.4) needs none ("").
struct TwGLXFunction {
    const char *name;
    const char *extension;
};
static const TwGLXFunction tw_glx_functions[] = {
    {"glXChooseVisual", ""}, {"glXCreateContext", ""}, {"glXDestroyContext", ""},
    {"glXMakeCurrent", ""}, {"glXCopyContext", ""}, {"glXSwapBuffers", ""},
    {"glXCreateGLXPixmap", ""}, {"glXDestroyGLXPixmap", ""}, {"glXQueryExtension", ""},
    {"glXQueryVersion", ""}, {"glXIsDirect", ""}, {"glXGetConfig", ""},
    {"glXGetCurrentContext", ""}, {"glXGetCurrentDrawable", ""}, {"glXWaitGL", ""},
    {"glXWaitX", ""}, {"glXUseXFont", ""}, {"glXQueryExtensionsString", ""},
    {"glXQueryServerString", ""}, {"glXGetClientString", ""}, {"glXGetCurrentDisplay", ""},
    {"glXChooseFBConfig", ""}, {"glXGetFBConfigAttrib", ""}, {"glXGetFBConfigs", ""},
    {"glXGetVisualFromFBConfig", ""}, {"glXCreateWindow", ""}, {"glXDestroyWindow", ""},
    {"glXCreatePixmap", ""}, {"glXDestroyPixmap", ""}, {"glXCreatePbuffer", ""},
    {"glXDestroyPbuffer", ""}, {"glXQueryDrawable", ""}, {"glXCreateNewContext", ""},
    {"glXMakeContextCurrent", ""}, {"glXGetCurrentReadDrawable", ""}, {"glXQueryContext", ""},
    {"glXSelectEvent", ""}, {"glXGetSelectedEvent", ""}, {"glXGetProcAddress", ""},
    {"glXGetProcAddressARB", "GLX_ARB_get_proc_address"},
    {"glXCreateContextAttribsARB", "GLX_ARB_create_context"},
    {"glXSwapIntervalEXT", "GLX_EXT_swap_control"},
    {"glXSwapIntervalMESA", "GLX_MESA_swap_control"},
    {"glXGetSwapIntervalMESA", "GLX_MESA_swap_control"},
    {"glXSwapIntervalSGI", "GLX_SGI_swap_control"},
    {"glXGetVideoSyncSGI", "GLX_SGI_video_sync"},
    {"glXWaitVideoSyncSGI", "GLX_SGI_video_sync"},
    {"glXMakeCurrentReadSGI", "GLX_SGI_make_current_read"},
    {"glXGetCurrentReadDrawableSGI", "GLX_SGI_make_current_read"},
    {"glXBindTexImageEXT", "GLX_EXT_texture_from_pixmap"},
    {"glXReleaseTexImageEXT", "GLX_EXT_texture_from_pixmap"},
    {"glXGetCurrentDisplayEXT", "GLX_EXT_import_context"},
    {"glXQueryContextInfoEXT", "GLX_EXT_import_context"},
    {"glXGetContextIDEXT", "GLX_EXT_import_context"},
    {"glXImportContextEXT", "GLX_EXT_import_context"},
    {"glXFreeContextEXT", "GLX_EXT_import_context"},
    {"glXCopySubBufferMESA", "GLX_MESA_copy_sub_buffer"},
    {"glXQueryCurrentRendererIntegerMESA", "GLX_MESA_query_renderer"},
    {"glXQueryCurrentRendererStringMESA", "GLX_MESA_query_renderer"},
    {"glXQueryRendererIntegerMESA", "GLX_MESA_query_renderer"},
    {"glXQueryRendererStringMESA", "GLX_MESA_query_renderer"},
    {"glXGetSyncValuesOML", "GLX_OML_sync_control"},
    {"glXGetMscRateOML", "GLX_OML_sync_control"},
    {"glXSwapBuffersMscOML", "GLX_OML_sync_control"},
    {"glXWaitForMscOML", "GLX_OML_sync_control"},
    {"glXWaitForSbcOML", "GLX_OML_sync_control"},
    {"glXGetFBConfigAttribSGIX", "GLX_SGIX_fbconfig"},
    {"glXChooseFBConfigSGIX", "GLX_SGIX_fbconfig"},
    {"glXCreateGLXPixmapWithConfigSGIX", "GLX_SGIX_fbconfig"},
    {"glXCreateContextWithConfigSGIX", "GLX_SGIX_fbconfig"},
    {"glXGetVisualFromFBConfigSGIX", "GLX_SGIX_fbconfig"},
    {"glXGetFBConfigFromVisualSGIX", "GLX_SGIX_fbconfig"},
    {"glXCreateGLXPbufferSGIX", "GLX_SGIX_pbuffer"},
    {"glXDestroyGLXPbufferSGIX", "GLX_SGIX_pbuffer"},
    {"glXQueryGLXPbufferSGIX", "GLX_SGIX_pbuffer"},
    {"glXSelectEventSGIX", "GLX_SGIX_pbuffer"},
    {"glXGetSelectedEventSGIX", "GLX_SGIX_pbuffer"},
};

// NOTE: glXGetProcAddressARB hands out a function for every name, known or
// not (Mesa's dispatch makes a stub for any gl name), so for gl names the
// toolkit cannot tell either. For glX names it can, and must:
// glXSwapIntervalEXT comes back non-null on an Xvfb that has no swap control
// at all, and calling it crashes (FINDINGS.md r). So a glX function is
// handed out only when its extension is advertised, and one not in the
// table above never.
TwGLProc tw_glx_get_proc(const char *name) {
    if (strncmp(name, "glX", 3) == 0) {
        const char *extension = nullptr;
        for (const TwGLXFunction &f : tw_glx_functions)
            if (strcmp(f.name, name) == 0) extension = f.extension;
        if (!extension || (*extension && !tw_glx_has_extension(extension))) return nullptr;
    }
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name));
}

typedef void (*TwGLXSwapIntervalEXTFn)(Display *display, GLXDrawable drawable, int interval);
typedef int (*TwGLXSwapIntervalMESAFn)(unsigned interval);
typedef int (*TwGLXSwapIntervalSGIFn)(int interval);

// The first swap control the server advertises: GLX_EXT_swap_control (a
// negative interval only with GLX_EXT_swap_control_tear), which reports a
// refusal as an X error, then GLX_MESA_swap_control and
// GLX_SGI_swap_control, which return 0 for success; the SGI one takes no 0.
int tw_glx_swap_interval(int interval) {
    TwX11 &p = tw.x11;
    auto proc = [](const char *name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name));
    };
    if (tw_glx_has_extension("GLX_EXT_swap_control")) {
        if (interval < 0 && !tw_glx_has_extension("GLX_EXT_swap_control_tear")) return 0;
        auto swap_interval = reinterpret_cast<TwGLXSwapIntervalEXTFn>(proc("glXSwapIntervalEXT"));
        tw_x11_trap_errors();
        swap_interval(p.display, p.window, interval);
        return tw_x11_untrap_errors() == 0 ? 1 : 0;
    }
    if (interval < 0) return 0;
    if (tw_glx_has_extension("GLX_MESA_swap_control"))
        return reinterpret_cast<TwGLXSwapIntervalMESAFn>(proc("glXSwapIntervalMESA"))(
                   static_cast<unsigned>(interval)) == 0 ? 1 : 0;
    if (interval > 0 && tw_glx_has_extension("GLX_SGI_swap_control"))
        return reinterpret_cast<TwGLXSwapIntervalSGIFn>(proc("glXSwapIntervalSGI"))(interval) == 0 ? 1 : 0;
    return 0;
}
