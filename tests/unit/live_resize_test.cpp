// Live resize over Win32: the loop's steps inside the platform's move and
// size loop, in the pass's order and under its rules, and nothing of it
// without the call or outside the drag.
#include "fixture.h"

namespace {

// Callbacks say whether they ran inside the platform's loop ("*").
std::vector<std::string> events;
int in_resize = 0;
int nested_draws = 0;
std::string where() { return sim::in_modal_loop() ? "*" : ""; }
std::vector<UINT> drawn_from;  // the message being handled at each frame
void draw() {
    if (in_resize) ++nested_draws;
    drawn_from.push_back(sim::msg_log.empty() ? 0 : sim::msg_log.back().message);
    events.push_back("draw" + where() + " " + std::to_string(tw.win_width) + "x" + std::to_string(tw.win_height));
}
void resize(int w, int h) { events.push_back("resize" + where() + " " + std::to_string(w) + "x" + std::to_string(h)); }
int idles = 0;
std::function<void()> on_idle;
void idle() {
    ++idles;
    events.push_back("idle" + where());
    twRequestRedraw();
    if (on_idle) on_idle();
}
void resize_nesting(int w, int h) {
    ++in_resize;
    resize(w, h);
    --in_resize;
}

class LiveResize : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        events.clear();
        idles = 0;
        nested_draws = 0;
        drawn_from.clear();
        on_idle = nullptr;
        twSetLiveResize(1);
        open(TW_MODE_DOUBLE | TW_MODE_DEPTH, 400, 300);
        twOnDraw(draw);
        twOnResize(resize_nesting);
        twPollEvents();  // the first size and frame
        events.clear();
        drawn_from.clear();
    }
    void TearDown() override { on_idle = nullptr; }
    HWND hwnd() { return tw.win32.hwnd; }
    // Ends the loop once the drag is over: the close box.
    void close_after_drag() {
        sim::on_block = [this] { sim::post(hwnd(), WM_CLOSE); };
    }
    std::vector<sim::DragStep> still(int turns) { return std::vector<sim::DragStep>(turns); }
    int calls_inside(const std::string &name) {
        int n = 0;
        for (auto &d : sim::msg_log) n += d.inside == name;
        return n;
    }
};

// Held still on the title bar: the timer's ticks alone keep idle and the
// frames going, one of each per tick, and the timer lives for the drag only.
TEST_F(LiveResize, AHeldTitleBarDragKeepsIdleAndFramesGoing) {
    twOnIdle(idle);
    int steps = 0;
    std::vector<sim::DragStep> drag = still(3);
    drag[0].dx = 5;
    drag[0].before = [&] { ++steps; };
    sim::user_drag(hwnd(), false, drag);
    twPollEvents();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"idle*", "draw* 400x300", "idle*", "draw* 400x300", "idle*",
                                                "draw* 400x300", "idle", "draw 400x300"}));
    EXPECT_EQ(sim::count("SetTimer"), 1);
    EXPECT_EQ(sim::count("KillTimer"), 1);
    EXPECT_EQ(sim::timers(), 0);
    EXPECT_EQ(sim::timer_ticks(), 3);
}

// Without the call the platform's loop holds everything still, and the
// toolkit makes no timer call at all.
TEST_F(LiveResize, WithoutTheCallTheDragFreezesTheLoop) {
    twSetLiveResize(0);
    twOnIdle(idle);
    std::vector<sim::DragStep> drag = still(3);
    drag[1].dx = 7;
    sim::user_drag(hwnd(), false, drag);
    twPollEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"idle", "draw 400x300"}));
    EXPECT_EQ(sim::count("SetTimer") + sim::count("KillTimer"), 0);
    EXPECT_EQ(sim::timer_ticks(), 0);
}

