// The main loop over Win32: the message calls a pass makes, messages that
// other processes send during them, and how closing the window ends it. The
// pass's order, blocking and coalescing are the core's (tests/core).
#include <algorithm>

#include "fixture.h"

namespace {

std::vector<std::string> events;
void draw() { events.push_back("draw"); }
void resize(int w, int h) { events.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); }
void idle() { events.push_back("idle"); }
void quit_on_key(int key, int, int) {
    events.push_back("key " + std::to_string(key));
    twQuit();
}

class MainLoop : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        events.clear();
        open();
    }
    // The pass's own platform calls, without the ones callbacks make.
    std::vector<std::string> loop_calls() {
        std::vector<std::string> names;
        for (auto &n : sim::api_names())
            if (n == "GetMessageA" || n == "PeekMessageA" || n == "DispatchMessageA") names.push_back(n);
        return names;
    }
};

TEST_F(MainLoop, QuitFromAKeySkipsTheRestOfThePass) {
    twOnDraw(draw);
    twOnIdle(idle);
    twOnKey(quit_on_key);
    sim::post(tw.win32.hwnd, WM_KEYDOWN, 'Q');
    sim::post(tw.win32.hwnd, WM_KEYDOWN, 'X');
    twRun();
    EXPECT_EQ(events, (std::vector<std::string>{"key 113"}));
    EXPECT_EQ(loop_calls(), (std::vector<std::string>{"PeekMessageA", "DispatchMessageA"}));
    // twQuit destroys nothing.
    EXPECT_EQ(sim::live_windows(), 1);
    EXPECT_NE(sim::current_context(), nullptr);
}

TEST_F(MainLoop, ClosingTheWindowEndsTheLoopWithTheContextGone) {
    twOnDraw(draw);
    twPollEvents();
    sim::post(tw.win32.hwnd, WM_CLOSE);
    events.clear();
    twRun();
    EXPECT_EQ(tw.quit, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sim::live_contexts(), 0);
    EXPECT_EQ(sim::live_windows(), 0);
    // Asked for from WM_DESTROY, while the window still exists, so the
    // platform refuses it and the class lives on to the end of the process.
    int unregistered = 0;
    for (auto &call : sim::api_log) unregistered += call.name == "UnregisterClassA" && call.text == "Tarnwick";
    EXPECT_EQ(unregistered, 1);
    EXPECT_TRUE(sim::class_registered("Tarnwick"));
    // Released before the quit message was posted, and the loop did not wait for it.
    auto names = sim::api_names();
    auto released = std::find(names.begin(), names.end(), "wglDeleteContext");
    auto posted = std::find(names.begin(), names.end(), "PostQuitMessage");
    EXPECT_LT(released, posted);
    EXPECT_EQ(sim::blocked_waits(), 0);
}

// A quit from the resize callback was set before the wait: the pass still
// takes its message and dispatches it.
void quit_in_resize(int w, int h) {
    resize(w, h);
    twQuit();
}

TEST_F(MainLoop, QuitFromResizeStillWaitsWhenNothingElseIsPending) {
    twOnDraw(draw);
    twPollEvents();
    events.clear();
    tw.reshape_pending = 1;
    twOnResize(quit_in_resize);
    twOnKey([](int key, int, int) { events.push_back("key " + std::to_string(key)); });
    sim::on_block = [] {
        sim::post(tw.win32.hwnd, WM_KEYDOWN, 'A');
        sim::post(tw.win32.hwnd, WM_KEYDOWN, 'B');
    };
    twRun();
    // The wait happens, its message is handled, and the pass ends there.
    EXPECT_EQ(sim::blocked_waits(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"resize 1024x768", "key 97"}));
}

