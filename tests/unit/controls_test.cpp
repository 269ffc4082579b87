// The demo's keyboard and mouse handlers: which key does what, the animation
// and fullscreen toggles, and the camera arithmetic of a drag.
#include <map>

#include "fixture.h"

namespace {

class Controls : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        open();
        // As the entry point registers them.
        twOnDraw(demo_display);
        twOnResize(demo_reshape);
        twOnKey(demo_key);
        twOnButton(demo_button);
        twOnDrag(demo_drag);
        twOnHover(demo_hover);
        tw.redraw_pending = 0;
    }
    // What one key press did, starting from a fresh program.
    std::string outcome(int key, int modifiers) {
        reset(sim::wine_like_driver());
        open();
        tw.redraw_pending = 0;
        tw.modifiers = modifiers;
        demo_key(key, 0, 0);
        std::string what;
        if (tw.quit) what += "quit";
        if (anim) what += "anim";
        if (is_fullscreen || tw.fullscreen) what += "fullscreen";
        return what.empty() ? "nothing" : what;
    }
    RECT client() {
        RECT r = {};
        GetClientRect(tw.win32.hwnd, &r);
        return r;
    }
    void press(int button, int x, int y) { demo_button(button, TW_DOWN, x, y); }
    void release(int button, int x, int y) { demo_button(button, TW_UP, x, y); }
};

TEST_F(Controls, KeyTable) {
    const std::map<int, std::string> acting = {
        {27, "quit"}, {'q', "quit"}, {' ', "anim"}, {'f', "fullscreen"}};
    for (int key = 0; key < 256; ++key) {
        SCOPED_TRACE(key);
        auto it = acting.find(key);
        std::string plain = it == acting.end() ? "nothing" : it->second;
        EXPECT_EQ(outcome(key, 0), plain);
        EXPECT_EQ(outcome(key, TW_MOD_CTRL | TW_MOD_SHIFT), plain);
        // Alt adds only the Enter codes.
        EXPECT_EQ(outcome(key, TW_MOD_ALT), key == 13 || key == 10 ? "fullscreen" : plain);
    }
    // Only the low 8 bits count.
    EXPECT_EQ(outcome(0x100 + 'q', 0), "quit");
    EXPECT_EQ(outcome(0xFF00 + 13, TW_MOD_ALT), "fullscreen");
    EXPECT_EQ(outcome(TW_KEY_F1, 0), "nothing");
}

TEST_F(Controls, KeysThroughTheWindowProcedure) {
    struct {
        const char *what;
        UINT message;
        int vk;
        bool shift, ctrl, alt;
        std::string effect;
    } cases[] = {
        {"q", WM_KEYDOWN, 'Q', false, false, false, "quit"},
        {"Shift+q", WM_KEYDOWN, 'Q', true, false, false, "quit"},
        {"Esc", WM_KEYDOWN, 0x1B, false, false, false, "quit"},
        {"f", WM_KEYDOWN, 'F', false, false, false, "fullscreen"},
        {"Alt+f", WM_SYSKEYDOWN, 'F', false, false, true, "fullscreen"},
        {"Alt+Enter", WM_SYSKEYDOWN, 0x0D, false, false, true, "fullscreen"},
        {"Enter", WM_KEYDOWN, 0x0D, false, false, false, "nothing"},
        {"Ctrl+Enter", WM_KEYDOWN, 0x0D, false, true, false, "nothing"},
        {"keypad 6 with Num Lock, the code of f", WM_KEYDOWN, 0x66, false, false, false, "fullscreen"},
        {"space", WM_KEYDOWN, ' ', false, false, false, "anim"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sim::set_key(VK_SHIFT, c.shift);
        sim::set_key(VK_CONTROL, c.ctrl);
        sim::set_key(VK_MENU, c.alt);
        sim::send(tw.win32.hwnd, c.message, static_cast<WPARAM>(c.vk));
        std::string what;
        if (tw.quit) what += "quit";
        if (anim) what += "anim";
        if (tw.fullscreen) what += "fullscreen";
        EXPECT_EQ(what.empty() ? "nothing" : what, c.effect);
    }
}

TEST_F(Controls, SpaceTogglesAnimationIdleAndRedraw) {
    demo_key(' ', 0, 0);
    EXPECT_EQ(anim, 1);
    EXPECT_EQ(tw.idle_cb, demo_idle);
    EXPECT_EQ(tw.redraw_pending, 1);
    tw.redraw_pending = 0;
    demo_key(' ', 0, 0);
    EXPECT_EQ(anim, 0);
    EXPECT_EQ(tw.idle_cb, nullptr);
    EXPECT_EQ(tw.redraw_pending, 1);
    demo_key(' ', 0, 0);  // auto-repeat: once per press
    EXPECT_EQ(anim, 1);
    EXPECT_EQ(tw.idle_cb, demo_idle);
}

TEST_F(Controls, FullscreenToggleReadsTheClientSizeAndHandsItBack) {
    demo_key('f', 0, 0);
    EXPECT_EQ(is_fullscreen, 1);
    EXPECT_EQ(restore_width, 1024);
    EXPECT_EQ(restore_height, 768);
    EXPECT_EQ(tw.fullscreen, 1);
    // demo_reshape ran inside the key handler: the viewport already fits.
    EXPECT_EQ(sim::gl.viewport[2], 1280);
    EXPECT_EQ(sim::gl.viewport[3], 1024);
    EXPECT_EQ(tw.redraw_pending, 0);  // the toggle asks for no frame itself

    sim::api_log.clear();
    demo_key('f', 0, 0);
    EXPECT_EQ(is_fullscreen, 0);
    EXPECT_EQ(tw.fullscreen, 0);
    EXPECT_EQ(sim::gl.viewport[2], 1024);
    EXPECT_EQ(sim::gl.viewport[3], 768);
    // twResizeWindow(1024, 768): the adjusted outer size reaches the platform.
    std::vector<intptr_t> pos;
    for (auto &c : sim::api_log)
        if (c.name == "SetWindowPos") pos = c.args;
    ASSERT_EQ(pos.size(), 7u);
    EXPECT_EQ(pos[4], 1032);
    EXPECT_EQ(pos[5], 795);
}

TEST_F(Controls, FullscreenRoundTripsKeepTheClientArea) {
    RECT start = sim::info(tw.win32.hwnd)->outer;
    twResizeWindow(800, 600);  // the size read is the one at the moment
    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        demo_key('f', 0, 0);
        tw.modifiers = TW_MOD_ALT;
        demo_key(13, 0, 0);
        tw.modifiers = 0;
        EXPECT_EQ(restore_width, 800);
        EXPECT_EQ(restore_height, 600);
        EXPECT_EQ(client().right, 800);
        EXPECT_EQ(client().bottom, 600);
        EXPECT_EQ(sim::info(tw.win32.hwnd)->outer.left, start.left);
        EXPECT_EQ(sim::info(tw.win32.hwnd)->outer.top, start.top);
    }
}

