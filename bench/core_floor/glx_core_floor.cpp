// The core-context floor on X11: the least an Xlib program must do to show
// examples/triangle's picture in an OpenGL 3.3 core context (a GLX 1.3
// configuration, a window with its colormap, glXCreateContextAttribsARB, the
// triangle), with nothing of the toolkit in it. Same client size and place
// as the example (640 x 480, its corner at one eighth of the screen). "q" or
// Esc ends it; the command line is bench/stamp.h's.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLX_GLXEXT_LEGACY
#include <GL/glx.h>

#include "../stamp.h"
#include "triangle_gl.h"

typedef GLXContext (*CreateContextAttribsFn)(Display *, GLXFBConfig, GLXContext, Bool, const int *);

static BenchOptions options;
static Display *display;
static Window window;

static TriangleProc glx_load(const char *name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name));
}

static void core_floor_handle(XEvent *event) {
    if (event->type == Expose && event->xexpose.count == 0) {
        triangle_draw();
        glXSwapBuffers(display, window);
        bench_after_swap(options);
    } else if (event->type == KeyPress) {
        KeySym key = XLookupKeysym(&event->xkey, 0);
        if (key == XK_q || key == XK_Escape) bench_exit();
    }
}

int main(int argc, char **argv) {
    options = bench_options(argc, argv);
    display = XOpenDisplay(nullptr);
    if (!display) {
        bench_say("glx_core_floor: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,     GLX_DOUBLEBUFFER, True, None};
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, screen, wanted, &count);
    if (!configs || count < 1) {
        bench_say("glx_core_floor: no double-buffered RGBA configuration\n");
        return 1;
    }
    GLXFBConfig config = configs[0];
    XVisualInfo *visual = glXGetVisualFromFBConfig(display, config);

    XSetWindowAttributes window_attributes = {};
    window_attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    window_attributes.background_pixel = 0;
    window_attributes.border_pixel = 0;
    window_attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    window = XCreateWindow(display, root, DisplayWidth(display, screen) / 8, DisplayHeight(display, screen) / 8,
                           640, 480, 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &window_attributes);
    XStoreName(display, window, "core floor");
    auto create = reinterpret_cast<CreateContextAttribsFn>(glx_load("glXCreateContextAttribsARB"));
    const int attributes[] = {0x2091, 3, 0x2092, 3, 0x9126, 1, None};  // 3.3, core profile
    GLXContext context = create(display, config, nullptr, True, attributes);
    if (!context) {
        bench_say("glx_core_floor: no 3.3 core context\n");
        return 1;
    }
    glXMakeCurrent(display, window, context);
    if (!triangle_setup(glx_load)) {
        bench_say("glx_core_floor: the triangle cannot be set up\n");
        return 1;
    }
    XMapWindow(display, window);

    XEvent event;
    for (;;) {
        XNextEvent(display, &event);
        core_floor_handle(&event);
    }
}
