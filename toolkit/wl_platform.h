// The Wayland backend's sub-record, its helpers, and its table of platform
// operations. The window system's types are only named here; the files that
// use them include the client headers (and those generated from the
// protocol files).
#ifndef TARNWICK_WL_PLATFORM_H
#define TARNWICK_WL_PLATFORM_H

#include <stdint.h>

#include "egl_context.h"
#include "platform.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_seat;
struct wl_output;
struct wl_surface;
struct wl_keyboard;
struct wl_pointer;
struct wl_event_queue;
struct wl_egl_window;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

// An output the compositor announced: its registry name, its current mode
// in pixels and its scale.
struct TwWlOutput {
    wl_output *output;
    uint32_t name;
    int width;
    int height;
    int scale;
    int refresh;  // the current mode's, mHz; 0: not told
};
constexpr int TW_WL_OUTPUTS = 8;

// What only the Wayland backend knows; the record's member `wl`.
struct TwWayland {
    // The connection and the globals bound from its registry.
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_compositor *compositor = nullptr;
    xdg_wm_base *wm_base = nullptr;
    zxdg_decoration_manager_v1 *decoration_manager = nullptr;  // null: no server-side frames
    wl_seat *seat = nullptr;
    uint32_t seat_name = 0;
    uint32_t seat_version = 0;
    TwWlOutput outputs[TW_WL_OUTPUTS] = {};
    int output_count = 0;

    // The window: its objects' events come on a queue of their own, so that
    // a wait for the compositor's answer to a size change leaves input
    // queued for the loop.
    wl_event_queue *window_queue = nullptr;
    wl_surface *surface = nullptr;  // null before it opens and once it is gone
    xdg_surface *shell_surface = nullptr;
    xdg_toplevel *toplevel = nullptr;
    zxdg_toplevel_decoration_v1 *decoration = nullptr;
    wl_egl_window *egl_window = nullptr;
    int width = 0;  // the client area now
    int height = 0;
    int wanted_width = 0;  // the size it takes where the compositor leaves the choice
    int wanted_height = 0;
    int configure_width = 0;  // the last toplevel configure, applied when its
    int configure_height = 0;  // surface configure comes
    int configure_fullscreen = 0;
    int configured = 0;  // surface configures applied so far
    int awaited_fullscreen = -1;  // the state a fullscreen request waits for, -1 none
    int answered = 0;  // a configure brought it
    wl_output *on_output = nullptr;  // the output last entered
    int outputs_entered = 0;
    int hidden = 0;  // on no output after having been shown: told as minimised
    int withdrawn = 0;  // hidden by the program: no role, no buffer until shown
    char title[512] = {};  // as last set, for the toplevel made when it is shown

    // Input.
    wl_keyboard *keyboard = nullptr;
    wl_pointer *pointer = nullptr;
    xkb_context *xkb = nullptr;
    xkb_keymap *keymap = nullptr;
    xkb_state *key_state = nullptr;
    xkb_compose_table *compose_table = nullptr;  // null: no compose for the locale
    xkb_compose_state *compose = nullptr;
    int repeat_rate = 0;  // keys per second, 0: no repeat
    int repeat_delay = 0;  // ms
    int repeat_fd = -1;   // a timerfd, polled with the display's descriptor
    uint32_t repeat_key = 0;  // the XKB keycode repeating, 0 for none
    int pointer_x = 0;  // the pointer in surface coordinates, as last told
    int pointer_y = 0;
    uint32_t pointer_serial = 0;  // of the last enter, which wl_pointer.set_cursor names
    int buttons_held = 0;  // bits 0..2: left, middle, right
    int wheel[2] = {};  // per axis: 120 a notch, gathered for the pointer frame
    int wheel_discrete[2] = {};  // the frame brought notches (they win over the distance)
};
#define TW_PLATFORM_STATE \
    TwWayland wl;         \
    TwEgl egl

// Dispatches the window's queue until `done` is nonzero or `bound_ms` passed.
void tw_wl_pump_window(const int *done, int bound_ms);
void tw_wl_sync_window(int bound_ms);  // until the compositor answered all before
long long tw_wl_now_ms();  // the monotonic clock
void tw_wl_apply_size(int width, int height);  // the client area now has this size
void tw_wl_keep_title(const char *title);
void tw_wl_make_toplevel();  // the surface's shell surface and toplevel
void tw_wl_drop_toplevel();
// Presents a cleared frame and, once the compositor has answered, tells the
// window shown.
void tw_wl_show_first_frame();
[[noreturn]] void tw_wl_connection_lost();

// Input (wl_input.cpp).
void tw_wl_seat_capabilities(uint32_t capabilities);
void tw_wl_drop_input();
int tw_wl_repeat_fired();  // presses delivered
void tw_wl_stop_repeat();

// Control (wl_control.cpp).
void tw_wl_cursor_entered();  // the pointer came in: the cursor mode's image applies again

// The platform operations (platform.h), and the backend's table of them.
// connect: the connection and the globals; false when no compositor answers.
bool tw_wl_connect();
void tw_wl_open_window(const char *title);
void tw_wl_wait_event();
bool tw_wl_poll_event();
int tw_wl_swap_buffers();
int tw_wl_swap_interval(int interval);
void tw_wl_fullscreen();
int tw_wl_resize_window(int width, int height, int leaving_fullscreen);
void tw_wl_client_size(int *width, int *height);
void tw_wl_screen_size(int *width, int *height);
void tw_wl_window_pos(int *x, int *y);
int tw_wl_content_scale();
int tw_wl_refresh_rate();
void tw_wl_pointer(int *x, int *y);
void tw_wl_cursor(int mode);
void tw_wl_set_title(const char *title);
void tw_wl_show(int shown);
void tw_wl_move_window(int x, int y);
void tw_wl_size_rules();

inline constexpr TwPlatform tw_wl_platform = {
    "Failed to connect to the Wayland display\n",
    tw_wl_connect,
    tw_wl_open_window,
    tw_wl_wait_event,
    tw_wl_poll_event,
    tw_wl_swap_buffers,
    tw_egl_get_proc,
    tw_wl_swap_interval,
    tw_wl_fullscreen,
    tw_wl_resize_window,
    tw_wl_client_size,
    tw_wl_screen_size,
    tw_wl_window_pos,
    tw_wl_content_scale,
    tw_wl_refresh_rate,
    tw_wl_pointer,
    tw_wl_cursor,
    tw_wl_set_title,
    tw_wl_show,
    tw_wl_move_window,
    tw_wl_size_rules,
};
#define TW_PLATFORM tw_wl_platform

#endif
