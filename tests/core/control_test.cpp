// The core's half of the window and pointer control: what reaches the
// platform and when, the captured pointer's motion across the focus, the
// size rules' arithmetic, and the Super bit.
#include "core_fixture.h"

namespace {

struct Control : Core {};

TEST_F(Control, BeforeTheWindowEverySetterOnlyStores) {
    twSetCursorMode(TW_CURSOR_CAPTURED);
    twSetDragCapture(1);
    twSetTitle("x");
    twShowWindow(1);
    twMoveWindow(5, 6);
    twSetResizable(0);
    twSetSizeLimits(100, 80, 900, 700);
    twSetAspectRatio(4, 3);
    int x = 1, y = 1;
    twGetPointer(&x, &y);
    twGetPointer(nullptr, nullptr);
    EXPECT_EQ(tw_fake_log(), "");
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(tw.cursor_mode, TW_CURSOR_CAPTURED);
    EXPECT_EQ(tw.drag_capture, 1);
    EXPECT_EQ(tw.resizable, 0);
    EXPECT_EQ(tw.min_width, 100);
    EXPECT_EQ(tw.max_height, 700);
    EXPECT_EQ(tw.aspect_numerator, 4);
    EXPECT_EQ(tw.aspect_denominator, 3);
}

// The window is made with the rules; a size outside them is corrected once
// it exists, and the mode set before takes hold on a shown window only.
TEST_F(Control, OpeningAppliesWhatWasSetBefore) {
    twSetSizeLimits(0, 0, 600, 0);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    fake.on_open = [] { tw_event_visibility(1); };
    twOpenWindow("t");
    EXPECT_EQ(tw_fake_log(), "open:t client_size resize_window:600x480:0:0 cursor:1");

    tw_fake_reset();
    twSetCursorMode(TW_CURSOR_CAPTURED);
    twOpenWindow("t");  // hidden: nothing reports it shown
    EXPECT_EQ(tw_fake_log(), "open:t");
    fake.log.clear();
    twShowWindow(1);
    EXPECT_EQ(tw_fake_log(), "show:1 cursor:2");
}

TEST_F(Control, WithADefaultSetUpOpeningAsksNothingMore) {
    fake.on_open = [] { tw_event_visibility(1); };
    twOpenWindow("t");
    EXPECT_EQ(tw_fake_log(), "open:t");
}

TEST_F(Control, PointerTitleShowAndMoveGoToThePlatformWhileTheWindowExists) {
    open_settled();
    int x = 0, y = 0;
    twGetPointer(&x, &y);
    twSetTitle("Zürich");
    twSetTitle(nullptr);
    twShowWindow(0);
    twShowWindow(5);
    twMoveWindow(-20, 30);
    EXPECT_EQ(tw_fake_log(), "pointer title:Zürich show:0 show:1 move:-20,30");
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, 900);
    tw_event_destroyed();
    fake.log.clear();
    twGetPointer(&x, &y);
    twSetTitle("gone");
    twShowWindow(1);
    twMoveWindow(1, 1);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    EXPECT_EQ(tw_fake_log(), "");
    EXPECT_EQ(x, 0);
}

TEST_F(Control, OnlyTheThreeModesAreTakenAndOnlyAChangeReachesThePlatform) {
    open_settled();
    twSetCursorMode(3);
    twSetCursorMode(-1);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    twSetCursorMode(TW_CURSOR_CAPTURED);
    twSetCursorMode(TW_CURSOR_NORMAL);
    EXPECT_EQ(tw_fake_log(), "cursor:1 cursor:2 cursor:0");
}

