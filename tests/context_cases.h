// The GL context requests that the real backends are tested with, and the
// checks made inside each context: toolkit and GL calls only, the same on
// both. Each case runs in a process of its own (one window per process);
// tests/windows/context_test.cpp and tests/x11/context_test.cpp start them.
// Included after the program's CHECK and CHECK_EQ.
//
// The answers are those measured on these machines (Mesa 22.3.6 llvmpipe,
// under Wine 8 and natively: tools/event-printer/FINDINGS.md r): every
// desktop context is 4.5, every ES one from 2.0 on is 3.2.
#ifndef TARNWICK_TESTS_CONTEXT_CASES_H
#define TARNWICK_TESTS_CONTEXT_CASES_H

#include <GL/gl.h>
#include <GL/glext.h>
#include <string.h>

#include "tarnwick.h"

struct ContextCase {
    const char *name;
    int major, minor, flags;  // the request; all 0: none
    int want_major, want_minor, want_profile, want_flags;
};

static const ContextCase context_cases[] = {
    {"none", 0, 0, 0, 4, 5, TW_CONTEXT_COMPAT, 0},
    {"core-3.2", 3, 2, TW_CONTEXT_CORE, 4, 5, TW_CONTEXT_CORE, 0},
    {"core-3.3", 3, 3, TW_CONTEXT_CORE, 4, 5, TW_CONTEXT_CORE, 0},
    {"core-4.5", 4, 5, TW_CONTEXT_CORE, 4, 5, TW_CONTEXT_CORE, 0},
    {"forward", 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_FORWARD, 4, 5, TW_CONTEXT_CORE, TW_CONTEXT_FORWARD},
    {"debug", 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_DEBUG, 4, 5, TW_CONTEXT_CORE, TW_CONTEXT_DEBUG},
    {"compat-3.3", 3, 3, TW_CONTEXT_COMPAT, 4, 5, TW_CONTEXT_COMPAT, 0},
    {"compat-4.5", 4, 5, TW_CONTEXT_COMPAT, 4, 5, TW_CONTEXT_COMPAT, 0},
    {"compat-unversioned", 0, 0, TW_CONTEXT_COMPAT, 4, 5, TW_CONTEXT_COMPAT, 0},
    {"no-error", 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_NO_ERROR, 4, 5, TW_CONTEXT_CORE, TW_CONTEXT_NO_ERROR},
    {"es-3.2", 3, 2, TW_CONTEXT_ES, 3, 2, TW_CONTEXT_ES, 0},
    {"es-debug", 3, 2, TW_CONTEXT_ES | TW_CONTEXT_DEBUG, 3, 2, TW_CONTEXT_ES, TW_CONTEXT_DEBUG},
    // Forward-compatibility below 3.2 gives a core context, the core bit
    // below 3.2 a compatibility one: the platform's rule, read back.
    {"forward-3.0", 3, 0, TW_CONTEXT_FORWARD, 4, 5, TW_CONTEXT_CORE, TW_CONTEXT_FORWARD},
    {"core-bit-3.0", 3, 0, TW_CONTEXT_CORE, 4, 5, TW_CONTEXT_COMPAT, 0},
};

// Requests the platforms refuse: each ends the process with the message.
struct RefusedCase {
    const char *name;
    int major, minor, flags;
};
static const RefusedCase refused_cases[] = {
    {"core-4.6", 4, 6, TW_CONTEXT_CORE},
    {"es-3.3", 3, 3, TW_CONTEXT_ES},
    {"two-profiles", 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_COMPAT},
    {"no-error-debug", 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_NO_ERROR | TW_CONTEXT_DEBUG},
};
static const char refused_message[] = "Failed to create the requested GL context\n";

// What differs between the backends, as each documents it.
struct BackendFacts {
    bool unknown_gl_name_is_null;  // WGL can tell; GLX hands out a stub
    const int (*swaps)[2];         // {interval, twSwapInterval's answer}
    int swap_count;
};

static void context_draw() {}

static void context_open(int major, int minor, int flags) {
    twInit(nullptr, nullptr);
    twSetWindowSize(64, 64);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    if (major || minor) twSetContextVersion(major, minor);
    if (flags) twSetContextFlags(flags);
    twOpenWindow("tarnwick context");
    twOnDraw(context_draw);
}

static int debug_calls;
static int debug_application_calls;

static void APIENTRY context_debug_message(GLenum source, GLenum, GLuint id, GLenum, GLsizei,
                                           const GLchar *message, const void *user) {
    ++debug_calls;
    if (source == GL_DEBUG_SOURCE_APPLICATION && id == 17 && strcmp(message, "tarnwick") == 0 &&
        user == &debug_calls)
        ++debug_application_calls;
}

