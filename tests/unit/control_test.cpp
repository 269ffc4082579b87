// The window and pointer controls on the simulated platform: the Win32 calls
// each makes and what the window system then holds, the captured pointer's
// raw motion, drag capture, and the size rules in the platform's own sizing.
#include <string>
#include <vector>

#include "fixture.h"
#include "sim_hid.h"

namespace {

std::vector<std::string> seen;
void draw() {}
void on_hover(int x, int y) { seen.push_back("hover " + std::to_string(x) + " " + std::to_string(y)); }
void on_drag(int x, int y) { seen.push_back("drag " + std::to_string(x) + " " + std::to_string(y)); }
void on_button(int b, int s, int x, int y) {
    seen.push_back("button " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}
void on_key(int k, int, int) { seen.push_back("key " + std::to_string(k) + " mods " + std::to_string(twModifiers())); }

// The window of these tests: 400 x 300, its outer corner at (160, 128) and
// so its client area at (164, 151) on the 1280 x 1024 screen.
const int kClientX = 164, kClientY = 151;

class Control : public Fresh {
protected:
    HWND hwnd = nullptr;
    void SetUp() override {
        Fresh::SetUp();
        seen.clear();
    }
    void open_window(int mode = TW_MODE_DOUBLE) {
        open(mode, 400, 300);
        hwnd = tw.win32.hwnd;
        twOnDraw(draw);
        twOnHover(on_hover);
        twOnDrag(on_drag);
        twOnButton(on_button);
    }
    // One pass that takes everything queued without waiting.
    void pump() {
        tw.redraw_pending = 1;
        twPollEvents();
    }
    int calls_since(size_t mark, const std::string &name) {
        int n = 0;
        for (size_t i = mark; i < sim::api_log.size(); ++i) n += sim::api_log[i].name == name;
        return n;
    }
    static bool mouse_registered(HWND target) {
        for (const RAWINPUTDEVICE &r : sim::registrations())
            if (r.usUsagePage == 1 && r.usUsage == 2 && r.hwndTarget == target) return true;
        return false;
    }
};

TEST_F(Control, ThePointerIsAskedNowInClientCoordinates) {
    open_window();
    struct Case {
        int screen_x, screen_y, x, y;
    } cases[] = {{kClientX + 10, kClientY + 20, 10, 20}, {0, 0, -kClientX, -kClientY}, {1279, 1023, 1115, 872}};
    for (const Case &c : cases) {
        sim::set_pointer(c.screen_x, c.screen_y);
        int x = 0, y = 0;
        twGetPointer(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// Hidden over the client area only: the default procedure keeps the frame's
// cursors, and the normal mode leaves WM_SETCURSOR to it altogether.
TEST_F(Control, AHiddenCursorAnswersWmSetCursorOverTheClientArea) {
    open_window();
    EXPECT_EQ(sim::send(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTCLIENT), 0);
    sim::set_pointer(kClientX + 5, kClientY + 5);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    EXPECT_EQ(sim::cursor(), nullptr);  // at once, the pointer being over the client area
    size_t mark = sim::api_log.size();
    EXPECT_EQ(sim::send(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTCLIENT), TRUE);
    EXPECT_EQ(calls_since(mark, "DefWindowProcA"), 0);
    sim::send(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTBOTTOMRIGHT);
    EXPECT_EQ(calls_since(mark, "DefWindowProcA"), 1);
    twSetCursorMode(TW_CURSOR_NORMAL);
    EXPECT_NE(sim::cursor(), nullptr);
    EXPECT_FALSE(sim::clip(nullptr));
}

TEST_F(Control, ACapturedPointerIsHeldAndItsRawMotionReachesTheCallbacks) {
    open_window();
    twSetCursorMode(TW_CURSOR_CAPTURED);
    RECT clip = {};
    ASSERT_TRUE(sim::clip(&clip));
    EXPECT_EQ(clip.left, kClientX);
    EXPECT_EQ(clip.top, kClientY);
    EXPECT_EQ(clip.right, kClientX + 400);
    EXPECT_EQ(clip.bottom, kClientY + 300);
    EXPECT_EQ(sim::pointer().x, kClientX + 200);
    EXPECT_EQ(sim::pointer().y, kClientY + 150);
    EXPECT_TRUE(mouse_registered(hwnd));
    EXPECT_EQ(sim::registrations().size(), 2u);  // beside the multi-axis controllers'

    sim::post(hwnd, WM_MOUSEMOVE, 0, sim::pack(200, 150));  // a position: not for a captured pointer
    sim::post_mouse(5, -3);
    sim::post_mouse(-70000, 0);  // unbounded
    sim::post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, sim::pack(200, 150));
    sim::post_mouse(0, 2);  // with a button held: a drag
    sim::post(hwnd, WM_LBUTTONUP, 0, sim::pack(200, 150));
    // Positions across the screen, 0..65535 (a tablet), become movement
    // against the one before: the first gives none.
    sim::post_mouse(32768, 32768, MOUSE_MOVE_ABSOLUTE);
    sim::post_mouse(32768 + 512, 32768 - 64, MOUSE_MOVE_ABSOLUTE);
    pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"hover 5 -3", "hover -70000 0", "button 0 1 200 150", "drag 0 2",
                                              "button 0 0 200 150", "hover 10 -1"}));
    EXPECT_EQ(sim::raw_inputs_live(), 0);  // every packet went on to DefWindowProcA

    twSetCursorMode(TW_CURSOR_NORMAL);
    EXPECT_FALSE(sim::clip(nullptr));
    EXPECT_FALSE(mouse_registered(hwnd));
    EXPECT_EQ(sim::registrations().size(), 1u);
    EXPECT_EQ(sim::post_mouse(1, 1), nullptr);  // nobody hears the mouse now
}

// The focus lets the pointer go and brings the capture back, whether or not
// anything else of the backend hears the focus.
TEST_F(Control, TheFocusTakesTheCaptureAwayAndBack) {
    open_window();
    twSetCursorMode(TW_CURSOR_CAPTURED);
    sim::send(hwnd, WM_KILLFOCUS);
    EXPECT_FALSE(sim::clip(nullptr));
    EXPECT_FALSE(mouse_registered(hwnd));
    sim::set_pointer(10, 10);
    sim::send(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTCLIENT);
    EXPECT_NE(sim::cursor(), nullptr);
    sim::send(hwnd, WM_SETFOCUS);
    EXPECT_TRUE(sim::clip(nullptr));
    EXPECT_TRUE(mouse_registered(hwnd));
    sim::post_mouse(4, 4);
    pump();
    EXPECT_EQ(seen, std::vector<std::string>{"hover 4 4"});
}

TEST_F(Control, TheClipFollowsTheWindow) {
    open_window();
    twSetCursorMode(TW_CURSOR_CAPTURED);
    twResizeWindow(200, 100);
    RECT clip = {};
    ASSERT_TRUE(sim::clip(&clip));
    EXPECT_EQ(clip.right - clip.left, 200);
    EXPECT_EQ(clip.bottom - clip.top, 100);
    twMoveWindow(20, 30);
    ASSERT_TRUE(sim::clip(&clip));
    EXPECT_EQ(clip.left, 24);
    EXPECT_EQ(clip.top, 53);
}

// From the first button down to the last button up; off, nothing is asked.
TEST_F(Control, DragCaptureHoldsTheMouseWhileAButtonIsDown) {
    open_window();
    size_t mark = sim::api_log.size();
    sim::send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, sim::pack(10, 10));
    sim::send(hwnd, WM_LBUTTONUP, 0, sim::pack(10, 10));
    EXPECT_EQ(calls_since(mark, "SetCapture") + calls_since(mark, "ReleaseCapture"), 0);

