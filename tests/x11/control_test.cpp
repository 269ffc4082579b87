// The window and pointer controls on a real X server: the size hints the
// rules give a window manager, twResizeWindow held to them, the pointer
// query, hiding and showing as visibility (not minimising), and the captured
// pointer's movement both ways: XInput2's raw motion, and the warping way a
// server without XInput2 gets (chosen here by telling the record that the
// server has none). Under openbox too (x11-wm.control_test).
#include "harness.h"

static int resizes = 0, last_w = 0, last_h = 0;
static int visibility_calls[2] = {0, 0};
static int moved_x = 0, moved_y = 0, motions = 0;

static void draw() { twSwapBuffers(); }
static void resize(int w, int h) {
    ++resizes;
    last_w = w;
    last_h = h;
}
static void visibility(int v) { ++visibility_calls[v ? 1 : 0]; }
static void hover(int dx, int dy) {
    moved_x += dx;
    moved_y += dy;
    ++motions;
}

// The size the resize callback was last told is this one, by now or within
// a while: a window manager may answer after the toolkit's bounded wait.
static bool told(int w, int h) {
    pump_until([w, h] { return last_w == w && last_h == h; }, 2000);
    return last_w == w && last_h == h;
}

static XSizeHints hints() {
    XSizeHints h = {};
    long supplied = 0;
    XGetWMNormalHints(tw.x11.display, tw.x11.window, &h, &supplied);
    return h;
}

static std::string id() { return std::to_string(tw.x11.window); }

// Moves the pointer by (dx, dy) as a mouse would, and waits for the
// movement to arrive.
static void move_by(int dx, int dy) {
    int before = motions;
    xdo("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
    pump_until([before] { return motions > before; }, 2000);
    pump_for(50);
}

static void captured(const char *how) {
    moved_x = moved_y = 0;
    twSetCursorMode(TW_CURSOR_CAPTURED);
    pump_for(100);
    CHECK(tw.x11.grabbed);
    move_by(25, -15);
    move_by(-5, 40);
    int before = check_failures;
    CHECK_EQ(moved_x, 20);
    CHECK_EQ(moved_y, 25);
    // Held inside the window: the pointer's position stays in the client area.
    int x = -1, y = -1;
    twGetPointer(&x, &y);
    CHECK(x >= 0 && x < twQuery(TWQ_WIN_WIDTH) && y >= 0 && y < twQuery(TWQ_WIN_HEIGHT));
    if (check_failures != before) printf("  captured, %s\n", how);
    twSetCursorMode(TW_CURSOR_NORMAL);
    CHECK(!tw.x11.grabbed);
}

int main() {
    twInit(nullptr, nullptr);
    twSetWindowSize(400, 300);
    twSetSizeLimits(200, 150, 600, 0);
    twOnVisibility(visibility);
    twOpenWindow("tarnwick control");
    twOnDraw(draw);
    twOnResize(resize);
    twOnHover(hover);
    pump_until([] { return resizes > 0; }, 2000);

    XSizeHints h = hints();
    CHECK((h.flags & PMinSize) && h.min_width == 200 && h.min_height == 150);
    CHECK((h.flags & PMaxSize) && h.max_width == 600 && h.max_height == 32767);
    CHECK(!(h.flags & PAspect));
    CHECK(h.flags & PWinGravity);  // twOpenWindow's hints stay

    twResizeWindow(900, 100);
    CHECK(told(600, 150));
    twSetAspectRatio(3, 2);  // 600 x 150 is brought inside at once
    CHECK(told(600, 400));
    h = hints();
    CHECK((h.flags & PAspect) && h.min_aspect.x == 3 && h.min_aspect.y == 2 && h.max_aspect.x == 3);
    twSetResizable(0);
    h = hints();
    CHECK(h.min_width == 600 && h.max_width == 600 && h.min_height == 400 && h.max_height == 400);
    twResizeWindow(300, 200);  // the program may still resize a fixed window
    CHECK(told(300, 200));
    h = hints();
    CHECK(h.min_width == 300 && h.max_width == 300 && h.min_height == 200 && h.max_height == 200);
    twSetResizable(1);
    twSetSizeLimits(0, 0, 0, 0);
    twSetAspectRatio(0, 0);
    h = hints();
    CHECK(!(h.flags & (PMinSize | PMaxSize | PAspect)));

    CHECK_EQ(twQuery(TWQ_REFRESH_RATE), 0);

    // The pointer, in client coordinates, also outside the client area.
    XWarpPointer(tw.x11.display, None, tw.x11.root, 0, 0, 0, 0, 5, 7);
    XSync(tw.x11.display, False);
    int x = 0, y = 0, corner_x = 0, corner_y = 0;
    Window child = 0;
    XTranslateCoordinates(tw.x11.display, tw.x11.window, tw.x11.root, 0, 0, &corner_x, &corner_y, &child);
    twGetPointer(&x, &y);
    CHECK_EQ(x, 5 - corner_x);
    CHECK_EQ(y, 7 - corner_y);

    // Hidden and shown by the program: visibility, never a minimising.
    int shown_before = visibility_calls[1];
    twShowWindow(0);
    CHECK_EQ(visibility_calls[0], 1);
    pump_for(200);
    XWindowAttributes a = {};
    XGetWindowAttributes(tw.x11.display, tw.x11.window, &a);
    CHECK_EQ(a.map_state, IsUnmapped);
    CHECK_EQ(tw.x11.iconified, 0);
    CHECK_EQ(visibility_calls[0], 1);
    twShowWindow(1);
    CHECK_EQ(visibility_calls[1], shown_before + 1);
    CHECK_EQ(tw.visible, 1);
    XGetWindowAttributes(tw.x11.display, tw.x11.window, &a);
    CHECK_EQ(a.map_state, IsViewable);
    pump_for(200);

    // The pointer in the window and the window focused for the captures.
    xdo("mousemove --window " + id() + " 150 150 click 1");
    pump_for(300);
    captured("with raw motion");
    CHECK_EQ(tw.x11.xi_state, 1);

    // The focus lets the capture go and brings it back (heard through
    // XInput2's focus events, whatever else of the backend hears them).
    twSetCursorMode(TW_CURSOR_CAPTURED);
    pump_for(100);
    CHECK(tw.x11.grabbed);
    // Another window takes the focus (a window manager would give the
    // root's focus straight back).
    Display *other = XOpenDisplay(nullptr);
    Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 700, 500, 100, 100, 0, 0, 0);
    XSelectInput(other, elsewhere, StructureNotifyMask);
    XMapRaised(other, elsewhere);
    for (XEvent e; XNextEvent(other, &e), e.type != MapNotify;) {
    }
    XSetInputFocus(other, elsewhere, RevertToParent, CurrentTime);
    XSync(other, False);
    pump_until([] { return !tw.x11.grabbed; }, 2000);
    CHECK(!tw.x11.grabbed);
    CHECK_EQ(tw_cursor_effective(), TW_CURSOR_NORMAL);
    XSetInputFocus(tw.x11.display, tw.x11.window, RevertToParent, CurrentTime);
    pump_until([] { return tw.x11.grabbed != 0; }, 2000);
    CHECK(tw.x11.grabbed);
    XCloseDisplay(other);
    twSetCursorMode(TW_CURSOR_NORMAL);
    tw.x11.xi_state = -1;  // as on a server without XInput2
    captured("by warping");
    return check_failures;
}
