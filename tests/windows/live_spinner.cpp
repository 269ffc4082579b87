// For live_resize.sh: a window whose every frame has a colour of its own,
// drawn continuously from idle, so that two screenshots differ exactly when
// frames were drawn between them. With the argument "live" it asks for live
// resize; without, it is the frozen case. One line per event, for the
// script:
//
//   size W H      frame N W H      (N counts frames; W H the client size)
//
// A second argument, "quit" or "destroy", ends the window's work from idle
// as soon as the window has left the place idle first saw it at, which a held
// title-bar drag does: twQuit, or DestroyWindow of the window itself. That
// prints "quit" or "destroy"; any callback after it prints "late NAME", and
// twRun's return prints "returned".
//
// The window opens at (100, 100), 400 by 300. Esc or the close box ends it.
#include <windows.h>

#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

#include "tarnwick.h"
#include "internal.h"

namespace {

int frames = 0;
int width = 0, height = 0;
const char *ending = nullptr;  // "quit" or "destroy", from the command line
bool ended = false;

void late(const char *name) {
    if (!ended) return;
    printf("late %s\n", name);
    fflush(stdout);
}

// The frame's number in red and green, so that no two frames of the first
// 65536 look alike, whatever time passes between two screenshots; blue at
// least half, so never black, which is what an area no frame has reached
// yet shows.
void draw() {
    late("draw");
    ++frames;
    glViewport(0, 0, width, height);
    glClearColor((frames & 0xFF) / 255.0f, ((frames >> 8) & 0xFF) / 255.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    twSwapBuffers();
    if (frames % 50 == 1) {
        printf("frame %d %d %d\n", frames, width, height);
        fflush(stdout);
    }
}
void resize(int w, int h) {
    late("resize");
    width = w;
    height = h;
    printf("size %d %d\n", w, h);
    fflush(stdout);
}
void idle() {
    late("idle");
    twRequestRedraw();
    static int first_x = -1, first_y = -1;
    int x = twQuery(TWQ_WIN_X), y = twQuery(TWQ_WIN_Y);
    if (first_x < 0) first_x = x, first_y = y;
    if (!ending || ended || (x == first_x && y == first_y)) return;
    ended = true;
    printf("%s\n", ending);
    fflush(stdout);
    if (strcmp(ending, "quit") == 0)
        twQuit();
    else
        DestroyWindow(tw.win32.hwnd);
}
void key(int k, int, int) {
    late("key");
    if (k == 27) twQuit();
}

}  // namespace

int main(int argc, char **argv) {
    twInit(&argc, argv);
    tw.init_x = 100;  // the client area's corner
    tw.init_y = 100;
    twSetWindowSize(400, 300);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twOpenWindow("tarnwick live");
    twOnDraw(draw);
    twOnResize(resize);
    twOnIdle(idle);
    twOnKey(key);
    if (argc > 1 && strcmp(argv[1], "live") == 0) twSetLiveResize(1);
    if (argc > 2) ending = argv[2];
    twRun();
    printf("returned\n");
    fflush(stdout);
    return 0;
}
