// What WGL gives for the context requests a program can make: the version,
// profile and flags each request reads back, what wglGetProcAddress returns
// for core, modern, extension and unknown names, the extension strings and
// the swap-interval calls. Run under Wine by run-context (FINDINGS.md r).
#include <windows.h>

#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

// Makes one never-shown window, gives its device context a pixel format and creates OpenGL
// contexts on it one after another, printing what they report. main looks up two names before a
// context exists, then makes one with wglCreateContext and, while that is current, fetches the
// extension entry points it keeps for the rest of the run. try_context takes one attribute list
// through creation, queries, optional debug output and deletion. The device context and the create
// function are file-level state that main must set before the first try_context. More name lookups
// in a core and an ES context end the run.
typedef HGLRC(WINAPI *CreateAttribsFn)(HDC, HGLRC, const int *);
typedef const char *(WINAPI *ExtensionsFn)(HDC);
typedef BOOL(WINAPI *SwapIntervalFn)(int);
typedef int(WINAPI *GetSwapIntervalFn)(void);
typedef GLenum(APIENTRY *GetErrorFn)(void);
typedef void(APIENTRY *DebugCallbackFn)(GLenum, GLenum, GLuint, GLenum, GLsizei, const char *,
                                        const void *);
typedef void(APIENTRY *DebugMessageCallbackFn)(DebugCallbackFn, const void *);
typedef void(APIENTRY *DebugMessageInsertFn)(GLenum, GLenum, GLuint, GLenum, GLsizei, const char *);

// The first four are attribute keys, the *_BIT names are values for FLAGS or PROFILE. DEBUG_BIT
// and CORE_BIT are both 1, and FORWARD_BIT and COMPAT_BIT both 2, so a bit means something only
// behind its own key: FLAGS, 1 asks for debug, PROFILE, 1 for core.
enum {
    MAJOR = 0x2091, MINOR = 0x2092, FLAGS = 0x2094, PROFILE = 0x9126,
    DEBUG_BIT = 1, FORWARD_BIT = 2, CORE_BIT = 1, COMPAT_BIT = 2, ES_BIT = 4,
    NO_ERROR_ATTR = 0x31B3,
};

static HWND window;
static HDC dc;
// Looked up once while the wglCreateContext context is current. try_context calls it without a
// null test, so main returns before the case table when the lookup gave null.
static CreateAttribsFn create_attribs;
// Set to 0 before a debug case and counted up by on_debug, so the number printed belongs to one
// context.
static int debug_messages;

static void APIENTRY on_debug(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei,
                              const char *message, const void *) {
    ++debug_messages;
    printf("    debug message: source 0x%x type 0x%x id %u severity 0x%x: %s\n", source, type, id,
           severity, message);
}

// Needs a current context. It leaves the GL error state empty apart from what it has already read
// and printed.
static void print_context(const char *what) {
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    // The -1 start values show up in the output when a query is refused and writes nothing, which
    // a 0 could not be told from.
    GLint major = -1, minor = -1, profile = -1, flags = -1;
    glGetIntegerv(0x821B, &major);
    glGetIntegerv(0x821C, &minor);
    glGetIntegerv(0x9126, &profile);
    glGetIntegerv(0x821E, &flags);
    // Keeps the first error of the queries, then empties the rest, so that the error read after
    // glEnd can only come from the glBegin pair.
    GLenum error = glGetError();
    while (glGetError() != GL_NO_ERROR) {
    }
    // An empty pair draws nothing. Its error tells whether the context still takes immediate mode,
    // which a core profile has removed.
    glBegin(GL_QUADS);
    glEnd();
    GLenum begin_error = glGetError();
    printf("%s: \"%s\" major %d minor %d profile 0x%x flags 0x%x (error after queries 0x%x) "
           "glBegin error 0x%x\n",
           what, version ? version : "(null)", major, minor, profile, flags, error, begin_error);
}