// Positions reach the motion callbacks in the other modes and movement
// while captured, each to the drag or the hover callback by the buttons.
TEST_F(Control, ACapturedPointerGivesMovementInsteadOfPositions) {
    open_settled();
    twOnHover(on_hover);
    twOnDrag(on_drag);
    tw_event_motion(0, 10, 20);
    tw_event_relative_motion(0, 3, 4);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    tw_event_motion(1, 11, 21);
    tw_event_relative_motion(1, 3, 4);
    twSetCursorMode(TW_CURSOR_CAPTURED);
    tw_event_motion(0, 12, 22);
    tw_event_relative_motion(0, -5, 0);
    tw_event_relative_motion(1, 0, 7);
    tw_event_relative_motion(0, 0, 0);  // no movement, no call
    tw_event_relative_motion(0, 100000, -100000);
    EXPECT_EQ(tw_fake_log(), "hover:10,20 cursor:1 drag:11,21 cursor:2 hover:-5,0 drag:0,7 hover:100000,-100000");
}

// Without the focus a captured pointer is let go: the platform is told the
// normal mode and no movement is delivered, until the focus comes back.
TEST_F(Control, TheFocusLetsACapturedPointerGoAndBringsItBack) {
    open_settled();
    twOnHover(on_hover);
    twSetCursorMode(TW_CURSOR_CAPTURED);
    tw_event_focus(1);  // already counted as focused: no change
    tw_event_focus(0);
    tw_event_focus(0);
    tw_event_relative_motion(0, 1, 1);
    tw_event_motion(0, 5, 5);
    twSetCursorMode(TW_CURSOR_HIDDEN);
    twSetCursorMode(TW_CURSOR_CAPTURED);
    tw_event_focus(1);
    tw_event_relative_motion(0, 2, 2);
    EXPECT_EQ(tw_fake_log(), "cursor:2 cursor:0 cursor:1 cursor:0 cursor:2 hover:2,2");

    // The hidden mode does not depend on the focus.
    twSetCursorMode(TW_CURSOR_HIDDEN);
    fake.log.clear();
    tw_event_focus(0);
    tw_event_focus(1);
    EXPECT_EQ(tw_fake_log(), "");
}

TEST_F(Control, TheRulesHoldASizeToTheLimitsThenTheAspect) {
    struct Case {
        int min_w, min_h, max_w, max_h, num, den;
        int w, h, want_w, want_h;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 640, 480, 640, 480},          // no rules
        {200, 150, 800, 600, 0, 0, 100, 1000, 200, 600},  // each length to its own limits
        {200, 150, 800, 600, 0, 0, 900, 100, 800, 150},
        {0, 0, 0, 0, 16, 9, 640, 480, 640, 360},         // the width decides the height
        {0, 0, 0, 0, 4, 3, 641, 1, 641, 481},            // rounded to the nearest
        {0, 0, 0, 400, 2, 1, 1000, 100, 800, 400},       // a height past its limit decides the width
        {0, 300, 0, 0, 1, 1, 100, 100, 300, 300},
        {500, 0, 0, 200, 1, 1, 600, 600, 500, 200},      // limits win where both cannot hold
        {0, 0, 0, 0, 1, 0, 640, 480, 640, 480},          // a zero term: no aspect
        {0, 0, 0, 0, 0, 5, 640, 480, 640, 480},
        {0, 0, 0, 0, 1000000, 1, 2000000000, 5, 2000000000, 2000},
        // A height beyond the int range is held to it, and so decides the width.
        {0, 0, 0, 0, 1, 1000000, 2000000000, 5, 2147, 2147483647},
    };
    for (const Case &c : cases) {
        tw_fake_reset();
        twSetSizeLimits(c.min_w, c.min_h, c.max_w, c.max_h);
        twSetAspectRatio(c.num, c.den);
        int w = c.w, h = c.h;
        tw_size_rules_clamp(&w, &h);
        EXPECT_EQ(w, c.want_w) << c.min_w << " " << c.min_h << " " << c.max_w << " " << c.max_h << " " << c.num << ":" << c.den << " " << c.w << "x" << c.h;
        EXPECT_EQ(h, c.want_h) << c.min_w << " " << c.min_h << " " << c.max_w << " " << c.max_h << " " << c.num << ":" << c.den << " " << c.w << "x" << c.h;
    }
}

