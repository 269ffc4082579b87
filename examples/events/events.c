/*
 * Prints every event the window receives, one line each, on standard output:
 *
 *   key K X Y          key up K X Y        special K X Y    special up K X Y
 *   button B S X Y     drag X Y            hover X Y        wheel D X Y
 *   char U+XXXX        visibility V        resize W H
 *   focus F            enter E             close
 *   hwheel D X Y       side button B S X Y
 *
 * K is the toolkit's key code (TW_KEY_* for special keys), X Y the pointer in
 * client coordinates, B the button (0 left, 1 middle, 2 right; for side
 * buttons 3 back, 4 forward), S 1 for a press and 0 for a release, D the
 * wheel's turn in units of 120 a notch, positive away from the user (the
 * horizontal wheel: to the right), F 1 when the window gains the keyboard
 * focus and 0 when it loses it, E 1 when the pointer enters the client area
 * and 0 when it leaves. Esc ends the program (after printing its key), and
 * so does a close request (the close box), after printing close: the close
 * callback takes the request and ends the loop itself.
 *
 * With -keys, key lines tell instead the key's position code, the modifier
 * bits and whether the press is a repeat, and Esc is a key like the others
 * (the program ends when its window closes):
 *
 *   key K pP mM [repeat]     key up K pP mM
 *
 * P is twPhysicalKey() in hexadecimal (0x14 for the US 'q' key's place),
 * M is twModifiers().
 */
#include <stdio.h>
#include <string.h>

#include "tarnwick.h"

static void line(const char *format, int a, int b, int c, int d) {
    printf(format, a, b, c, d);
    fflush(stdout); /* one line at a time, for whoever reads the other end */
}

static int keys_mode = 0; /* -keys */

static void draw(void) { twSwapBuffers(); }
static void resize(int w, int h) { line("resize %d %d\n", w, h, 0, 0); }
static void key(int k, int x, int y) {
    if (keys_mode) {
        printf(twKeyRepeat() ? "key %d p0x%02X m%d repeat\n" : "key %d p0x%02X m%d\n", k, twPhysicalKey(), twModifiers());
        fflush(stdout);
        return;
    }
    line("key %d %d %d\n", k, x, y, 0);
    if (k == 27) twQuit();
}
static void key_up(int k, int x, int y) {
    if (keys_mode) {
        printf("key up %d p0x%02X m%d\n", k, twPhysicalKey(), twModifiers());
        fflush(stdout);
        return;
    }
    line("key up %d %d %d\n", k, x, y, 0);
}
static void special(int k, int x, int y) {
    if (keys_mode) key(k, x, y);
    else line("special %d %d %d\n", k, x, y, 0);
}
static void special_up(int k, int x, int y) {
    if (keys_mode) key_up(k, x, y);
    else line("special up %d %d %d\n", k, x, y, 0);
}
static void button(int b, int s, int x, int y) { line("button %d %d %d %d\n", b, s, x, y); }
static void drag(int x, int y) { line("drag %d %d\n", x, y, 0, 0); }
static void hover(int x, int y) { line("hover %d %d\n", x, y, 0, 0); }
static void wheel(int d, int x, int y) { line("wheel %d %d %d\n", d, x, y, 0); }
static void character(unsigned int c) { line("char U+%04X\n", (int)c, 0, 0, 0); }
static void visibility(int v) { line("visibility %d\n", v, 0, 0, 0); }
static void focus(int f) { line("focus %d\n", f, 0, 0, 0); }
static void enter(int e) { line("enter %d\n", e, 0, 0, 0); }
static void close_request(void) {
    line("close\n", 0, 0, 0, 0);
    twQuit();
}
static void hwheel(int d, int x, int y) { line("hwheel %d %d %d\n", d, x, y, 0); }
static void side_button(int b, int s, int x, int y) { line("side button %d %d %d %d\n", b, s, x, y); }

int main(int argc, char **argv) {
    int i;
    for (i = 1; i < argc; ++i)
        if (strcmp(argv[i], "-keys") == 0) keys_mode = 1;
    twInit(&argc, argv);
    twSetWindowSize(400, 300);
    twSetDisplayMode(TW_MODE_DOUBLE);
    /* Registered before the window opens, so that its first showing is seen. */
    twOnVisibility(visibility);
    twOpenWindow("tarnwick events");
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    twOnKeyUp(key_up);
    twOnSpecial(special);
    twOnSpecialUp(special_up);
    twOnButton(button);
    twOnDrag(drag);
    twOnHover(hover);
    twOnWheel(wheel);
    twOnChar(character);
    twOnFocus(focus);
    twOnEnter(enter);
    twOnClose(close_request);
    twOnHWheel(hwheel);
    twOnSideButton(side_button);
    twRun();
    return 0;
}