TEST_F(MainLoop, WaitTakesOneMessageThenDrainsTheQueue) {
    twOnDraw(draw);
    twPollEvents();
    sim::api_log.clear();
    sim::on_block = [] {
        sim::post(tw.win32.hwnd, 0x0400);
        sim::post(tw.win32.hwnd, 0x0401);
    };
    twPollEvents();
    std::vector<std::pair<std::string, std::vector<intptr_t>>> calls;
    for (auto &c : sim::api_log)
        if (c.name == "GetMessageA" || c.name == "PeekMessageA" || c.name == "TranslateMessage" ||
            c.name == "DispatchMessageA")
            calls.emplace_back(c.name, c.args);
    using Call = std::pair<std::string, std::vector<intptr_t>>;
    EXPECT_EQ(calls, (std::vector<Call>{{"GetMessageA", {0, 0, 0}},  // any window, no filter
                                        {"TranslateMessage", {0x0400}},
                                        {"DispatchMessageA", {0x0400}},
                                        {"PeekMessageA", {0, 0, 0, PM_REMOVE}},
                                        {"TranslateMessage", {0x0401}},
                                        {"DispatchMessageA", {0x0401}},
                                        {"PeekMessageA", {0, 0, 0, PM_REMOVE}}}));
    EXPECT_TRUE(events.size() == 1);  // the first frame only: nothing asked for another
}

TEST_F(MainLoop, CloseDuringTheWaitEndsThePassRightAfterItsDispatch) {
    twOnDraw(draw);
    twOnResize(resize);
    twPollEvents();
    events.clear();
    sim::on_block = [] {
        sim::post(tw.win32.hwnd, WM_CLOSE);
        sim::post(tw.win32.hwnd, 0x0400);
    };
    size_t mark = sim::api_log.size();
    twRun();
    EXPECT_EQ(sim::blocked_waits(), 1);
    EXPECT_TRUE(events.empty());
    for (size_t i = mark; i < sim::api_log.size(); ++i) EXPECT_NE(sim::api_log[i].name, "PeekMessageA");
    EXPECT_EQ(sim::live_contexts(), 0);
}

// --- Messages sent from outside while the loop takes its messages -----------

// A key callback that notes whether the context was still there, and quits on "q".
void key_with_context(int key, int, int) {
    events.push_back("key " + std::to_string(key) + (sim::current_context() ? "" : " without context"));
    if (key == 'q') twQuit();
}

struct SentCase {
    const char *name;
    bool waits;  // nothing pending, so the message arrives inside GetMessageA
    UINT sent;   // what another process sends meanwhile
    std::vector<std::string> events;
    bool quit_in_resize = false;  // quit already set when the retrieval begins
    bool posted = true;           // a key 'A' is posted behind it
};

void PrintTo(const SentCase &c, std::ostream *os) { *os << c.name; }

class SentFromOutside : public MainLoop, public ::testing::WithParamInterface<SentCase> {};