// A border drag: at each step the resize callback sees the new size and the
// frame drawn at once is drawn at it, from the step's WM_PAINT, before the
// next step; without idle the ticks draw nothing more.
TEST_F(LiveResize, EachStepOfABorderDragGetsItsSizeAndAFrameAtIt) {
    std::vector<sim::DragStep> drag(3);
    drag[0].dx = 10;
    drag[1].dx = 10, drag[1].dy = 20;
    drag[2].dy = -5;
    sim::user_drag(hwnd(), true, drag);
    twPollEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"resize* 410x300", "draw* 410x300", "resize* 420x320",
                                                "draw* 420x320", "resize* 420x315", "draw* 420x315"}));
    // From the repaint itself, not from a tick after it: the platform shows
    // the repaint's result at once.
    EXPECT_EQ(drawn_from, (std::vector<UINT>{WM_PAINT, WM_PAINT, WM_PAINT}));
    EXPECT_EQ(nested_draws, 0);
    EXPECT_EQ(sim::timers(), 0);
}

// A quit during the drag ends its work: the step it came in ends as a
// pass does (a quit from idle still gets that pass's frame), no step runs
// after it, the timer goes before the release, and twRun returns once the
// platform's loop does.
TEST_F(LiveResize, AQuitDuringTheDragEndsItsWorkAndTwRunReturnsAfterIt) {
    twOnIdle(idle);
    on_idle = [] { if (idles == 2) twQuit(); };
    int steps = 0;
    std::vector<sim::DragStep> drag = still(4);
    for (auto &s : drag) s.before = [&] { ++steps; };
    sim::user_drag(hwnd(), false, drag);
    twRun();
    EXPECT_EQ(steps, 4);  // the user's drag went on to its release
    EXPECT_EQ(events, (std::vector<std::string>{"idle*", "draw* 400x300", "idle*", "draw* 400x300"}));
    EXPECT_EQ(sim::timers(), 0);
    EXPECT_EQ(sim::count("KillTimer"), 1);
    EXPECT_EQ(sim::timer_ticks(), 2);
    EXPECT_FALSE(sim::in_modal_loop());
    EXPECT_EQ(sim::live_windows(), 1);
}

