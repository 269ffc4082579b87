// Lengths outside X's range of 1 to 65535, asked of twResizeWindow and of
// twOpenWindow: each is limited to that range, never wrapped to 16 bits on
// the wire (-10 had given 65526 and 70000 4464). The other length of each
// case stays small: a GL drawable of 65535 x 65535 is more than the
// software rasteriser takes.
#include <climits>

#include "harness.h"

static void draw() {}

static void server_size(int *width, int *height) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(tw.x11.display, tw.x11.window, &root, &x, &y, &w, &h, &border, &depth);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

static int limited(int length) { return length < 1 ? 1 : length > 65535 ? 65535 : length; }

struct Lengths {
    int width, height;
};
static const Lengths cases[] = {
    {-10, 20},  {20, -10},      {0, 0},       {70000, 20}, {20, 70000}, {65535, 30},
    {65536, 30}, {INT_MAX, 40}, {INT_MIN, 40}, {1, 1},      {300, 200},
};

static void resizing() {
    twInit(nullptr, nullptr);
    twSetWindowSize(300, 200);
    twOpenWindow("tarnwick lengths");
    twOnDraw(draw);
    for (const Lengths &c : cases) {
        CHECK_EQ(twResizeWindow(c.width, c.height), 1);
        int w = 0, h = 0;
        server_size(&w, &h);
        int before = check_failures;
        CHECK_EQ(w, limited(c.width));
        CHECK_EQ(h, limited(c.height));
        // The resize callback's wait knew the size to wait for.
        CHECK_EQ(tw.win_width, limited(c.width));
        CHECK_EQ(tw.win_height, limited(c.height));
        if (check_failures != before) printf("  twResizeWindow(%d, %d)\n", c.width, c.height);
    }
    _exit(check_failures ? 3 : 0);
}

static Lengths opening_case;
static void opening() {
    twInit(nullptr, nullptr);
    twSetWindowSize(opening_case.width, opening_case.height);
    twOpenWindow("tarnwick lengths");
    int w = 0, h = 0;
    server_size(&w, &h);
    CHECK_EQ(w, limited(opening_case.width));
    CHECK_EQ(h, limited(opening_case.height));
    CHECK_EQ(twQuery(TWQ_INIT_WIDTH), opening_case.width);  // the stored request is unchanged
    _exit(check_failures ? 3 : 0);
}

int main() {
    ChildResult r = run_child(resizing);
    printf("%s", r.err.c_str());
    CHECK_EQ(r.status, 0);
    for (const Lengths &c : cases) {
        opening_case = c;
        r = run_child(opening);
        int before = check_failures;
        CHECK_EQ(r.status, 0);
        CHECK(r.err.empty());
        if (check_failures != before) printf("  twSetWindowSize(%d, %d)\n", c.width, c.height);
    }
    return check_failures ? 1 : 0;
}