    twSetDragCapture(1);
    sim::send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, sim::pack(10, 10));
    EXPECT_EQ(sim::capture(), hwnd);
    sim::send(hwnd, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, sim::pack(10, 10));
    sim::send(hwnd, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, sim::pack(450, 320));
    sim::send(hwnd, WM_LBUTTONUP, MK_RBUTTON, sim::pack(450, 320));
    EXPECT_EQ(sim::capture(), hwnd);
    sim::send(hwnd, WM_RBUTTONUP, 0, sim::pack(460, 330));
    EXPECT_EQ(sim::capture(), nullptr);
    EXPECT_EQ(calls_since(mark, "SetCapture"), 1);
    EXPECT_EQ(calls_since(mark, "ReleaseCapture"), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"button 0 1 10 10", "button 0 0 10 10", "button 0 1 10 10",
                                              "button 2 1 10 10", "drag 450 320", "button 0 0 450 320",
                                              "button 2 0 460 330"}));

    // Another window taking the capture ends the drag's; the next release
    // does not release what the window no longer has.
    sim::send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, sim::pack(10, 10));
    sim::send(hwnd, WM_CAPTURECHANGED, 0, 0);
    mark = sim::api_log.size();
    sim::send(hwnd, WM_LBUTTONUP, 0, sim::pack(10, 10));
    EXPECT_EQ(calls_since(mark, "ReleaseCapture"), 0);
}

