// Minimising and restoring, told as Windows tells them: the resize callback
// gets 0 by 0 and then the visibility callback 0, `visible` stays set and
// drawing goes on; restoring gives the real size, then visibility 1. Under
// openbox the window manager minimises (xdotool windowminimize); on a bare
// server another client unmaps the window. While minimised with a redraw
// pending, the frame is drawn and the loop rests: no CPU.
#include <fcntl.h>
#include <signal.h>

#include <vector>

#include "harness.h"

static std::vector<std::string> log_lines;
static int draws = 0;
static int notify_fd = -1;  // the CPU case's pipe to its parent

static void draw() {
    ++draws;
    twSwapBuffers();
    if (notify_fd >= 0) (void)!write(notify_fd, "D", 1);
}
static void resize(int width, int height) {
    log_lines.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
}
static void visibility(int shown) { log_lines.push_back("visible " + std::to_string(shown)); }

static std::string window_id() { return std::to_string(tw.x11.window); }

static void minimise() {
    if (under_wm())
        xdo("windowminimize " + window_id());
    else
        xdo("windowunmap " + window_id());
}
static void restore() {
    if (under_wm())
        xdo("windowactivate " + window_id());
    else
        xdo("windowmap " + window_id());
}

static bool logged(const char *line) {
    for (const std::string &l : log_lines)
        if (l == line) return true;
    return false;
}

static void open_window() {
    twInit(nullptr, nullptr);
    twSetWindowSize(300, 200);
    twOpenWindow("tarnwick iconify");
    twOnDraw(draw);
    twOnResize(resize);
    twOnVisibility(visibility);
    pump_until([] { return draws > 0; }, 2000);
}

static void sequence() {
    open_window();
    log_lines.clear();
    int draws_before = draws;

    minimise();
    CHECK(pump_until([] { return logged("visible 0"); }, 3000));
    std::vector<std::string> want = {"size 0x0", "visible 0"};
    CHECK(log_lines == want);
    CHECK_EQ(tw.visible, 1);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 0);
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), 0);

    // Drawing goes on while minimised.
    twRequestRedraw();
    CHECK(pump_until([&] { return draws > draws_before; }, 1000));

    log_lines.clear();
    restore();
    CHECK(pump_until([] { return logged("visible 1"); }, 3000));
    want = {"size 300x200", "visible 1"};
    CHECK(log_lines == want);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 300);

    // And once more: the second minimise is told as the first.
    log_lines.clear();
    minimise();
    CHECK(pump_until([] { return logged("visible 0"); }, 3000));
    CHECK(log_lines == (std::vector<std::string>{"size 0x0", "visible 0"}));
}

// The child minimises its window, asks for a frame and runs the loop; the
// parent measures its processor time for three seconds.
static void resting_while_minimised() {
    int fds[2];
    if (pipe(fds) != 0) return;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        open_window();
        minimise();
        pump_until([] { return logged("visible 0"); }, 3000);
        notify_fd = fds[1];
        twRequestRedraw();
        (void)!write(fds[1], "R", 1);
        twRun();
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    bool ready = false;
    while (read(fds[0], &c, 1) == 1)
        if (c == 'R') {
            ready = true;
            break;
        }
    CHECK(ready);
    long start = cpu_ticks(pid);
    sleep(3);
    long end = cpu_ticks(pid);
    // The pending frame was drawn after the child said it was minimised.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    bool drawn = false;
    while (read(fds[0], &c, 1) == 1)
        if (c == 'D') drawn = true;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    long ticks_per_second = sysconf(_SC_CLK_TCK);
    printf("  processor time minimised over 3 s: %ld ticks of 1/%ld s\n", end - start,
           ticks_per_second);
    CHECK(start >= 0 && end >= 0);
    // A busy loop takes all 3 s; resting takes none. A tenth of a second
    // leaves room for the one frame and the scheduler.
    CHECK(end - start <= ticks_per_second / 10);
    CHECK(drawn);
}

int main() {
    ChildResult r = run_child([] {
        sequence();
        _exit(check_status());
    });
    printf("%s", r.err.c_str());
    CHECK_EQ(r.status, 0);
    resting_while_minimised();
    return check_status();
}