// The centre pixel after the shapes drew into a cleared back buffer: white
// where they draw (the cube, last, covers the centre in the teapot's white),
// black where they cannot.
static unsigned context_shapes_centre() {
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    twSphere(0.3f, 8, 4);
    twTorus(0.1f, 0.3f, 6, 8);
    twCone(0.3f, 0.4f, 6, 2);
    twTeapot(0.3f);  // leaves the colour white
    twCube(1.0f);
    unsigned char pixel[4] = {1, 2, 3, 4};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return static_cast<unsigned>(pixel[0]) << 24 | static_cast<unsigned>(pixel[1]) << 16 |
           static_cast<unsigned>(pixel[2]) << 8 | pixel[3];
}

template <typename Fn>
static Fn context_proc(const char *name) {
    return reinterpret_cast<Fn>(twGetProcAddress(name));
}

// Inside one context: the read-back, what the shapes leave, loading, the
// debug output and the swap interval. Returns the number of failed checks.
static int context_run(const ContextCase &c, const BackendFacts &facts) {
    CHECK(twGetProcAddress("glClear") == nullptr);  // no context yet
    CHECK_EQ(twSwapInterval(1), 0);
    context_open(c.major, c.minor, c.flags);
    CHECK_EQ(twQuery(TWQ_CONTEXT_MAJOR), c.want_major);
    CHECK_EQ(twQuery(TWQ_CONTEXT_MINOR), c.want_minor);
    CHECK_EQ(twQuery(TWQ_CONTEXT_PROFILE), c.want_profile);
    CHECK_EQ(twQuery(TWQ_CONTEXT_FLAGS), c.want_flags);
    CHECK_EQ(glGetError(), GL_NO_ERROR);  // reading the context back left none

    // The shapes draw in a compatibility context and nowhere else, and
    // leave no error behind either way.
    bool immediate = c.want_profile == TW_CONTEXT_COMPAT;
    CHECK_EQ(context_shapes_centre(), immediate ? 0xFFFFFFFFu : 0x000000FFu);
    CHECK_EQ(glGetError(), GL_NO_ERROR);

    // A GL 1.1 function, called through the pointer; a 2.0 one; an
    // extension's; and names no driver has.
    typedef void(APIENTRY * ClearFn)(GLbitfield);
    ClearFn clear = context_proc<ClearFn>("glClear");
    CHECK(clear != nullptr);
    if (clear) clear(GL_COLOR_BUFFER_BIT);
    CHECK_EQ(glGetError(), GL_NO_ERROR);
    CHECK(twGetProcAddress("glCreateShader") != nullptr);
    // GL_ARB_debug_output's function; in ES, whose extensions Wine checks a
    // name's against its table of desktop extensions (FINDINGS.md r), one
    // of GL_KHR_blend_equation_advanced, which both have.
    bool es = c.want_profile == TW_CONTEXT_ES;
    CHECK(twGetProcAddress(es ? "glBlendBarrierKHR" : "glDebugMessageCallbackARB") != nullptr);
    CHECK_EQ(twGetProcAddress("glNoSuchFunctionTarnwick") == nullptr, facts.unknown_gl_name_is_null);
    CHECK_EQ(twGetProcAddress("") == nullptr, facts.unknown_gl_name_is_null);
    CHECK(twGetProcAddress(nullptr) == nullptr);

    if (c.want_flags & TW_CONTEXT_DEBUG) {
        auto callback = context_proc<PFNGLDEBUGMESSAGECALLBACKPROC>("glDebugMessageCallback");
        auto insert = context_proc<PFNGLDEBUGMESSAGEINSERTPROC>("glDebugMessageInsert");
        CHECK(callback != nullptr && insert != nullptr);
        if (callback && insert) {
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            callback(context_debug_message, &debug_calls);
            insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 17, GL_DEBUG_SEVERITY_NOTIFICATION, -1,
                   "tarnwick");
            CHECK_EQ(debug_application_calls, 1);
            glEnable(0xFFFF);  // an error of the program's, which the driver reports too
            glGetError();
            CHECK_EQ(debug_calls, 2);
        }
    }

    for (int i = 0; i < facts.swap_count; ++i)
        CHECK_EQ(twSwapInterval(facts.swaps[i][0]), facts.swaps[i][1]);
    CHECK_EQ(twSwapBuffers(), 1);
    return check_failures;
}

static int context_refused_run(const RefusedCase &c) {
    context_open(c.major, c.minor, c.flags);
    return 97;  // came back from a request that should have ended the process
}

#endif
