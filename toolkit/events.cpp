// What the window events mean, whichever platform reported them: the state
// they change and the callbacks they reach. Nothing here draws.
#include "internal.h"

// The Super bit comes from the held keys (the left and right Windows keys,
// 91 and 92), which change with key events only, as the other bits do: on
// Windows that asks the platform nothing, where a GetKeyState for it would
// be a call more for every key of every program.
int twModifiers(void) {
    int super = tw_key_held(0x5B) || tw_key_held(0x5C) ? TW_MOD_SUPER : 0;
    return tw.modifiers | super;
}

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
    tw.window_open = 0;
    tw.quit = 1;
}

// Codes below 256 are ordinary keys, the others special ones.
static TwKeyFn tw_code_slot(int code, int down) {
    if (code < 256) return down ? tw.key_cb : tw.key_up_cb;
    return down ? tw.special_cb : tw.special_up_cb;
}

static int tw_held_index(int id) {
    for (int i = 0; i < tw.held_count; ++i)
        if (tw.held[i].id == id) return i;
    return -1;
}

// The code the event is delivered with, -1 for none: a press keeps the code
// of a press already held (a repeat), a release takes its press's code.
static int tw_delivered_code(int id, int code, int down) {
    int i = tw_held_index(id);
    if (i >= 0) return tw.held[i].code;
    if (!down || tw.held_count == TW_HELD_KEYS) return -1;
    return code;
}

TwKeyFn tw_key_slot(int id, int code, int down) {
    int delivered = tw_delivered_code(id, code, down);
    return delivered < 0 ? nullptr : tw_code_slot(delivered, down);
}

int tw_key_held_code(int id) {
    int i = tw_held_index(id);
    return i < 0 ? -1 : tw.held[i].code;
}

int tw_key_held(int code) {
    int count = 0;
    for (int i = 0; i < tw.held_count; ++i) count += tw.held[i].code == code;
    return count;
}

static void tw_deliver_key(int code, int physical, int repeat, int down) {
    tw.key_repeat = repeat;
    tw.key_physical = physical;
    TwKeyFn fn = tw_code_slot(code, down);
    if (fn) fn(code, tw.key_x, tw.key_y);
}

// The entry leaves the table before the callback runs, so that a callback
// which ends the focus or the window finds the key already released.
void tw_event_key(int id, int code, int physical, int down, int x, int y) {
    int delivered = tw_delivered_code(id, code, down);
    if (delivered < 0) return;
    tw.key_x = x;
    tw.key_y = y;
    int i = tw_held_index(id);
    if (down) {
        if (i < 0) tw.held[tw.held_count++] = TwHeldKey{id, delivered, physical};
        tw_deliver_key(delivered, physical, i >= 0, 1);
        return;
    }
    tw.held[i] = tw.held[--tw.held_count];
    tw_deliver_key(delivered, physical, 0, 0);
}

static int tw_modifier_bit(int code) {
    return code == 16 ? TW_MOD_SHIFT : code == 17 ? TW_MOD_CTRL : code == 18 ? TW_MOD_ALT : 0;
}

// Releases what the window will never hear released once the focus is gone,
// the last pressed first; a released modifier's bit goes with the last key
// of its kind.
static void tw_release_held_keys() {
    while (tw.held_count > 0) {
        TwHeldKey key = tw.held[--tw.held_count];
        if (tw_key_held(key.code) == 0) tw.modifiers &= ~tw_modifier_bit(key.code);
        tw_deliver_key(key.code, key.physical, 0, 0);
    }
}

// Platforms report a focus change more than once (X11 for each level of the
// window tree); only a change is news.
void tw_event_focus(int focused) {
    focused = focused != 0;
    tw_cursor_focus(focused);
    if (!focused) tw_release_held_keys();
    if (focused == tw.focused) return;
    tw.focused = focused;
    if (tw.focus_cb) tw.focus_cb(focused);
}

void tw_event_enter(int entered) {
    entered = entered != 0;
    if (entered == tw.pointer_inside) return;
    tw.pointer_inside = entered;
    if (tw.enter_cb) tw.enter_cb(entered);
}

bool tw_event_close_request() {
    if (!tw.close_cb) return false;
    tw.close_cb();
    return true;
}

int twKeyRepeat(void) { return tw.key_repeat; }
int twKeyHeld(int code) { return tw_key_held(code) > 0; }
int twPhysicalKey(void) { return tw.key_physical; }

void tw_event_button(int button, int state, int x, int y) {
    if (tw.button_cb) tw.button_cb(button, state != 0 ? 1 : 0, x, y);
}

void tw_event_side_button(int button, int state, int x, int y) {
    if (tw.side_button_cb) tw.side_button_cb(button, state != 0 ? 1 : 0, x, y);
}

// A captured pointer's callbacks get movement, never a position.
void tw_event_motion(int button_held, int x, int y) {
    if (tw.cursor_mode == TW_CURSOR_CAPTURED) return;
    TwMotionFn fn = button_held ? tw.drag_cb : tw.hover_cb;
    if (fn) fn(x, y);
}

void tw_event_relative_motion(int button_held, int dx, int dy) {
    if (tw_cursor_effective() != TW_CURSOR_CAPTURED || (dx == 0 && dy == 0)) return;
    TwMotionFn fn = button_held ? tw.drag_cb : tw.hover_cb;
    if (fn) fn(dx, dy);
}

void tw_event_wheel(int delta, int x, int y) {
    if (tw.wheel_cb) tw.wheel_cb(delta, x, y);
}

void tw_event_hwheel(int delta, int x, int y) {
    if (tw.hwheel_cb) tw.hwheel_cb(delta, x, y);
}

void tw_event_char(unsigned int codepoint) {
    if (codepoint == 0 || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
        return;
    if (tw.char_cb) tw.char_cb(codepoint);
}
