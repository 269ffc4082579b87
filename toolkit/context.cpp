// The GL context's neutral half: the request, what the context reports of
// itself, and the public halves of function loading and the swap interval.
// GL itself is reached only through GL 1.1 calls (glGetString,
// glGetIntegerv), which every backend's GL library exports.
#include "internal.h"

#include <GL/gl.h>
#include <string.h>

// The published numbers of the GL 3.0 and 3.2 queries.
enum {
    TW_GL_MAJOR_VERSION = 0x821B,
    TW_GL_MINOR_VERSION = 0x821C,
    TW_GL_CONTEXT_FLAGS = 0x821E,
    TW_GL_CONTEXT_PROFILE_MASK = 0x9126,
    TW_GL_CONTEXT_CORE_PROFILE_BIT = 0x1,
};
// GL_CONTEXT_FLAGS's forward-compatible, debug and no-error bits, which the
// public flags share; robust access (0x4) has no flag of the toolkit's.
constexpr int tw_reported_flags = TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG | TW_CONTEXT_NO_ERROR;

void twSetContextVersion(int major, int minor) {
    tw.context_major_asked = major;
    tw.context_minor_asked = minor;
}

void twSetContextFlags(int flags) { tw.context_flags_asked = flags; }

// Bits that name no flag are ignored, as the display mode's are.
constexpr int tw_known_flags = TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG | TW_CONTEXT_NO_ERROR | TW_CONTEXT_CORE |
                               TW_CONTEXT_COMPAT | TW_CONTEXT_ES;

bool tw_context_requested() {
    return tw.context_major_asked != 0 || tw.context_minor_asked != 0 ||
           (tw.context_flags_asked & tw_known_flags) != 0;
}

// The ARB flag bits are not the public ones: debug is 0x1, forward 0x2.
int tw_context_attributes(int *list) {
    enum {
        TW_ARB_CONTEXT_MAJOR_VERSION = 0x2091,
        TW_ARB_CONTEXT_MINOR_VERSION = 0x2092,
        TW_ARB_CONTEXT_FLAGS = 0x2094,
        TW_ARB_CONTEXT_PROFILE_MASK = 0x9126,
        TW_ARB_CONTEXT_NO_ERROR = 0x31B3,
        TW_ARB_DEBUG_BIT = 0x1,
        TW_ARB_FORWARD_COMPATIBLE_BIT = 0x2,
        TW_ARB_CORE_PROFILE_BIT = 0x1,
        TW_ARB_COMPATIBILITY_PROFILE_BIT = 0x2,
        TW_ARB_ES_PROFILE_BIT = 0x4,
    };
    int asked = tw.context_flags_asked;
    int n = 0;
    auto add = [&](int attribute, int value) {
        list[n++] = attribute;
        list[n++] = value;
    };
    if (tw.context_major_asked != 0 || tw.context_minor_asked != 0) {
        add(TW_ARB_CONTEXT_MAJOR_VERSION, tw.context_major_asked);
        add(TW_ARB_CONTEXT_MINOR_VERSION, tw.context_minor_asked);
    }
    int flags = ((asked & TW_CONTEXT_DEBUG) ? TW_ARB_DEBUG_BIT : 0) |
                ((asked & TW_CONTEXT_FORWARD) ? TW_ARB_FORWARD_COMPATIBLE_BIT : 0);
    if (flags) add(TW_ARB_CONTEXT_FLAGS, flags);
    int profile = ((asked & TW_CONTEXT_CORE) ? TW_ARB_CORE_PROFILE_BIT : 0) |
                  ((asked & TW_CONTEXT_COMPAT) ? TW_ARB_COMPATIBILITY_PROFILE_BIT : 0) |
                  ((asked & TW_CONTEXT_ES) ? TW_ARB_ES_PROFILE_BIT : 0);
    if (profile) add(TW_ARB_CONTEXT_PROFILE_MASK, profile);
    if (asked & TW_CONTEXT_NO_ERROR) add(TW_ARB_CONTEXT_NO_ERROR, 1);
    return n;
}

static void tw_context_read();
static bool tw_classic_meets_request();

void tw_context_made(bool from_request) {
    tw.context_live = 1;
    if (!tw_context_requested()) return;
    tw_context_read();
    if (!from_request && !tw_classic_meets_request())
        tw_fatal("Failed to create the requested GL context\n");
}

