// The toolkit's side of tests/wayland/rogue.sh: a window of the size given
// (default 320 x 240) that
// redraws when its size changes and prints each size its resize callback
// is given ("resize W H"), then "end" when twRun returns.
//   wl_rogue_client [WIDTH HEIGHT]
#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>

#include "tarnwick.h"

static void rogue_draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    twSwapBuffers();
}

static void rogue_resize(int width, int height) {
    printf("resize %d %d\n", width, height);
    fflush(stdout);
    glViewport(0, 0, width, height);
}

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(argc == 3 ? atoi(argv[1]) : 320, argc == 3 ? atoi(argv[2]) : 240);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("rogue");
    twOnDraw(rogue_draw);
    twOnResize(rogue_resize);
    twRun();
    printf("end\n");
    return 0;
}
