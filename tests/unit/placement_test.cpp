// Fullscreen and back: the exact platform calls, the remembered corner, the
// resize callback running inside them, and round trips that keep the client
// area where and as big as it was.
#include "fixture.h"

namespace {

const intptr_t kTopmost = -1, kNotTopmost = -2;  // HWND_TOPMOST, HWND_NOTOPMOST
const intptr_t kShow = 0x40, kShowFrameChanged = 0x60;

std::vector<std::string> resizes;
const char *running = "nothing";  // the toolkit operation the test is inside
void on_resize(int w, int h) {
    // The size message comes from the platform's default handling of the
    // position change, which the last placement call started.
    std::string sender = "?";
    for (auto it = sim::api_log.rbegin(); it != sim::api_log.rend(); ++it)
        if (it->name == "SetWindowPos" || it->name == "SetWindowLongA") {
            sender = it->name;
            break;
        }
    resizes.push_back(std::to_string(w) + "x" + std::to_string(h) + " in " + running + " by " + sender);
}
struct Running {
    explicit Running(const char *name) { running = name; }
    ~Running() { running = "nothing"; }
};

class Placement : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        resizes.clear();
        open();
        start = sim::info(tw.win32.hwnd)->outer;
        sim::api_log.clear();
        sim::msg_log.clear();
    }
    // The placement calls made since the log was last cleared, with their arguments.
    std::vector<sim::ApiCall> placement_calls() {
        std::vector<sim::ApiCall> calls;
        for (auto &c : sim::api_log)
            if (c.name == "SetWindowLongA" || c.name == "SetWindowPos") calls.push_back(c);
        return calls;
    }
    std::vector<std::string> call_names() {
        std::vector<std::string> names;
        for (auto &n : sim::api_names())
            if (n != "DefWindowProcA" && n != "ValidateRect") names.push_back(n);
        return names;
    }
    RECT client() {
        RECT r = {};
        GetClientRect(tw.win32.hwnd, &r);
        return r;
    }
    intptr_t h() { return reinterpret_cast<intptr_t>(tw.win32.hwnd); }
    RECT start = {};
};

TEST_F(Placement, FullscreenIsBorderlessTopmostOverThePrimaryScreen) {
    sim::set_screen(1600, 900);
    twFullscreen();
    EXPECT_EQ(call_names(), (std::vector<std::string>{"GetWindowRect", "GetSystemMetrics", "GetSystemMetrics",
                                                      "SetWindowLongA", "SetWindowPos"}));
    auto calls = placement_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<intptr_t>{h(), GWL_STYLE, 0}));
    EXPECT_EQ(calls[1].args, (std::vector<intptr_t>{h(), kTopmost, 0, 0, 1600, 900, kShow}));
    EXPECT_EQ(tw.fullscreen, 1);
    EXPECT_EQ(tw.saved_x, start.left);
    EXPECT_EQ(tw.saved_y, start.top);
    const sim::WindowInfo *w = sim::info(tw.win32.hwnd);
    EXPECT_EQ(w->style, 0u);
    EXPECT_TRUE(w->topmost);
    EXPECT_TRUE(w->visible);
    EXPECT_EQ(client().right, 1600);
    EXPECT_EQ(client().bottom, 900);
}

TEST_F(Placement, FullscreenTwiceChangesNothingTheSecondTime) {
    twFullscreen();
    sim::api_log.clear();
    twFullscreen();  // the window now stands at (0, 0): re-reading it would lose the corner
    EXPECT_TRUE(sim::api_log.empty());
    EXPECT_EQ(tw.saved_x, start.left);
    EXPECT_EQ(tw.saved_y, start.top);
    EXPECT_EQ(tw.fullscreen, 1);
}

TEST_F(Placement, LeavingFullscreenBringsBackFrameCornerAndClientSize) {
    twFullscreen();
    sim::api_log.clear();
    EXPECT_NE(twResizeWindow(1024, 768), 0);
    auto calls = placement_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<intptr_t>{h(), GWL_STYLE, WS_OVERLAPPEDWINDOW}));
    // The client size widened by the frame: 4 px each side, 23 on top, 4 below.
    EXPECT_EQ(calls[1].args, (std::vector<intptr_t>{h(), kNotTopmost, start.left, start.top, 1032, 795,
                                                    kShowFrameChanged}));
    EXPECT_EQ(tw.fullscreen, 0);
    const sim::WindowInfo *w = sim::info(tw.win32.hwnd);
    EXPECT_EQ(w->style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_FALSE(w->topmost);
    EXPECT_EQ(w->outer.left, start.left);
    EXPECT_EQ(w->outer.top, start.top);
    EXPECT_EQ(client().right, 1024);
    EXPECT_EQ(client().bottom, 768);
}

