// The GL context on Windows: the classic wglCreateContext, or
// WGL_ARB_create_context for a requested version, profile or flags; its
// release, the swap, GL function loading and the swap interval.
#include "internal.h"

typedef const char *(WINAPI *TwExtensionsStringFn)(HDC dc);
typedef BOOL(WINAPI *TwSwapIntervalFn)(int interval);

template <typename Fn>
static Fn tw_wgl_proc(const char *name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void *>(wglGetProcAddress(name)));
}

// The driver's WGL extensions, or null. WGL_ARB_create_context builds on
// WGL_ARB_extensions_string, so a driver with the one has the other.
static const char *tw_wgl_extensions(HDC dc) {
    TwExtensionsStringFn extensions = tw_wgl_proc<TwExtensionsStringFn>("wglGetExtensionsStringARB");
    return extensions ? extensions(dc) : nullptr;
}

// As the pixel-format entry points, the entry point alone decides whether
// the attributes can be passed at all; the profile and no-error attributes
// have no entry points of their own, so the extension string tells of them.
void tw_wgl_fetch_context_entry_points(HDC dc) {
    TwWin32 &p = tw.win32;
    p.create_context_attribs_fn = tw_wgl_proc<TwCreateContextAttribsFn>("wglCreateContextAttribsARB");
    const char *extensions = tw_wgl_extensions(dc);
    p.context_profiles = tw_extension_listed(extensions, "WGL_ARB_create_context_profile");
    p.context_no_error = tw_extension_listed(extensions, "WGL_ARB_create_context_no_error");
}

// NOTE: a driver ignores attributes it does not know rather than refusing
// them: Wine logs "Unhandled attribList pair" and makes the context without
// (FINDINGS.md r). So a profile or no-error request goes only to a driver
// that advertises it. The ES profile bit is part of the profile attribute
// and needs no more: Wine takes it and gives ES 3.2 without advertising
// WGL_EXT_create_context_es2_profile.
static bool tw_wgl_can_express_request() {
    int asked = tw.context_flags_asked;
    if ((asked & (TW_CONTEXT_CORE | TW_CONTEXT_COMPAT | TW_CONTEXT_ES)) && !tw.win32.context_profiles)
        return false;
    if ((asked & TW_CONTEXT_NO_ERROR) && !tw.win32.context_no_error) return false;
    return true;
}

// Without a request, or without the entry point, the classic context; with
// a request the classic context must then meet it by itself
// (tw_context_made).
void tw_wgl_create_context() {
    TwWin32 &p = tw.win32;
    bool from_request = tw_context_requested() && p.create_context_attribs_fn;
    if (from_request) {
        if (!tw_wgl_can_express_request()) tw_fatal("Failed to create the requested GL context\n");
        int list[TW_CONTEXT_ATTRIBUTE_INTS + 1] = {};
        tw_context_attributes(list);
        p.hglrc = p.create_context_attribs_fn(p.hdc, nullptr, list);
        if (!p.hglrc) tw_fatal("Failed to create the requested GL context\n");
    } else {
        p.hglrc = wglCreateContext(p.hdc);
        if (!p.hglrc) tw_fatal("Failed to create the OpenGL context\n");
    }
    wglMakeCurrent(p.hdc, p.hglrc);
    tw_context_made(from_request);
}

void tw_wgl_release_context() {
    wglMakeCurrent(tw.win32.hdc, nullptr);
    wglDeleteContext(tw.win32.hglrc);
}

int tw_wgl_swap_buffers() { return SwapBuffers(tw.win32.hdc); }

// NOTE: wglGetProcAddress answers for the functions beyond GL 1.1 only. For
// 1.1's own, which opengl32 exports, Wine returns null (FINDINGS.md r), and
// drivers on Windows are known to return the small values 1, 2, 3 or -1
// instead, which are no function (the OpenGL wiki's notes on loading
// functions). Either way opengl32 itself is asked.
TwGLProc tw_wgl_get_proc(const char *name) {
    PROC proc = wglGetProcAddress(name);
    intptr_t value = reinterpret_cast<intptr_t>(proc);
    if (value >= -1 && value <= 3) {
        HMODULE gl = GetModuleHandleA("opengl32.dll");
        FARPROC exported = gl ? GetProcAddress(gl, name) : nullptr;
        return reinterpret_cast<TwGLProc>(reinterpret_cast<void *>(exported));
    }
    return reinterpret_cast<TwGLProc>(reinterpret_cast<void *>(proc));
}

// WGL_EXT_swap_control takes 0 and up; a negative interval (swap late, with
// tearing) only where WGL_EXT_swap_control_tear says so.
int tw_wgl_swap_interval(int interval) {
    if (interval < 0 &&
        !tw_extension_listed(tw_wgl_extensions(tw.win32.hdc), "WGL_EXT_swap_control_tear"))
        return 0;
    TwSwapIntervalFn swap_interval = tw_wgl_proc<TwSwapIntervalFn>("wglSwapIntervalEXT");
    return swap_interval && swap_interval(interval) ? 1 : 0;
}
