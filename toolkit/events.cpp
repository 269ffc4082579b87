// What the window events mean, whichever platform reported them: the state
// they change and the callbacks they reach. Nothing here draws.
#include "internal.h"

int twModifiers(void) { return tw.modifiers; }

// Only a change is news. Telling the callback settles a pending reshape; with
// no callback registered the reshape stays pending for the loop to deliver.
void tw_event_size(int width, int height) {
    if (width == tw.win_width && height == tw.win_height) return;
    tw.win_width = width;
    tw.win_height = height;
    if (tw.resize_cb) {
        tw.reshape_pending = 0;
        tw.resize_cb(width, height);
    }
}

void tw_event_paint() { tw.redraw_pending = 1; }

void tw_event_visibility(int shown) {
    tw.visible = shown;
    if (tw.visibility_cb) tw.visibility_cb(shown ? 1 : 0);
}

// Showing and hiding decide drawing; minimising only tells the callback.
void tw_event_iconified(int iconified) {
    if (tw.visibility_cb) tw.visibility_cb(iconified ? 0 : 1);
}

void tw_event_destroyed() {
    tw.destroyed = 1;
    tw.quit = 1;
}

// Codes below 256 are ordinary keys, the others special ones.
TwKeyFn tw_key_slot(int code, int down) {
    if (code < 256) return down ? tw.key_cb : tw.key_up_cb;
    return down ? tw.special_cb : tw.special_up_cb;
}

void tw_event_key(int code, int down) {
    TwKeyFn fn = tw_key_slot(code, down);
    if (fn) fn(code, tw.key_x, tw.key_y);
}

void tw_event_button(int button, int state, int x, int y) {
    if (tw.button_cb) tw.button_cb(button, state != 0 ? 1 : 0, x, y);
}

void tw_event_motion(int button_held, int x, int y) {
    TwMotionFn fn = button_held ? tw.drag_cb : tw.hover_cb;
    if (fn) fn(x, y);
}

void tw_event_wheel(int delta, int x, int y) {
    if (tw.wheel_cb) tw.wheel_cb(delta, x, y);
}

void tw_event_char(unsigned int codepoint) {
    if (tw.char_cb) tw.char_cb(codepoint);
}
