// The demo's frame rate on the real platform with the torus spinning: the
// demo's own frame, the toolkit's own loop and the idle callback that keeps
// it drawing, as the space key leaves them. Prints the figures; the checks
// only ask that frames keep coming with no input at all.
#include <GL/gl.h>

#include <stdio.h>

#include "check.h"
#include "demo.h"
#include "tarnwick.h"

static int frames = 0;

static void counted_display() {
    demo_display();
    ++frames;
}

// Passes of the loop for about `ms` milliseconds; returns the time taken.
static int run_for(int ms) {
    int start = twQuery(TWQ_ELAPSED_MS);
    int elapsed;
    do {
        twPollEvents();
        elapsed = twQuery(TWQ_ELAPSED_MS) - start;
    } while (elapsed < ms);
    return elapsed;
}

int main(int argc, char **argv) {
    // The demo's start-up, short of the loop that never returns.
    twInit(&argc, argv);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick test");
    twOnDraw(counted_display);
    twOnResize(demo_reshape);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    // What the space key does.
    anim = 1;
    twOnIdle(demo_idle);
    twRequestRedraw();

    run_for(500);  // the first show and the driver's first frames
    frames = 0;
    int elapsed = run_for(3000);
    printf("spinning: %d frames in %d ms, %.1f frames per second, %.2f ms per frame\n", frames, elapsed,
           frames * 1000.0 / elapsed, frames ? double(elapsed) / frames : 0.0);
    CHECK(frames >= 2);

    // The same frame with the torus at rest, drawn as fast as the loop goes,
    // for comparison: the spin itself costs two rotations.
    anim = 0;
    frames = 0;
    elapsed = run_for(3000);
    printf("at rest, redrawn continuously: %d frames in %d ms, %.1f frames per second\n", frames, elapsed,
           frames * 1000.0 / elapsed);
    CHECK(frames >= 2);
    fflush(stdout);
    return check_failures;
}
