// The window: its surface and toplevel, the compositor's configures and
// close, the loop's two platform operations, and the geometry queries.
#include <GL/gl.h>
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include "internal.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// NOTE: a size of 0 or below is refused by wl_egl_window_create and makes
// no buffer, and the largest buffer Mesa's llvmpipe allocates is 16384
// pixels a side; every length the window takes is held to 1 to 16384 (a
// compositor's configure more tightly, tw_wl_configured_length).
static int tw_wl_length(int length) {
    return length < 1 ? 1 : length > 16384 ? 16384 : length;
}

static void tw_wl_surface_enter(void *, wl_surface *, wl_output *output);
static void tw_wl_surface_leave(void *, wl_surface *, wl_output *output);
static const wl_surface_listener tw_wl_surface_listener = {tw_wl_surface_enter,
                                                           tw_wl_surface_leave};
static void tw_wl_xdg_surface_configure(void *, xdg_surface *surface, uint32_t serial);
static const xdg_surface_listener tw_wl_xdg_surface_listener = {tw_wl_xdg_surface_configure};
static void tw_wl_toplevel_configure(void *, xdg_toplevel *, int32_t width, int32_t height,
                                     wl_array *states);
static void tw_wl_toplevel_close(void *, xdg_toplevel *);
static void tw_wl_toplevel_bounds(void *, xdg_toplevel *, int32_t, int32_t) {}
static void tw_wl_toplevel_capabilities(void *, xdg_toplevel *, wl_array *) {}
static const xdg_toplevel_listener tw_wl_toplevel_listener = {
    tw_wl_toplevel_configure, tw_wl_toplevel_close, tw_wl_toplevel_bounds,
    tw_wl_toplevel_capabilities};

static void tw_wl_destroy_window();
static int tw_wl_configured_length(int length, int wanted, long long screens);
// The loop's wait: dispatches what is queued, else reads the display (and
// the repeat timer) for up to timeout_ms (-1: without limit). The count of
// events dispatched, 0 when the time ran out.
static int tw_wl_pump(int timeout_ms);

// The client area is the surface; where it goes on the screen is the
// compositor's choice, as is whether it frames it (asked for where the
// decoration manager is offered; without it the window has no frame).
void tw_wl_open_window(const char *title) {
    TwWayland &p = tw.wl;
    // Before twInit there is no connection, as there is no window class on
    // Windows, where the same misuse ends with this message.
    if (!p.display || !p.compositor || !p.wm_base) tw_fatal("Failed to create window\n");
    if (!tw_egl_open_display(EGL_PLATFORM_WAYLAND_KHR, p.display))
        tw_fatal("Failed to create the OpenGL context\n");
    tw_egl_choose(tw.display_mode);

    p.window_queue = wl_display_create_queue(p.display);
    p.surface = wl_compositor_create_surface(p.compositor);
    wl_surface_add_listener(p.surface, &tw_wl_surface_listener, nullptr);
    p.width = p.wanted_width = tw_wl_length(tw.init_width);
    p.height = p.wanted_height = tw_wl_length(tw.init_height);
    tw_wl_keep_title(title);
    tw_wl_make_toplevel();
    tw_event_size(p.width, p.height);

    // A surface may take a buffer only once its first configure is acked.
    wl_surface_commit(p.surface);
    tw_wl_pump_window(&p.configured, -1);
    if (!p.surface) return;  // closed before it was ever shown
    p.egl_window = wl_egl_window_create(p.surface, p.width, p.height);
    if (!p.egl_window) tw_fatal("Failed to create window\n");
    tw_egl_create_context(p.egl_window);
    tw_wl_show_first_frame();
}

// The title as last set, kept for a toplevel made again (twShowWindow):
// cut at a character's start when it is longer than the room for it.
void tw_wl_keep_title(const char *title) {
    char *kept = tw.wl.title;
    size_t length = strlen(title);
    if (length >= sizeof tw.wl.title) {
        length = sizeof tw.wl.title - 1;
        while (length > 0 && (static_cast<unsigned char>(title[length]) & 0xC0) == 0x80) --length;
    }
    memcpy(kept, title, length);
    kept[length] = 0;
}