TEST_P(SentFromOutside, IsHandledBeforeThePostedMessageAndADestroyStopsThePass) {
    const SentCase &c = GetParam();
    twOnDraw(draw);
    twPollEvents();  // the first frame
    events.clear();
    twOnKey(key_with_context);
    if (!c.waits) {
        twOnIdle(idle);
        twRequestRedraw();
    }
    if (c.quit_in_resize) {
        twOnResize(quit_in_resize);
        tw.reshape_pending = 1;
    }
    auto arrive = [] {
        if (GetParam().posted) sim::post(tw.win32.hwnd, WM_KEYDOWN, 'A');
        sim::send_from_outside(tw.win32.hwnd, GetParam().sent, 'Q');
    };
    if (c.waits)
        sim::on_block = arrive;
    else
        arrive();
    size_t mark = sim::api_log.size();
    twPollEvents();
    EXPECT_EQ(sim::blocked_waits(), c.waits ? 1 : 0);
    EXPECT_EQ(events, c.events);
    // The sent message reached the procedure from inside the message call.
    std::string inside;
    for (auto &d : sim::msg_log)
        if (d.message == c.sent) inside = d.inside;
    EXPECT_EQ(inside, c.waits ? "GetMessageA" : "PeekMessageA");
    // The posted key was dispatched exactly when its callback was to run:
    // after a destroy the window procedure would hide a dispatch.
    int key_dispatches = 0;
    for (size_t i = mark; i < sim::api_log.size(); ++i)
        key_dispatches += sim::api_log[i].name == "DispatchMessageA" && sim::api_log[i].args.at(0) == WM_KEYDOWN;
    bool key_called = std::find(c.events.begin(), c.events.end(), "key 97") != c.events.end();
    EXPECT_EQ(key_dispatches, key_called ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, SentFromOutside,
    ::testing::Values(
        // The destroy releases the context and sets quit: the posted key is
        // not dispatched, and neither idle nor a frame follows.
        SentCase{"DestroyDuringTheWait", true, WM_DESTROY, {}},
        SentCase{"DestroyWhileDraining", false, WM_DESTROY, {}},
        // A key whose callback quits ends the pass as a dispatched one would,
        // also when the queue held nothing else.
        SentCase{"QuittingKeyDuringTheWait", true, WM_KEYDOWN, {"key 113"}},
        SentCase{"QuittingKeyWhileDrainingAlone", false, WM_KEYDOWN, {"key 113"}, false, false},
        // A quit already set does not let the posted key through a destroy.
        SentCase{"DestroyAfterAQuitFromResize", false, WM_DESTROY, {"resize 1024x768"}, true},
        // Anything else: handled first, then the posted key, then the rest.
        SentCase{"OtherDuringTheWait", true, 0x0400, {"key 97"}},
        SentCase{"OtherWhileDraining", false, 0x0400, {"key 97", "idle", "draw"}}),
    [](const ::testing::TestParamInfo<SentCase> &info) { return std::string(info.param.name); });

TEST_F(MainLoop, SentDestroyDuringTheWaitEndsTwRunWithNoCallbackAfterTheRelease) {
    twOnDraw(draw);
    twOnResize(resize);
    twPollEvents();
    events.clear();
    twOnKey(key_with_context);
    sim::on_block = [] {
        sim::post(tw.win32.hwnd, WM_KEYDOWN, 'A');
        sim::post(tw.win32.hwnd, WM_PAINT);
        sim::send_from_outside(tw.win32.hwnd, WM_DESTROY);
    };
    twRun();
    EXPECT_EQ(tw.quit, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sim::live_contexts(), 0);
    EXPECT_EQ(sim::count("DispatchMessageA"), 1);  // the first pass's paint, and nothing after it
}

TEST_F(MainLoop, MessagesSentAfterADestroyReachNoCallback) {
    twOnDraw(draw);
    twOnResize(resize);
    twPollEvents();
    events.clear();
    twOnKey(key_with_context);
    tw.visibility_cb = [](int v) { events.push_back("visibility " + std::to_string(v)); };
    sim::on_block = [] {
        sim::send_from_outside(tw.win32.hwnd, WM_DESTROY);
        sim::send_from_outside(tw.win32.hwnd, WM_KEYDOWN, 'A');
        sim::send_from_outside(tw.win32.hwnd, WM_SIZE, SIZE_RESTORED, sim::pack(640, 480));
        sim::send_from_outside(tw.win32.hwnd, WM_SHOWWINDOW, 0);
        sim::send_from_outside(tw.win32.hwnd, WM_DESTROY);
        sim::post(tw.win32.hwnd, WM_KEYDOWN, 'B');
    };
    int deleted = sim::count("wglDeleteContext");  // the probe's own, on the extended path
    twRun();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sim::count("wglDeleteContext"), deleted + 1);  // released once, by the first destroy
}

// --- The size handed over by a pass ------------------------------------------

TEST_F(MainLoop, PendingResizeHandsOverTheClientRectangleNotTheLastSizeMessage) {
    twOnDraw(draw);
    // A size message that does not describe the window (another program can
    // send one) is stored like any other while nobody listens.
    sim::send_from_outside(tw.win32.hwnd, WM_SIZE, SIZE_RESTORED, sim::pack(640, 480));
    twPollEvents();
    ASSERT_EQ(tw.win_width, 640);
    ASSERT_EQ(tw.reshape_pending, 1);
    twOnResize(resize);
    twRequestRedraw();
    events.clear();
    twPollEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"resize 1024x768", "draw"}));
    EXPECT_EQ(tw.win_width, 1024);
    EXPECT_EQ(tw.win_height, 768);
}

}  // namespace
