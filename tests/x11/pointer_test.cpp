// The pointer with real input (xdotool through XTest), in a program that
// registers no resize callback: hover, drag and buttons inside the client
// area, the pointer entering and leaving it, nothing from outside it (a
// drag's motion and its release there), the vertical and horizontal wheel,
// the side buttons, and another client's pointer grab counted as leaving.
// Each step's lines are awaited by count and the whole log is compared line
// for line at the end, so a line too many anywhere fails.
#include <vector>

#include "clients.h"

static std::vector<std::string> log_lines;
static void add(const std::string &line) { log_lines.push_back(line); }
static std::string xy(int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); }

static void draw() { twSwapBuffers(); }
static void button(int b, int s, int x, int y) { add("button " + std::to_string(b) + " " + std::to_string(s) + xy(x, y)); }
static void side(int b, int s, int x, int y) { add("side " + std::to_string(b) + " " + std::to_string(s) + xy(x, y)); }
static void drag(int x, int y) { add("drag" + xy(x, y)); }
static void hover(int x, int y) { add("hover" + xy(x, y)); }
static void wheel(int d, int x, int y) { add("wheel " + std::to_string(d) + xy(x, y)); }
static void hwheel(int d, int x, int y) { add("hwheel " + std::to_string(d) + xy(x, y)); }
static void enter(int e) { add("enter " + std::to_string(e)); }

static int origin_x = 0, origin_y = 0;  // the client area's corner on the screen

static void at(int x, int y) { xdo("mousemove " + std::to_string(origin_x + x) + " " + std::to_string(origin_y + y)); }

// Runs the action and waits until the log has grown by the lines expected
// of it, which go into the whole expected log.
static std::vector<std::string> expected;
static void step(const char *what, void (*action)(), std::vector<std::string> lines) {
    size_t want = log_lines.size() + lines.size();
    action();
    bool reached = pump_until([&] { return log_lines.size() >= want; }, 3000);
    if (!reached) printf("  step \"%s\": %zu lines, expected %zu\n", what, log_lines.size(), want);
    CHECK(reached);
    expected.insert(expected.end(), lines.begin(), lines.end());
}

// Another client's active pointer grab, held while the steps in between run.
static Display *grabber = nullptr;
static void grab() {
    grabber = other_client();
    int status = XGrabPointer(grabber, DefaultRootWindow(grabber), False, 0, GrabModeAsync,
                              GrabModeAsync, None, None, CurrentTime);
    CHECK_EQ(status, GrabSuccess);
    XSync(grabber, False);
}
static void ungrab() {
    XUngrabPointer(grabber, CurrentTime);
    XSync(grabber, False);
    XCloseDisplay(grabber);
}

int main() {
    xdo("mousemove 2 2");  // off the window, which opens at an eighth of the screen
    twInit(nullptr, nullptr);
    twSetWindowSize(300, 200);
    twOpenWindow("tarnwick pointer");
    twOnDraw(draw);
    twOnButton(button);
    twOnSideButton(side);
    twOnDrag(drag);
    twOnHover(hover);
    twOnWheel(wheel);
    twOnHWheel(hwheel);
    twOnEnter(enter);
    pump_for(200);
    Window child = 0;
    XTranslateCoordinates(tw.x11.display, tw.x11.window, tw.x11.root, 0, 0, &origin_x, &origin_y, &child);
    log_lines.clear();

    step("into the window", [] { at(100, 50); }, {"enter 1", "hover 100 50"});
    step("a click", [] { xdo("click 1"); }, {"button 0 1 100 50", "button 0 0 100 50"});
    step("a drag inside", [] {
        xdo("mousedown 3");
        at(120, 60);
        xdo("mouseup 3");
    }, {"button 2 1 100 50", "drag 120 60", "button 2 0 120 60"});
    // Out of the window with the button held: the motion and the release
    // out there are dropped, the leaving is told.
    step("a drag leaving the window", [] {
        xdo("mousedown 1");
        at(140, 70);
        at(-30, 70);
        at(-40, 80);
        xdo("mouseup 1");
    }, {"button 0 1 120 60", "drag 140 70", "enter 0"});
    step("back in", [] { at(100, 50); }, {"enter 1", "hover 100 50"});
    step("the wheels", [] { xdo("click 4 click 5 click 6 click 7"); },
         {"wheel 120 100 50", "wheel -120 100 50", "hwheel -120 100 50", "hwheel 120 100 50"});
    step("the side buttons", [] { xdo("click 8 click 9"); },
         {"side 3 1 100 50", "side 3 0 100 50", "side 4 1 100 50", "side 4 0 100 50"});
    step("a side button released outside", [] {
        xdo("mousedown 9");
        at(-30, 70);
        xdo("mouseup 9");
        at(100, 50);
    }, {"side 4 1 100 50", "enter 0", "enter 1", "hover 100 50"});
    // Moves and buttons while another client holds the pointer are its own.
    step("another client's grab", [] {
        grab();
        at(110, 55);
        xdo("click 1");
    }, {"enter 0"});
    step("its end", [] { ungrab(); }, {"enter 1"});
    step("hover after it", [] { at(100, 50); }, {"hover 100 50"});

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
