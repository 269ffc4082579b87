// The connection, the globals of its registry (the compositor, the shell,
// the decoration manager, the seat, the outputs), the screen and its scale.
#include <string.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "internal.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

static void tw_wl_global(void *, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version);
static void tw_wl_global_remove(void *, wl_registry *, uint32_t name);
static const wl_registry_listener tw_wl_registry_listener = {tw_wl_global, tw_wl_global_remove};
static void tw_wl_open_compose();

// Two round trips: the first announces the globals, the second brings what
// the bound ones say at once (the outputs' modes, the seat's devices).
bool tw_wl_connect() {
    TwWayland &p = tw.wl;
    p.display = wl_display_connect(nullptr);
    if (!p.display) return false;
    p.registry = wl_display_get_registry(p.display);
    wl_registry_add_listener(p.registry, &tw_wl_registry_listener, nullptr);
    if (wl_display_roundtrip(p.display) < 0 || wl_display_roundtrip(p.display) < 0)
        tw_wl_connection_lost();

    p.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    tw_wl_open_compose();
    p.repeat_fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    return true;
}

// The compose sequences of the user's locale, as the environment names it;
// without a table dead keys simply type nothing.
static void tw_wl_open_compose() {
    TwWayland &p = tw.wl;
    if (!p.xkb) return;
    const char *locale = getenv("LC_ALL");
    if (!locale || !*locale) locale = getenv("LC_CTYPE");
    if (!locale || !*locale) locale = getenv("LANG");
    if (!locale || !*locale) locale = "C";
    p.compose_table = xkb_compose_table_new_from_locale(p.xkb, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (p.compose_table)
        p.compose = xkb_compose_state_new(p.compose_table, XKB_COMPOSE_STATE_NO_FLAGS);
}

[[noreturn]] void tw_wl_connection_lost() { tw_fatal("Lost the connection to the Wayland display\n"); }

static void tw_wl_ping(void *, xdg_wm_base *wm_base, uint32_t serial) {
    xdg_wm_base_pong(wm_base, serial);
}
static const xdg_wm_base_listener tw_wl_wm_base_listener = {tw_wl_ping};

static void tw_wl_seat_caps(void *, wl_seat *, uint32_t capabilities) {
    tw_wl_seat_capabilities(capabilities);
}
static void tw_wl_seat_name(void *, wl_seat *, const char *) {}
static const wl_seat_listener tw_wl_seat_listener = {tw_wl_seat_caps, tw_wl_seat_name};

static TwWlOutput *tw_wl_output_of(wl_output *output) {
    for (int i = 0; i < tw.wl.output_count; ++i)
        if (tw.wl.outputs[i].output == output) return &tw.wl.outputs[i];
    return nullptr;
}

static void tw_wl_output_geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
                                  const char *, const char *, int32_t) {}
static void tw_wl_output_mode(void *, wl_output *output, uint32_t flags, int32_t width,
                              int32_t height, int32_t refresh) {
    TwWlOutput *o = tw_wl_output_of(output);
    if (!o || !(flags & WL_OUTPUT_MODE_CURRENT)) return;
    o->width = width;
    o->height = height;
    o->refresh = refresh > 0 ? refresh : 0;
}
static void tw_wl_output_done(void *, wl_output *) {}
static void tw_wl_output_scale(void *, wl_output *output, int32_t factor) {
    TwWlOutput *o = tw_wl_output_of(output);
    if (o) o->scale = factor < 1 ? 1 : factor;
}
static void tw_wl_output_text(void *, wl_output *, const char *) {}
static const wl_output_listener tw_wl_output_listener = {
    tw_wl_output_geometry, tw_wl_output_mode, tw_wl_output_done, tw_wl_output_scale,
    tw_wl_output_text, tw_wl_output_text};

static uint32_t tw_wl_version(uint32_t offered, uint32_t known) {
    return offered < known ? offered : known;
}

static void tw_wl_global(void *, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version) {
    TwWayland &p = tw.wl;
    auto bind = [&](const wl_interface *type, uint32_t known) {
        return wl_registry_bind(registry, name, type, tw_wl_version(version, known));
    };
    if (strcmp(interface, wl_compositor_interface.name) == 0 && !p.compositor) {
        p.compositor = static_cast<wl_compositor *>(bind(&wl_compositor_interface, 4));
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0 && !p.wm_base) {
        p.wm_base = static_cast<xdg_wm_base *>(bind(&xdg_wm_base_interface, 5));
        xdg_wm_base_add_listener(p.wm_base, &tw_wl_wm_base_listener, nullptr);
    } else if (strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0 &&
               !p.decoration_manager) {
        p.decoration_manager = static_cast<zxdg_decoration_manager_v1 *>(
            bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !p.seat) {
        // Version 8 tells the wheel in 120ths of a notch; 5 to 7 in notches.
        p.seat_version = tw_wl_version(version, 8);
        p.seat_name = name;
        p.seat = static_cast<wl_seat *>(bind(&wl_seat_interface, 8));
        wl_seat_add_listener(p.seat, &tw_wl_seat_listener, nullptr);
    } else if (strcmp(interface, wl_output_interface.name) == 0 &&
               p.output_count < TW_WL_OUTPUTS) {
        TwWlOutput &o = p.outputs[p.output_count++];
        o = TwWlOutput{static_cast<wl_output *>(bind(&wl_output_interface, 2)), name, 0, 0, 1, 0};
        wl_output_add_listener(o.output, &tw_wl_output_listener, nullptr);
    }
}

// Outputs and seats may go while the program runs (a monitor unplugged, a
// seat removed); the rest are the compositor's for the whole session.
static void tw_wl_global_remove(void *, wl_registry *, uint32_t name) {
    TwWayland &p = tw.wl;
    if (p.seat && name == p.seat_name) {
        tw_wl_drop_input();
        wl_seat_destroy(p.seat);
        p.seat = nullptr;
        return;
    }
    for (int i = 0; i < p.output_count; ++i) {
        if (p.outputs[i].name != name) continue;
        if (p.on_output == p.outputs[i].output) p.on_output = nullptr;
        wl_output_destroy(p.outputs[i].output);
        p.outputs[i] = p.outputs[--p.output_count];
        return;
    }
}

// The first output stands for the primary screen, in the surface
// coordinates the compositor uses (its mode divided by its scale); without
// one there is no screen to report.
void tw_wl_screen_size(int *width, int *height) {
    TwWayland &p = tw.wl;
    *width = *height = 0;
    if (p.output_count == 0) return;
    const TwWlOutput &o = p.outputs[0];
    *width = o.width / o.scale;
    *height = o.height / o.scale;
}

// The scale of the output the window was last seen on (else the first
// one's), 100 per unit: Wayland states a whole factor, not a resolution.
int tw_wl_content_scale() {
    TwWayland &p = tw.wl;
    const TwWlOutput *o = p.on_output ? tw_wl_output_of(p.on_output) : nullptr;
    if (!o && p.output_count > 0) o = &p.outputs[0];
    return o ? o->scale * 100 : 100;
}