// The digits at *at, moved past; large enough values stop growing rather
// than overflow.
static int tw_parse_number(const char **at) {
    int value = 0;
    for (; **at >= '0' && **at <= '9'; ++*at)
        if (value < 100000) value = value * 10 + (**at - '0');
    return value;
}

// GL_VERSION is "MAJOR.MINOR..." for desktop GL and "OpenGL ES MAJOR.MINOR..."
// (or "OpenGL ES-CM 1.1") for ES. From 3.0 on the integers are asked for as
// well; the profile mask exists from desktop 3.2 and the flags from desktop
// 3.0 and ES 3.2, and each is asked only where it exists, so that reading
// leaves no GL error behind (the profile mask is GL_INVALID_ENUM in ES:
// FINDINGS.md r). Desktop GL below 3.2 has no profiles and counts as
// compatibility.
static void tw_context_read() {
    tw.context_read = 1;
    tw.context_major = tw.context_minor = tw.context_profile = tw.context_flags = 0;
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    if (!version) return;
    bool es = strncmp(version, "OpenGL ES", 9) == 0;
    const char *at = es ? version + 9 : version;
    while (*at && (*at < '0' || *at > '9')) ++at;
    int major = tw_parse_number(&at);
    int minor = 0;
    if (*at == '.') {
        ++at;
        minor = tw_parse_number(&at);
    }
    auto get = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return static_cast<int>(value);
    };
    if (major >= 3) {
        major = get(TW_GL_MAJOR_VERSION);
        minor = get(TW_GL_MINOR_VERSION);
    }
    int at_least = major * 1000 + minor;
    int profile = TW_CONTEXT_COMPAT;
    if (es)
        profile = TW_CONTEXT_ES;
    else if (at_least >= 3002 && (get(TW_GL_CONTEXT_PROFILE_MASK) & TW_GL_CONTEXT_CORE_PROFILE_BIT))
        profile = TW_CONTEXT_CORE;
    int flags = 0;
    if (at_least >= (es ? 3002 : 3000)) flags = get(TW_GL_CONTEXT_FLAGS) & tw_reported_flags;
    tw.context_major = major;
    tw.context_minor = minor;
    tw.context_profile = profile;
    tw.context_flags = flags;
    tw.immediate_mode = profile == TW_CONTEXT_COMPAT && !(flags & TW_CONTEXT_FORWARD);
}

// The classic context is the platform's legacy one: never core, ES,
// forward-compatible, debug or no-error, but it may well be of the version
// asked for or a later one.
static bool tw_classic_meets_request() {
    const int beyond_classic =
        TW_CONTEXT_CORE | TW_CONTEXT_ES | TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG | TW_CONTEXT_NO_ERROR;
    if (tw.context_flags_asked & beyond_classic) return false;
    if (tw.context_profile != TW_CONTEXT_COMPAT) return false;
    if (tw.context_major != tw.context_major_asked) return tw.context_major > tw.context_major_asked;
    return tw.context_minor >= tw.context_minor_asked;
}

// Whole names only: one extension's name can be the start of another's.
bool tw_extension_listed(const char *list, const char *name) {
    size_t length = strlen(name);
    for (const char *at = list; at && (at = strstr(at, name)) != nullptr; at += length) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Nothing is asked of GL until a key needs it: a program that never asks
// makes no call for it.
int tw_context_query(int key) {
    if (!tw.context_live || tw.destroyed) return 0;
    if (!tw.context_read) tw_context_read();
    switch (key) {
    case TWQ_CONTEXT_MAJOR: return tw.context_major;
    case TWQ_CONTEXT_MINOR: return tw.context_minor;
    case TWQ_CONTEXT_PROFILE: return tw.context_profile;
    case TWQ_CONTEXT_FLAGS: return tw.context_flags;
    }
    return 0;
}

TwGLProc twGetProcAddress(const char *name) {
    if (!name || !tw.context_live || tw.destroyed) return nullptr;
    return tw_platform_get_proc(name);
}

int twSwapInterval(int interval) {
    if (!tw.context_live || tw.destroyed) return 0;
    return tw_platform_swap_interval(interval);
}

// For the shapes, which see no record: whether the context has immediate
// mode (declared again in shapes/tw_shapes.h).
int tw_immediate_mode() { return tw.immediate_mode; }