TEST_F(Control, TheTitleIsUtf8AndKeepsEveryCharacter) {
    open_window();
    struct Case {
        const char *given, *stored;
    } cases[] = {
        {"plain", "plain"},
        {"Z\xC3\xBCrich \xD0\xB6\xCE\xBB \xF0\x9F\x98\x80", "Z\xC3\xBCrich \xD0\xB6\xCE\xBB \xF0\x9F\x98\x80"},
        {"bad \xFC end", "bad \xEF\xBF\xBD end"},            // a byte that starts nothing
        {"cut \xE2\x82", "cut \xEF\xBF\xBD"},                  // a sequence cut short
        {"over \xC0\xAF long", "over \xEF\xBF\xBD\xEF\xBF\xBD long"},  // an overlong form
        {"sur \xED\xA0\x80 rogate", "sur \xEF\xBF\xBD rogate"},
        {"", ""},
    };
    for (const Case &c : cases) {
        twSetTitle(c.given);
        EXPECT_EQ(sim::info(hwnd)->title, c.stored) << c.given;
    }
    std::string long_title(2000, 'x');
    twSetTitle(long_title.c_str());
    EXPECT_EQ(sim::info(hwnd)->title, std::string(510, 'x'));  // as much as fits
}

TEST_F(Control, AHiddenWindowOpensWithItsContextAndShowsOnRequest) {
    open_window(TW_MODE_DOUBLE | TW_MODE_HIDDEN);
    EXPECT_EQ(sim::count("ShowWindow"), 0);
    EXPECT_FALSE(sim::info(hwnd)->visible);
    EXPECT_NE(sim::current_context(), nullptr);
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    static int frames;
    frames = 0;
    twOnDraw([] { ++frames; });
    twOnIdle([] {});
    twPollEvents();
    EXPECT_EQ(frames, 0);  // owed, not drawn
    EXPECT_EQ(tw.redraw_pending, 1);
    twShowWindow(1);
    EXPECT_TRUE(sim::info(hwnd)->visible);
    twPollEvents();
    EXPECT_EQ(frames, 1);
    twShowWindow(0);
    EXPECT_FALSE(sim::info(hwnd)->visible);
    EXPECT_EQ(tw.visible, 0);
    int hides = 0;
    for (const sim::ApiCall &c : sim::api_log) hides += c.name == "ShowWindow" && c.args[1] == SW_HIDE;
    EXPECT_EQ(hides, 1);
}