TEST_F(Controls, ButtonsRecordPositionAndFlagWithoutRedraw) {
    press(TW_RIGHT_BUTTON, 10, -3);
    EXPECT_EQ(mouse_down[TW_RIGHT_BUTTON], 1);
    EXPECT_EQ(mouse_x, 10);
    EXPECT_EQ(mouse_y, -3);
    press(TW_MIDDLE_BUTTON, 20, 30);
    EXPECT_EQ(mouse_down[TW_MIDDLE_BUTTON], 1);
    release(TW_RIGHT_BUTTON, 40, 50);
    EXPECT_EQ(mouse_down[TW_RIGHT_BUTTON], 0);
    EXPECT_EQ(mouse_down[TW_MIDDLE_BUTTON], 1);
    EXPECT_EQ(mouse_down[TW_LEFT_BUTTON], 0);
    EXPECT_EQ(mouse_x, 40);
    EXPECT_EQ(mouse_y, 50);
    EXPECT_EQ(tw.redraw_pending, 0);
    EXPECT_EQ(cam_theta, 0.0f);
}

// One drag from a press, with the camera before and after.
struct DragCase {
    const char *what;
    bool left, middle, right;
    float theta, phi, dist;  // before
    int dx, dy;
    float want_theta, want_phi, want_dist;
    bool redraw;
};

const DragCase kDrags[] = {
    {"left orbits", true, false, false, 0, 25, 8, 3, -10, 1.5f, 20, 8, true},
    {"theta is not reduced", true, false, false, 350, 25, 8, 40, 0, 370, 25, 8, true},
    {"phi reaches 90 exactly", true, false, false, 0, 25, 8, 0, 130, 0, 90, 8, true},
    {"phi past 90 stops at 90", true, false, false, 0, 25, 8, 0, 131, 0, 90, 8, true},
    {"phi at 90 pushed on stays", true, false, false, 0, 90, 8, 0, 10, 0, 90, 8, true},
    {"phi at 90 reversed moves at once", true, false, false, 0, 90, 8, 0, -2, 0, 89, 8, true},
    {"phi half a degree short of 90", true, false, false, 0, 25, 8, 0, 129, 0, 89.5f, 8, true},
    {"phi half a degree short of -90", true, false, false, 0, 25, 8, 0, -229, 0, -89.5f, 8, true},
    {"phi reaches -90 exactly", true, false, false, 0, 25, 8, 0, -230, 0, -90, 8, true},
    {"phi past -90 stops at -90", true, false, false, 0, 25, 8, 0, -231, 0, -90, 8, true},
    {"right zooms out", false, false, true, 0, 25, 8, 5, 40, 0, 25, 12, true},
    // 8 + (-77 * 0.1) in double, then rounded: float 0.3f. Single-precision
    // arithmetic gives 0.2999997 and a product rounded first 0.3000002.
    {"double products stored as float", false, false, true, 0, 25, 8, 0, -77, 0, 25, 0.3f, true},
    {"from 0, nine pixels: 0.9 rounded once", false, false, true, 0, 25, 0, 0, 9, 0, 25, 0.9f, true},
    {"dist falls to 0 and stops", false, false, true, 0, 25, 8, 0, -80, 0, 25, 0, true},
    {"dist at 0 pushed on stays", false, false, true, 0, 25, 0, 0, -10, 0, 25, 0, true},
    {"both buttons orbit and zoom", true, false, true, 0, 25, 8, 2, 10, 1, 30, 9, true},
    {"middle only changes nothing", false, true, false, 0, 25, 8, 7, 7, 0, 25, 8, false},
    {"no button flag changes nothing", false, false, false, 0, 25, 8, 7, 7, 0, 25, 8, false},
    {"zero move with both changes nothing", true, true, true, 0, 25, 8, 0, 0, 0, 25, 8, false},
};