TEST_F(Control, OnlyANewRuleReachesThePlatform) {
    open_settled();
    twSetResizable(1);
    twSetSizeLimits(0, -3, 0, 0);
    twSetAspectRatio(0, 9);
    twSetAspectRatio(16, 9);
    twSetAspectRatio(16, 9);
    twSetSizeLimits(10, 10, 0, 0);
    twSetSizeLimits(10, 10, 0, 0);
    twSetResizable(5);
    twSetResizable(0);
    twSetResizable(0);
    EXPECT_EQ(tw_fake_log(),
              "size_rules:1:0,0,0,0:16/9 client_size resize_window:640x360:0:0 "
              "size_rules:1:10,10,0,0:16/9 client_size resize_window:640x360:0:0 "
              "size_rules:0:10,10,0,0:16/9 client_size resize_window:640x360:0:0");
}

TEST_F(Control, NegativeLimitsAndTermsMeanNone) {
    twSetSizeLimits(-5, -1, -100, 0);
    twSetAspectRatio(-4, 3);
    EXPECT_FALSE(tw_size_rules_set());
    twSetResizable(0);
    EXPECT_TRUE(tw_size_rules_set());
}

TEST_F(Control, ResizeWindowIsHeldToTheRules) {
    open_settled();
    twSetSizeLimits(0, 0, 500, 0);  // the 640 x 480 window is brought inside at once
    twSetAspectRatio(1, 1);
    twResizeWindow(900, 100);
    EXPECT_EQ(tw_fake_log(),
              "size_rules:1:0,0,500,0:0/0 client_size resize_window:500x480:0:0 "
              "size_rules:1:0,0,500,0:1/1 client_size resize_window:500x500:0:0 "
              "resize_window:500x500:0:0");
}

TEST_F(Control, NewRulesLeaveAFullscreenOrMinimisedWindowAsItIs) {
    open_settled();
    twFullscreen();
    fake.log.clear();
    twSetSizeLimits(0, 0, 100, 100);
    EXPECT_EQ(tw_fake_log(), "size_rules:1:0,0,100,100:0/0");
    twResizeWindow(640, 480);  // leaves fullscreen at the limited size
    tw_fake_reset();
    open_settled();
    fake.client_width = fake.client_height = 0;
    twSetResizable(0);
    EXPECT_EQ(tw_fake_log(), "size_rules:0:0,0,0,0:0/0 client_size");
}

TEST_F(Control, SuperComesFromEitherHeldWindowsKey) {
    open_settled();
    int inside = -1;
    static int *seen;
    seen = &inside;
    twOnKey([](int, int, int) { *seen = twModifiers(); });
    twOnKeyUp([](int, int, int) { *seen = twModifiers(); });
    tw.modifiers = TW_MOD_SHIFT;
    tw_event_key(0x15B, 0x5B, 0xE3, 1, 0, 0);
    EXPECT_EQ(inside, TW_MOD_SHIFT | TW_MOD_SUPER);  // inside its own press
    tw_event_key(0x15C, 0x5C, 0xE7, 1, 0, 0);
    tw_event_key(0x15B, 0x5B, 0xE3, 0, 0, 0);
    EXPECT_EQ(inside, TW_MOD_SHIFT | TW_MOD_SUPER);  // the right one is still down
    tw_event_key(0x15C, 0x5C, 0xE7, 0, 0, 0);
    EXPECT_EQ(inside, TW_MOD_SHIFT);  // inside its own release
    tw_event_key(0x15B, 0x5B, 0xE3, 1, 0, 0);
    tw_event_focus(0);
    EXPECT_EQ(twModifiers(), TW_MOD_SHIFT);
    EXPECT_EQ(tw_fake_log(), "");
}

TEST_F(Control, RefreshRateComesFromThePlatform) {
    EXPECT_EQ(twQuery(TWQ_REFRESH_RATE), 75);
    EXPECT_EQ(tw_fake_log(), "refresh_rate");
}

}  // namespace
