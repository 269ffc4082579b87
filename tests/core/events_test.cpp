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
    tw_event_destroyed();
    EXPECT_EQ(tw.quit, 1);
    EXPECT_EQ(tw.destroyed, 1);
}

// Codes below 256 are ordinary keys, the rest special ones; presses and
// releases have slots of their own, and each gets the stored position.
TEST_F(Events, KeysReachTheSlotOfTheirCodeAndDirection) {
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnSpecial(on_special);
    twOnSpecialUp(on_special_up);
    tw.key_x = 11;
    tw.key_y = 22;
    tw_event_key(255, 1);
    tw_event_key(255, 0);
    tw_event_key(256, 1);
    tw_event_key(TW_KEY_F1, 0);
    tw_event_key(0, 1);
    EXPECT_EQ(tw_fake_log(), "key:255@11,22 key_up:255 special:256 special_up:65470 key:0@11,22");
}

TEST_F(Events, AnEmptySlotDropsItsEvent) {
    tw_event_key('a', 1);
    tw_event_key(TW_KEY_UP, 0);
    tw_event_button(0, 1, 1, 1);
    tw_event_motion(1, 1, 1);
    tw_event_motion(0, 1, 1);
    tw_event_wheel(120, 1, 1);
    tw_event_char(65);
    tw_event_visibility(1);
    twOnKey(on_key);
    twOnKey(nullptr);  // null empties a slot again
    tw_event_key('a', 1);
    EXPECT_EQ(tw_fake_log(), "");
}

TEST_F(Events, ButtonsMotionWheelAndText) {
    twOnButton(on_button);
    twOnDrag(on_drag);
    twOnHover(on_hover);
    twOnWheel(on_wheel);
    twOnChar(on_char);
    tw_event_button(TW_RIGHT_BUTTON, 5, 10, -3);  // any nonzero state is down
    tw_event_button(TW_RIGHT_BUTTON, 0, 10, 20);
    tw_event_motion(1, 4, 5);
    tw_event_motion(0, 6, 7);
    tw_event_wheel(-120, 8, 9);
    tw_event_char(0x1F600);
    EXPECT_EQ(tw_fake_log(),
              "button:2,1@10,-3 button:2,0@10,20 drag:4,5 hover:6,7 wheel:-120@8,9 char:128512");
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