// Maximised by the user, hidden and shown again by the program: it comes
// back maximised and drawn. SW_SHOWNORMAL would restore it instead, and
// shows it without WM_SHOWWINDOW (FINDINGS.md p), so the toolkit would take
// it for hidden and never draw it again.
TEST_F(Control, AMaximisedWindowHiddenAndShownComesBackMaximisedAndDrawn) {
    open_window(TW_MODE_DOUBLE);
    static int frames;
    frames = 0;
    twOnDraw([] { ++frames; });
    twOnIdle([] {});  // no pass waits
    twPollEvents();
    ShowWindow(hwnd, SW_MAXIMIZE);  // the user's maximise
    RECT maximised = sim::info(hwnd)->outer;
    twShowWindow(0);
    twPollEvents();
    frames = 0;
    twShowWindow(1);
    twRequestRedraw();
    twPollEvents();
    EXPECT_TRUE(sim::info(hwnd)->visible);
    EXPECT_TRUE(sim::info(hwnd)->maximised);
    RECT outer = sim::info(hwnd)->outer;
    EXPECT_EQ((std::vector<LONG>{outer.left, outer.top, outer.right, outer.bottom}),
              (std::vector<LONG>{maximised.left, maximised.top, maximised.right, maximised.bottom}));
    EXPECT_EQ(tw.visible, 1);
    EXPECT_EQ(tw.win32.maximised, 1);
    EXPECT_EQ(frames, 1);
}

TEST_F(Control, AFixedWindowHasAThinFrameAroundItsClientSize) {
    twSetResizable(0);
    open_window();
    const DWORD thick = WS_THICKFRAME | WS_MAXIMIZEBOX;
    EXPECT_EQ(sim::info(hwnd)->style & thick, 0u);
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 400);
    EXPECT_EQ(twQuery(TWQ_WIN_HEIGHT), 300);
    EXPECT_EQ(twQuery(TWQ_WIN_X), 160);

    // Resizable again after opening, around the same client area.
    twSetResizable(1);
    EXPECT_EQ(sim::info(hwnd)->style & thick, thick);
    EXPECT_TRUE(sim::info(hwnd)->visible);
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 400);
    EXPECT_EQ(twQuery(TWQ_WIN_HEIGHT), 300);

    // Fullscreen and back keeps the rule.
    twSetResizable(0);
    twFullscreen();
    twResizeWindow(400, 300);
    EXPECT_EQ(sim::info(hwnd)->style & thick, 0u);
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 400);
}

// The tracking sizes of WM_GETMINMAXINFO are the limits with the frame; the
// fullscreen window, which has none, is not held to them.
TEST_F(Control, TheLimitsAreThePlatformsTrackingSizes) {
    open_window();
    MINMAXINFO info = {};
    info.ptMinTrackSize = POINT{116, 27};
    info.ptMaxTrackSize = POINT{1292, 1036};
    info.ptMaxSize = POINT{1288, 1032};
    sim::send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 1292);  // no rules: the platform's own

    twSetSizeLimits(300, 200, 500, 0);
    sim::send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 308);
    EXPECT_EQ(info.ptMinTrackSize.y, 227);
    EXPECT_EQ(info.ptMaxTrackSize.x, 508);
    EXPECT_EQ(info.ptMaxSize.x, 508);
    EXPECT_EQ(info.ptMaxTrackSize.y, 1036);  // no limit given

    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 400);
    twResizeWindow(900, 100);
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 500);
    EXPECT_EQ(twQuery(TWQ_WIN_HEIGHT), 200);
    twFullscreen();
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 1280);
    EXPECT_EQ(twQuery(TWQ_WIN_HEIGHT), 1024);
    twResizeWindow(450, 250);
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 450);
}

// WM_SIZING's rectangle is the outer one; the edge dragged decides which
// length follows the other.
TEST_F(Control, TheAspectHoldsWhileTheUserDragsAnEdgeOrACorner) {
    twSetAspectRatio(4, 3);
    open_window();
    EXPECT_EQ(twQuery(TWQ_WIN_HEIGHT), 300);
    struct Case {
        WPARAM edge;
        RECT drag, want;
    } cases[] = {
        {WMSZ_RIGHT, {160, 128, 768, 455}, {160, 128, 768, 605}},        // 600 wide: 450 high
        {WMSZ_BOTTOM, {160, 128, 568, 455}, {160, 128, 568, 455}},       // 300 high: 400 wide
        {WMSZ_BOTTOM, {160, 128, 568, 631}, {160, 128, 803, 631}},       // 476 high: 635 wide
        {WMSZ_BOTTOMRIGHT, {160, 128, 488, 700}, {160, 128, 488, 395}},  // the width decides
        {WMSZ_TOPLEFT, {60, 28, 568, 455}, {60, 53, 568, 455}},          // 500 wide: 375 high, from the bottom
        {WMSZ_LEFT, {0, 128, 568, 455}, {0, 128, 568, 575}},             // 560 wide: 420 high
    };
    for (const Case &c : cases) {
        RECT r = c.drag;
        sim::send(hwnd, WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.left, c.want.left) << c.edge;
        EXPECT_EQ(r.top, c.want.top) << c.edge;
        EXPECT_EQ(r.right, c.want.right) << c.edge;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.edge;
    }
}

