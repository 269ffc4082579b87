// The input half of the window procedure: keys, mouse buttons and motion to
// callbacks, with the toolkit's key codes and modifier bits.
#include "win32_platform.h"

static void tw_key(TwKeyFn ordinary, TwKeyFn special, WPARAM wparam);
static void tw_mouse_button(int button, int state, WPARAM wparam, LPARAM lparam);
static int tw_lparam_x(LPARAM lparam) { return static_cast<int>(lparam & 0xFFFF); }
static int tw_lparam_y(LPARAM lparam) { return static_cast<short>((lparam >> 16) & 0xFFFF); }

int twModifiers(void) { return tw.modifiers; }

// System key messages are consumed like the others, so Alt+key reaches the
// key callback and the platform's Alt+F4 and F10 handling never runs.
// NOTE: every key pressed while Alt is down, and F10 alone, arrives as
// WM_SYSKEYDOWN/WM_SYSKEYUP, and Alt released after another key as WM_KEYUP
// (Wine under xdotool, tools/event-printer/FINDINGS.md j).
bool tw_input_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        tw_key(tw.key_cb, tw.special_cb, wparam);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        tw_key(tw.key_up_cb, tw.special_up_cb, wparam);
        return true;
    case WM_MOUSEMOVE: {
        // Modifier keys alone (MK_SHIFT, MK_CONTROL) do not make a drag.
        TwMotionFn fn = (wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) ? tw.drag_cb : tw.hover_cb;
        if (fn) fn(tw_lparam_x(lparam), tw_lparam_y(lparam));
        return true;
    }
    case WM_LBUTTONDOWN: tw_mouse_button(TW_LEFT_BUTTON, TW_DOWN, wparam, lparam); return true;
    case WM_LBUTTONUP: tw_mouse_button(TW_LEFT_BUTTON, TW_UP, wparam, lparam); return true;
    case WM_RBUTTONDOWN: tw_mouse_button(TW_RIGHT_BUTTON, TW_DOWN, wparam, lparam); return true;
    case WM_RBUTTONUP: tw_mouse_button(TW_RIGHT_BUTTON, TW_UP, wparam, lparam); return true;
    case WM_MBUTTONDOWN: tw_mouse_button(TW_MIDDLE_BUTTON, TW_DOWN, wparam, lparam); return true;
    case WM_MBUTTONUP: tw_mouse_button(TW_MIDDLE_BUTTON, TW_UP, wparam, lparam); return true;
    }
    return false;
}

static void tw_key(TwKeyFn ordinary, TwKeyFn special, WPARAM wparam) {
    tw_update_modifiers();
    int code = tw_translate_key(static_cast<int>(wparam));
    TwKeyFn fn = code < 256 ? ordinary : special;
    if (fn) fn(code, tw.key_x, tw.key_y);
}

static void tw_mouse_button(int button, int state, WPARAM, LPARAM lparam) {
    tw_update_modifiers();
    if (tw.button_cb) tw.button_cb(button, state != 0 ? 1 : 0, tw_lparam_x(lparam), tw_lparam_y(lparam));
}

// GetKeyState answers for the message being handled, not for the keyboard
// as it is now, which is what a callback asking twModifiers wants.
// NOTE: the state already includes the message itself: Shift reads down
// inside its own WM_KEYDOWN and up inside its WM_KEYUP (FINDINGS.md j).
void tw_update_modifiers() {
    static const struct { int vk, bit; } keys[] = {
        {VK_SHIFT, TW_MOD_SHIFT}, {VK_CONTROL, TW_MOD_CTRL}, {VK_MENU, TW_MOD_ALT}};
    for (const auto &key : keys) {
        if (GetKeyState(key.vk) & 0x8000)
            tw.modifiers |= key.bit;
        else
            tw.modifiers &= ~key.bit;
    }
}

// Navigation keys and F1..F12 become the X keysyms of the same keys, letters
// become lower case; everything else keeps its virtual-key code.
int tw_translate_key(int vk) {
    static const int navigation[] = {
        TW_KEY_PAGE_UP, TW_KEY_PAGE_DOWN, TW_KEY_END,   TW_KEY_HOME,  // VK_PRIOR..VK_HOME
        TW_KEY_LEFT,    TW_KEY_UP,        TW_KEY_RIGHT, TW_KEY_DOWN,  // VK_LEFT..VK_DOWN
    };
    if (vk >= VK_PRIOR && vk <= VK_DOWN) return navigation[vk - VK_PRIOR];
    if (vk >= 'A' && vk <= 'Z') return vk + 0x20;
    if (vk >= VK_F1 && vk <= VK_F12) return vk + 0xFF4E;
    return vk;
}
