// What each window event does to the record and which callback it reaches.
#include "core_fixture.h"

using Events = Core;

TEST_F(Events, ASizeChangeIsStoredAndToldOnceWithBothValues) {
    twOnResize(on_resize);
    tw.win_width = 640;
    tw.win_height = 480;
    struct Case {
        int w, h;
        const char *log;
    } cases[] = {
        {700, 480, "resize:700x480"},  // width only
        {700, 500, "resize:700x500"},  // height only
        {700, 500, ""},                // the stored size: nothing
        {0, 0, "resize:0x0"},          // minimised: a size like any other
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        fake.log.clear();
        tw.reshape_pending = 1;
        tw_event_size(c.w, c.h);
        EXPECT_EQ(tw_fake_log(), c.log);
        EXPECT_EQ(tw.win_width, c.w);
        EXPECT_EQ(tw.win_height, c.h);
        // Telling the callback settles a pending reshape; no news leaves it.
        EXPECT_EQ(tw.reshape_pending, *c.log ? 0 : 1);
    }
}

TEST_F(Events, ASizeWithoutAResizeCallbackIsStoredAndLeavesTheReshapePending) {
    tw.reshape_pending = 1;
    tw_event_size(320, 240);
    EXPECT_EQ(tw.win_width, 320);
    EXPECT_EQ(tw.win_height, 240);
    EXPECT_EQ(tw.reshape_pending, 1);
}

TEST_F(Events, VisibilityIsStoredAndToldAsZeroOrOne) {
    twOnVisibility(on_visibility);
    tw_event_visibility(5);
    EXPECT_EQ(tw.visible, 5);
    tw_event_visibility(0);
    EXPECT_EQ(tw.visible, 0);
    EXPECT_EQ(tw_fake_log(), "visibility:1 visibility:0");
}

// Minimising tells the callback but leaves drawing to the show state.
TEST_F(Events, IconifyingIsToldButLeavesVisibleAlone) {
    twOnVisibility(on_visibility);
    tw.visible = 1;
    tw_event_iconified(1);
    EXPECT_EQ(tw.visible, 1);
    tw_event_iconified(0);
    EXPECT_EQ(tw_fake_log(), "visibility:0 visibility:1");
    twOnVisibility(nullptr);
    tw_event_iconified(1);
    EXPECT_EQ(tw_fake_log(), "visibility:0 visibility:1");
}

TEST_F(Events, PaintOwesAFrameAndDestructionQuits) {
    tw_event_paint();
    EXPECT_EQ(tw.redraw_pending, 1);
    EXPECT_EQ(tw.quit, 0);
    EXPECT_EQ(tw.destroyed, 0);
    tw.window_open = 1;
    tw_event_destroyed();
    EXPECT_EQ(tw.quit, 1);
    EXPECT_EQ(tw.destroyed, 1);
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
}

// Codes below 256 are ordinary keys, the rest special ones; presses and
// releases have slots of their own, and each gets the event's position.
TEST_F(Events, KeysReachTheSlotOfTheirCodeAndDirection) {
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnSpecial(on_special);
    twOnSpecialUp(on_special_up);
    tw_event_key(1, 255, 0, 1, 11, 22);
    tw_event_key(1, 255, 0, 0, 11, 22);
    tw_event_key(2, 256, 0, 1, 11, 22);
    tw_event_key(2, 256, 0, 0, 11, 22);
    tw_event_key(3, 0, 0, 1, -5, 7);
    EXPECT_EQ(tw_fake_log(), "key:255@11,22 key_up:255 special:256 special_up:256 key:0@-5,7");
}

TEST_F(Events, AnEmptySlotDropsItsEvent) {
    tw_event_key(1, 'a', 0, 1, 0, 0);
    tw_event_key(1, 'a', 0, 0, 0, 0);
    tw_event_button(0, 1, 1, 1);
    tw_event_side_button(TW_BACK_BUTTON, 1, 1, 1);
    tw_event_motion(1, 1, 1);
    tw_event_motion(0, 1, 1);
    tw_event_wheel(120, 1, 1);
    tw_event_hwheel(120, 1, 1);
    tw_event_char(65);
    tw_event_visibility(1);
    tw_event_focus(1);
    tw_event_enter(1);
    EXPECT_FALSE(tw_event_close_request());
    twOnKey(on_key);
    twOnKey(nullptr);  // null empties a slot again
    tw_event_key(1, 'a', 0, 1, 0, 0);
    EXPECT_EQ(tw_fake_log(), "");
}

