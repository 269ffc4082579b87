// The framebuffer queries report the configuration in use, read back from
// GLX: the pixel type and the sRGB capability as the chosen configuration
// has them. Where the server does not advertise sRGB configurations the
// request cannot be made, the window opens without it and TWQ_SRGB reads 0.
#include <dlfcn.h>

#include "harness.h"

// Stands in for libGL's, so that a case can take the sRGB extensions out of
// what the server advertises.
static bool hide_srgb = false;
static std::string advertised;
extern "C" const char *glXQueryExtensionsString(Display *display, int screen) {
    using Fn = const char *(*)(Display *, int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "glXQueryExtensionsString"));
    const char *list = real(display, screen);
    if (!hide_srgb || !list) return list;
    advertised.clear();
    std::string all = list;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(' ', start);
        if (end == std::string::npos) end = all.size();
        std::string name = all.substr(start, end - start);
        if (!name.empty() && name.find("framebuffer_sRGB") == std::string::npos) advertised += name + " ";
        start = end + 1;
    }
    return advertised.c_str();
}

// A server without the extension does not know its attribute either: the
// choice fails (GLX_BAD_ATTRIBUTE, no configurations).
extern "C" GLXFBConfig *glXChooseFBConfig(Display *display, int screen, const int *list,
                                          int *count) {
    using Fn = GLXFBConfig *(*)(Display *, int, const int *, int *);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "glXChooseFBConfig"));
    for (int i = 0; hide_srgb && list && list[i] != None; i += 2)
        if (list[i] == 0x20B2) {
            *count = 0;
            return nullptr;
        }
    return real(display, screen, list, count);
}

static int config_attribute(int attribute) {
    int value = -1;
    glXGetFBConfigAttrib(tw.x11.display, tw.x11.fbconfig, attribute, &value);
    return value;
}

static void open_with(int mode) {
    twInit(nullptr, nullptr);
    twSetDisplayMode(mode);
    twOpenWindow("tarnwick format");
}

static void srgb_requested() {
    open_with(TW_MODE_DOUBLE | TW_MODE_DEPTH | TW_MODE_SRGB);
    CHECK(tw.x11.fbconfig != nullptr);
    CHECK_EQ(twQuery(TWQ_SRGB), 1);
    CHECK_EQ(config_attribute(0x20B2), 1);  // GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB
    CHECK_EQ(twQuery(TWQ_RGBA), (config_attribute(GLX_RENDER_TYPE) & GLX_RGBA_BIT) ? 1 : 0);
    CHECK_EQ(twQuery(TWQ_RGBA), 1);
    CHECK_EQ(twQuery(TWQ_DOUBLE_BUFFERED), config_attribute(GLX_DOUBLEBUFFER));
    CHECK_EQ(twQuery(TWQ_DEPTH_BITS), config_attribute(GLX_DEPTH_SIZE));
    _exit(check_status());
}

// Without the request, a server's first configuration need not be
// sRGB-capable; what counts is that the query says what it is.
static void srgb_not_requested() {
    open_with(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    CHECK_EQ(twQuery(TWQ_SRGB), config_attribute(0x20B2));
    _exit(check_status());
}

static void srgb_unadvertised() {
    hide_srgb = true;
    open_with(TW_MODE_DOUBLE | TW_MODE_DEPTH | TW_MODE_SRGB);
    CHECK(strstr(glXQueryExtensionsString(tw.x11.display, tw.x11.screen), "sRGB") == nullptr);
    CHECK_EQ(twQuery(TWQ_SRGB), 0);
    CHECK_EQ(twQuery(TWQ_RGBA), 1);
    _exit(check_status());
}

int main() {
    struct {
        const char *name;
        void (*run)();
    } cases[] = {
        {"srgb-requested", srgb_requested},
        {"srgb-not-requested", srgb_not_requested},
        {"srgb-unadvertised", srgb_unadvertised},
    };
    for (const auto &c : cases) {
        ChildResult r = run_child(c.run);
        if (r.status != 0 || !r.err.empty()) {
            ++check_failures;
            printf("[%s] status %d, stderr: \"%s\"\n", c.name, r.status, r.err.c_str());
        }
    }
    return check_status();
}
