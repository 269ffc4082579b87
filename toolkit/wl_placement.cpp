// Fullscreen and back, and a size asked by the program. The compositor
// decides both: the toolkit asks and waits, a bounded time, for its answer.
#include <wayland-client.h>
#include <wayland-egl.h>

#include "internal.h"
#include "xdg-shell-client-protocol.h"

static void tw_wl_await_fullscreen(int fullscreen);

// Wayland tells no position, so the corner saved is 0, 0; the size the
// window had is what twResizeWindow is asked for on the way back.
void tw_wl_fullscreen() {
    TwWayland &p = tw.wl;
    tw.saved_x = tw.saved_y = 0;
    if (!p.toplevel) return;
    xdg_toplevel_set_fullscreen(p.toplevel, nullptr);
    tw_wl_await_fullscreen(1);
}

// NOTE: the new size comes back as a configure some time later, where
// Windows sends WM_SIZE before SetWindowPos returns; sway 1.7 answered
// within a millisecond, first with the state and then, once the client had
// committed its ack, with the size. The answer is waited for, at most
// 200 ms in all, on the window's queue alone, so the resize callback runs
// nested in the call as on Windows; an answer after the bound arrives in
// the loop.
static void tw_wl_await_fullscreen(int fullscreen) {
    TwWayland &p = tw.wl;
    const int bound_ms = 200;
    long long start = tw_wl_now_ms();
    p.awaited_fullscreen = fullscreen;
    p.answered = 0;
    tw_wl_pump_window(&p.answered, bound_ms);
    p.awaited_fullscreen = -1;
    long long left = bound_ms - (tw_wl_now_ms() - start);
    if (p.answered && left > 0) tw_wl_sync_window(static_cast<int>(left));
}

// The size is a client size, as twOpenWindow's is. Leaving fullscreen asks
// the compositor to end it first; the size asked is then the one the window
// takes wherever the compositor leaves it the choice.
int tw_wl_resize_window(int width, int height, int leaving_fullscreen) {
    TwWayland &p = tw.wl;
    if (!p.toplevel) return 0;
    width = width < 1 ? 1 : width > 16384 ? 16384 : width;
    height = height < 1 ? 1 : height > 16384 ? 16384 : height;
    p.wanted_width = width;
    p.wanted_height = height;
    if (leaving_fullscreen) {
        xdg_toplevel_unset_fullscreen(p.toplevel);
        tw_wl_await_fullscreen(0);
    }
    tw_wl_apply_size(width, height);
    return 1;
}
