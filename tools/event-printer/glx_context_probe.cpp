// The native counterpart of context_probe.cpp: what GLX gives for the same
// context requests, its extension string, and what glXGetProcAddressARB
// returns for core, modern, extension, window-system and unknown names.
// Run on an Xvfb by run-context (FINDINGS.md r).
#include <X11/Xlib.h>
#define GLX_GLXEXT_LEGACY
#include <GL/glx.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

// Puts one window on one GLXFBConfig, then makes one context at a time current on it, prints what
// that context reports and destroys it before the next. The statics carry the shared state: main
// fills display, window, config and create_attribs before the first try_context, while on_error
// and on_debug leave their results in x_error and debug_messages, which try_context clears and
// reads back. The entry-point lookups run while the plain glXCreateNewContext context is current.
typedef GLXContext (*CreateAttribsFn)(Display *, GLXFBConfig, GLXContext, Bool, const int *);
typedef void (*DebugCallbackFn)(GLenum, GLenum, GLuint, GLenum, GLsizei, const char *, const void *);
typedef void (*DebugMessageCallbackFn)(DebugCallbackFn, const void *);
typedef void (*DebugMessageInsertFn)(GLenum, GLenum, GLuint, GLenum, GLsizei, const char *);

// MAJOR, MINOR, FLAGS, PROFILE and NO_ERROR_ATTR are keys of the attribute lists; the _BIT names
// are values. DEBUG_BIT and CORE_BIT are both 1 and FORWARD_BIT and COMPAT_BIT both 2, so a bit
// has its meaning only behind its own key, FLAGS or PROFILE.
enum {
    MAJOR = 0x2091, MINOR = 0x2092, FLAGS = 0x2094, PROFILE = 0x9126,
    DEBUG_BIT = 1, FORWARD_BIT = 2, CORE_BIT = 1, COMPAT_BIT = 2, ES_BIT = 4,
    NO_ERROR_ATTR = 0x31B3,
};

static Display *display;
static Window window;
static GLXFBConfig config;
static CreateAttribsFn create_attribs;
static int x_error;
static int debug_messages;

// Takes the place of Xlib's default handler, which ends the process, so a refused request becomes
// a printed line and a code in x_error. Xlib calls it when it reads the error from the connection,
// not when the request is made, and ignores the return value.
static int on_error(Display *, XErrorEvent *e) {
    x_error = e->error_code;
    printf("    X error code %d request %d minor %d\n", e->error_code, e->request_code, e->minor_code);
    return 0;
}

// GL ends the message with a null, so the unnamed length argument is not needed for the %s.
static void on_debug(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei, const char *message,
                     const void *) {
    ++debug_messages;
    printf("    debug message: source 0x%x type 0x%x id %u severity 0x%x: %s\n", source, type, id,
           severity, message);
}

// Needs a current context. The integers start at -1 because a query that GL rejects leaves its
// variable untouched, so -1 in the output means no answer rather than a value.
static void print_context(const char *what) {
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    GLint major = -1, minor = -1, profile = -1, flags = -1;
    glGetIntegerv(0x821B, &major);
    glGetIntegerv(0x821C, &minor);
    glGetIntegerv(0x9126, &profile);
    glGetIntegerv(0x821E, &flags);
    // Keeps the first error of the four queries, then drains the rest, so that begin_error below
    // can only come from the glBegin/glEnd pair.
    GLenum error = glGetError();
    while (glGetError() != GL_NO_ERROR) {
    }
    // An empty pair draws nothing but tells the profiles apart: a compatibility context accepts
    // it, a core context records GL_INVALID_OPERATION, 0x502.
    glBegin(GL_QUADS);
    glEnd();
    GLenum begin_error = glGetError();
    printf("%s: \"%s\" major %d minor %d profile 0x%x flags 0x%x (error after queries 0x%x) "
           "glBegin error 0x%x\n",
           what, version ? version : "(null)", major, minor, profile, flags, error, begin_error);
}

// attribs is a list of key and value pairs ended by 0. A null context is a result like the others:
// it is printed with x_error and the run goes on to the next case.
static void try_context(const char *what, const int *attribs, bool debug) {
    // Brings in errors still under way from earlier requests before x_error is cleared, so they
    // are not charged to this case.
    XSync(display, False);
    x_error = 0;
    GLXContext context = create_attribs(display, config, nullptr, True, attribs);
    // X errors arrive asynchronously; this round trip lets on_error run before x_error is printed.
    XSync(display, False);
    if (!context) {
        printf("%s: null (X error %d)\n", what, x_error);
        return;
    }
    glXMakeCurrent(display, window, context);
    print_context(what);
    if (debug) {
        auto callback = reinterpret_cast<DebugMessageCallbackFn>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glDebugMessageCallback")));
        auto insert = reinterpret_cast<DebugMessageInsertFn>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glDebugMessageInsert")));
        debug_messages = 0;
        glEnable(0x92E0);
        glEnable(0x8242);
        callback(on_debug, nullptr);
        // The length -1 tells GL that the text is null-terminated. If the message is delivered,
        // on_debug prints it with id 7.
        insert(0x824A, 0x824C, 7, 0x9146, -1, "probe message");
        glEnable(0xFFFF);
        while (glGetError() != GL_NO_ERROR) {
        }
        printf("    debug messages %d\n", debug_messages);
    }
    // Released first because GLX puts off destroying a context for as long as it is current.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
}