// A size given from elsewhere (Wine applies a window manager's so) is held
// to the rules before the window takes it; moves, the minimised window and
// a fixed one are left alone.
TEST_F(Control, ASizeFromElsewhereIsHeldToTheRules) {
    open_window();
    twSetSizeLimits(300, 200, 500, 350);
    struct Case {
        int x, cx, cy;
        UINT flags;
        int want_cx, want_cy;
    } cases[] = {
        {10, 708, 627, 0, 508, 377},
        {10, 208, 127, 0, 308, 227},
        {10, 708, 627, SWP_NOSIZE, 708, 627},
        {-32000, 160, 27, 0, 160, 27},
    };
    for (const Case &c : cases) {
        WINDOWPOS pos = {hwnd, nullptr, c.x, c.x, c.cx, c.cy, c.flags};
        sim::send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        EXPECT_EQ(pos.cx, c.want_cx) << c.cx;
        EXPECT_EQ(pos.cy, c.want_cy) << c.cy;
    }
    twSetAspectRatio(2, 1);
    WINDOWPOS pos = {hwnd, nullptr, 0, 0, 408, 327, 0};
    sim::send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.cx, 408);
    EXPECT_EQ(pos.cy, 227);
}

TEST_F(Control, MovingPutsTheOuterCornerWhereTheQueriesReadIt) {
    open_window();
    const int corners[][2] = {{20, 30}, {-50, -10}, {1200, 900}};
    for (const auto &c : corners) {
        twMoveWindow(c[0], c[1]);
        EXPECT_EQ(twQuery(TWQ_WIN_X), c[0]);
        EXPECT_EQ(twQuery(TWQ_WIN_Y), c[1]);
        EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 400);
    }
}

// 0 and 1 are the hardware's default: the platform does not say.
TEST_F(Control, TheRefreshRateIsTheDisplaySettingsFrequency) {
    const DWORD rates[][2] = {{60, 60}, {144, 144}, {1, 0}, {0, 0}};
    for (const auto &r : rates) {
        sim::set_refresh_rate(r[0]);
        EXPECT_EQ(twQuery(TWQ_REFRESH_RATE), static_cast<int>(r[1]));
    }
}

// Both Windows keys, as the held keys know them: no GetKeyState for them.
TEST_F(Control, SuperIsHeldWhileAWindowsKeyIs) {
    open_window();
    twOnKey(on_key);
    twOnKeyUp(on_key);
    size_t mark = sim::api_log.size();
    sim::send(hwnd, WM_KEYDOWN, 0x5B, 0x015B0001);
    sim::send(hwnd, WM_KEYDOWN, 'A', 0x001E0001);
    sim::send(hwnd, WM_KEYUP, 0x5B, static_cast<LPARAM>(0xC15B0001u));
    sim::send(hwnd, WM_KEYDOWN, 0x5C, 0x015C0001);
    EXPECT_EQ(seen, (std::vector<std::string>{"key 91 mods 16", "key 97 mods 16", "key 91 mods 0",
                                              "key 92 mods 16"}));
    for (size_t i = mark; i < sim::api_log.size(); ++i)
        if (sim::api_log[i].name == "GetKeyState") {
            EXPECT_LT(sim::api_log[i].args[0], 0x5B);
        }
}

}  // namespace
