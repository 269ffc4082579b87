// The program's control over the window and the pointer, the core's half:
// the rules for the window's size, the cursor's modes and their life across
// the focus, the title, showing and hiding, moving, and the pointer query.
// Each setter stores what it is given; the platform hears of it only while
// the window exists, so that a program that never calls these makes no
// platform call for them.
#include <climits>

#include "internal.h"

static bool tw_rules_in_force() { return tw.window_open && !tw.destroyed; }

void twGetPointer(int *x, int *y) {
    int px = 0, py = 0;
    if (tw_rules_in_force()) tw_platform_pointer(&px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

int tw_cursor_effective() {
    if (tw.cursor_mode == TW_CURSOR_CAPTURED && tw.cursor_away) return TW_CURSOR_NORMAL;
    return tw.cursor_mode;
}

void twSetCursorMode(int mode) {
    if (mode != TW_CURSOR_NORMAL && mode != TW_CURSOR_HIDDEN && mode != TW_CURSOR_CAPTURED) return;
    if (mode == tw.cursor_mode) return;
    tw.cursor_mode = mode;
    if (tw_rules_in_force()) tw_platform_cursor(tw_cursor_effective());
}

// Platforms report a focus change more than once; only a change of the
// pointer's state reaches the platform, and only for a captured pointer.
void tw_cursor_focus(int focused) {
    int away = !focused;
    if (away == tw.cursor_away) return;
    tw.cursor_away = away;
    if (tw.cursor_mode == TW_CURSOR_CAPTURED && tw_rules_in_force()) tw_platform_cursor(tw_cursor_effective());
}

void twSetDragCapture(int on) { tw.drag_capture = on != 0; }

void twSetTitle(const char *title) {
    if (title && tw_rules_in_force()) tw_platform_set_title(title);
}

// A mode set before the window opened, or while it was hidden, takes hold
// once the window is shown: a hidden window cannot hold the pointer.
void twShowWindow(int shown) {
    if (!tw_rules_in_force()) return;
    tw_platform_show(shown != 0);
    if (shown && tw.cursor_mode != TW_CURSOR_NORMAL && tw_rules_in_force())
        tw_platform_cursor(tw_cursor_effective());
}

void twMoveWindow(int x, int y) {
    if (tw_rules_in_force()) tw_platform_move_window(x, y);
}

bool tw_size_rules_set() {
    return !tw.resizable || tw.min_width > 0 || tw.min_height > 0 || tw.max_width > 0 || tw.max_height > 0 ||
           (tw.aspect_numerator > 0 && tw.aspect_denominator > 0);
}

static int tw_clamp_length(long long v, int low, int high) {
    if (high > 0 && v > high) v = high;
    if (low > 0 && v < low) v = low;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

// The limits first; then the width decides the height the aspect gives,
// unless that height breaks a limit, in which case the height, held to the
// limits, decides the width. Where the limits and the aspect cannot both
// hold, the limits win.
void tw_size_rules_clamp(int *width, int *height) {
    int w = tw_clamp_length(*width, tw.min_width, tw.max_width);
    int h = tw_clamp_length(*height, tw.min_height, tw.max_height);
    long long num = tw.aspect_numerator, den = tw.aspect_denominator;
    if (num > 0 && den > 0) {
        long long wanted = (static_cast<long long>(w) * den + num / 2) / num;
        h = tw_clamp_length(wanted, tw.min_height, tw.max_height);
        if (h != wanted) w = tw_clamp_length((static_cast<long long>(h) * num + den / 2) / den, tw.min_width, tw.max_width);
    }
    *width = w;
    *height = h;
}

// A window whose size breaks the new rules is brought inside them at once,
// as the window system would at the user's next touch; fullscreen and
// minimised (0 by 0) windows are left as they are.
static void tw_size_rules_changed() {
    if (!tw_rules_in_force()) return;
    tw_platform_size_rules();
    if (tw.fullscreen || !tw_size_rules_set()) return;
    int width = 0, height = 0;
    tw_platform_client_size(&width, &height);
    if (width <= 0 || height <= 0) return;
    int w = width, h = height;
    tw_size_rules_clamp(&w, &h);
    if (w != width || h != height) tw_platform_resize_window(w, h, 0);
}

// Only a change reaches the platform.
void twSetResizable(int resizable) {
    int value = resizable != 0;
    if (value == tw.resizable) return;
    tw.resizable = value;
    tw_size_rules_changed();
}

void twSetSizeLimits(int min_width, int min_height, int max_width, int max_height) {
    int limits[4] = {min_width > 0 ? min_width : 0, min_height > 0 ? min_height : 0,
                     max_width > 0 ? max_width : 0, max_height > 0 ? max_height : 0};
    if (limits[0] == tw.min_width && limits[1] == tw.min_height && limits[2] == tw.max_width &&
        limits[3] == tw.max_height)
        return;
    tw.min_width = limits[0];
    tw.min_height = limits[1];
    tw.max_width = limits[2];
    tw.max_height = limits[3];
    tw_size_rules_changed();
}

void twSetAspectRatio(int numerator, int denominator) {
    bool any = numerator > 0 && denominator > 0;
    int n = any ? numerator : 0, d = any ? denominator : 0;
    if (n == tw.aspect_numerator && d == tw.aspect_denominator) return;
    tw.aspect_numerator = n;
    tw.aspect_denominator = d;
    tw_size_rules_changed();
}

// The backends made the window with the rules already (its style, its size
// hints); what is left is a size outside them and a cursor mode, which a
// hidden window takes when it is shown.
void tw_control_opened() {
    if (!tw_rules_in_force()) return;
    if (tw_size_rules_set()) {
        int width = 0, height = 0;
        tw_platform_client_size(&width, &height);
        int w = width, h = height;
        tw_size_rules_clamp(&w, &h);
        if (width > 0 && height > 0 && (w != width || h != height)) tw_platform_resize_window(w, h, 0);
    }
    if (tw.cursor_mode != TW_CURSOR_NORMAL && tw.visible) tw_platform_cursor(tw_cursor_effective());
}