// A non-null pointer does not prove that the function is supported, as GLX may hand out a stub for
// a name it does not implement.
static void print_proc(const char *name) {
    void (*proc)() = glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name));
    printf("glXGetProcAddressARB(\"%s\") = %p\n", name, reinterpret_cast<void *>(proc));
}

int main() {
    // Unbuffered, so the lines already printed survive if a later driver call crashes the process.
    setvbuf(stdout, nullptr, _IONBF, 0);
    display = XOpenDisplay(nullptr);
    XSetErrorHandler(on_error);
    int screen = DefaultScreen(display);
    printf("GLX extensions: \"%s\"\n", glXQueryExtensionsString(display, screen));
    printf("GLX client: \"%s\"\n", glXGetClientString(display, GLX_EXTENSIONS));
    printf("GLX server: \"%s\"\n", glXQueryServerString(display, screen, GLX_EXTENSIONS));
    // Pairs ended by None. The depth size is a minimum, so a config with 24 depth bits also
    // matches 16.
    const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True,
                          GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DEPTH_SIZE, 16, None};
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, screen, wanted, &count);
    // GLX sorts the matches best first. The window's visual and all the contexts come from this
    // one config, which keeps them compatible in glXMakeCurrent.
    config = configs[0];
    XVisualInfo *visual = glXGetVisualFromFBConfig(display, config);
    XSetWindowAttributes attributes = {};
    // A window whose visual differs from its parent's needs a colormap of its own visual, or
    // XCreateWindow fails with BadMatch.
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
    window = XCreateWindow(display, RootWindow(display, screen), 0, 0, 200, 200, 0, visual->depth, InputOutput,
                           visual->visual, CWColormap, &attributes);

    GLXContext legacy = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    glXMakeCurrent(display, window, legacy);
    print_context("glXCreateNewContext");
    for (const char *name : {"glClear", "glBegin", "glCreateShader", "glGenVertexArrays",
                             "glDebugMessageCallback", "glBlendEquationSeparateATI", "glNoSuchFunction", "",
                             "x", "glXCreateContextAttribsARB", "glXSwapIntervalEXT", "glXSwapIntervalMESA",
                             "glXSwapIntervalSGI", "glXQueryCurrentRendererIntegerMESA", "glXNoSuchFunction",
                             "glXChooseFBConfig", "glXGetProcAddress"})
        print_proc(name);
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, legacy);

    create_attribs = reinterpret_cast<CreateAttribsFn>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glXCreateContextAttribsARB")));
    // The array has room for five pairs and the ending 0, with one int to spare: the longest list,
    // "3.3 core no-error debug", takes 11 of the 12. Unset elements are zero. debug asks
    // try_context for the message test and is separate from DEBUG_BIT in the list.
    struct Case {
        const char *what;
        int attribs[12];
        bool debug;
    };
    const Case cases[] = {
        {"no attributes", {0}, false},
        {"2.1", {MAJOR, 2, MINOR, 1, 0}, false},
        {"3.0 core bit", {MAJOR, 3, MINOR, 0, PROFILE, CORE_BIT, 0}, false},
        {"3.0 forward", {MAJOR, 3, MINOR, 0, FLAGS, FORWARD_BIT, 0}, false},
        {"3.1", {MAJOR, 3, MINOR, 1, 0}, false},
        {"3.2 (no profile)", {MAJOR, 3, MINOR, 2, 0}, false},
        {"3.2 core", {MAJOR, 3, MINOR, 2, PROFILE, CORE_BIT, 0}, false},
        {"3.3 core", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, 0}, false},
        {"4.5 core", {MAJOR, 4, MINOR, 5, PROFILE, CORE_BIT, 0}, false},
        {"4.6 core", {MAJOR, 4, MINOR, 6, PROFILE, CORE_BIT, 0}, false},
        {"3.3 core forward", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, FLAGS, FORWARD_BIT, 0}, false},
        {"3.3 core debug", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, FLAGS, DEBUG_BIT, 0}, true},
        {"3.3 compat", {MAJOR, 3, MINOR, 3, PROFILE, COMPAT_BIT, 0}, false},
        {"4.5 compat", {MAJOR, 4, MINOR, 5, PROFILE, COMPAT_BIT, 0}, false},
        {"core, no version", {PROFILE, CORE_BIT, 0}, false},
        {"3.3 core no-error", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, NO_ERROR_ATTR, 1, 0}, false},
        {"3.3 core no-error debug", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT, NO_ERROR_ATTR, 1, FLAGS, DEBUG_BIT, 0}, false},
        {"ES 2.0", {MAJOR, 2, MINOR, 0, PROFILE, ES_BIT, 0}, false},
        {"ES 3.2", {MAJOR, 3, MINOR, 2, PROFILE, ES_BIT, 0}, false},
        {"ES 3.3", {MAJOR, 3, MINOR, 3, PROFILE, ES_BIT, 0}, false},
        {"ES, no version", {PROFILE, ES_BIT, 0}, false},
        {"core|compat bits", {MAJOR, 3, MINOR, 3, PROFILE, CORE_BIT | COMPAT_BIT, 0}, false},
        {"2.1 forward", {MAJOR, 2, MINOR, 1, FLAGS, FORWARD_BIT, 0}, false},
        {"unknown attribute", {MAJOR, 3, MINOR, 3, 0x7777, 1, 0}, false},
    };
    for (const Case &c : cases) try_context(c.what, c.attribs, c.debug);
    return 0;
}
