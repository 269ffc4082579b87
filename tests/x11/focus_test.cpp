// The keyboard focus with real input: gained when the window opens, lost to
// another window (another client's XSetInputFocus on a bare server, the
// window manager's activation under openbox) with the key held meanwhile
// released at that moment and its later release unheard, gained back; lost
// to another client's keyboard grab for as long as it lasts; and, on a bare
// server, the focus handed to PointerRoot, which the window does not count
// as its own even with the pointer over it (the server reports no change
// when the pointer then leaves).
#include <vector>

#include "clients.h"

static std::vector<std::string> log_lines;
static void add(const std::string &line) { log_lines.push_back(line); }

static void draw() { twSwapBuffers(); }
static void key(int k, int, int) { add("key " + std::to_string(k)); }
static void key_up(int k, int, int) { add("key up " + std::to_string(k)); }
static void focus(int f) { add("focus " + std::to_string(f)); }

static std::vector<std::string> expected;
static bool step(const char *what, void (*action)(), std::vector<std::string> lines) {
    size_t want = log_lines.size() + lines.size();
    action();
    bool reached = pump_until([&] { return log_lines.size() >= want; }, 3000);
    if (!reached) printf("  step \"%s\": %zu lines, expected %zu\n", what, log_lines.size(), want);
    CHECK(reached);
    expected.insert(expected.end(), lines.begin(), lines.end());
    return reached;
}

// Another client's window to take the focus, beside the toolkit's.
static Display *other = nullptr;
static Window other_window = 0;

static void open_other_window() {
    other = other_client();
    XSetWindowAttributes attributes = {};
    attributes.event_mask = KeyPressMask | KeyReleaseMask;
    other_window = XCreateWindow(other, DefaultRootWindow(other), 700, 500, 200, 150, 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &attributes);
    XStoreName(other, other_window, "tarnwick other");
    XMapWindow(other, other_window);
    XSync(other, False);
}

static void focus_window(Window w) {
    if (under_wm()) {
        xdo("windowactivate --sync " + std::to_string(w));
    } else {
        XSetInputFocus(other, w, RevertToParent, CurrentTime);
        XSync(other, False);
    }
}

int main() {
    twInit(nullptr, nullptr);
    twSetWindowSize(300, 200);
    twOnFocus(focus);
    twOnKey(key);
    twOnKeyUp(key_up);
    twOnDraw(draw);
    open_other_window();
    usleep(200000);  // the other window's map, and under openbox its focus
    twOpenWindow("tarnwick focus");
    // Inside the window, so that the PointerRoot case has the pointer here.
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(tw.x11.display, tw.x11.window, tw.x11.root, 0, 0, &x, &y, &child);
    xdo("mousemove " + std::to_string(x + 100) + " " + std::to_string(y + 50));

    step("the window opens", [] {}, {"focus 1"});
    step("Shift down", [] { xdo("keydown shift"); }, {"key 16"});
    step("another window focused", [] { focus_window(other_window); }, {"key up 16", "focus 0"});
    // Shift goes up where the focus is now: nothing reaches this window,
    // which the next step's lines show (none comes between).
    step("Shift up, focused back", [] {
        xdo("keyup shift");
        XSync(other, False);
        usleep(50000);
        focus_window(tw.x11.window);
    }, {"focus 1"});

    // A keyboard grab by another client: the keys are its own meanwhile.
    step("a held key, then a grab", [] {
        xdo("keydown ctrl");
        XSync(tw.x11.display, False);
        usleep(50000);
        int status = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
        CHECK_EQ(status, GrabSuccess);
        XSync(other, False);
    }, {"key 17", "key up 17", "focus 0"});
    step("the grab ends", [] {
        xdo("keyup ctrl");
        XSync(other, False);
        usleep(50000);
        XUngrabKeyboard(other, CurrentTime);
        XSync(other, False);
    }, {"focus 1"});

    if (!under_wm()) {
        // The pointer is over the window; its FocusIn with detail
        // NotifyPointer is not the window's focus.
        step("the focus to PointerRoot", [] {
            XSetInputFocus(other, PointerRoot, RevertToPointerRoot, CurrentTime);
            XSync(other, False);
        }, {"focus 0"});
        step("and back", [] { focus_window(tw.x11.window); }, {"focus 1"});
    }
    step("a key", [] { xdo("key a"); }, {"key 97", "key up 97"});

    pump_for(100);
    if (log_lines != expected) {
        ++check_failures;
        printf("log differs from the input sent:\n");
        size_t n = log_lines.size() > expected.size() ? log_lines.size() : expected.size();
        for (size_t i = 0; i < n; ++i)
            printf("  %-24s %s\n", i < expected.size() ? expected[i].c_str() : "-",
                   i < log_lines.size() ? log_lines[i].c_str() : "-");
    }
    return check_failures ? 1 : 0;
}
