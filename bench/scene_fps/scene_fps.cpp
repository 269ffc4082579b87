// The demo's frame rate on the real platform: the demo's own frame, the
// toolkit's own loop and the idle callback that keeps it drawing, as the
// space key leaves them, counted in the process itself. A figure, not a
// check: it prints two lines for bench/run,
//
//   scene_fps [SECONDS]          (default 3 seconds per figure)
//
//   fps-spinning RATE frames N ms T     the torus spinning
//   fps-rest RATE frames N ms T         the same frame at rest, redrawn as
//                                       fast as the loop goes; the spin
//                                       itself costs two rotations
//
// It ends by returning from main (ExitProcess), never by destroying its
// window: see bench/stamp.h.
#include <GL/gl.h>

#include <stdio.h>
#include <stdlib.h>

#include "demo.h"
#include "tarnwick.h"

static int frames = 0;

static void scene_fps_display() {
    demo_display();
    ++frames;
}

// Passes of the loop for about `ms` milliseconds; returns the time taken.
static int scene_fps_run_for(int ms) {
    int start = twQuery(TWQ_ELAPSED_MS);
    int elapsed;
    do {
        twPollEvents();
        elapsed = twQuery(TWQ_ELAPSED_MS) - start;
    } while (elapsed < ms);
    return elapsed;
}

static void scene_fps_count(const char *figure, int ms) {
    frames = 0;
    int elapsed = scene_fps_run_for(ms);
    printf("%s %.1f frames %d ms %d\n", figure, frames * 1000.0 / elapsed, frames, elapsed);
    fflush(stdout);
}

int main(int argc, char **argv) {
    int ms = argc > 1 ? static_cast<int>(atof(argv[1]) * 1000) : 3000;
    if (ms < 100) ms = 100;

    // The demo's start-up, short of the loop that never returns.
    twInit(&argc, argv);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick test");
    twOnDraw(scene_fps_display);
    twOnResize(demo_reshape);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    // What the space key does.
    anim = 1;
    twOnIdle(demo_idle);
    twRequestRedraw();

    scene_fps_run_for(500);  // the first show and the driver's first frames
    scene_fps_count("fps-spinning", ms);
    anim = 0;
    scene_fps_count("fps-rest", ms);
    return 0;
}
