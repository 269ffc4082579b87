// One Linux build with both window systems, Wayland and X11, the one to use
// chosen at run time by tw_platform_init (linux_platform.cpp): both
// backends' sub-records, and the table of the chosen one's platform
// operations that the core's calls go through.
//
// The backends' files are the single-backend builds' own. Until they name
// their operations themselves, the build gives each file's definitions of
// the core's operation names the backend's prefix (tw_platform_init becomes
// tw_x11_platform_init, tw_client_size tw_x11_platform_client_size; see
// cmake/linux_both.cmake), and the table holds those.
#ifndef TARNWICK_LINUX_PLATFORM_H
#define TARNWICK_LINUX_PLATFORM_H

#include "x11_platform.h"
#undef TW_PLATFORM_STATE
#include "wl_platform.h"
#undef TW_PLATFORM_STATE

// The operations of internal.h that differ by window system; the clocks,
// writes and exit are the same POSIX calls for both.
struct TwPlatformOps {
    void (*open_window)(const char *title);
    void (*wait_event)();
    bool (*poll_event)();
    int (*swap_buffers)();
    TwGLProc (*get_proc)(const char *name);
    int (*swap_interval)(int interval);
    void (*fullscreen)();
    int (*resize_window)(int width, int height, int leaving_fullscreen);
    void (*client_size)(int *width, int *height);
    void (*screen_size)(int *width, int *height);
    void (*window_pos)(int *x, int *y);
    int (*content_scale)();
    int (*refresh_rate)();
    void (*pointer)(int *x, int *y);
    void (*cursor)(int mode);
    void (*set_title)(const char *title);
    void (*show)(int shown);
    void (*move_window)(int x, int y);
    void (*size_rules)();
};

#define TW_PLATFORM_STATE \
    TwX11 x11;            \
    TwWayland wl;         \
    TwEgl egl;            \
    const TwPlatformOps *ops = nullptr  // null until twInit has chosen

#endif