// Each press gets one release with its own code: the layout may have
// changed in between (a release of the same key then translates otherwise),
// a release nobody saw pressed reaches nothing, and a press of a held key
// is a repeat that keeps the code.
TEST_F(Events, APressGetsExactlyOneReleaseWithItsOwnCode) {
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnSpecialUp(on_special_up);
    struct Step {
        int id, code, physical, down;
        const char *log;
        int repeat;
    } steps[] = {
        {38, 'a', 4, 1, "key:97@0,0", 0},
        {38, 223, 4, 1, "key:97@0,0", 1},  // repeat under another layout: still 'a'
        {38, 223, 4, 0, "key_up:97", 0},   // released as it went down
        {38, 223, 4, 0, "", 0},            // a second release: nothing
        {9, 27, 0x29, 0, "", 0},           // a release without its press
        {110, TW_KEY_HOME, 0x4A, 1, "", 0},  // no special press callback
        {110, 'x', 0x4A, 0, "special_up:65360", 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.id) + (s.down ? " down" : " up"));
        fake.log.clear();
        tw_event_key(s.id, s.code, s.physical, s.down, 0, 0);
        EXPECT_EQ(tw_fake_log(), s.log);
        if (*s.log) {
            EXPECT_EQ(twKeyRepeat(), s.repeat);
            EXPECT_EQ(twPhysicalKey(), s.physical);
        }
    }
    EXPECT_EQ(tw.held_count, 0);
}

TEST_F(Events, TwoKeysWithOneCodeAreHeldApart) {
    tw_event_key(50, 16, 0xE1, 1, 0, 0);  // left Shift
    tw_event_key(62, 16, 0xE5, 1, 0, 0);  // right Shift
    EXPECT_EQ(tw_key_held(16), 2);
    tw_event_key(50, 16, 0xE1, 0, 0, 0);
    EXPECT_EQ(tw_key_held(16), 1);
    EXPECT_EQ(twKeyRepeat(), 0);
}

// A full table drops the press, since its release could not be paired, and
// the release that follows is dropped with it.
TEST_F(Events, APressBeyondTheHeldTableIsDroppedWithItsRelease) {
    for (int id = 1; id <= TW_HELD_KEYS; ++id) tw_event_key(id, 'a', 0, 1, 0, 0);
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    tw_event_key(1000, 'b', 0, 1, 0, 0);
    tw_event_key(1000, 'b', 0, 0, 0, 0);
    tw_event_key(1, 'a', 0, 0, 0, 0);
    EXPECT_EQ(tw_fake_log(), "key_up:97");
}

// When the focus goes, every held key is released, last pressed first, at
// the position of the last key event, with modifier bits cleared as their
// last key goes; only a change of focus is told.
TEST_F(Events, LosingTheFocusReleasesEveryHeldKeyFirst) {
    twOnKeyUp([](int k, int x, int y) {
        log_line("key_up:" + std::to_string(k) + "@" + std::to_string(x) + "," + std::to_string(y) +
                 " mods:" + std::to_string(twModifiers()));
    });
    twOnSpecialUp(on_special_up);
    twOnFocus([](int f) { log_line("focus:" + std::to_string(f)); });
    tw_event_focus(1);
    tw_event_focus(1);
    tw.modifiers = TW_MOD_SHIFT | TW_MOD_CTRL;
    tw_event_key(50, 16, 0xE1, 1, 3, 4);  // left Shift
    tw_event_key(37, 17, 0xE0, 1, 3, 4);
    tw_event_key(62, 16, 0xE5, 1, 3, 4);  // right Shift
    tw_event_key(114, TW_KEY_RIGHT, 0x4F, 1, 5, 6);
    tw_event_focus(0);
    tw_event_focus(0);
    EXPECT_EQ(tw_fake_log(),
              "focus:1 special_up:65363 key_up:16@5,6 mods:5 key_up:17@5,6 mods:1 "
              "key_up:16@5,6 mods:0 focus:0");
    EXPECT_EQ(tw.held_count, 0);
}

TEST_F(Events, EnterAndLeaveAreToldOnChange) {
    twOnEnter([](int e) { log_line("enter:" + std::to_string(e)); });
    tw_event_enter(1);
    tw_event_enter(1);
    tw_event_enter(0);
    tw_event_enter(0);
    EXPECT_EQ(tw_fake_log(), "enter:1 enter:0");
}

TEST_F(Events, ACloseCallbackTakesTheRequest) {
    EXPECT_FALSE(tw_event_close_request());
    twOnClose([] { log_line("close"); });
    EXPECT_TRUE(tw_event_close_request());
    EXPECT_EQ(tw_fake_log(), "close");
    EXPECT_EQ(tw.quit, 0);
}