TEST_F(Placement, WindowedResizeKeepsCornerAndStyleAndSetsAClientSize) {
    EXPECT_NE(twResizeWindow(640, 480), 0);
    EXPECT_EQ(call_names(), (std::vector<std::string>{"GetWindowRect", "AdjustWindowRect", "SetWindowPos"}));
    auto calls = placement_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<intptr_t>{h(), kNotTopmost, start.left, start.top, 648, 507, kShow}));
    EXPECT_EQ(client().right, 640);
    EXPECT_EQ(client().bottom, 480);
    EXPECT_EQ(sim::info(tw.win32.hwnd)->style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(tw.fullscreen, 0);
}

TEST_F(Placement, ResizeCallbackRunsInsideTheOperations) {
    twOnResize(on_resize);
    {
        Running r("twFullscreen");
        twFullscreen();
    }
    {
        Running r("twResizeWindow");
        twResizeWindow(1024, 768);
        twResizeWindow(800, 600);
    }
    EXPECT_EQ(resizes, (std::vector<std::string>{"1280x1024 in twFullscreen by SetWindowPos",
                                                  "1024x768 in twResizeWindow by SetWindowPos",
                                                  "800x600 in twResizeWindow by SetWindowPos"}));
    for (auto &d : sim::msg_log) {
        if (d.message == WM_SIZE) {
            EXPECT_EQ(d.inside, "DefWindowProcA");  // handling WM_WINDOWPOSCHANGED
        }
    }
    EXPECT_EQ(tw.win_width, 800);
    EXPECT_EQ(tw.win_height, 600);
}

TEST_F(Placement, RoundTripsKeepTheClientAreaExactly) {
    twOnResize(on_resize);
    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        RECT c = client();
        twFullscreen();
        twResizeWindow(c.right, c.bottom);
        EXPECT_EQ(client().right, 1024);
        EXPECT_EQ(client().bottom, 768);
        RECT outer = sim::info(tw.win32.hwnd)->outer;
        EXPECT_EQ(outer.left, start.left);
        EXPECT_EQ(outer.top, start.top);
        EXPECT_EQ(outer.right, start.right);
        EXPECT_EQ(outer.bottom, start.bottom);
    }
    EXPECT_EQ(resizes.size(), 6u);
    EXPECT_EQ(resizes.back(), "1024x768 in nothing by SetWindowPos");
}

TEST_F(Placement, WindowOnASecondMonitorGoesFullscreenOnThePrimaryAndComesBack) {
    SetWindowPos(tw.win32.hwnd, HWND_NOTOPMOST, 1900, -40, 1032, 795, SWP_SHOWWINDOW);
    sim::api_log.clear();
    twFullscreen();
    EXPECT_EQ(placement_calls().at(1).args, (std::vector<intptr_t>{h(), kTopmost, 0, 0, 1280, 1024, kShow}));
    twResizeWindow(1024, 768);
    EXPECT_EQ(placement_calls().at(3).args[2], 1900);
    EXPECT_EQ(placement_calls().at(3).args[3], -40);
    EXPECT_EQ(sim::info(tw.win32.hwnd)->outer.left, 1900);
    EXPECT_EQ(sim::info(tw.win32.hwnd)->outer.top, -40);
}

// --- From a maximised window ----------------------------------------------

TEST_F(Placement, SizeMessagesTellWhetherTheWindowIsMaximised) {
    struct Step {
        WPARAM kind;
        int maximised;  // afterwards
    };
    // Restored, maximised, then minimised from maximised (which keeps it)
    // and shown again maximised, then restored.
    const Step steps[] = {{SIZE_RESTORED, 0}, {SIZE_MAXIMIZED, 1}, {SIZE_MINIMIZED, 1},
                          {SIZE_MAXIMIZED, 1}, {SIZE_RESTORED, 0}};
    for (const Step &s : steps) {
        tw_win32_window_proc(tw.win32.hwnd, WM_SIZE, s.kind, sim::pack(1024, 768));  // the size never changes here
        EXPECT_EQ(tw.win32.maximised, s.maximised) << "after kind " << s.kind;
    }
    // A window the platform maximises says so through the same message.
    ShowWindow(tw.win32.hwnd, SW_MAXIMIZE);
    EXPECT_EQ(tw.win32.maximised, 1);
    ShowWindow(tw.win32.hwnd, SW_RESTORE);
    EXPECT_EQ(tw.win32.maximised, 0);
}

