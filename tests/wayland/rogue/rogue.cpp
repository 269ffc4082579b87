// A compositor that sends what a well-behaved one never does. It offers just
// enough for one client to open a window and draw into it in software
// (wl_compositor, wl_surface with frame callbacks, wl_shm, xdg_wm_base,
// one wl_output; no wl_drm or dmabuf, so Mesa's EGL draws into wl_shm
// buffers), waits for the window's first buffer and then plays the steps
// given on its command line, one after the other:
//
//   configure W H   a toplevel configure of W by H and its surface
//                   configure; done when the client has acked it and
//                   committed a buffer after the ack (or 1 s passed)
//   storm N         N configures at once, of changing sizes ending at
//                   640 x 480; done as above for the last of them
//   close           xdg_toplevel.close; done when the client goes
//   drop            closes the client's connection
//
//   wl-rogue [-no-output | -output WxH...] SOCKET STEP...
//
// With -no-output it announces no wl_output; with -output one of that
// mode for each (default: one 1280 x 1024).
// It listens on SOCKET in XDG_RUNTIME_DIR and prints to standard output
// what it saw, one line per step ("configure W H: buffer WxH", "storm N:
// N acks, buffer WxH", "close: client gone", "drop"), after "shown WxH" for
// the first buffer. It ends once the client is gone and the steps are
// played (status 0), or when a step waits for more than 10 s (status 3).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-server.h>

#include "xdg-shell-server-protocol.h"

