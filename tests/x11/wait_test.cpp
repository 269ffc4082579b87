// The loop's blocking wait on a real X server. Every other native test pumps
// the loop with an idle callback, which keeps each pass from waiting; here a
// child process runs the loop bare, with nothing pending and no idle
// callback, and reports each pass and each frame to this process through a
// pipe. At rest it makes no pass, draws nothing and takes no processor time;
// an event that another client sends (this process, on a connection of its
// own) wakes it for exactly one pass, which dispatches that event, and it
// rests again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include "harness.h"

// What the child reports, one byte each: 'P' a pass of the loop returned,
// 'D' a frame was drawn. Before its loop it writes its window's id as a
// line, and 'Q' once nothing of its own start is left in its queue; the
// frames of its start are not reported.
static int report_fd = -1;
static void report(char c) {
    if (report_fd >= 0) (void)!write(report_fd, &c, 1);
}

static void draw() {
    twSwapBuffers();
    report('D');
}

// Takes everything the server has produced for the window up to now: XSync
// brings every event of the window's creation, mapping and first frame into
// the queue, and passes of the loop (none of which can block while an event
// is queued or a frame pending) dispatch them, until a round trip brings no
// more. After that only another client can give the window an event. (With
// no resize callback the pending size stays pending; it keeps no pass from
// waiting.)
static void drain_own_events() {
    for (;;) {
        XSync(tw.x11.display, False);
        if (XPending(tw.x11.display) == 0 && !tw.redraw_pending) return;
        twPollEvents();
    }
}

static void child(int to_parent) {
    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick wait");
    twOnDraw(draw);
    drain_own_events();
    report_fd = to_parent;
    dprintf(report_fd, "%lu\nQ", static_cast<unsigned long>(tw.x11.window));
    while (!tw.quit) {
        twPollEvents();
        report('P');
    }
    _exit(0);
}

struct Counts {
    int passes = 0;
    int draws = 0;
};

static int from_child = -1;
static pid_t child_pid = -1;
static Counts seen;

// Reads what the child has reported, waiting up to `limit_ms` for `until`
// to hold (0: only what is there now). False when it did not hold.
template <class Until>
static bool read_reports(Until until, int limit_ms) {
    long long end = now_ms() + limit_ms;
    for (;;) {
        pollfd p = {from_child, POLLIN, 0};
        long long left = end - now_ms();
        if (poll(&p, 1, left > 0 ? static_cast<int>(left) : 0) == 1) {
            char buffer[256];
            ssize_t n = read(from_child, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == 'P') ++seen.passes;
                if (buffer[i] == 'D') ++seen.draws;
            }
            if (n > 0) continue;
        }
        if (until()) return true;
        if (now_ms() >= end) return false;
    }
}

// A second of rest: no pass returns, no frame is drawn, and the child's
// processor time grows by at most the one tick its last instructions before
// the wait may be charged. A loop that does not block makes thousands of
// passes in that second, or spins inside one and takes a whole core: a
// hundred ticks.
static void expect_rest(const char *after) {
    Counts before = seen;
    long ticks_before = cpu_ticks(child_pid);
    usleep(1000000);
    read_reports([] { return true; }, 0);
    long ticks = cpu_ticks(child_pid) - ticks_before;
    printf("  at rest after %s: %d passes, %d frames, %ld ticks of 1/%ld s in 1 s\n", after,
           seen.passes - before.passes, seen.draws - before.draws, ticks, sysconf(_SC_CLK_TCK));
    CHECK_EQ(seen.passes - before.passes, 0);
    CHECK_EQ(seen.draws - before.draws, 0);
    CHECK(ticks_before >= 0);
    CHECK(ticks >= 0 && ticks <= 1);
}

// After an event sent to the window: exactly one pass, with `frames` frames
// drawn in it, then rest.
static void expect_one_pass(const char *event, int frames) {
    Counts before = seen;
    CHECK(read_reports([&] { return seen.passes > before.passes; }, 10000));
    read_reports([] { return true; }, 0);
    printf("  %s: %d passes, %d frames\n", event, seen.passes - before.passes, seen.draws - before.draws);
    CHECK_EQ(seen.passes - before.passes, 1);
    CHECK_EQ(seen.draws - before.draws, frames);
}

static void send_event(Display *d, Window w, XEvent *event, long mask) {
    CHECK(XSendEvent(d, w, False, mask, event) != 0);
    XFlush(d);
}

int main() {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    fflush(stdout);
    child_pid = fork();
    if (child_pid == 0) {
        close(fds[0]);
        // A loop that never waits must not come to rest on a full pipe:
        // what does not fit is dropped, and the count is high enough.
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        child(fds[1]);
    }
    close(fds[1]);
    from_child = fds[0];

    // The window's id, then 'Q'.
    std::string start;
    long long end = now_ms() + 20000;
    while (start.find('Q') == std::string::npos && now_ms() < end) {
        pollfd p = {from_child, POLLIN, 0};
        char c = 0;
        if (poll(&p, 1, 100) == 1 && read(from_child, &c, 1) == 1) start += c;
    }
    Window window = strtoul(start.c_str(), nullptr, 10);
    CHECK(start.find('Q') != std::string::npos && window != 0);

    Display *d = XOpenDisplay(nullptr);
    CHECK(d != nullptr);
    if (d && window) {
        expect_rest("the start");

        // A client message of a type the toolkit does not know: a pass that
        // does nothing.
        XEvent message = {};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(d, "TARNWICK_WAIT_TEST", False);
        message.xclient.format = 32;
        send_event(d, window, &message, NoEventMask);
        expect_one_pass("a foreign client message", 0);
        expect_rest("the client message");

        // An exposure: the pass that takes it draws the frame.
        XEvent expose = {};
        expose.xexpose.type = Expose;
        expose.xexpose.window = window;
        expose.xexpose.width = 200;
        expose.xexpose.height = 150;
        send_event(d, window, &expose, ExposureMask);
        expect_one_pass("an exposure", 1);
        expect_rest("the exposure");

        // The window manager's close: one pass, and the loop ends.
        XEvent request = {};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        request.xclient.data.l[1] = CurrentTime;
        send_event(d, window, &request, NoEventMask);
        expect_one_pass("the close", 0);
    }

    // The child ends on its own once the close has ended its loop.
    int status = -1;
    end = now_ms() + 10000;
    pid_t done = 0;
    while ((done = waitpid(child_pid, &status, WNOHANG)) == 0 && now_ms() < end) usleep(10000);
    if (done == 0) {
        kill(child_pid, SIGKILL);
        waitpid(child_pid, &status, 0);
    }
    CHECK(done == child_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (d) XCloseDisplay(d);
    return check_status();
}
