// twOpenWindow and the window's life against hostile or unusual clients on a
// bare server, each case in a child: a client holding the root's
// substructure redirection that never maps the window (twOpenWindow returns
// after its bounded wait, the window told as shown minimised, and a late
// map restores it), one that destroys it on its MapRequest (fatal), openbox
// rules that open it iconic or on another desktop, frame extents no frame
// can have, and the connection lost while the loop waits, polls or waits
// for the map (the toolkit's own message and status 1).
#include <X11/Xutil.h>

#include <vector>

#include "clients.h"

static const char *title = "tarnwick life";
static std::vector<std::string> log_lines;
static long long open_ms = 0;  // how long twOpenWindow took

static int draws = 0;
static void draw() {
    ++draws;
    twSwapBuffers();
}
static void resize(int w, int h) { log_lines.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
static void visibility(int v) { log_lines.push_back("visible " + std::to_string(v)); }
static bool logged(const char *line) {
    for (const std::string &l : log_lines)
        if (l == line) return true;
    return false;
}
static std::string joined() {
    std::string all;
    for (const std::string &l : log_lines) all += (all.empty() ? "" : ", ") + l;
    return all;
}

static void open_window() {
    twInit(nullptr, nullptr);
    twSetWindowSize(300, 200);
    twOnResize(resize);
    twOnVisibility(visibility);
    long long start = now_ms();
    twOpenWindow(title);
    open_ms = now_ms() - start;
    twOnDraw(draw);
}

// The window opened but not on the screen: shown, then minimised, as a
// Windows window shown minimised reports itself; the loop draws and rests.
static void check_opened_minimised(long long least_ms, long long most_ms) {
    printf("  twOpenWindow took %lld ms: %s\n", open_ms, joined().c_str());
    CHECK(open_ms >= least_ms && open_ms <= most_ms);
    // A manager may have told the size on the way (a ConfigureNotify of its
    // own), and then it goes to 0 by 0 with the minimising.
    std::vector<std::string> shown;
    for (const std::string &l : log_lines)
        if (l.compare(0, 8, "visible ") == 0) shown.push_back(l);
    CHECK(shown == (std::vector<std::string>{"visible 1", "visible 0"}));
    CHECK(log_lines.back() == "visible 0");
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 0);
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), 0);
    // The first pass tells the size, 0 by 0, and draws the first frame: it
    // does not block for a map.
    log_lines.clear();
    long long start = now_ms();
    twPollEvents();
    CHECK(now_ms() - start < 500);
    CHECK(log_lines == (std::vector<std::string>{"size 0x0"}));
    CHECK_EQ(draws, 1);
}

// Then mapped after all: restored with its size.
static void check_restored() {
    log_lines.clear();
    CHECK(pump_until([] { return logged("visible 1"); }, 5000));
    CHECK(log_lines == (std::vector<std::string>{"size 300x200", "visible 1"}));
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 300);
    printf("  restored: %s\n", joined().c_str());
}

// The parent's client that takes the root's substructure redirection: every
// MapRequest comes to it, and nothing maps a window unless it does.
static Display *redirector = nullptr;

static void hold_redirect() {
    redirector = other_client();
    XSelectInput(redirector, DefaultRootWindow(redirector), SubstructureRedirectMask);
    XSync(redirector, False);
}

static Window await_map_request(int limit_ms) {
    long long end = now_ms() + limit_ms;
    while (now_ms() < end) {
        while (XPending(redirector)) {
            XEvent e;
            XNextEvent(redirector, &e);
            if (e.type == MapRequest) return e.xmaprequest.window;
        }
        usleep(5000);
    }
    return 0;
}

static void release_redirect() {
    XCloseDisplay(redirector);
    redirector = nullptr;
}

static void opened_unmapped_child() {
    open_window();
    check_opened_minimised(900, 3000);
    note_parent('O');
    check_restored();
}

// Nobody answers the MapRequest until the child says twOpenWindow returned;
// then the redirecting client maps the window, as a late manager would.
static void map_never_answered() {
    hold_redirect();
    RunningChild child = start_child(opened_unmapped_child);
    Window requested = await_map_request(5000);
    CHECK(requested != 0);
    CHECK(await_note(child, 'O', 5000));
    XMapWindow(redirector, requested);
    XSync(redirector, False);
    ChildResult r = finish_child(child, 10000);
    release_redirect();
    CHECK_EQ(r.status, 0);
    CHECK(r.err.empty());
}

static void open_only() { open_window(); }

static void destroyed_on_map_request() {
    hold_redirect();
    RunningChild child = start_child(open_only);
    Window requested = await_map_request(5000);
    CHECK(requested != 0);
    XDestroyWindow(redirector, requested);
    XSync(redirector, False);
    ChildResult r = finish_child(child, 5000);
    release_redirect();
    CHECK_EQ(r.status, 1);
    CHECK(r.err == "Failed to create window\n");
    if (r.err != "Failed to create window\n") printf("  stderr \"%s\"\n", r.err.c_str());
}

// openbox with one application rule for the toolkit's window class.
static std::string openbox_rule(const char *settings) {
    return std::string(
               "<?xml version=\"1.0\"?>\n"
               "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
               "<desktops><number>2</number></desktops>\n"
               "<applications><application class=\"Tarnwick\">") +
           settings + "</application></applications>\n</openbox_config>\n";
}

