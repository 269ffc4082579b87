// The native floor: the least that any Xlib program showing OpenGL must do
// (open the display, choose a GLX visual, create a window with its colormap
// and a context, map the window, run the event loop, clear and swap), with
// nothing of the toolkit in it. The native benchmarks hold the X11 backend
// against it, as bench/floor holds the Windows build. Same client size and
// place as the toolkit's window (1024 x 768, its corner at one eighth of the
// screen), the same framebuffer request as bench/floor (double-buffered
// RGBA, 24 colour and 24 depth bits); the command line is bench/stamp.h's.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLX_GLXEXT_LEGACY
#include <GL/gl.h>
#include <GL/glx.h>

#include "../stamp.h"

static BenchOptions options;
static Display *display;
static Window window;

static void x11_floor_draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(display, window);
    bench_after_swap(options);
}

static void x11_floor_handle(XEvent *event) {
    if (event->type == Expose && event->xexpose.count == 0) {
        x11_floor_draw();
    } else if (event->type == KeyPress) {
        KeySym key = XLookupKeysym(&event->xkey, 0);
        if (key == XK_q || key == XK_Escape) bench_exit();
    }
}

int main(int argc, char **argv) {
    options = bench_options(argc, argv);

    display = XOpenDisplay(nullptr);
    if (!display) {
        bench_say("x11_floor: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    int attributes[] = {GLX_RGBA,       GLX_DOUBLEBUFFER, GLX_RED_SIZE,   8,
                        GLX_GREEN_SIZE, 8,                GLX_BLUE_SIZE,  8,
                        GLX_DEPTH_SIZE, 24,               None};
    XVisualInfo *visual = glXChooseVisual(display, screen, attributes);
    if (!visual) {
        bench_say("x11_floor: no double-buffered RGBA visual\n");
        return 1;
    }

    XSetWindowAttributes window_attributes = {};
    window_attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    window_attributes.background_pixel = 0;
    window_attributes.border_pixel = 0;
    window_attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    window = XCreateWindow(display, root, DisplayWidth(display, screen) / 8,
                           DisplayHeight(display, screen) / 8, 1024, 768, 0, visual->depth,
                           InputOutput, visual->visual,
                           CWColormap | CWBackPixel | CWBorderPixel | CWEventMask,
                           &window_attributes);
    XStoreName(display, window, "floor");
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    glXMakeCurrent(display, window, context);
    if (options.grey) glClearColor(0.5f, 0.5f, 0.5f, 1);
    XMapWindow(display, window);

    XEvent event;
    if (options.fps_seconds > 0) {
        for (;;) {
            while (XPending(display)) {
                XNextEvent(display, &event);
                x11_floor_handle(&event);
            }
            x11_floor_draw();
        }
    }
    for (;;) {
        XNextEvent(display, &event);
        x11_floor_handle(&event);
    }
}
