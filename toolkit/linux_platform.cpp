// The choice between Wayland and X11, made once in twInit, and the core's
// platform operations through the chosen backend's table.
//
// TW_PLATFORM=wayland or x11 forces one (fatal with that backend's own
// message when it cannot connect; any other value is fatal too). Otherwise
// Wayland is tried when a compositor is named (WAYLAND_DISPLAY) or its
// default socket exists, and X11 is the fallback.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "internal.h"

#define TW_BACKEND_OPS(prefix)                                                     \
    void prefix##_platform_init();                                                 \
    void prefix##_platform_open_window(const char *title);                        \
    void prefix##_platform_wait_event();                                           \
    bool prefix##_platform_poll_event();                                           \
    int prefix##_platform_swap_buffers();                                          \
    TwGLProc prefix##_platform_get_proc(const char *name);                         \
    int prefix##_platform_swap_interval(int interval);                             \
    void prefix##_platform_fullscreen();                                           \
    int prefix##_platform_resize_window(int width, int height, int leaving_fullscreen); \
    void prefix##_platform_client_size(int *width, int *height);                   \
    void prefix##_platform_screen_size(int *width, int *height);                   \
    void prefix##_platform_window_pos(int *x, int *y);                             \
    int prefix##_platform_content_scale();                                         \
    int prefix##_platform_refresh_rate();                                          \
    void prefix##_platform_pointer(int *x, int *y);                                \
    void prefix##_platform_cursor(int mode);                                       \
    void prefix##_platform_set_title(const char *title);                           \
    void prefix##_platform_show(int shown);                                        \
    void prefix##_platform_move_window(int x, int y);                              \
    void prefix##_platform_size_rules();                                           \
    static const TwPlatformOps prefix##_ops = {                                    \
        prefix##_platform_open_window,   prefix##_platform_wait_event,             \
        prefix##_platform_poll_event,    prefix##_platform_swap_buffers,           \
        prefix##_platform_get_proc,      prefix##_platform_swap_interval,          \
        prefix##_platform_fullscreen,    prefix##_platform_resize_window,          \
        prefix##_platform_client_size,   prefix##_platform_screen_size,            \
        prefix##_platform_window_pos,    prefix##_platform_content_scale,          \
        prefix##_platform_refresh_rate,  prefix##_platform_pointer,                \
        prefix##_platform_cursor,        prefix##_platform_set_title,              \
        prefix##_platform_show,          prefix##_platform_move_window,            \
        prefix##_platform_size_rules};

TW_BACKEND_OPS(tw_x11)
TW_BACKEND_OPS(tw_wl)

// A compositor to try: one named, or the default socket in the runtime
// directory.
static bool tw_linux_wayland_offered() {
    const char *name = getenv("WAYLAND_DISPLAY");
    if (name && *name) return true;
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    char path[4096];
    size_t length = strlen(runtime);
    if (length + sizeof "/wayland-0" > sizeof path) return false;
    memcpy(path, runtime, length);
    memcpy(path + length, "/wayland-0", sizeof "/wayland-0");
    struct stat info = {};
    return stat(path, &info) == 0 && S_ISSOCK(info.st_mode);
}

void tw_platform_init() {
    const char *forced = getenv("TW_PLATFORM");
    if (forced && *forced) {
        if (strcmp(forced, "wayland") == 0) {
            tw.ops = &tw_wl_ops;
            tw_wl_platform_init();
        } else if (strcmp(forced, "x11") == 0) {
            tw.ops = &tw_x11_ops;
            tw_x11_platform_init();
        } else {
            tw_fatal("TW_PLATFORM must be wayland or x11\n");
        }
        return;
    }
    if (tw_linux_wayland_offered() && tw_wl_connect()) {
        tw.ops = &tw_wl_ops;
        return;
    }
    tw.ops = &tw_x11_ops;
    tw_x11_platform_init();
}

// Before twInit nothing is chosen: each operation does what both backends
// do without a connection.
void tw_platform_open_window(const char *title) {
    if (!tw.ops) tw_fatal("Failed to create window\n");
    tw.ops->open_window(title);
}

void tw_platform_wait_event() {
    if (tw.ops) tw.ops->wait_event();
}

bool tw_platform_poll_event() { return tw.ops && tw.ops->poll_event(); }

int tw_platform_swap_buffers() { return tw.ops ? tw.ops->swap_buffers() : 0; }

TwGLProc tw_platform_get_proc(const char *name) { return tw.ops ? tw.ops->get_proc(name) : nullptr; }

int tw_platform_swap_interval(int interval) { return tw.ops ? tw.ops->swap_interval(interval) : 0; }

void tw_platform_fullscreen() {
    tw.saved_x = tw.saved_y = 0;
    if (tw.ops) tw.ops->fullscreen();
}

int tw_platform_resize_window(int width, int height, int leaving_fullscreen) {
    return tw.ops ? tw.ops->resize_window(width, height, leaving_fullscreen) : 0;
}

void tw_client_size(int *width, int *height) {
    *width = *height = 0;
    if (tw.ops) tw.ops->client_size(width, height);
}

void tw_screen_size(int *width, int *height) {
    *width = *height = 0;
    if (tw.ops) tw.ops->screen_size(width, height);
}

void tw_window_pos(int *x, int *y) {
    *x = *y = 0;
    if (tw.ops) tw.ops->window_pos(x, y);
}

int tw_platform_content_scale() { return tw.ops ? tw.ops->content_scale() : 100; }

// The core calls these only while the window exists, so a backend is chosen.
int tw_platform_refresh_rate() { return tw.ops ? tw.ops->refresh_rate() : 0; }

void tw_platform_pointer(int *x, int *y) {
    *x = *y = 0;
    if (tw.ops) tw.ops->pointer(x, y);
}

void tw_platform_cursor(int mode) {
    if (tw.ops) tw.ops->cursor(mode);
}

void tw_platform_set_title(const char *title) {
    if (tw.ops) tw.ops->set_title(title);
}

void tw_platform_show(int shown) {
    if (tw.ops) tw.ops->show(shown);
}

void tw_platform_move_window(int x, int y) {
    if (tw.ops) tw.ops->move_window(x, y);
}

void tw_platform_size_rules() {
    if (tw.ops) tw.ops->size_rules();
}
