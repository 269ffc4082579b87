// For window_input.sh: a second toolkit window, "tarnwick keys", beside the
// events example's, that prints each key with its position on the keyboard
// and whether it is a repeat, and its focus, one line each:
//
//   key K P R X Y       key up K P X Y       focus F
//
// K is the toolkit's key code (special keys too), P twPhysicalKey(), R
// twKeyRepeat(). Esc ends it (after printing its key).
#include <stdio.h>

#include "tarnwick.h"
#include "internal.h"

namespace {

void line(const char *format, int a, int b, int c, int d, int e) {
    printf(format, a, b, c, d, e);
    fflush(stdout);
}
void draw() { twSwapBuffers(); }
void key(int k, int x, int y) {
    line("key %d %d %d %d %d\n", k, twPhysicalKey(), twKeyRepeat(), x, y);
    if (k == 27) twQuit();
}
void key_up(int k, int x, int y) { line("key up %d %d %d %d\n", k, twPhysicalKey(), x, y, 0); }
void focus(int f) { line("focus %d\n", f, 0, 0, 0, 0); }

}  // namespace

int main(int argc, char **argv) {
    twInit(&argc, argv);
    // Beside the events example's window, which the toolkit puts at an
    // eighth of the screen.
    tw.init_x = 700;
    tw.init_y = 100;
    twSetWindowSize(300, 200);
    twOpenWindow("tarnwick keys");
    twOnDraw(draw);
    twOnKey(key);
    twOnKeyUp(key_up);
    twOnSpecial(key);
    twOnSpecialUp(key_up);
    twOnFocus(focus);
    twRun();
    return 0;
}
