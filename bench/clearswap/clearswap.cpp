// A toolkit program whose draw callback only clears and swaps: what the
// toolkit itself costs, held against bench/floor. It opens its window the
// way the demo does; the command line is bench/stamp.h's.
#include <GL/gl.h>

#include "../stamp.h"
#include "tarnwick.h"

static BenchOptions options;

static void clearswap_draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    twSwapBuffers();
    bench_after_swap(options);
}

static void clearswap_key(int key, int, int) {
    if (key == 'q' || key == 27) twQuit();
}

int main(int argc, char **argv) {
    options = bench_options(argc, argv);
    twInit(&argc, argv);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("clearswap");
    twOnDraw(clearswap_draw);
    twOnKey(clearswap_key);
    // Continuous redrawing the way the demo animates: a redraw asked for
    // from the idle callback on every pass.
    if (options.fps_seconds > 0) twOnIdle(twRequestRedraw);
    if (options.grey) glClearColor(0.5f, 0.5f, 0.5f, 1);
    twRun();
    return 0;
}
