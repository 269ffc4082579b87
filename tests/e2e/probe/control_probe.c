/*
 * The window and pointer controls driven from the command line, for the
 * end-to-end scripts: every event is printed, one line each, on standard
 * output (as the events example prints them), and the state the scripts
 * look for is printed when it changes.
 *
 *   control_probe [captured] [hidden-cursor] [drag-capture] [fixed]
 *                 [limits MINW MINH MAXW MAXH] [aspect N D] [title TEXT] [title-utf8]
 *                 [hidden MS] [move X Y] [pointer]
 *
 * "hidden MS" opens the window hidden and shows it MS milliseconds later
 * ("shown" is printed then); "pointer" prints twGetPointer at every button
 * event. Keys: x prints "held K H" for keys a and 91 (the Windows key), and
 * "mods M"; Esc quits. Each line is "ready" once the first frame is drawn.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tarnwick.h"

static double show_at = -1.0;
static int report_pointer = 0;
static int drawn = 0;

static void say(const char *format, int a, int b, int c, int d) {
    printf(format, a, b, c, d);
    fflush(stdout);
}

static void draw(void) {
    twSwapBuffers();
    if (!drawn) say("ready %d %d\n", twQuery(TWQ_WIN_X), twQuery(TWQ_WIN_Y), 0, 0);
    drawn = 1;
}
static void resize(int w, int h) { say("resize %d %d\n", w, h, 0, 0); }
static void key(int k, int x, int y) {
    say("key %d %d %d\n", k, x, y, 0);
    if (k == 'x') {
        say("held 97 %d\n", twKeyHeld('a'), 0, 0, 0);
        say("held 91 %d\n", twKeyHeld(91), 0, 0, 0);
        say("mods %d\n", twModifiers(), 0, 0, 0);
    }
    if (k == 27) twQuit();
}
static void key_up(int k, int x, int y) { say("key up %d %d %d\n", k, x, y, 0); }
static void button(int b, int s, int x, int y) {
    say("button %d %d %d %d\n", b, s, x, y);
    if (report_pointer) {
        int px = 0, py = 0;
        twGetPointer(&px, &py);
        say("pointer %d %d\n", px, py, 0, 0);
    }
}
static void drag(int x, int y) { say("drag %d %d\n", x, y, 0, 0); }
static void hover(int x, int y) { say("hover %d %d\n", x, y, 0, 0); }
static void visibility(int v) { say("visibility %d\n", v, 0, 0, 0); }
static void idle(void) {
    if (show_at >= 0.0 && twTime() >= show_at) {
        show_at = -1.0;
        twShowWindow(1);
        say("shown\n", 0, 0, 0, 0);
        twOnIdle(NULL);
    }
}

int main(int argc, char **argv) {
    int mode = TW_MODE_DOUBLE, cursor = TW_CURSOR_NORMAL, i;
    const char *title = NULL;
    int move = 0, move_x = 0, move_y = 0;
    twInit(&argc, argv);
    twSetWindowSize(400, 300);
    for (i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!strcmp(a, "captured")) cursor = TW_CURSOR_CAPTURED;
        else if (!strcmp(a, "hidden-cursor")) cursor = TW_CURSOR_HIDDEN;
        else if (!strcmp(a, "drag-capture")) twSetDragCapture(1);
        else if (!strcmp(a, "fixed")) twSetResizable(0);
        else if (!strcmp(a, "pointer")) report_pointer = 1;
        else if (!strcmp(a, "limits") && i + 4 < argc) {
            twSetSizeLimits(atoi(argv[i + 1]), atoi(argv[i + 2]), atoi(argv[i + 3]), atoi(argv[i + 4]));
            i += 4;
        } else if (!strcmp(a, "aspect") && i + 2 < argc) {
            twSetAspectRatio(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
        } else if (!strcmp(a, "title") && i + 1 < argc) {
            title = argv[++i];
        } else if (!strcmp(a, "title-utf8")) {
            /* Not from the command line, which Windows hands over in its
             * ANSI code page. */
            title = "Z\xC3\xBCrich \xD0\xB6\xCE\xBB \xF0\x9F\x98\x80";
        } else if (!strcmp(a, "hidden") && i + 1 < argc) {
            mode |= TW_MODE_HIDDEN;
            show_at = atoi(argv[++i]) / 1000.0;
        } else if (!strcmp(a, "move") && i + 2 < argc) {
            move = 1;
            move_x = atoi(argv[i + 1]);
            move_y = atoi(argv[i + 2]);
            i += 2;
        }
    }
    twSetDisplayMode(mode);
    twOnVisibility(visibility);
    twOpenWindow("tarnwick control");
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    twOnKeyUp(key_up);
    twOnButton(button);
    twOnDrag(drag);
    twOnHover(hover);
    if (title) twSetTitle(title);
    if (move) {
        twMoveWindow(move_x, move_y);
        say("moved %d %d\n", twQuery(TWQ_WIN_X), twQuery(TWQ_WIN_Y), 0, 0);
    }
    say("refresh %d\n", twQuery(TWQ_REFRESH_RATE), 0, 0, 0);
    twSetCursorMode(cursor);
    if (show_at >= 0.0) {
        twTime(); /* the clock starts now */
        twOnIdle(idle);
    }
    twRun();
    return 0;
}
