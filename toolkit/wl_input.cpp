// The seat's keyboard and pointer: keys through xkbcommon to the same codes,
// text, modifier bits and positions as the X11 backend, key repeat on the
// loop's own timer, compose sequences, buttons, motion and the wheels.
#include <linux/input-event-codes.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "internal.h"
#include "keysyms.h"

// The listeners are defined after their handlers, at the end; declared
// here in an unnamed namespace, which keeps them to this file.
namespace {
extern const wl_keyboard_listener tw_wl_keyboard_listener;
extern const wl_pointer_listener tw_wl_pointer_listener;
}  // namespace

// NOTE: the seat of a compositor has no devices until one is plugged in,
// and loses them when they go: under sway with no real input a seat is
// announced with no capabilities at all, and the first injecting client
// (wtype, a virtual pointer) adds them after the window is open. So the
// devices are taken and let go whenever the capabilities change.
void tw_wl_seat_capabilities(uint32_t capabilities) {
    TwWayland &p = tw.wl;
    bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && !p.keyboard) {
        p.keyboard = wl_seat_get_keyboard(p.seat);
        wl_keyboard_add_listener(p.keyboard, &tw_wl_keyboard_listener, nullptr);
    } else if (!keyboard && p.keyboard) {
        tw_wl_stop_repeat();
        if (p.seat_version >= 3) wl_keyboard_release(p.keyboard);
        else wl_keyboard_destroy(p.keyboard);
        p.keyboard = nullptr;
        tw_event_focus(0);  // without a keyboard nothing has the focus
    }
    if (pointer && !p.pointer) {
        p.pointer = wl_seat_get_pointer(p.seat);
        wl_pointer_add_listener(p.pointer, &tw_wl_pointer_listener, nullptr);
    } else if (!pointer && p.pointer) {
        if (p.seat_version >= 3) wl_pointer_release(p.pointer);
        else wl_pointer_destroy(p.pointer);
        p.pointer = nullptr;
        p.buttons_held = 0;
        tw_event_enter(0);
    }
}

void tw_wl_drop_input() { tw_wl_seat_capabilities(0); }

// Input that arrives in the same read as the event whose callback quit or
// closed is what the X11 backend would not have retrieved: each handler
// below delivers it only while tw_retrieval_live() says so.