// Only Unicode scalar values reach the char callback, whoever reported them.
TEST_F(Events, TextIsUnicodeScalarValuesOnly) {
    twOnChar(on_char);
    const unsigned int dropped[] = {0, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x110000, 0xFFFFFFFF};
    for (unsigned int c : dropped) tw_event_char(c);
    const unsigned int kept[] = {1, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    for (unsigned int c : kept) tw_event_char(c);
    EXPECT_EQ(tw_fake_log(), "char:1 char:55295 char:57344 char:65535 char:65536 char:1114111");
}

TEST_F(Events, ButtonsMotionWheelAndText) {
    twOnButton(on_button);
    twOnDrag(on_drag);
    twOnHover(on_hover);
    twOnWheel(on_wheel);
    twOnHWheel([](int d, int x, int y) {
        log_line("hwheel:" + std::to_string(d) + "@" + std::to_string(x) + "," + std::to_string(y));
    });
    twOnSideButton([](int b, int s, int x, int y) {
        log_line("side:" + std::to_string(b) + "," + std::to_string(s) + "@" + std::to_string(x) +
                 "," + std::to_string(y));
    });
    twOnChar(on_char);
    tw_event_button(TW_RIGHT_BUTTON, 5, 10, -3);  // any nonzero state is down
    tw_event_button(TW_RIGHT_BUTTON, 0, 10, 20);
    tw_event_side_button(TW_FORWARD_BUTTON, 2, 1, 2);
    tw_event_motion(1, 4, 5);
    tw_event_motion(0, 6, 7);
    tw_event_wheel(-120, 8, 9);
    tw_event_hwheel(240, 8, 9);
    tw_event_char(0x1F600);
    EXPECT_EQ(tw_fake_log(),
              "button:2,1@10,-3 button:2,0@10,20 side:4,1@1,2 drag:4,5 hover:6,7 wheel:-120@8,9 "
              "hwheel:240@8,9 char:128512");
}

TEST_F(Events, ModifiersReportTheStoredBits) {
    tw.modifiers = TW_MOD_SHIFT | TW_MOD_ALT;
    EXPECT_EQ(twModifiers(), 9);
}

// Every setter fills its own slot: one registration each, then the slots
// compared with what went in.
TEST_F(Events, EachSetterStoresIntoItsOwnSlot) {
    twOnDraw(on_draw);
    twOnResize(on_resize);
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnSpecial(on_special);
    twOnSpecialUp(on_special_up);
    twOnButton(on_button);
    twOnDrag(on_drag);
    twOnHover(on_hover);
    twOnVisibility(on_visibility);
    twOnIdle(on_idle);
    TwDofFn move = [](int, int, int) {}, turn = [](int, int, int) { log_line(""); };
    TwDofButtonFn dof_button = [](int, int) {};
    twOnDofMove(move);
    twOnDofTurn(turn);
    twOnDofButton(dof_button);
    twOnWheel(on_wheel);
    twOnChar(on_char);
    TwFocusFn focus = [](int) {};
    TwEnterFn enter = [](int) {};
    TwCloseFn close = [] {};
    TwWheelFn hwheel = [](int, int, int) {};
    TwButtonFn side = [](int, int, int, int) {};
    twOnFocus(focus);
    twOnEnter(enter);
    twOnClose(close);
    twOnHWheel(hwheel);
    twOnSideButton(side);
    EXPECT_EQ(tw.focus_cb, focus);
    EXPECT_EQ(tw.enter_cb, enter);
    EXPECT_EQ(tw.close_cb, close);
    EXPECT_EQ(tw.hwheel_cb, hwheel);
    EXPECT_EQ(tw.side_button_cb, side);
    EXPECT_EQ(tw.draw_cb, on_draw);
    EXPECT_EQ(tw.resize_cb, on_resize);
    EXPECT_EQ(tw.key_cb, on_key);
    EXPECT_EQ(tw.key_up_cb, on_key_up);
    EXPECT_EQ(tw.special_cb, on_special);
    EXPECT_EQ(tw.special_up_cb, on_special_up);
    EXPECT_EQ(tw.button_cb, on_button);
    EXPECT_EQ(tw.drag_cb, on_drag);
    EXPECT_EQ(tw.hover_cb, on_hover);
    EXPECT_EQ(tw.visibility_cb, on_visibility);
    EXPECT_EQ(tw.idle_cb, on_idle);
    EXPECT_EQ(tw.dof_move_cb, move);
    EXPECT_EQ(tw.dof_turn_cb, turn);
    EXPECT_EQ(tw.dof_button_cb, dof_button);
    EXPECT_EQ(tw.wheel_cb, on_wheel);
    EXPECT_EQ(tw.char_cb, on_char);
}
