// The window's rules and the program's control of it, for the Wayland
// backend: the title, the size limits the compositor holds the user to,
// showing and hiding, the cursor's modes, the pointer and the output's rate.
// Wayland leaves a client less than X11 or Win32 do; each operation says
// what it cannot do.
#include <wayland-client.h>

#include "internal.h"
#include "xdg-shell-client-protocol.h"

void tw_wl_set_title(const char *title) {
    TwWayland &p = tw.wl;
    tw_wl_keep_title(title);
    if (!p.toplevel) return;
    xdg_toplevel_set_title(p.toplevel, p.title);
    wl_display_flush(p.display);
}

// xdg-shell has a minimum and a maximum (0: no limit) and nothing else: a
// fixed window's are both its size now, and an aspect ratio is not said to
// the compositor at all (the core still holds the program's own resizes to
// it). The limits take effect with the surface's next commit, which the
// next frame makes.
void tw_wl_size_rules() {
    TwWayland &p = tw.wl;
    if (!p.toplevel) return;
    if (!tw.resizable) {
        xdg_toplevel_set_min_size(p.toplevel, p.width, p.height);
        xdg_toplevel_set_max_size(p.toplevel, p.width, p.height);
    } else {
        xdg_toplevel_set_min_size(p.toplevel, tw.min_width, tw.min_height);
        xdg_toplevel_set_max_size(p.toplevel, tw.max_width, tw.max_height);
    }
    wl_display_flush(p.display);
}

// Hiding unmaps the surface and gives up its role: the toplevel and its
// shell surface are destroyed and a null buffer committed, so the
// compositor forgets the window. Showing makes them again, with the title
// and the rules, and maps the surface as twOpenWindow did: a commit without
// a buffer, its configure, then a cleared frame. Between the two swaps
// present nothing (a buffer on a surface without a role would go nowhere).
// NOTE: keeping the toplevel and committing again after a null buffer is
// what xdg-shell describes, but sway 1.7 (wlroots 0.15) then sent no
// configure, and the next buffer ended the connection with "xdg_surface has
// never been configured" (WAYLAND_DEBUG=1 on wayland.control, FINDINGS.md
// x). A new toplevel is configured like the first.
void tw_wl_show(int shown) {
    TwWayland &p = tw.wl;
    if (!p.surface) return;
    if (!shown) {
        if (p.withdrawn) return;
        p.withdrawn = 1;
        tw_event_visibility(0);
        tw_wl_drop_toplevel();
        wl_surface_attach(p.surface, nullptr, 0, 0);
        wl_surface_commit(p.surface);
        wl_display_flush(p.display);
        return;
    }
    if (!p.withdrawn) return;
    p.withdrawn = 0;
    p.configured = 0;
    tw_wl_make_toplevel();
    wl_surface_commit(p.surface);
    tw_wl_pump_window(&p.configured, -1);
    if (p.surface) tw_wl_show_first_frame();
}

// Wayland gives a client no place on the screen: it neither tells the
// window's corner (tw_wl_window_pos says 0, 0) nor takes one.
void tw_wl_move_window(int, int) {}

// The last place the compositor told the window, in surface coordinates:
// it tells none while the pointer is elsewhere, so outside the window this
// is where it left (0, 0 before it ever came in).
void tw_wl_pointer(int *x, int *y) {
    *x = tw.wl.pointer_x;
    *y = tw.wl.pointer_y;
}

// A surface's cursor is set at each enter, with that enter's serial; a null
// one hides it. Hidden and captured both hide it. Captured cannot hold the
// pointer in the window without the pointer-constraints protocol, which this
// backend does not speak: the pointer still leaves, and while it is over
// the window its motion reaches the callbacks as distances
// (wl_input.cpp). Back to normal, the compositor's own cursor returns at
// the next enter: the backend has no cursor image of its own to set.
void tw_wl_cursor_entered() {
    TwWayland &p = tw.wl;
    if (p.pointer && tw_cursor_effective() != TW_CURSOR_NORMAL)
        wl_pointer_set_cursor(p.pointer, p.pointer_serial, nullptr, 0, 0);
}

void tw_wl_cursor(int mode) {
    TwWayland &p = tw.wl;
    if (!p.pointer || !p.pointer_serial || !tw.pointer_inside || mode == TW_CURSOR_NORMAL) return;
    wl_pointer_set_cursor(p.pointer, p.pointer_serial, nullptr, 0, 0);
    wl_display_flush(p.display);
}

// The first output's current mode, as tw_wl_screen_size reads it: the rate
// comes in mHz, told in whole Hz downwards (59.94 is 59, as Windows says).
int tw_wl_refresh_rate() {
    TwWayland &p = tw.wl;
    if (p.output_count == 0) return 0;
    return p.outputs[0].refresh / 1000;
}