// The keymap comes as a file to map; a new one (a layout switch, another
// keyboard) replaces the old with a fresh state.
static void tw_wl_keymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
    TwWayland &p = tw.wl;
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !p.xkb) {
        close(fd);
        return;
    }
    void *text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap *keymap = xkb_keymap_new_from_buffer(p.xkb, static_cast<const char *>(text),
                                                    strnlen(static_cast<const char *>(text), size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    xkb_state *state = xkb_state_new(keymap);
    if (!state) {
        xkb_keymap_unref(keymap);
        return;
    }
    tw_wl_stop_repeat();
    if (p.key_state) xkb_state_unref(p.key_state);
    if (p.keymap) xkb_keymap_unref(p.keymap);
    p.keymap = keymap;
    p.key_state = state;
}

static void tw_wl_keyboard_enter(void *, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *) {
    if (surface != tw.wl.surface) return;
    tw_event_focus(1);
}

static void tw_wl_keyboard_leave(void *, wl_keyboard *, uint32_t, wl_surface *) {
    tw_wl_stop_repeat();
    tw_event_focus(0);
}

static int tw_wl_modifier_bit(int code) {
    return code == 16 ? TW_MOD_SHIFT : code == 17 ? TW_MOD_CTRL : code == 18 ? TW_MOD_ALT : 0;
}

static bool tw_wl_state_has(const char *modifier) {
    return xkb_state_mod_name_is_active(tw.wl.key_state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

// The keymap's state is that of before the key (the compositor sends the new
// modifiers after it), as X's is. A modifier key the window saw go down
// counts as held as well: AltGr is 18 like Windows' right Alt but is no Alt
// of XKB's, and Windows reports Alt down while it is held.
static void tw_wl_update_modifiers() {
    static const struct {
        const char *name;
        int code;
    } modifiers[] = {{XKB_MOD_NAME_SHIFT, 16}, {XKB_MOD_NAME_CTRL, 17}, {XKB_MOD_NAME_ALT, 18}};
    tw.modifiers = 0;
    for (const auto &m : modifiers)
        if ((tw.wl.key_state && tw_wl_state_has(m.name)) || tw_key_held(m.code) > 0)
            tw.modifiers |= tw_wl_modifier_bit(m.code);
}

// Windows' GetKeyState already reports a modifier key down during its own
// press and up during its release: the key's own event sets or clears its
// bit, the release only when no other key of the same kind is held.
static void tw_wl_key_modifiers(int code, int down) {
    tw_wl_update_modifiers();
    int bit = tw_wl_modifier_bit(code);
    if (!bit) return;
    if (down || tw_key_held(code) > 1)
        tw.modifiers |= bit;
    else
        tw.modifiers &= ~bit;
}

// VK_OEM_8, the code Windows gives a key of a character it has no other code
// for.
static const int tw_wl_other_character_key = 0xDF;

// As the X11 backend translates: the key's own symbol on the first level, so
// that letters are lower case whatever Shift and Caps Lock say; only the
// keypad (where Num Lock decides between digits and navigation) and Pause
// (Break with Ctrl) go by their current symbol. A character with no code of
// its own takes the code of its key's position on the US layout (the French
// layout's é key is '2'); -1: a key with no code.
static int tw_wl_translate_key(xkb_keycode_t keycode, int usage) {
    TwWayland &p = tw.wl;
    xkb_layout_index_t layout = xkb_state_key_get_layout(p.key_state, keycode);
    if (layout == XKB_LAYOUT_INVALID) layout = 0;
    const xkb_keysym_t *syms = nullptr;
    int n = xkb_keymap_key_get_syms_by_level(p.keymap, keycode, layout, 0, &syms);
    xkb_keysym_t sym = n >= 1 ? syms[0] : XKB_KEY_NoSymbol;
    if ((sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal) || sym == XKB_KEY_Pause) {
        xkb_keysym_t current = xkb_state_key_get_one_sym(p.key_state, keycode);
        if (current != XKB_KEY_NoSymbol) sym = current;
    }
    int code = tw_keysym_code(sym);
    if (code >= 0) return code;
    int by_position = tw_position_code(usage);
    if (by_position >= 0 || code == TW_CODE_NONE) return by_position >= 0 ? by_position : -1;
    code = tw_character_code(sym);
    return code >= 0 ? code : tw_wl_other_character_key;
}

static void tw_wl_utf8_text(const char *bytes, int length) {
    for (int i = 0; i < length;) {
        unsigned int c = static_cast<unsigned char>(bytes[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned int codepoint = extra == 0 ? c : c & (0x3Fu >> extra);
        ++i;
        for (int k = 0; k < extra && i < length; ++k, ++i)
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
        tw_event_char(codepoint);
    }
}

// The text of a press, after its key callback, as WM_CHAR follows
// WM_KEYDOWN: a compose sequence's result at its end and nothing while it
// goes on; otherwise the character of the key's current symbol, and with
// Ctrl what the Windows build types (tw_control_text), as on X11. None with
// Alt held (Windows makes that WM_SYSCHAR, which reaches no callback; AltGr
// is no Alt here and types), none for Delete, and none once the key
// callback quit or closed.
static void tw_wl_text(xkb_keycode_t keycode) {
    TwWayland &p = tw.wl;
    if (!tw_retrieval_live() || tw_wl_state_has(XKB_MOD_NAME_ALT)) return;
    xkb_keysym_t sym = xkb_state_key_get_one_sym(p.key_state, keycode);
    if (sym == XKB_KEY_Delete || sym == XKB_KEY_KP_Delete) return;
    if (p.compose && xkb_compose_state_feed(p.compose, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(p.compose)) {
        case XKB_COMPOSE_COMPOSING: return;
        case XKB_COMPOSE_COMPOSED: {
            char bytes[64];
            int length = xkb_compose_state_get_utf8(p.compose, bytes, sizeof bytes);
            xkb_compose_state_reset(p.compose);
            if (length >= static_cast<int>(sizeof bytes)) length = sizeof bytes - 1;
            tw_wl_utf8_text(bytes, length);
            return;
        }
        case XKB_COMPOSE_CANCELLED: xkb_compose_state_reset(p.compose); return;
        case XKB_COMPOSE_NOTHING: break;
        }
    }
    if (tw_wl_state_has(XKB_MOD_NAME_CTRL))
        tw_event_char(tw_control_text(sym, tw_wl_state_has(XKB_MOD_NAME_SHIFT)));
    else
        tw_event_char(tw_keysym_text(sym));
}

// A press with no code reaches nothing, and so its release does not either;
// a release goes with the code its press had, whatever the keymap says now.
static void tw_wl_key(xkb_keycode_t keycode, int down) {
    TwWayland &p = tw.wl;
    int id = static_cast<int>(keycode);
    int usage = tw_evdev_usage(id - 8);
    int code = down ? tw_wl_translate_key(keycode, usage) : tw_key_held_code(id);
    if (code < 0) {
        tw_wl_update_modifiers();
    } else {
        tw_wl_key_modifiers(code, down);
        tw_event_key(id, code, usage, down, p.pointer_x, p.pointer_y);
    }
    if (down) tw_wl_text(keycode);
}

static void tw_wl_start_repeat(xkb_keycode_t keycode) {
    TwWayland &p = tw.wl;
    if (p.repeat_rate <= 0 || p.repeat_fd < 0 || !xkb_keymap_key_repeats(p.keymap, keycode)) return;
    p.repeat_key = keycode;
    auto ms = [](int value) {
        timespec t = {};
        t.tv_sec = value / 1000;
        t.tv_nsec = static_cast<long>(value % 1000) * 1000000L;
        return t;
    };
    itimerspec timer = {};
    timer.it_value = ms(p.repeat_delay > 0 ? p.repeat_delay : 1);
    timer.it_interval = ms(p.repeat_rate > 1000 ? 1 : 1000 / p.repeat_rate);
    timerfd_settime(p.repeat_fd, 0, &timer, nullptr);
}

void tw_wl_stop_repeat() {
    TwWayland &p = tw.wl;
    p.repeat_key = 0;
    if (p.repeat_fd < 0) return;
    itimerspec timer = {};
    timerfd_settime(p.repeat_fd, 0, &timer, nullptr);
}

// Each period that passed is one repeated press of the key still held.
int tw_wl_repeat_fired() {
    TwWayland &p = tw.wl;
    uint64_t periods = 0;
    if (read(p.repeat_fd, &periods, sizeof periods) != sizeof periods) return 0;
    int delivered = 0;
    for (uint64_t i = 0; i < periods && p.repeat_key && p.key_state && tw_retrieval_live(); ++i) {
        tw_wl_key(p.repeat_key, 1);
        ++delivered;
    }
    return delivered;
}

static void tw_wl_keyboard_key(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t key,
                               uint32_t state) {
    TwWayland &p = tw.wl;
    if (!p.key_state || !tw_retrieval_live()) return;
    xkb_keycode_t keycode = key + 8;
    int down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    tw_wl_key(keycode, down);
    if (down) tw_wl_start_repeat(keycode);
    else if (keycode == p.repeat_key) tw_wl_stop_repeat();
}

static void tw_wl_keyboard_modifiers(void *, wl_keyboard *, uint32_t, uint32_t depressed,
                                     uint32_t latched, uint32_t locked, uint32_t group) {
    TwWayland &p = tw.wl;
    if (!p.key_state) return;
    xkb_state_update_mask(p.key_state, depressed, latched, locked, 0, 0, group);
    tw_wl_update_modifiers();
}

static void tw_wl_repeat_info(void *, wl_keyboard *, int32_t rate, int32_t delay) {
    tw.wl.repeat_rate = rate;
    tw.wl.repeat_delay = delay;
}

namespace {
const wl_keyboard_listener tw_wl_keyboard_listener = {
    tw_wl_keymap, tw_wl_keyboard_enter, tw_wl_keyboard_leave, tw_wl_keyboard_key,
    tw_wl_keyboard_modifiers, tw_wl_repeat_info};
}  // namespace

static bool tw_wl_inside(int x, int y) {
    return x >= 0 && y >= 0 && x < tw.win_width && y < tw.win_height;
}

static void tw_wl_pointer_at(wl_fixed_t x, wl_fixed_t y) {
    tw.wl.pointer_x = wl_fixed_to_int(x);
    tw.wl.pointer_y = wl_fixed_to_int(y);
}

// Entering carries the pointer's place and no motion comes for it. X sends
// EnterNotify and then the motion when the pointer moves in, and
// EnterNotify alone when the window comes back under a pointer that stayed
// where it was. So the hover (or drag) follows the enter when the place is
// not the one last told, which is the pointer having moved: a program that
// tracks its buttons learns from it that none is held (the demo, after a
// drag released outside: mouse.sh), and a window moved back under the
// pointer hears only the enter (events.sh).
static void tw_wl_pointer_enter(void *, wl_pointer *, uint32_t serial, wl_surface *surface,
                                wl_fixed_t x, wl_fixed_t y) {
    TwWayland &p = tw.wl;
    if (surface != p.surface) return;
    p.pointer_serial = serial;
    tw_wl_cursor_entered();
    int last_x = p.pointer_x, last_y = p.pointer_y;
    tw_wl_pointer_at(x, y);
    tw_event_enter(1);
    if (p.pointer_x == last_x && p.pointer_y == last_y) return;
    if (!tw_retrieval_live() || !tw_wl_inside(p.pointer_x, p.pointer_y)) return;
    tw_event_motion(p.buttons_held != 0, p.pointer_x, p.pointer_y);
}

static void tw_wl_pointer_leave(void *, wl_pointer *, uint32_t, wl_surface *) { tw_event_enter(0); }

// NOTE: while a button is held the compositor keeps sending the window the
// pointer's motion and the release outside it (an implicit grab, as X's);
// Windows, without SetCapture, sends neither. Events outside the client
// area are dropped to behave the same.
// A captured pointer's motion is the distance from the last place told:
// without the pointer-constraints protocol it is not held in the window,
// so it comes only while the pointer is over it (see wl_control.cpp).
static void tw_wl_pointer_motion(void *, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    TwWayland &p = tw.wl;
    int last_x = p.pointer_x, last_y = p.pointer_y;
    tw_wl_pointer_at(x, y);
    if (tw_cursor_effective() == TW_CURSOR_CAPTURED && tw_retrieval_live() &&
        (p.pointer_x != last_x || p.pointer_y != last_y)) {
        tw_event_relative_motion(p.buttons_held != 0, p.pointer_x - last_x, p.pointer_y - last_y);
        return;
    }
    if (!tw_retrieval_live() || !tw_wl_inside(p.pointer_x, p.pointer_y)) return;
    tw_event_motion(p.buttons_held != 0, p.pointer_x, p.pointer_y);
}

static void tw_wl_pointer_button(void *, wl_pointer *, uint32_t, uint32_t, uint32_t button,
                                 uint32_t state) {
    TwWayland &p = tw.wl;
    int down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    int which = button == BTN_LEFT     ? TW_LEFT_BUTTON
                : button == BTN_MIDDLE ? TW_MIDDLE_BUTTON
                : button == BTN_RIGHT  ? TW_RIGHT_BUTTON
                : button == BTN_SIDE   ? TW_BACK_BUTTON
                : button == BTN_EXTRA  ? TW_FORWARD_BUTTON
                                       : -1;
    if (which < 0) return;
    if (which <= TW_RIGHT_BUTTON) {
        int bit = 1 << which;
        p.buttons_held = down ? (p.buttons_held | bit) : (p.buttons_held & ~bit);
    }
    if (!tw_retrieval_live()) return;
    if (!down && !tw_wl_inside(p.pointer_x, p.pointer_y)) return;
    int tw_state = down ? TW_DOWN : TW_UP;
    if (which <= TW_RIGHT_BUTTON) tw_event_button(which, tw_state, p.pointer_x, p.pointer_y);
    else tw_event_side_button(which, tw_state, p.pointer_x, p.pointer_y);
}

// The wheel comes as a distance and, from a wheel with notches, as notches
// (axis_discrete, or axis_value120 in 120ths from version 8), all before the
// frame that ends the pointer's event; the notches win. A positive value is
// down or right; the toolkit's vertical wheel is positive away from the user.
// A distance without notches (a touchpad, a wheel of a compositor before
// version 5) counts 12 per unit, 10 units to the notch: a choice of the
// toolkit's, where the notch is the platform's unit everywhere else.
static void tw_wl_deliver_wheel() {
    TwWayland &p = tw.wl;
    int vertical = p.wheel_discrete[0] ? p.wheel_discrete[0] : p.wheel[0];
    int horizontal = p.wheel_discrete[1] ? p.wheel_discrete[1] : p.wheel[1];
    p.wheel[0] = p.wheel[1] = p.wheel_discrete[0] = p.wheel_discrete[1] = 0;
    if (!tw_retrieval_live()) return;
    if (vertical) tw_event_wheel(-vertical, p.pointer_x, p.pointer_y);
    if (horizontal && tw_retrieval_live()) tw_event_hwheel(horizontal, p.pointer_x, p.pointer_y);
}

static void tw_wl_pointer_axis(void *, wl_pointer *, uint32_t, uint32_t axis, wl_fixed_t value) {
    TwWayland &p = tw.wl;
    if (axis > 1) return;
    p.wheel[axis] += static_cast<int>(wl_fixed_to_double(value) * 12.0);
    if (p.seat_version < 5) tw_wl_deliver_wheel();  // no frames before version 5
}

static void tw_wl_pointer_frame(void *, wl_pointer *) { tw_wl_deliver_wheel(); }
static void tw_wl_pointer_axis_source(void *, wl_pointer *, uint32_t) {}
static void tw_wl_pointer_axis_stop(void *, wl_pointer *, uint32_t, uint32_t) {}

static void tw_wl_pointer_axis_discrete(void *, wl_pointer *, uint32_t axis, int32_t discrete) {
    if (axis <= 1) tw.wl.wheel_discrete[axis] += discrete * 120;
}

static void tw_wl_pointer_axis_value120(void *, wl_pointer *, uint32_t axis, int32_t value120) {
    if (axis <= 1) tw.wl.wheel_discrete[axis] += value120;
}

namespace {
const wl_pointer_listener tw_wl_pointer_listener = {
    tw_wl_pointer_enter, tw_wl_pointer_leave, tw_wl_pointer_motion, tw_wl_pointer_button,
    tw_wl_pointer_axis, tw_wl_pointer_frame, tw_wl_pointer_axis_source, tw_wl_pointer_axis_stop,
    tw_wl_pointer_axis_discrete, tw_wl_pointer_axis_value120};
}  // namespace
