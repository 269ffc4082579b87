// twFullscreen and twResizeWindow tell the resize callback the new client
// size before they return, as SetWindowPos's WM_SIZE does on Windows: on a
// bare server always, under a window manager when it answers within the
// toolkit's wait. Either way nothing but sizes runs nested: a key queued
// before the call is still handled by the loop afterwards.
#include "harness.h"

static int last_width = -1, last_height = -1, resizes = 0;
static int keys_seen = 0;
static bool inside_call = false;
static int keys_inside_call = 0;

static void draw() { twSwapBuffers(); }
static void resize(int width, int height) {
    last_width = width;
    last_height = height;
    ++resizes;
}
static void key(int, int, int) {
    ++keys_seen;
    if (inside_call) ++keys_inside_call;
}

int main() {
    twInit(nullptr, nullptr);
    twSetWindowSize(400, 300);
    twOpenWindow("tarnwick resize");
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    pump_until([] { return resizes > 0; }, 2000);
    CHECK_EQ(last_width, 400);
    CHECK_EQ(last_height, 300);
    int screen_w = twQuery(TWQ_SCREEN_WIDTH), screen_h = twQuery(TWQ_SCREEN_HEIGHT);

    // A key waits in the queue (the window has the focus from twOpenWindow).
    xdo("mousemove --window " + std::to_string(tw.x11.window) + " 50 50");
    xdo("key --window " + std::to_string(tw.x11.window) + " x");
    XSync(tw.x11.display, False);
    usleep(100000);

    struct Step {
        const char *what;
        int width, height;
    } steps[] = {
        {"fullscreen", screen_w, screen_h},
        {"back", 400, 300},
        {"resize", 520, 410},
        {"fullscreen again", screen_w, screen_h},
        {"back again", 360, 250},
    };
    for (const Step &s : steps) {
        last_width = last_height = -1;
        inside_call = true;
        if (s.width == screen_w && s.height == screen_h)
            twFullscreen();
        else
            twResizeWindow(s.width, s.height);
        inside_call = false;
        int before = check_failures;
        CHECK_EQ(last_width, s.width);
        CHECK_EQ(last_height, s.height);
        if (check_failures != before) printf("  at step: %s\n", s.what);
        // What the window system says now agrees with what was reported.
        pump_for(100);
        CHECK_EQ(twQuery(TWQ_WIN_WIDTH), s.width);
        CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), s.height);
    }
    CHECK_EQ(keys_inside_call, 0);
    CHECK_EQ(keys_seen, 1);

    // A resize to the size the window has already: nothing to wait for.
    long long start = now_ms();
    twResizeWindow(360, 250);
    CHECK(now_ms() - start < 150);
    return check_status();
}
