// The window's end, and the loop's without a window: a close request from
// the window manager's close box (WM_DELETE_WINDOW) or another client's
// XDestroyWindow ends a program's own twPollEvents loop through
// TWQ_WINDOW_OPEN, which blocked at rest until then; after it, and before
// the window opens, twRun and twPollEvents return at once. With a close
// callback the request only reaches the callback and the window stays.
#include "clients.h"

static void draw() { twSwapBuffers(); }

static const char *title = "tarnwick close";

static void open_window() {
    twInit(nullptr, nullptr);
    twSetWindowSize(300, 200);
    twOpenWindow(title);
    twOnDraw(draw);
}

// A program's own loop, as the header's usage allows: passes for as long as
// the window exists, then more passes and a twRun that must not wait.
static void own_loop() {
    open_window();
    twPollEvents();  // the first frame
    note_parent('R');
    while (twQuery(TWQ_WINDOW_OPEN)) twPollEvents();
    note_parent('E');
    for (int i = 0; i < 3; ++i) twPollEvents();
    twRun();
    note_parent('A');
}

// The child rests in its loop (no idle callback: each pass blocks in the
// wait) until another client ends the window; the loop then ends, and the
// passes after it return without blocking.
static void ended_by(const char *what, void (*end)(Window)) {
    RunningChild child = start_child(own_loop);
    bool ready = await_note(child, 'R', 5000);
    CHECK(ready);
    Display *d = other_client();
    Window window = await_window(d, title, 2000);
    CHECK(window != 0);
    usleep(100000);  // past the frame's swap and whatever the map brought
    long before = cpu_ticks(child.pid);
    usleep(1000000);
    long after = cpu_ticks(child.pid);
    long ticks_per_second = sysconf(_SC_CLK_TCK);
    printf("  %s: processor time of the waiting loop over 1 s: %ld ticks of 1/%ld s\n", what,
           after - before, ticks_per_second);
    CHECK(before >= 0 && after - before <= ticks_per_second / 20);
    end(window);
    XCloseDisplay(d);
    CHECK(await_note(child, 'E', 3000));
    CHECK(await_note(child, 'A', 1000));
    ChildResult r = finish_child(child, 2000);
    CHECK_EQ(r.status, 0);
    CHECK(r.err.empty());
    if (check_failures) printf("  [%s] status %d, stderr \"%s\"\n", what, r.status, r.err.c_str());
}

static void destroy(Window window) {
    Display *d = other_client();
    XDestroyWindow(d, window);
    XSync(d, False);
    XCloseDisplay(d);
}

// With a close callback the request is the program's: the window stays and
// the loop goes on, until the callback quits on the second request.
static int close_requests = 0;
static void refuse_once() {
    if (++close_requests == 2) twQuit();
}

static void refused() {
    open_window();
    twOnClose(refuse_once);
    pump_for(100);
    send_close(tw.x11.window);
    CHECK(pump_until([] { return close_requests == 1; }, 3000));
    pump_for(100);
    CHECK_EQ(tw.quit, 0);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    Display *d = other_client();
    XWindowAttributes attributes = {};
    CHECK(XGetWindowAttributes(d, tw.x11.window, &attributes) != 0);  // still there
    XCloseDisplay(d);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 300);
    send_close(tw.x11.window);
    twRun();  // the second request quits; twQuit destroys nothing
    CHECK_EQ(close_requests, 2);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    CHECK_EQ(twSwapBuffers(), 1);
}

// No window yet: nothing can end the loop, so it does not start.
static void run_before_open() {
    twInit(nullptr, nullptr);
    twOnDraw(draw);
    long long start = now_ms();
    twRun();
    for (int i = 0; i < 100; ++i) twPollEvents();
    CHECK(now_ms() - start < 100);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
    // The window opened later is the loop's as usual.
    open_window();
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
}

int main() {
    ended_by("WM_DELETE_WINDOW", send_close);
    ended_by("XDestroyWindow", destroy);
    struct Case {
        const char *name;
        void (*body)();
    } cases[] = {
        {"refused", [] { refused(); _exit(check_failures ? 3 : 0); }},
        {"run-before-open", [] { run_before_open(); _exit(check_failures ? 3 : 0); }},
    };
    for (const Case &k : cases) {
        ChildResult c = run_child(k.body);
        int before = check_failures;
        CHECK_EQ(c.status, 0);
        CHECK(c.err.empty());
        if (check_failures != before)
            printf("  [%s] status %d, stderr \"%s\"\n", k.name, c.status, c.err.c_str());
    }
    return check_failures ? 1 : 0;
}
