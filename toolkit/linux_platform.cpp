// The choice between Wayland and X11, made once by twInit's connect.
//
// TW_PLATFORM=wayland or x11 forces one (fatal with that backend's own
// message when it cannot connect; any other value is fatal too). Otherwise
// Wayland is tried when a compositor is named (WAYLAND_DISPLAY) or its
// default socket exists, and X11 is the fallback.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "internal.h"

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

// The table is in force from here on, so that a failed connect ends the
// process with the chosen backend's own message.
static bool tw_linux_connect() {
    const char *forced = getenv("TW_PLATFORM");
    if (forced && *forced) {
        if (strcmp(forced, "wayland") == 0) tw.platform = &tw_wl_platform;
        else if (strcmp(forced, "x11") == 0) tw.platform = &tw_x11_platform;
        else tw_fatal("TW_PLATFORM must be wayland or x11\n");
        return tw.platform->connect();
    }
    if (tw_linux_wayland_offered() && tw_wl_platform.connect()) {
        tw.platform = &tw_wl_platform;
        return true;
    }
    tw.platform = &tw_x11_platform;
    return tw_x11_platform.connect();
}

// Before twInit nothing is chosen: each operation does what both backends
// do without a connection.
static void tw_linux_no_window(const char *) { tw_fatal("Failed to create window\n"); }
static void tw_linux_nothing() {}
static bool tw_linux_no_event() { return false; }
static int tw_linux_failed() { return 0; }
static TwGLProc tw_linux_no_proc(const char *) { return nullptr; }
static int tw_linux_no_interval(int) { return 0; }
static void tw_linux_no_corner() { tw.saved_x = tw.saved_y = 0; }
static int tw_linux_no_resize(int, int, int) { return 0; }
static void tw_linux_zero(int *a, int *b) { *a = *b = 0; }
static int tw_linux_unscaled() { return 100; }
static void tw_linux_ignore_int(int) {}
static void tw_linux_ignore_text(const char *) {}
static void tw_linux_ignore_corner(int, int) {}

const TwPlatform tw_linux_unchosen_platform = {
    "",  // never read: the choice sets the chosen table first
    tw_linux_connect,
    tw_linux_no_window,
    tw_linux_nothing,
    tw_linux_no_event,
    tw_linux_failed,
    tw_linux_no_proc,
    tw_linux_no_interval,
    tw_linux_no_corner,
    tw_linux_no_resize,
    tw_linux_zero,
    tw_linux_zero,
    tw_linux_zero,
    tw_linux_unscaled,
    tw_linux_failed,
    tw_linux_zero,
    tw_linux_ignore_int,
    tw_linux_ignore_text,
    tw_linux_ignore_int,
    tw_linux_ignore_corner,
    tw_linux_nothing,
};
