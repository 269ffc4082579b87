// The main loop, its requests, and the placement operations' shared half.
#include "internal.h"

static int tw_retrieval_begin();
static void tw_retrieval_end(int outer);
static bool tw_pass_retrieve();

// Without a window (before it opens, or once it is gone) nothing can end
// the loop, so it returns rather than wait for ever.
void twRun(void) {
    while (!tw.quit) {
        twPollEvents();
        if (!tw.window_open) return;
    }
}

// One pass: a pending size, then every queued event, then idle, then at most
// one frame. It blocks only when nothing at all is pending, which is what
// keeps an idle window at zero CPU.
void twPollEvents(void) {
    if (!tw.draw_cb) tw_fatal("display callback not set");
    // No window, no events: a program running its own loop must not block
    // or be kept busy after the window is gone (TWQ_WINDOW_OPEN tells it).
    if (!tw.window_open) return;

    tw_pass_resize();
    int outer = tw_retrieval_begin();
    bool draw = tw_pass_retrieve();
    tw_retrieval_end(outer);
    if (draw) tw_pass_draw();
}

// The pass's retrieval: whether what a retrieval brought is still to be
// dispatched is decided here once for every backend. `quit` is recorded as
// the pass begins retrieving, and the backends ask tw_retrieval_live()
// before they dispatch. The pass goes on retrieving only while `quit` is
// unchanged, so the record is also what each of its retrievals found. The
// outer record is kept for a pass nested in a callback, and outside a pass
// the record is 0: nothing is dispatched after a quit there.
static int tw_retrieval_begin() {
    int outer = tw.retrieval_quit;
    tw.retrieval_quit = tw.quit;
    return outer;
}

static void tw_retrieval_end(int outer) { tw.retrieval_quit = outer; }

bool tw_retrieval_live() { return !tw.destroyed && tw.quit == tw.retrieval_quit; }

// Every queued event, blocking for the first only when nothing else is
// pending; false when the pass ends without drawing. When an event
// destroyed the window or changed quit, nothing more of this pass may run:
// its callbacks would find the context gone. A quit set by the resize
// callback before it still lets the pass take and dispatch one event. A
// redraw of a hidden window waits until it is shown, so it is no reason
// not to block.
static bool tw_pass_retrieve() {
    if (!(tw.redraw_pending && tw.visible) && !tw.idle_cb) {
        tw_platform_wait_event();
        if (tw.quit) return false;
    }
    for (;;) {
        bool got = tw_platform_poll_event();
        if (!tw_retrieval_live()) return false;
        if (!got) return true;
        if (tw.quit) return false;
    }
}

void tw_pass_resize() {
    if (tw.reshape_pending && tw.resize_cb) {
        tw.reshape_pending = 0;
        tw_platform_client_size(&tw.win_width, &tw.win_height);
        tw.resize_cb(tw.win_width, tw.win_height);
    }
}

void tw_pass_draw() {
    // Read afresh: a callback during dispatch may have set or cleared it.
    if (tw.idle_cb) tw.idle_cb();
    // Idle may have destroyed the window (the platform's own call does it),
    // and the context went with it: the frame must not be drawn. A quit
    // from idle still gets it.
    if (tw.destroyed) return;

    // Cleared before the call, so that a request from inside the draw
    // callback asks for the next frame.
    if (tw.redraw_pending && tw.visible) {
        tw.redraw_pending = 0;
        tw.draw_cb();
    }
}

// The pass without its retrieval, for a platform that runs a loop of its own
// inside a dispatch (Windows' move and size loop). The same rules hold: a
// quit or a destroy seen after one step leaves the rest undone.
void tw_pass_steps() {
    if (tw.quit || tw.destroyed || !tw.window_open) return;
    tw_pass_resize();
    if (tw.quit || tw.destroyed) return;
    tw_pass_draw();
}

void twSetLiveResize(int on) { tw.live_resize = on != 0; }

void twQuit(void) { tw.quit = 1; }

void twRequestRedraw(void) { tw.redraw_pending = 1; }

int twSwapBuffers(void) { return tw_platform_swap_buffers(); }

// Set before the platform call: a resize callback nested in it that calls
// twResizeWindow must find the window in fullscreen, so that it leaves it,
// and must not find it in fullscreen once it has.
void twFullscreen(void) {
    if (tw.fullscreen) return;
    tw.fullscreen = 1;
    tw_platform_fullscreen();
}

// Held to the size rules here, so that both backends agree whatever their
// window system would make of a size outside them.
int twResizeWindow(int width, int height) {
    tw_size_rules_clamp(&width, &height);
    int leaving = tw.fullscreen;
    tw.fullscreen = 0;
    return tw_platform_resize_window(width, height, leaving);
}