TEST_F(Controls, DragArithmetic) {
    for (const DragCase &c : kDrags) {
        SCOPED_TRACE(c.what);
        reset_demo_state();
        tw.redraw_pending = 0;
        cam_theta = c.theta;
        cam_phi = c.phi;
        cam_dist = c.dist;
        mouse_down[TW_LEFT_BUTTON] = c.left;
        mouse_down[TW_MIDDLE_BUTTON] = c.middle;
        mouse_down[TW_RIGHT_BUTTON] = c.right;
        mouse_x = 500;
        mouse_y = 400;
        demo_drag(500 + c.dx, 400 + c.dy);
        EXPECT_EQ(cam_theta, c.want_theta);
        EXPECT_EQ(cam_phi, c.want_phi);
        EXPECT_EQ(cam_dist, c.want_dist);
        EXPECT_EQ(tw.redraw_pending, c.redraw ? 1 : 0);
        EXPECT_EQ(mouse_x, 500 + c.dx);
        EXPECT_EQ(mouse_y, 400 + c.dy);
    }
}

TEST_F(Controls, DragsMeasureFromThePressAndFromEachOther) {
    press(TW_LEFT_BUTTON, 100, 100);
    demo_drag(104, 100);  // 4 px from the press
    EXPECT_EQ(cam_theta, 2.0f);
    demo_drag(106, 96);  // 2 and -4 px from the last drag
    EXPECT_EQ(cam_theta, 3.0f);
    EXPECT_EQ(cam_phi, 23.0f);
    // Orbit past the pole and back: the clamp stores no overshoot.
    demo_drag(106, 96 - 300);
    EXPECT_EQ(cam_phi, -90.0f);
    demo_drag(106, 96 - 298);
    EXPECT_EQ(cam_phi, -89.0f);
}

TEST_F(Controls, ZoomOutAndBackReturnsToTheSameDistance) {
    // The steps the end-to-end test takes: 40 px each way.
    press(TW_RIGHT_BUTTON, 300, 300);
    demo_drag(300, 340);
    EXPECT_EQ(cam_dist, 12.0f);
    demo_drag(300, 300);
    EXPECT_EQ(cam_dist, 8.0f);
}

// The toolkit reports no release outside the window, so a button released
// there keeps its flag; motion without a button held clears every flag
// before the pointer can press again, and a right drag then only zooms.
TEST_F(Controls, MotionWithoutAButtonForgetsAButtonReleasedOutside) {
    press(TW_LEFT_BUTTON, 10, 10);  // released outside: no release arrives
    demo_hover(15, 15);
    for (int down : mouse_down) EXPECT_EQ(down, 0);
    EXPECT_EQ(mouse_x, 10);  // a drag still measures from its press
    EXPECT_EQ(mouse_y, 10);
    EXPECT_EQ(tw.redraw_pending, 0);
    press(TW_RIGHT_BUTTON, 10, 10);
    demo_drag(12, 20);
    EXPECT_EQ(cam_theta, 0.0f);
    EXPECT_EQ(cam_phi, 25.0f);
    EXPECT_EQ(cam_dist, 9.0f);
}

// The same through the window procedure: Windows sends no WM_LBUTTONUP for
// a release over another window, and the WM_MOUSEMOVE of the pointer's
// return carries no button.
TEST_F(Controls, ARightDragAfterALeftDragReleasedOutsideOnlyZooms) {
    HWND hwnd = tw.win32.hwnd;
    sim::send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, sim::pack(100, 100));
    sim::send(hwnd, WM_MOUSEMOVE, MK_LBUTTON, sim::pack(104, 100));
    EXPECT_EQ(cam_theta, 2.0f);
    sim::send(hwnd, WM_MOUSEMOVE, 0, sim::pack(50, 60));
    sim::send(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, sim::pack(50, 60));
    sim::send(hwnd, WM_MOUSEMOVE, MK_RBUTTON, sim::pack(60, 70));
    EXPECT_EQ(cam_theta, 2.0f);
    EXPECT_EQ(cam_phi, 25.0f);
    EXPECT_EQ(cam_dist, 9.0f);
}

}  // namespace