TEST_F(Placement, MaximisedRoundTripComesBackMaximisedAndRestoresToTheNormalSize) {
    twOnResize(on_resize);
    ShowWindow(tw.win32.hwnd, SW_MAXIMIZE);  // as the user would, by the title bar's button
    RECT maximised = sim::info(tw.win32.hwnd)->outer;
    RECT c = client();
    ASSERT_EQ(c.right, 1280);
    ASSERT_EQ(c.bottom, 1005);
    sim::api_log.clear();

    twFullscreen();
    EXPECT_EQ(call_names(), (std::vector<std::string>{"GetWindowPlacement", "GetWindowRect", "GetSystemMetrics",
                                                      "GetSystemMetrics", "SetWindowLongA", "SetWindowPos"}));
    EXPECT_EQ(tw.saved_x, maximised.left);
    EXPECT_EQ(tw.saved_y, maximised.top);
    EXPECT_EQ(client().right, 1280);
    EXPECT_EQ(client().bottom, 1024);
    sim::api_log.clear();
    resizes.clear();

    twResizeWindow(c.right, c.bottom);
    // The frame back at the normal rectangle, and only then the maximising:
    // the window never stands near the maximised size while it is not
    // maximised, which a window manager's late answer would make the
    // normal size (FINDINGS.md u).
    EXPECT_EQ(call_names(), (std::vector<std::string>{"SetWindowLongA", "SystemParametersInfoA", "SetWindowPos",
                                                      "ShowWindow"}));
    std::vector<intptr_t> pos, show;
    for (auto &call : sim::api_log) {
        if (call.name == "SetWindowPos") pos = call.args;
        if (call.name == "ShowWindow") show = call.args;
    }
    EXPECT_EQ(pos, (std::vector<intptr_t>{h(), kNotTopmost, start.left, start.top, start.right - start.left,
                                          start.bottom - start.top, kShowFrameChanged}));
    EXPECT_EQ(show, (std::vector<intptr_t>{h(), SW_MAXIMIZE}));
    EXPECT_EQ(resizes, (std::vector<std::string>{"1024x768 in nothing by SetWindowPos",
                                                 "1280x1005 in nothing by SetWindowPos"}));
    const sim::WindowInfo *w = sim::info(tw.win32.hwnd);
    EXPECT_TRUE(w->maximised);
    EXPECT_FALSE(w->topmost);
    EXPECT_EQ(w->style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(w->outer.left, maximised.left);
    EXPECT_EQ(w->outer.bottom, maximised.bottom);
    EXPECT_EQ(tw.win32.maximised, 1);
    EXPECT_EQ(tw.fullscreen, 0);

    // Un-maximising gives back the size the window had before it all.
    ShowWindow(tw.win32.hwnd, SW_RESTORE);
    RECT outer = sim::info(tw.win32.hwnd)->outer;
    EXPECT_EQ(outer.left, start.left);
    EXPECT_EQ(outer.top, start.top);
    EXPECT_EQ(outer.right, start.right);
    EXPECT_EQ(outer.bottom, start.bottom);
    EXPECT_EQ(tw.win_width, 1024);
    EXPECT_EQ(tw.win_height, 768);
    EXPECT_EQ(tw.win32.maximised, 0);

    // And a round trip from there is a plain one again.
    sim::api_log.clear();
    twFullscreen();
    twResizeWindow(1024, 768);
    EXPECT_EQ(sim::count("GetWindowPlacement"), 0);
    EXPECT_FALSE(sim::info(tw.win32.hwnd)->maximised);
}

// The normal rectangle comes in workspace coordinates: with a task bar at
// the top the window goes back below it, where it was.
TEST_F(Placement, TheWayBackToMaximisedCountsTheNormalRectangleFromTheWorkArea) {
    const int kBar = 30;
    sim::set_work_area(RECT{0, kBar, 1280, 1024});
    ShowWindow(tw.win32.hwnd, SW_MAXIMIZE);
    tw.win32.maximised = 1;
    twFullscreen();
    EXPECT_EQ(tw.win32.saved_placement.rcNormalPosition.top, start.top - kBar);
    twResizeWindow(1024, 768);
    std::vector<intptr_t> pos;
    for (auto &call : sim::api_log)
        if (call.name == "SetWindowPos") pos = call.args;
    EXPECT_EQ(pos, (std::vector<intptr_t>{h(), kNotTopmost, start.left, start.top, start.right - start.left,
                                          start.bottom - start.top, kShowFrameChanged}));
}

TEST_F(Placement, NormalRoundTripMakesTheSameCallsAsEver) {
    twFullscreen();
    twResizeWindow(1024, 768);
    EXPECT_EQ(call_names(), (std::vector<std::string>{"GetWindowRect", "GetSystemMetrics", "GetSystemMetrics",
                                                      "SetWindowLongA", "SetWindowPos", "SetWindowLongA",
                                                      "AdjustWindowRect", "SetWindowPos"}));
}

}  // namespace
