// The native scene floor: bench/x11_floor's bare Xlib + GLX program drawing
// the demo's first frame instead of a clear (../scene_floor/scene.h), on the
// framebuffer the toolkit chooses for the demo's mode (double-buffered RGBA
// with depth, through a GLX 1.3 configuration: the same attribute list and
// the first match, as toolkit/glx_context.cpp picks it). The native
// benchmarks hold the demo's first visible frame against it, so that what
// Mesa spends on the scene's first draw counts on both sides. Same window
// size and place as the demo's; the command line is bench/stamp.h's.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLX_GLXEXT_LEGACY
#include <GL/gl.h>
#include <GL/glx.h>

#include "../scene_floor/scene.h"
#include "../stamp.h"

static BenchOptions options;
static Display *display;
static Window window;

static void x11_scene_floor_draw() {
    scene_draw();
    glXSwapBuffers(display, window);
    bench_after_swap(options);
}

static void x11_scene_floor_handle(XEvent *event) {
    if (event->type == Expose && event->xexpose.count == 0) {
        x11_scene_floor_draw();
    } else if (event->type == KeyPress) {
        KeySym key = XLookupKeysym(&event->xkey, 0);
        if (key == XK_q || key == XK_Escape) bench_exit();
    }
}

int main(int argc, char **argv) {
    options = bench_options(argc, argv);

    display = XOpenDisplay(nullptr);
    if (!display) {
        bench_say("x11_scene_floor: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    int attributes[] = {GLX_X_RENDERABLE, True,         GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                        GLX_DOUBLEBUFFER, True,         GLX_RENDER_TYPE,   GLX_RGBA_BIT,
                        GLX_BUFFER_SIZE,  8,            GLX_DEPTH_SIZE,    16,
                        None};
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, screen, attributes, &count);
    if (!configs || count < 1) {
        bench_say("x11_scene_floor: no double-buffered RGBA configuration\n");
        return 1;
    }
    GLXFBConfig config = configs[0];
    XVisualInfo *visual = glXGetVisualFromFBConfig(display, config);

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
    XStoreName(display, window, "scene floor");
    GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    glXMakeCurrent(display, window, context);
    scene_setup();
    scene_reshape(1024, 768);
    XMapWindow(display, window);

    XEvent event;
    for (;;) {
        XNextEvent(display, &event);
        x11_scene_floor_handle(&event);
    }
}
