// Misuse and failures on a real X server, each case in a child process: the
// fatal ones end with status 1 and their message byte for byte, the quiet
// ones go on as on Windows, where a call without a window fails and is not
// examined; none may end through Xlib's own error handler.
#include "harness.h"

static void draw() {}

static void open_before_init() { twOpenWindow("tarnwick misuse"); }

// Every call that needs a window, made before there is one.
static void calls_before_open() {
    twInit(nullptr, nullptr);
    twFullscreen();
    CHECK_EQ(twResizeWindow(300, 200), 0);
    CHECK_EQ(twSwapBuffers(), 0);
    for (int key : {TWQ_WIN_X, TWQ_WIN_Y, TWQ_WIN_WIDTH, TWQ_WIN_HEIGHT}) CHECK_EQ(twQuery(key), 0);
    CHECK_EQ(tw.saved_x, 0);
    CHECK_EQ(tw.saved_y, 0);
    // Leaving the fullscreen that never was finds no window either.
    CHECK_EQ(twResizeWindow(300, 200), 0);
    XSync(tw.x11.display, False);
    _exit(check_failures ? 3 : 0);
}

// The same before twInit, with no connection at all.
static void calls_before_init() {
    twFullscreen();
    CHECK_EQ(twResizeWindow(300, 200), 0);
    CHECK_EQ(twSwapBuffers(), 0);
    for (int key : {TWQ_WIN_X, TWQ_WIN_WIDTH, TWQ_SCREEN_WIDTH}) CHECK_EQ(twQuery(key), 0);
    _exit(check_failures ? 3 : 0);
}

// Another client destroys the toolkit's window; before the loop has seen it,
// every call that reaches the server names a window that is gone.
static void window_destroyed_elsewhere() {
    twInit(nullptr, nullptr);
    twOpenWindow("tarnwick misuse");
    twOnDraw(draw);
    Display *other = XOpenDisplay(nullptr);
    XDestroyWindow(other, tw.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
    twSwapBuffers();
    twQuery(TWQ_WIN_X);
    twQuery(TWQ_WIN_WIDTH);
    twFullscreen();
    twResizeWindow(300, 200);
    XSync(tw.x11.display, False);
    // The loop then learns of it as of a close: twRun returns.
    twRun();
    CHECK_EQ(tw.destroyed, 1);
    _exit(check_failures ? 3 : 0);
}

// Sizes X refuses: the window opens at 1 by 1 instead.
static void open_at(int width, int height) {
    twInit(nullptr, nullptr);
    twSetWindowSize(width, height);
    twOpenWindow("tarnwick misuse");
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), width < 1 ? 1 : width);
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), height < 1 ? 1 : height);
    CHECK_EQ(twQuery(TWQ_INIT_WIDTH), width);  // the stored request is unchanged
    _exit(check_failures ? 3 : 0);
}
static void zero_size() { open_at(0, 0); }
static void negative_size() { open_at(-5, 40); }

// A second twInit is tolerated: a Windows program cannot count on its fatal.
static void init_twice() {
    twInit(nullptr, nullptr);
    twInit(nullptr, nullptr);
    twOpenWindow("tarnwick misuse");
    _exit(0);
}

// GLX refuses the context through the error handler: still the fatal of a
// context that cannot be created.
static void context_refused() {
    setenv("LIBGL_ALWAYS_INDIRECT", "1", 1);
    twInit(nullptr, nullptr);
    twOpenWindow("tarnwick misuse");
    _exit(0);
}

// The error traps: an error of a request sent before the trap, still in
// flight, is not counted even when it arrives inside the trap; a trapped
// request's error is counted whether or not anything waited for a reply
// after it; the same request made twice is the same answer.
static void error_traps() {
    twInit(nullptr, nullptr);
    Display *d = tw.x11.display;
    const Window none = 0x7FFFFF;  // no client's window: BadWindow
    XDestroyWindow(d, none);
    tw_x11_trap_errors();
    XWindowAttributes attributes;
    XGetWindowAttributes(d, tw.x11.root, &attributes);  // the earlier error arrives now
    CHECK_EQ(tw_x11_untrap_errors(), 0);
    tw_x11_trap_errors();
    XDestroyWindow(d, none);  // nothing waits for a reply after it
    CHECK_EQ(tw_x11_untrap_errors(), BadWindow);
    tw_x11_trap_errors();
    XDestroyWindow(d, none);
    XGetWindowAttributes(d, tw.x11.root, &attributes);
    CHECK_EQ(tw_x11_untrap_errors(), BadWindow);
    _exit(check_failures ? 3 : 0);
}

struct Case {
    const char *name;
    void (*run)();
    int status;
    const char *err;
};

static const Case cases[] = {
    {"open-before-init", open_before_init, 1, "Failed to create window\n"},
    {"calls-before-open", calls_before_open, 0, ""},
    {"calls-before-init", calls_before_init, 0, ""},
    {"window-destroyed-elsewhere", window_destroyed_elsewhere, 0, ""},
    {"zero-size", zero_size, 0, ""},
    {"negative-size", negative_size, 0, ""},
    {"init-twice", init_twice, 0, ""},
    {"context-refused", context_refused, 1, "Failed to create the OpenGL context\n"},
    {"error-traps", error_traps, 0, ""},
};

int main() {
    for (const Case &c : cases) {
        ChildResult r = run_child(c.run);
        int before = check_failures;
        CHECK_EQ(r.status, c.status);
        CHECK(r.err == c.err);
        if (check_failures != before)
            printf("[%s] status %d, stderr: \"%s\"\n", c.name, r.status, r.err.c_str());
    }
    return check_status();
}