namespace {

// NOTE: the server header names each request table `struct wl_X_interface`,
// the same name as the interface's description (a variable), so the tables
// below are written with `struct`.
wl_display *display;
wl_client *client;  // the one client; null before it comes and once it went
bool client_gone;

// The window: the surface with the toplevel role and what it committed.
wl_resource *surface;
wl_resource *shell_surface;
wl_resource *toplevel;
bool configured;  // the initial configure was sent
uint32_t serial;  // the last configure's
uint32_t acked;   // the last ack's serial
int acks;         // acks since the step began
wl_resource *pending_buffer;
wl_listener pending_buffer_gone;
int buffer_width, buffer_height;  // the surface's buffer now, 0 before one
int buffers_after_ack;            // buffers committed since the awaited ack
wl_list frame_callbacks;          // committed with the next commit

long long now_ms() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void say(const char *line) {
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void destroy_request(wl_client *, wl_resource *resource) { wl_resource_destroy(resource); }

// --- wl_region: taken and ignored ---------------------------------------------

void region_rect(wl_client *, wl_resource *, int32_t, int32_t, int32_t, int32_t) {}
const struct wl_region_interface region_impl = {destroy_request, region_rect, region_rect};

// --- wl_surface ---------------------------------------------------------------

void forget_pending_buffer(wl_listener *, void *) {
    pending_buffer = nullptr;
    wl_list_remove(&pending_buffer_gone.link);
    wl_list_init(&pending_buffer_gone.link);
}

void surface_attach(wl_client *, wl_resource *, wl_resource *buffer, int32_t, int32_t) {
    if (pending_buffer) forget_pending_buffer(nullptr, nullptr);
    pending_buffer = buffer;
    if (buffer) wl_resource_add_destroy_listener(buffer, &pending_buffer_gone);
}

void surface_damage(wl_client *, wl_resource *, int32_t, int32_t, int32_t, int32_t) {}

void surface_frame(wl_client *client_, wl_resource *, uint32_t id) {
    wl_resource *callback = wl_resource_create(client_, &wl_callback_interface, 1, id);
    wl_resource_set_implementation(callback, nullptr, nullptr,
                                   [](wl_resource *r) { wl_list_remove(wl_resource_get_link(r)); });
    wl_list_insert(frame_callbacks.prev, wl_resource_get_link(callback));
}

void surface_region(wl_client *, wl_resource *, wl_resource *) {}

void send_configure(int width, int height) {
    wl_array states;
    wl_array_init(&states);
    xdg_toplevel_send_configure(toplevel, width, height, &states);
    wl_array_release(&states);
    serial = wl_display_next_serial(display);
    xdg_surface_send_configure(shell_surface, serial);
}

// The buffer is the client's again at once (its pixels are never looked
// at), and every frame callback is done: a compositor as fast as can be.
void surface_commit(wl_client *, wl_resource *resource) {
    if (pending_buffer) {
        wl_shm_buffer *shm = wl_shm_buffer_get(pending_buffer);
        buffer_width = shm ? wl_shm_buffer_get_width(shm) : -1;
        buffer_height = shm ? wl_shm_buffer_get_height(shm) : -1;
        ++buffers_after_ack;
        wl_buffer_send_release(pending_buffer);
        forget_pending_buffer(nullptr, nullptr);
    }
    wl_resource *callback, *next;
    wl_resource_for_each_safe(callback, next, &frame_callbacks) {
        wl_callback_send_done(callback, static_cast<uint32_t>(now_ms()));
        wl_resource_destroy(callback);
    }
    // The first commit of a toplevel asks for its first configure: the
    // client chooses.
    if (resource == surface && toplevel && !configured) {
        configured = true;
        send_configure(0, 0);
    }
}

void surface_transform(wl_client *, wl_resource *, int32_t) {}
void surface_offset(wl_client *, wl_resource *, int32_t, int32_t) {}

const struct wl_surface_interface surface_impl = {
    destroy_request, surface_attach, surface_damage,    surface_frame,
    surface_region,  surface_region, surface_commit,    surface_transform,
    surface_transform, surface_damage, surface_offset};

void surface_destroyed(wl_resource *resource) {
    if (resource == surface) surface = nullptr;
}

// --- wl_compositor --------------------------------------------------------------

void compositor_create_surface(wl_client *client_, wl_resource *resource, uint32_t id) {
    wl_resource *s = wl_resource_create(client_, &wl_surface_interface,
                                        wl_resource_get_version(resource), id);
    wl_resource_set_implementation(s, &surface_impl, nullptr, surface_destroyed);
}

void compositor_create_region(wl_client *client_, wl_resource *, uint32_t id) {
    wl_resource *r = wl_resource_create(client_, &wl_region_interface, 1, id);
    wl_resource_set_implementation(r, &region_impl, nullptr, nullptr);
}

const struct wl_compositor_interface compositor_impl = {compositor_create_surface,
                                                 compositor_create_region};

void bind_compositor(wl_client *client_, void *, uint32_t version, uint32_t id) {
    wl_resource *r = wl_resource_create(client_, &wl_compositor_interface, version, id);
    wl_resource_set_implementation(r, &compositor_impl, nullptr, nullptr);
}

// --- xdg_toplevel: requests taken and ignored -----------------------------------

void toplevel_parent(wl_client *, wl_resource *, wl_resource *) {}
void toplevel_string(wl_client *, wl_resource *, const char *) {}
void toplevel_menu(wl_client *, wl_resource *, wl_resource *, uint32_t, int32_t, int32_t) {}
void toplevel_move(wl_client *, wl_resource *, wl_resource *, uint32_t) {}
void toplevel_resize(wl_client *, wl_resource *, wl_resource *, uint32_t, uint32_t) {}
void toplevel_size(wl_client *, wl_resource *, int32_t, int32_t) {}
void toplevel_plain(wl_client *, wl_resource *) {}
void toplevel_fullscreen(wl_client *, wl_resource *, wl_resource *) {}

const struct xdg_toplevel_interface toplevel_impl = {
    destroy_request, toplevel_parent,     toplevel_string, toplevel_string,
    toplevel_menu,   toplevel_move,       toplevel_resize, toplevel_size,
    toplevel_size,   toplevel_plain,      toplevel_plain,  toplevel_fullscreen,
    toplevel_plain,  toplevel_plain};

void toplevel_destroyed(wl_resource *resource) {
    if (resource == toplevel) toplevel = nullptr;
}

// --- xdg_surface ----------------------------------------------------------------

void shell_get_toplevel(wl_client *client_, wl_resource *resource, uint32_t id) {
    toplevel = wl_resource_create(client_, &xdg_toplevel_interface,
                                  wl_resource_get_version(resource), id);
    wl_resource_set_implementation(toplevel, &toplevel_impl, nullptr, toplevel_destroyed);
    shell_surface = resource;
    surface = static_cast<wl_resource *>(wl_resource_get_user_data(resource));
    configured = false;
}

void shell_get_popup(wl_client *, wl_resource *resource, uint32_t, wl_resource *, wl_resource *) {
    wl_resource_post_error(resource, XDG_WM_BASE_ERROR_INVALID_POPUP_PARENT, "no popups here");
}

void shell_geometry(wl_client *, wl_resource *, int32_t, int32_t, int32_t, int32_t) {}

void shell_ack(wl_client *, wl_resource *, uint32_t acked_serial) {
    acked = acked_serial;
    ++acks;
    if (acked == serial) buffers_after_ack = 0;
}

const struct xdg_surface_interface shell_surface_impl = {destroy_request, shell_get_toplevel,
                                                  shell_get_popup, shell_geometry, shell_ack};

void shell_surface_destroyed(wl_resource *resource) {
    if (resource == shell_surface) shell_surface = nullptr;
}

// --- xdg_wm_base ------------------------------------------------------------------

void wm_positioner(wl_client *, wl_resource *resource, uint32_t) {
    wl_resource_post_error(resource, XDG_WM_BASE_ERROR_ROLE, "no positioners here");
}

void wm_get_xdg_surface(wl_client *client_, wl_resource *resource, uint32_t id,
                        wl_resource *for_surface) {
    wl_resource *s = wl_resource_create(client_, &xdg_surface_interface,
                                        wl_resource_get_version(resource), id);
    wl_resource_set_implementation(s, &shell_surface_impl, for_surface, shell_surface_destroyed);
}

void wm_pong(wl_client *, wl_resource *, uint32_t) {}

const struct xdg_wm_base_interface wm_base_impl = {destroy_request, wm_positioner, wm_get_xdg_surface,
                                            wm_pong};

void bind_wm_base(wl_client *client_, void *, uint32_t version, uint32_t id) {
    wl_resource *r = wl_resource_create(client_, &xdg_wm_base_interface, version, id);
    wl_resource_set_implementation(r, &wm_base_impl, nullptr, nullptr);
}

// --- wl_output: screens of the modes given, at 60 Hz ------------------------------

struct OutputMode {
    int width, height;
};
OutputMode output_modes[8] = {{1280, 1024}};
int output_count = 1;

const struct wl_output_interface output_impl = {destroy_request};

void bind_output(wl_client *client_, void *data, uint32_t version, uint32_t id) {
    const OutputMode *mode = static_cast<const OutputMode *>(data);
    wl_resource *r = wl_resource_create(client_, &wl_output_interface, version, id);
    wl_resource_set_implementation(r, &output_impl, nullptr, nullptr);
    wl_output_send_geometry(r, 0, 0, 339, 271, WL_OUTPUT_SUBPIXEL_UNKNOWN, "rogue", "rogue",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(r, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, mode->width,
                        mode->height, 60000);
    if (version >= 2) {
        wl_output_send_scale(r, 1);
        wl_output_send_done(r);
    }
}

// --- The client ---------------------------------------------------------------------

wl_listener client_destroyed;

void on_client_destroyed(wl_listener *, void *) {
    client = nullptr;
    client_gone = true;
    surface = shell_surface = toplevel = nullptr;
}

wl_listener client_created;

void on_client_created(wl_listener *, void *data) {
    client = static_cast<wl_client *>(data);
    client_destroyed.notify = on_client_destroyed;
    wl_client_add_destroy_listener(client, &client_destroyed);
}

// --- The steps ------------------------------------------------------------------------

// What the step now playing waits for; each returns true once it is done.
char **steps;
int step_count;
int step_at = -1;  // -1: waiting for the first buffer
long long step_began;
char line[160];

bool configure_answered(long long waited) {
    return (acked == serial && buffers_after_ack > 0) || (acked == serial && waited >= 1000);
}

void begin_step() {
    const char *name = steps[step_at];
    step_began = now_ms();
    acks = 0;
    if (strcmp(name, "configure") == 0) {
        send_configure(atoi(steps[step_at + 1]), atoi(steps[step_at + 2]));
    } else if (strcmp(name, "storm") == 0) {
        int n = atoi(steps[step_at + 1]);
        for (int i = n - 1; i >= 0; --i) send_configure(640 + 7 * i, 480 + 3 * (i % 101));
    } else if (strcmp(name, "close") == 0) {
        if (toplevel) xdg_toplevel_send_close(toplevel);
    } else if (strcmp(name, "drop") == 0) {
        say("drop");
        if (client) wl_client_destroy(client);
    }
}

int step_words(const char *name) {
    return strcmp(name, "configure") == 0 ? 3 : strcmp(name, "storm") == 0 ? 2 : 1;
}

// Returns true when the step now playing is done (its line printed).
bool step_done() {
    const char *name = steps[step_at];
    long long waited = now_ms() - step_began;
    if (strcmp(name, "configure") == 0) {
        if (!client || !configure_answered(waited)) return false;
        snprintf(line, sizeof line, "configure %s %s: buffer %dx%d", steps[step_at + 1],
                 steps[step_at + 2], buffer_width, buffer_height);
    } else if (strcmp(name, "storm") == 0) {
        if (!client || !configure_answered(waited)) return false;
        snprintf(line, sizeof line, "storm %s: %d acks, buffer %dx%d", steps[step_at + 1], acks,
                 buffer_width, buffer_height);
    } else if (strcmp(name, "close") == 0) {
        if (client) return false;
        snprintf(line, sizeof line, "close: client gone");
    } else {
        return true;
    }
    say(line);
    return true;
}

// Advances the steps as far as they go now; false once all are played.
bool play() {
    if (step_at < 0) {
        if (!surface || buffer_width == 0) return true;
        snprintf(line, sizeof line, "shown %dx%d", buffer_width, buffer_height);
        say(line);
        step_at = 0;
        if (step_at < step_count) begin_step();
    }
    while (step_at < step_count) {
        if (!step_done()) return true;
        step_at += step_words(steps[step_at]);
        if (step_at < step_count) begin_step();
    }
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    int given = 0;
    for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
        if (strcmp(argv[1], "-no-output") == 0) {
            output_count = 0;
        } else if (strcmp(argv[1], "-output") == 0 && argc > 2 && given < 8 &&
                   sscanf(argv[2], "%dx%d", &output_modes[given].width,
                          &output_modes[given].height) == 2) {
            output_count = ++given;
            --argc;
            ++argv;
        } else {
            break;
        }
    }
    if (argc < 2 || argv[1][0] == '-') {
        fprintf(stderr, "usage: wl-rogue [-no-output | -output WxH...] SOCKET STEP...\n");
        return 2;
    }
    steps = argv + 2;
    step_count = argc - 2;
    for (int i = 0; i < step_count; i += step_words(steps[i]))
        if (i + step_words(steps[i]) > step_count) {
            fprintf(stderr, "wl-rogue: %s lacks its arguments\n", steps[i]);
            return 2;
        }
    wl_list_init(&frame_callbacks);
    wl_list_init(&pending_buffer_gone.link);
    pending_buffer_gone.notify = forget_pending_buffer;

    display = wl_display_create();
    if (!display || wl_display_add_socket(display, argv[1]) != 0) {
        fprintf(stderr, "wl-rogue: cannot listen on %s\n", argv[1]);
        return 2;
    }
    wl_display_init_shm(display);
    wl_global_create(display, &wl_compositor_interface, 4, nullptr, bind_compositor);
    wl_global_create(display, &xdg_wm_base_interface, 5, nullptr, bind_wm_base);
    for (int i = 0; i < output_count; ++i)
        wl_global_create(display, &wl_output_interface, 3, &output_modes[i], bind_output);
    client_created.notify = on_client_created;
    wl_display_add_client_created_listener(display, &client_created);

    wl_event_loop *loop = wl_display_get_event_loop(display);
    bool playing = true;
    int status = 0;
    step_began = now_ms();
    while (playing || !client_gone) {
        wl_event_loop_dispatch(loop, 5);
        wl_display_flush_clients(display);
        if (playing) playing = play();
        if (playing && now_ms() - step_began > 10000) {
            snprintf(line, sizeof line, "%s: no answer in 10 s",
                     step_at < 0 ? "the first buffer" : steps[step_at]);
            say(line);
            status = 3;
            break;
        }
        if (step_at < 0 && client_gone) {
            say("client gone before its first buffer");
            status = 3;
            break;
        }
        wl_display_flush_clients(display);
    }
    wl_display_destroy_clients(display);
    wl_display_destroy(display);
    return status;
}