// An iconic rule: openbox sets WM_STATE Iconic and never maps the window;
// the wait ends there, before its bound. Activating it restores it.
static void iconic_child() {
    open_window();
    check_opened_minimised(0, 900);
    xdo("windowactivate " + std::to_string(tw.x11.window));
    check_restored();
}

// Another desktop: openbox leaves the window unmapped until that desktop is
// shown; the wait ends at its bound.
static void other_desktop_child() {
    open_window();
    check_opened_minimised(900, 3000);
    xdo("set_desktop 1");
    check_restored();
}

static void under_openbox_rule(const char *settings, void (*body)()) {
    pid_t wm = start_openbox(openbox_rule(settings));
    CHECK(wm != 0);
    if (!wm) return;
    RunningChild child = start_child(body);
    ChildResult r = finish_child(child, 15000);
    stop_process(wm);
    CHECK_EQ(r.status, 0);
    CHECK(r.err.empty());
}

static void iconic_rule() { under_openbox_rule("<iconic>yes</iconic>", iconic_child); }
static void desktop_rule() { under_openbox_rule("<desktop>2</desktop>", other_desktop_child); }

// Extents that no frame has, written by another client: the outer corner is
// the client area's, as with no extents; plausible ones are subtracted.
static void frame_extents() {
    check_failures = 0;
    open_window();
    Display *d = other_client();
    Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    int cx = 0, cy = 0;
    Window child = 0;
    XTranslateCoordinates(tw.x11.display, tw.x11.window, tw.x11.root, 0, 0, &cx, &cy, &child);
    struct {
        long left, right, top, bottom;
        int dx, dy;  // what is subtracted from the client corner
    } cases[] = {
        {4, 5, 20, 6, 4, 20},
        {0x80000000L, 0, 0x80000000L, 0, 0, 0},
        {0xFFFFFFFFL, 0xFFFFFFFFL, 0xFFFFFFFFL, 0xFFFFFFFFL, 0, 0},
        {0x7FFFFFFFL, 0, 0x7FFFFFFFL, 0, 0, 0},
        {40000, 0, 0, 0, 0, 0},
        {32767, 0, 32767, 0, 32767, 32767},
        {4, 5, 20, 0x80000000L, 0, 0},
    };
    for (const auto &c : cases) {
        long values[4] = {c.left, c.right, c.top, c.bottom};
        XChangeProperty(d, tw.x11.window, extents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(values), 4);
        XSync(d, False);
        int before = check_failures;
        CHECK_EQ(twQuery(TWQ_WIN_X), cx - c.dx);
        CHECK_EQ(twQuery(TWQ_WIN_Y), cy - c.dy);
        if (check_failures != before) printf("  extents %lx %lx %lx %lx\n", c.left, c.right, c.top, c.bottom);
    }
    // Fullscreen saves the corner the same way.
    twFullscreen();
    CHECK_EQ(tw.saved_x, cx);
    CHECK_EQ(tw.saved_y, cy);
    XCloseDisplay(d);
    _exit(check_failures ? 3 : 0);
}

// The connection killed by another client (XKillClient, as when the server
// ends): the toolkit's message, status 1, and nothing of Xlib's.
static void waiting_loop() {
    open_window();
    twPollEvents();
    note_parent('R');
    twRun();
}
static void polling_loop() {
    open_window();
    twOnIdle([] { usleep(1000); });
    note_parent('R');
    twRun();
}
static void lost_connection(void (*body)()) {
    RunningChild child = start_child(body);
    CHECK(await_note(child, 'R', 5000));
    Display *d = other_client();
    Window w = await_window(d, title, 2000);
    CHECK(w != 0);
    XKillClient(d, w);
    XSync(d, False);
    XCloseDisplay(d);
    ChildResult r = finish_child(child, 5000);
    CHECK_EQ(r.status, 1);
    CHECK(r.err == "Lost the connection to the X display\n");
    if (r.err != "Lost the connection to the X display\n") printf("  stderr \"%s\"\n", r.err.c_str());
}
static void lost_while_waiting() { lost_connection(waiting_loop); }
static void lost_while_polling() { lost_connection(polling_loop); }

// Killed while twOpenWindow waits for a map nobody answers.
static void lost_while_opening() {
    hold_redirect();
    RunningChild child = start_child(open_only);
    Window requested = await_map_request(5000);
    CHECK(requested != 0);
    XKillClient(redirector, requested);
    XSync(redirector, False);
    ChildResult r = finish_child(child, 5000);
    release_redirect();
    CHECK_EQ(r.status, 1);
    CHECK(r.err == "Lost the connection to the X display\n");
}

int main() {
    struct Case {
        const char *name;
        void (*run)();
        bool in_child;  // the case runs as a child of its own (frame_extents)
    } cases[] = {
        {"map never answered", map_never_answered, false},
        {"destroyed on its MapRequest", destroyed_on_map_request, false},
        {"openbox: iconic rule", iconic_rule, false},
        {"openbox: another desktop", desktop_rule, false},
        {"hostile frame extents", frame_extents, true},
        {"connection lost while waiting", lost_while_waiting, false},
        {"connection lost while polling", lost_while_polling, false},
        {"connection lost while opening", lost_while_opening, false},
    };
    for (const Case &c : cases) {
        printf("%s\n", c.name);
        int before = check_failures;
        if (c.in_child) {
            ChildResult r = run_child(c.run);
            printf("%s", r.err.c_str());
            CHECK_EQ(r.status, 0);
        } else {
            c.run();
        }
        if (check_failures != before) printf("  failed\n");
    }
    return check_failures ? 1 : 0;
}