// The surface's role: the shell surface and its toplevel with the kept
// title, the app id, the frame asked of the compositor and the size rules;
// the surface's next commit asks for their first configure.
void tw_wl_make_toplevel() {
    TwWayland &p = tw.wl;
    p.shell_surface = xdg_wm_base_get_xdg_surface(p.wm_base, p.surface);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(p.shell_surface), p.window_queue);
    xdg_surface_add_listener(p.shell_surface, &tw_wl_xdg_surface_listener, nullptr);
    p.toplevel = xdg_surface_get_toplevel(p.shell_surface);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(p.toplevel), p.window_queue);
    xdg_toplevel_add_listener(p.toplevel, &tw_wl_toplevel_listener, nullptr);
    xdg_toplevel_set_title(p.toplevel, p.title);
    xdg_toplevel_set_app_id(p.toplevel, "tarnwick");
    if (p.decoration_manager) {
        p.decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(p.decoration_manager, p.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(p.decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    tw_wl_size_rules();
}

void tw_wl_drop_toplevel() {
    TwWayland &p = tw.wl;
    if (p.decoration) zxdg_toplevel_decoration_v1_destroy(p.decoration);
    if (p.toplevel) xdg_toplevel_destroy(p.toplevel);
    if (p.shell_surface) xdg_surface_destroy(p.shell_surface);
    p.decoration = nullptr;
    p.toplevel = nullptr;
    p.shell_surface = nullptr;
}

static void tw_wl_sync_done(void *done, wl_callback *callback, uint32_t) {
    *static_cast<int *>(done) = 1;
    wl_callback_destroy(callback);
}
static const wl_callback_listener tw_wl_sync_listener = {tw_wl_sync_done};

// Waits on the window's queue until the compositor has answered everything
// sent before, or bound_ms passed (-1: without limit).
void tw_wl_sync_window(int bound_ms) {
    TwWayland &p = tw.wl;
    int done = 0;
    wl_callback *sync = wl_display_sync(p.display);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(sync), p.window_queue);
    wl_callback_add_listener(sync, &tw_wl_sync_listener, &done);
    tw_wl_pump_window(&done, bound_ms);
}

// Windows shows a window synchronously, black until its first frame, and
// X maps one in its background colour; a Wayland surface shows nothing
// until it has a buffer. So a cleared one (the context's own clear colour,
// black) is presented, and once the compositor has answered a sync behind
// it the window counts as shown.
void tw_wl_show_first_frame() {
    TwWayland &p = tw.wl;
    glClear(GL_COLOR_BUFFER_BIT);
    tw_egl_swap_buffers();
    tw_wl_sync_window(-1);
    if (p.surface) tw_event_visibility(1);
}

// The toplevel's configure says the size (0 by 0: the client chooses) and
// the states; it takes effect with the surface configure that follows.
static void tw_wl_toplevel_configure(void *, xdg_toplevel *, int32_t width, int32_t height,
                                     wl_array *states) {
    TwWayland &p = tw.wl;
    p.configure_width = width;
    p.configure_height = height;
    p.configure_fullscreen = 0;
    const uint32_t *state = static_cast<const uint32_t *>(states->data);
    size_t count = states->size / sizeof *state;
    for (size_t i = 0; i < count; ++i)
        if (state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) p.configure_fullscreen = 1;
}

// NOTE: the ack takes effect with the surface's next commit, and sway 1.7
// waits for it: asked for fullscreen, it sent the state at the old size and
// the output's size only once the client had committed (WAYLAND_DEBUG=1 on
// the placement case); a program that draws nothing would never have
// heard it. So the ack is committed at once once the window has its
// buffer; the frame after it commits the buffer of the new size.
static void tw_wl_xdg_surface_configure(void *, xdg_surface *surface, uint32_t serial) {
    TwWayland &p = tw.wl;
    xdg_surface_ack_configure(surface, serial);
    ++p.configured;
    if (p.configure_fullscreen == p.awaited_fullscreen) p.answered = 1;
    // Summed wide: the modes are the compositor's to state, INT_MAX too.
    long long screens_width = 0, screens_height = 0;
    for (int i = 0; i < p.output_count; ++i) {
        screens_width += p.outputs[i].width / p.outputs[i].scale;
        screens_height += p.outputs[i].height / p.outputs[i].scale;
    }
    tw_wl_apply_size(tw_wl_configured_length(p.configure_width, p.wanted_width, screens_width),
                     tw_wl_configured_length(p.configure_height, p.wanted_height, screens_height));
    if (p.egl_window) wl_surface_commit(p.surface);
}

// A length of 0 is the client's to choose, and so is a negative one, which
// has no meaning. Beyond that a compositor is believed up to what the
// screens hold side by side (`screens`, the sum of the outputs' lengths) or
// the size the program asked for, whichever is more: a window past both
// cannot be seen whole, and its buffers are the client's memory.
static int tw_wl_configured_length(int length, int wanted, long long screens) {
    if (length <= 0) return wanted;
    int most = screens > wanted ? tw_wl_length(screens > 16384 ? 16384 : static_cast<int>(screens))
                                : wanted;
    return length > most ? most : length;
}

// The buffer takes the size with the next swap, which commits it. Wayland
// sends nothing like X's expose: a window of a new size is to be drawn
// again, else the compositor shows the old buffer at the old size.
void tw_wl_apply_size(int width, int height) {
    TwWayland &p = tw.wl;
    if (width != p.width || height != p.height) tw_event_paint();
    p.width = width;
    p.height = height;
    if (p.egl_window) wl_egl_window_resize(p.egl_window, width, height, 0, 0);
    if (!p.hidden) tw_event_size(width, height);
}

// The compositor's close, as the Windows close button: asked of the close
// callback where there is one; otherwise the context goes, the window goes,
// and the loop ends after this event.
static void tw_wl_toplevel_close(void *, xdg_toplevel *) {
    if (!tw.wl.surface || tw_event_close_request()) return;
    tw_wl_destroy_window();
}

static void tw_wl_destroy_window() {
    TwWayland &p = tw.wl;
    tw_wl_stop_repeat();
    tw_egl_release_context();
    if (p.egl_window) wl_egl_window_destroy(p.egl_window);
    tw_wl_drop_toplevel();
    wl_surface_destroy(p.surface);
    wl_display_flush(p.display);
    p.egl_window = nullptr;
    p.surface = nullptr;
    tw_event_destroyed();
}

// NOTE: Wayland never says that a window was minimised: xdg-shell 5 has no
// such state, and sway 1.7 told the client nothing when its scratchpad hid
// the window or another workspace was shown. What a compositor does say is
// which outputs a surface is on (wl_surface enter and leave: moved wholly
// off the screen, the window got a leave; moved back, an enter). A surface
// on no output after it was shown is told as Windows tells a minimise: the
// size 0 by 0, then visibility 0, with `visible` kept (drawing goes on, as
// it does for a minimised window on Windows); back on an output, the real
// size and visibility 1.
static void tw_wl_surface_enter(void *, wl_surface *, wl_output *output) {
    TwWayland &p = tw.wl;
    p.on_output = output;
    ++p.outputs_entered;
    if (!p.hidden) return;
    p.hidden = 0;
    tw_event_size(p.width, p.height);
    if (p.surface) tw_event_iconified(0);
}

static void tw_wl_surface_leave(void *, wl_surface *, wl_output *) {
    TwWayland &p = tw.wl;
    if (p.outputs_entered > 0) --p.outputs_entered;
    if (p.outputs_entered > 0 || p.hidden || !tw.visible) return;
    p.hidden = 1;
    tw_event_size(0, 0);
    tw_event_iconified(1);
}

// Nothing of the toolkit runs while the display is read, but one read may
// bring several events: once a callback among them destroyed the window or
// quit, the input handlers deliver nothing more of it (tw_retrieval_live),
// as the X11 backend would not yet have retrieved it.
void tw_wl_wait_event() {
    while (tw.wl.surface && tw_wl_pump(-1) == 0) {
    }
}

bool tw_wl_poll_event() {
    if (!tw.wl.surface) return false;
    return tw_wl_pump(0) > 0;
}

static int tw_wl_dispatch_queued() {
    TwWayland &p = tw.wl;
    int window = p.window_queue ? wl_display_dispatch_queue_pending(p.display, p.window_queue) : 0;
    int other = wl_display_dispatch_pending(p.display);
    if (window < 0 || other < 0) tw_wl_connection_lost();
    return window + other;
}

// Reads whatever the display has for up to timeout_ms, with the repeat
// timer beside it in the one poll: at rest the process sleeps there.
static int tw_wl_read(wl_event_queue *queue, int timeout_ms) {
    TwWayland &p = tw.wl;
    int fd = wl_display_get_fd(p.display);
    short out = 0;
    if (wl_display_flush(p.display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(p.display);
            tw_wl_connection_lost();
        }
        out = POLLOUT;
    }
    pollfd fds[2] = {{fd, static_cast<short>(POLLIN | out), 0}, {p.repeat_fd, POLLIN, 0}};
    nfds_t count = queue || p.repeat_fd < 0 ? 1 : 2;
    int ready = poll(fds, count, timeout_ms);
    if (ready < 0 && errno != EINTR) {
        wl_display_cancel_read(p.display);
        tw_wl_connection_lost();
    }
    if (ready <= 0 || !(fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
        wl_display_cancel_read(p.display);
    } else if (wl_display_read_events(p.display) < 0) {
        tw_wl_connection_lost();
    }
    int fired = count == 2 && ready > 0 && (fds[1].revents & POLLIN) ? tw_wl_repeat_fired() : 0;
    return fired;
}

static int tw_wl_pump(int timeout_ms) {
    TwWayland &p = tw.wl;
    int handled = tw_wl_dispatch_queued();
    if (handled > 0) return handled;
    while (wl_display_prepare_read(p.display) != 0) {
        handled = tw_wl_dispatch_queued();
        if (handled > 0) return handled;
    }
    handled = tw_wl_read(nullptr, timeout_ms);
    return handled + tw_wl_dispatch_queued();
}

long long tw_wl_now_ms() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Only the window's own events meanwhile: input stays queued for the loop,
// as the X11 backend leaves it while it waits for a size.
void tw_wl_pump_window(const int *done, int bound_ms) {
    TwWayland &p = tw.wl;
    long long deadline = tw_wl_now_ms() + bound_ms;
    while (!*done && p.surface) {
        int n = wl_display_dispatch_queue_pending(p.display, p.window_queue);
        if (n < 0) tw_wl_connection_lost();
        if (n > 0) continue;
        long long left = bound_ms < 0 ? -1 : deadline - tw_wl_now_ms();
        if (bound_ms >= 0 && left <= 0) return;
        if (wl_display_prepare_read_queue(p.display, p.window_queue) != 0) continue;
        tw_wl_read(p.window_queue, static_cast<int>(left));
    }
}

// A withdrawn surface takes no buffer until its initial commit is configured
// again (xdg-shell); its frames go nowhere, as a hidden X window's do.
int tw_wl_swap_buffers() {
    if (!tw.wl.surface || tw.wl.withdrawn) return 0;
    return tw_egl_swap_buffers();
}

int tw_wl_swap_interval(int interval) {
    if (!tw.wl.surface) return 0;
    return tw_egl_swap_interval(interval);
}

// A window on no output reads 0 by 0, as a minimised one on Windows.
void tw_wl_client_size(int *width, int *height) {
    TwWayland &p = tw.wl;
    bool shown = p.surface && !p.hidden;
    *width = shown ? p.width : 0;
    *height = shown ? p.height : 0;
}

// Wayland tells a client nothing of where its window is on the screen.
void tw_wl_window_pos(int *x, int *y) { *x = *y = 0; }
