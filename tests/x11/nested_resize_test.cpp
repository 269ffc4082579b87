// A twResizeWindow made by the resize callback that twFullscreen runs
// nested leaves the window windowed, and the toolkit knows it: a later
// twFullscreen makes the window fullscreen again instead of doing nothing.
#include "harness.h"

static bool going_fullscreen = false;
static int resizes_inside = 0;

static void draw() { twSwapBuffers(); }
static void resize(int, int) {
    if (!going_fullscreen) return;
    going_fullscreen = false;
    ++resizes_inside;
    twResizeWindow(300, 200);
}

int main() {
    twInit(nullptr, nullptr);
    twSetWindowSize(400, 300);
    twOpenWindow("tarnwick nested resize");
    twOnDraw(draw);
    twOnResize(resize);
    pump_for(200);
    int screen_w = twQuery(TWQ_SCREEN_WIDTH), screen_h = twQuery(TWQ_SCREEN_HEIGHT);

    going_fullscreen = true;
    twFullscreen();
    CHECK_EQ(resizes_inside, 1);
    pump_for(200);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 300);
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), 200);

    twFullscreen();
    pump_for(200);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), screen_w);
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), screen_h);
    return check_failures ? 1 : 0;
}
