// The Wayland floor: the least a wayland-client + EGL program does to show
// a cleared 1024 x 768 window (an xdg toplevel of the app id "tarnwick", so
// that the rig's sway floats it like the toolkit's), with no toolkit. The
// command line and what it prints are bench/stamp.h's; without -exit or
// -fps it sleeps in the display's dispatch until it is killed.
//
// Built a second time as the Wayland scene floor (wl_scene_floor, with
// WL_FLOOR_SCENE): the same window and framebuffer drawing the demo's first
// frame with the demo's own GL calls (../scene_floor/scene.h, the shapes
// from the shapes library, no toolkit), so that what the demo costs to its
// first visible frame beyond it is the toolkit's; -grey is ignored there,
// the scene being the picture.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <string.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include "../stamp.h"
#ifdef WL_FLOOR_SCENE
#include "../scene_floor/scene.h"
#endif
#include "xdg-shell-client-protocol.h"

namespace {

wl_compositor *compositor;
xdg_wm_base *wm_base;
int configured;
wl_surface *surface;
int drawing;  // the first buffer is committed

void ping(void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wm_base_listener = {ping};

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        wm_base = static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(wm_base, &wm_base_listener, nullptr);
    }
}
void global_remove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registry_listener = {global, global_remove};

// NOTE: sway 1.7 answers the first buffer with a second configure (the
// floating size, 1024 x 768) and puts the window on its output only once
// that ack is committed, else after its 200 ms transaction time-out: a
// program that acks and commits nothing more shows its first frame 200 ms
// late (WAYLAND_DEBUG=1 on this program). Once the window has a buffer, an
// ack is committed at once.
void surface_configure(void *, xdg_surface *shell, uint32_t serial) {
    xdg_surface_ack_configure(shell, serial);
    configured = 1;
    if (drawing) wl_surface_commit(surface);
}
const xdg_surface_listener surface_listener = {surface_configure};

void toplevel_configure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {}
void toplevel_close(void *, xdg_toplevel *) { bench_exit(); }
const xdg_toplevel_listener toplevel_listener = {toplevel_configure, toplevel_close, nullptr, nullptr};

}  // namespace

int main(int argc, char **argv) {
    BenchOptions options = bench_options(argc, argv);
    wl_display *display = wl_display_connect(nullptr);
    if (!display) return 1;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!compositor || !wm_base) return 1;

    surface = wl_compositor_create_surface(compositor);
    xdg_surface *shell = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(shell, &surface_listener, nullptr);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(shell);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, nullptr);
#ifdef WL_FLOOR_SCENE
    xdg_toplevel_set_title(toplevel, "wl_scene_floor");
#else
    xdg_toplevel_set_title(toplevel, "wl_floor");
#endif
    xdg_toplevel_set_app_id(toplevel, "tarnwick");
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }

    EGLDisplay egl = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
    eglInitialize(egl, nullptr, nullptr);
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                 EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    eglChooseConfig(egl, attributes, configs, 64, &count);
    // The toolkit's framebuffer for the demo's mode: 8-bit channels, the
    // deepest depth buffer.
    EGLConfig config = nullptr;
    EGLint config_depth = -1;
    for (EGLint i = 0; i < count; ++i) {
        EGLint red = 0, depth = 0;
        eglGetConfigAttrib(egl, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(egl, configs[i], EGL_DEPTH_SIZE, &depth);
        if (red == 8 && depth > config_depth) {
            config = configs[i];
            config_depth = depth;
        }
    }
    if (!config) return 1;
    wl_egl_window *window = wl_egl_window_create(surface, 1024, 768);
    EGLSurface egl_surface = eglCreatePlatformWindowSurface(egl, config, window, nullptr);
    eglBindAPI(EGL_OPENGL_API);
    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
    eglMakeCurrent(egl, egl_surface, egl_surface, context);
    eglSwapInterval(egl, 0);
#ifdef WL_FLOOR_SCENE
    scene_setup();
    scene_reshape(1024, 768);
#else
    if (options.grey) glClearColor(0.5f, 0.5f, 0.5f, 1);
#endif

    do {
#ifdef WL_FLOOR_SCENE
        scene_draw();
#else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
#endif
        eglSwapBuffers(egl, egl_surface);
        drawing = 1;
        bench_after_swap(options);
        wl_display_dispatch_pending(display);
    } while (options.fps_seconds > 0);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