// A quit from another callback of the drag leaves the rest of it without
// steps: no callback from the tick of the same turn or the step's repaint.
// The first size is still pending where the window opened with no resize
// callback: a step must not deliver it after a quit, nor go on to idle and
// the frame after its callback quits.
void quitting_key(int, int, int) {
    events.push_back("key" + where());
    twQuit();
}
void registering_quitting_key(int key, int x, int y) {
    twOnResize(resize);
    quitting_key(key, x, y);
}
void quitting_resize(int w, int h) {
    resize(w, h);
    twQuit();
}
TEST_F(LiveResize, AQuitFromAnotherCallbackOfTheDragEndsItsSteps) {
    struct Case {
        const char *name;
        bool first_size_pending, sizing;
        TwKeyFn key;
        std::function<void()> on_idle;
        std::vector<std::string> expected;
    } cases[] = {
        {"a key quits", false, false, quitting_key, nullptr, {"idle*", "draw* 400x300", "key*"}},
        {"a key registers a resize callback and quits", true, false, registering_quitting_key, nullptr,
         {"idle*", "draw* 400x300", "idle*", "draw* 400x300", "key*"}},
        {"the first size's callback quits", true, false, nullptr,
         [] { if (idles == 1) twOnResize(quitting_resize); }, {"idle*", "draw* 400x300", "resize* 400x300"}},
        {"a border step's size quits", false, true, nullptr,
         [] { if (idles == 1) twOnResize(quitting_resize); }, {"idle*", "draw* 400x300", "resize* 410x300"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh::SetUp();
        twSetLiveResize(1);
        open(TW_MODE_DOUBLE | TW_MODE_DEPTH, 400, 300);
        twOnDraw(draw);
        if (!c.first_size_pending) {
            twOnResize(resize);
            twPollEvents();
            twOnResize(nullptr);
        }
        events.clear();
        idles = 0;
        on_idle = c.on_idle;
        twOnIdle(idle);
        twOnKey(c.key);
        std::vector<sim::DragStep> drag = still(3);
        drag[1].dx = c.sizing ? 10 : 0;
        if (c.key) drag[1].before = [this] { sim::post(hwnd(), WM_KEYDOWN, 'A', 0); };
        sim::user_drag(hwnd(), c.sizing, drag);
        twRun();  // nothing waits: the drag starts from the loop's first retrieval
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(sim::timers(), 0);
        EXPECT_EQ(tw.quit, 1);
    }
}

// Closed from elsewhere during the drag: the window and its context go,
// no callback runs after, and the loop ends.
TEST_F(LiveResize, ADestroyDuringTheDragEndsItAndTheLoop) {
    twOnIdle(idle);
    std::vector<sim::DragStep> drag = still(4);
    drag[2].before = [this] { sim::send_from_outside(hwnd(), WM_CLOSE); };
    sim::user_drag(hwnd(), false, drag);
    twRun();
    EXPECT_EQ(events, (std::vector<std::string>{"idle*", "draw* 400x300", "idle*", "draw* 400x300"}));
    EXPECT_EQ(sim::live_windows(), 0);
    EXPECT_EQ(sim::live_contexts(), 0);
    EXPECT_EQ(sim::timers(), 0);
    EXPECT_EQ(tw.quit, 1);
}

// The window destroyed from idle, as a program may with the platform's own
// call, in a pass of the loop or in a step of a held drag: its context went
// with it, so the frame the pass was about to draw is not drawn, no
// callback runs after it, and twRun returns.
TEST_F(LiveResize, ADestroyFromIdleEndsThePassOrTheStepBeforeItsFrame) {
    for (bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "in a drag step" : "in a pass");
        SetUp();
        twOnIdle(idle);
        on_idle = [this] { if (idles == 2) DestroyWindow(hwnd()); };
        if (dragging) sim::user_drag(hwnd(), false, still(4));
        twRun();
        std::string at = dragging ? "*" : "";
        EXPECT_EQ(events, (std::vector<std::string>{"idle" + at, "draw" + at + " 400x300", "idle" + at}));
        EXPECT_EQ(sim::live_windows(), 0);
        EXPECT_EQ(sim::live_contexts(), 0);
        EXPECT_EQ(sim::timers(), 0);
    }
}

// Fullscreen asked from idle inside the drag: its resize callback runs
// nested in the platform call, the frame only after idle returns, and the
// repaint the new size brings and the next tick go on at it.
TEST_F(LiveResize, AFullscreenRequestDuringTheDragFollowsThePassRules) {
    twOnIdle(idle);
    on_idle = [] { if (idles == 1) twFullscreen(); };
    sim::user_drag(hwnd(), false, still(2));
    twPollEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"idle*", "resize* 1280x1024", "draw* 1280x1024", "idle*",
                                                "draw* 1280x1024", "idle*", "draw* 1280x1024", "idle",
                                                "draw 1280x1024"}));
    EXPECT_EQ(nested_draws, 0);
    EXPECT_EQ(tw.fullscreen, 1);
}

// A move loop that a callback starts itself, from idle here, runs outside
// the toolkit's retrieval and dispatch: the pass it would step is the one
// under way, so no timer is set and nothing of the pass runs nested in it.
TEST_F(LiveResize, AMoveLoopStartedFromACallbackRunsNoSteps) {
    twOnIdle(idle);
    on_idle = [this] {
        if (idles != 1) return;
        sim::next_drag(still(3));
        const WPARAM kCaption = 2;  // HTCAPTION in SC_MOVE's low bits
        sim::send(hwnd(), WM_SYSCOMMAND, SC_MOVE | kCaption, 0);
    };
    twPollEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"idle", "draw 400x300"}));
    EXPECT_EQ(sim::count("SetTimer"), 0);
    EXPECT_EQ(sim::timer_ticks(), 0);
    EXPECT_FALSE(sim::in_modal_loop());
}

// After the drag the window rests: the next wait blocks with no timer left
// to wake it.
TEST_F(LiveResize, AfterTheDragTheWindowRests) {
    sim::user_drag(hwnd(), true, std::vector<sim::DragStep>(2, sim::DragStep{3, 3, nullptr}));
    twPollEvents();
    int ticks = sim::timer_ticks();
    int blocked = sim::blocked_waits();
    close_after_drag();
    twRun();
    EXPECT_EQ(sim::blocked_waits(), blocked + 1);
    EXPECT_EQ(sim::timer_ticks(), ticks);
    EXPECT_EQ(sim::timers(), 0);
}

}  // namespace