// The attribute list must end in 0. The context lives only inside this call: it is unbound and
// deleted before the next case starts.
static void try_context(const char *what, const int *attribs, bool debug) {
    // Cleared first, so a code printed after a null result was set by this request and not by an
    // earlier call.
    SetLastError(0);
    HGLRC context = create_attribs(dc, nullptr, attribs);
    if (!context) {
        printf("%s: null, GetLastError 0x%lx\n", what, GetLastError());
        return;
    }
    wglMakeCurrent(dc, context);
    print_context(what);
    if (debug) {
        // Looked up again for this context, since wglGetProcAddress answers for the context that
        // is current. If either name is missing the case still prints, with a count of 0.
        auto callback = reinterpret_cast<DebugMessageCallbackFn>(
            reinterpret_cast<void *>(wglGetProcAddress("glDebugMessageCallback")));
        auto insert = reinterpret_cast<DebugMessageInsertFn>(
            reinterpret_cast<void *>(wglGetProcAddress("glDebugMessageInsert")));
        debug_messages = 0;
        if (callback && insert) {
            glEnable(0x92E0);  // GL_DEBUG_OUTPUT
            // Synchronous output runs on_debug inside the GL call that caused the message, on this
            // thread. Without it the count printed below could be taken before the messages
            // arrive.
            glEnable(0x8242);  // GL_DEBUG_OUTPUT_SYNCHRONOUS
            callback(on_debug, nullptr);
            // The length -1 tells GL that the text is null-terminated.
            insert(0x824A, 0x824C, 7, 0x9146, -1, "probe message");  // application, error, high
            glEnable(0xFFFF);  // an error the driver reports
            while (glGetError() != GL_NO_ERROR) {
            }
        }
        printf("    debug messages %d\n", debug_messages);
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}

// Puts two lookups side by side: what WGL answers in the present context state, and whether
// opengl32.dll itself exports the name, which does not depend on a context.
static void print_proc(const char *name) {
    PROC proc = wglGetProcAddress(name);
    HMODULE gl = GetModuleHandleA("opengl32.dll");
    FARPROC module = gl ? GetProcAddress(gl, name) : nullptr;
    printf("wglGetProcAddress(\"%s\") = %p, GetProcAddress(opengl32) = %p\n", name,
           reinterpret_cast<void *>(proc), reinterpret_cast<void *>(module));
}

int main() {
    // Unbuffered, so lines already printed survive if a driver call brings the process down.
    setvbuf(stdout, nullptr, _IONBF, 0);
    WNDCLASSA wc = {};
    // With CS_OWNDC the window keeps one private device context, so dc and its pixel format stay
    // good for the whole run.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Probe";
    RegisterClassA(&wc);
    window = CreateWindowA("Probe", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                           wc.hInstance, nullptr);
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    // Has to come before the first context, because WGL creates contexts only on a device context
    // that has a pixel format. The contexts below all use this one.
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);

    printf("without a context:\n");
    print_proc("glClear");
    print_proc("wglGetExtensionsStringARB");
    HGLRC legacy = wglCreateContext(dc);
    wglMakeCurrent(dc, legacy);
    print_context("wglCreateContext");

    // The list ends with a made-up name, an empty one and a single letter, to show the answer for
    // names no driver should know.
    for (const char *name : {"glClear", "glBegin", "glGetString", "glGetIntegerv", "glDrawArrays",
                             "glBindTexture", "glCreateShader", "glGenVertexArrays", "glDebugMessageCallback",
                             "glDebugMessageCallbackARB", "glBlendEquationSeparateATI",
                             "wglCreateContextAttribsARB", "wglGetExtensionsStringARB",
                             "wglGetExtensionsStringEXT", "wglSwapIntervalEXT", "wglGetSwapIntervalEXT",
                             "wglChoosePixelFormatARB", "glNoSuchFunction", "", "x"})
        print_proc(name);

    // These two pointers are kept and called again below, once with no context current and, for
    // the ARB one, once inside a core context.
    auto arb_extensions = reinterpret_cast<ExtensionsFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglGetExtensionsStringARB")));
    auto ext_extensions = reinterpret_cast<const char *(WINAPI *)(void)>(
        reinterpret_cast<void *>(wglGetProcAddress("wglGetExtensionsStringEXT")));
    printf("wglGetExtensionsStringARB: \"%s\"\n", arb_extensions ? arb_extensions(dc) : "(none)");
    printf("wglGetExtensionsStringEXT: \"%s\"\n", ext_extensions ? ext_extensions() : "(none)");
    const char *gl_ext = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    printf("GL_EXTENSIONS has WGL_EXT_swap_control: %d\n",
           gl_ext && strstr(gl_ext, "WGL_EXT_swap_control") ? 1 : 0);

    create_attribs = reinterpret_cast<CreateAttribsFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglCreateContextAttribsARB")));
    auto swap_interval = reinterpret_cast<SwapIntervalFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglSwapIntervalEXT")));
    auto get_swap_interval = reinterpret_cast<GetSwapIntervalFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglGetSwapIntervalEXT")));

    // The legacy context's entry points kept while no context is current and
    // used after another one is made.
    wglMakeCurrent(nullptr, nullptr);
    printf("no context current: wglGetExtensionsStringARB: %s\n",
           arb_extensions ? (arb_extensions(dc) ? "a string" : "null") : "(none)");
    PROC none_current = wglGetProcAddress("glCreateShader");
    printf("no context current: wglGetProcAddress(glCreateShader) = %p\n",
           reinterpret_cast<void *>(none_current));
    // Made current again because the swap interval and SwapBuffers calls below act on the current
    // context.
    wglMakeCurrent(dc, legacy);

    if (swap_interval) {
        for (int interval : {0, 1, 2, -1, 5}) {
            SetLastError(0);
            BOOL ok = swap_interval(interval);
            // Read straight after the call, before get_swap_interval or printf can change it.
            DWORD error = GetLastError();
            // -99 stands for a missing wglGetSwapIntervalEXT, as -1 is one of the intervals tried.
            printf("wglSwapIntervalEXT(%d) = %d (GetLastError 0x%lx), wglGetSwapIntervalEXT = %d\n",
                   interval, ok, error, get_swap_interval ? get_swap_interval() : -99);
        }
        swap_interval(1);
        DWORD start = GetTickCount();
        // If the interval is honoured, the time follows the refresh rate: 30 swaps at 60 Hz take
        // about 500 ms. A few milliseconds mean that the swaps did not wait.
        for (int i = 0; i < 30; ++i) {
            glClear(GL_COLOR_BUFFER_BIT);
            SwapBuffers(dc);
        }
        printf("30 swaps at interval 1: %lu ms\n", GetTickCount() - start);
        swap_interval(0);
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    if (!create_attribs) return 0;

    struct Case {
        const char *what;
        // Entries not written are zero-filled, which also ends the list. The longest case, "3.3
        // core no-error debug", uses 11 of the 12 with its final 0, so one more key and value
        // needs a larger array.
        int attribs[12];
        bool debug;
    };
    const Case cases[] = {
        {"no attributes", {0}, false},
        {"2.1", {MAJOR, 2, MINOR, 1, 0}, false},
        {"3.0", {MAJOR, 3, MINOR, 0, 0}, false},
        {"3.0 core bit", {MAJOR, 3, MINOR, 0, PROFILE, CORE_BIT, 0}, false},
        {"3.0 forward", {MAJOR, 3, MINOR, 0, FLAGS, FORWARD_BIT, 0}, false},
        {"3.1", {MAJOR, 3, MINOR, 1, 0}, false},
        {"3.1 forward", {MAJOR, 3, MINOR, 1, FLAGS, FORWARD_BIT, 0}, false},
        {"3.2 (no profile)", {MAJOR, 3, MINOR, 2, 0}, false},
        {"3.2 core", {MAJOR, 3, MINOR, 2, PROFILE, CORE_BIT, 0}, false},
        {"3.3 core", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, 0}, false},
        {"4.5 core", {MAJOR, 4, MINOR, 5, PROFILE, CORE_BIT, 0}, false},
        {"4.6 core", {MAJOR, 4, MINOR, 6, PROFILE, CORE_BIT, 0}, false},
        {"3.3 core forward", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, FLAGS, FORWARD_BIT, 0}, false},
        {"3.3 core debug", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, FLAGS, DEBUG_BIT, 0}, true},
        {"3.3 compat", {MAJOR, 3, MINOR, 3, PROFILE, COMPAT_BIT, 0}, false},
        {"4.5 compat", {MAJOR, 4, MINOR, 5, PROFILE, COMPAT_BIT, 0}, false},
        {"compat, no version", {PROFILE, COMPAT_BIT, 0}, false},
        {"core, no version", {PROFILE, CORE_BIT, 0}, false},
        {"3.3 core no-error", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, NO_ERROR_ATTR, 1, 0}, false},
        {"3.3 core no-error debug", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, NO_ERROR_ATTR, 1, FLAGS, DEBUG_BIT, 0}, false},
        {"ES 2.0", {MAJOR, 2, MINOR, 0, PROFILE, ES_BIT, 0}, false},
        {"ES 3.0", {MAJOR, 3, MINOR, 0, PROFILE, ES_BIT, 0}, false},
        {"ES 3.2", {MAJOR, 3, MINOR, 2, PROFILE, ES_BIT, 0}, false},
        {"ES 3.3", {MAJOR, 3, MINOR, 3, PROFILE, ES_BIT, 0}, false},
        {"ES, no version", {PROFILE, ES_BIT, 0}, false},
        {"ES 3.2 debug", {MAJOR, 3, MINOR, 2, PROFILE, ES_BIT, FLAGS, DEBUG_BIT, 0}, true},
        {"core|compat bits", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT | COMPAT_BIT, 0}, false},
        {"2.1 forward", {MAJOR, 2, MINOR, 1, FLAGS, FORWARD_BIT, 0}, false},
        {"unknown attribute", {MAJOR, 3, MINOR, 3, 0x7777, 1, 0}, false},
    };
    for (const Case &c : cases) try_context(c.what, c.attribs, c.debug);

    // A core context's wglGetProcAddress answers.
    const int core[] = {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, 0};
    HGLRC context = create_attribs(dc, nullptr, core);
    wglMakeCurrent(dc, context);
    printf("in 3.3 core:\n");
    for (const char *name : {"glClear", "glBegin", "glCreateShader", "glNoSuchFunction", "wglSwapIntervalEXT"})
        print_proc(name);
    // Calls the pointer fetched under the first context, which has been deleted by now, to see
    // whether it still answers here.
    printf("wglGetExtensionsStringARB in core: \"%s\"\n", arb_extensions ? arb_extensions(dc) : "(none)");
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);

    // Extension functions in an ES context.
    const int es[] = {MAJOR, 3, MINOR, 2, PROFILE, ES_BIT, 0};
    context = create_attribs(dc, nullptr, es);
    wglMakeCurrent(dc, context);
    printf("in ES 3.2:\n");
    for (const char *name : {"glDebugMessageCallback", "glDebugMessageCallbackKHR", "glDebugMessageCallbackARB",
                             "glBlendBarrierKHR", "glBlendBarrier", "glGenVertexArraysOES",
                             "glEGLImageTargetTexture2DOES", "glCreateShader", "glDebugMessageInsertARB",
                             "glBufferStorage", "glBufferStorageEXT"})
        print_proc(name);
    const char *es_ext = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    printf("ES GL_EXTENSIONS has GL_KHR_debug: %d\n", es_ext && strstr(es_ext, "GL_KHR_debug") ? 1 : 0);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    return 0;
}
