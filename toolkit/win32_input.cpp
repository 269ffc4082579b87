// The input half of the window procedure: keys, mouse buttons, motion, the
// pointer entering and leaving, and both wheels to callbacks, with the
// toolkit's key codes and modifier bits; and the main loop's retrieval of
// messages, which is where typed text is read.
#include "internal.h"

// Refreshes `modifiers` from the keyboard state of the message being handled.
static void tw_win32_update_modifiers();
static void tw_win32_key(WPARAM wparam, LPARAM lparam, int down);
static void tw_win32_mouse_button(int button, int state, WPARAM wparam, LPARAM lparam);
static bool tw_win32_side_button(int state, WPARAM wparam, LPARAM lparam);
static void tw_win32_pointer_seen();
static bool tw_win32_wheel(WPARAM wparam, LPARAM lparam);
static bool tw_win32_hwheel(WPARAM wparam);
static void tw_win32_char_unit(WPARAM unit);
// Both halves signed (GET_X_LPARAM, GET_Y_LPARAM): a point left of or above
// the client area is negative.
static int tw_win32_lparam_x(LPARAM lparam) { return static_cast<short>(lparam & 0xFFFF); }
static int tw_win32_lparam_y(LPARAM lparam) { return static_cast<short>((lparam >> 16) & 0xFFFF); }

// System key messages are consumed like the others, so Alt+key reaches the
// key callback and the platform's Alt+F4 and F10 handling never runs.
// NOTE: every key pressed while Alt is down, and F10 alone, arrives as
// WM_SYSKEYDOWN/WM_SYSKEYUP, and Alt released after another key as WM_KEYUP
// (Wine under xdotool, tools/event-printer/FINDINGS.md j).
bool tw_win32_input_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        tw_win32_key(wparam, lparam, 1);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        tw_win32_key(wparam, lparam, 0);
        return true;
    case WM_MOUSEMOVE:
        tw_win32_pointer_seen();
        // Modifier keys alone (MK_SHIFT, MK_CONTROL) do not make a drag.
        tw_event_motion((wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0, tw_win32_lparam_x(lparam),
                        tw_win32_lparam_y(lparam));
        return true;
    case WM_MOUSELEAVE:
        tw.win32.tracking_leave = 0;
        tw_event_enter(0);
        return true;
    case WM_LBUTTONDOWN: tw_win32_mouse_button(TW_LEFT_BUTTON, TW_DOWN, wparam, lparam); return true;
    case WM_LBUTTONUP: tw_win32_mouse_button(TW_LEFT_BUTTON, TW_UP, wparam, lparam); return true;
    case WM_RBUTTONDOWN: tw_win32_mouse_button(TW_RIGHT_BUTTON, TW_DOWN, wparam, lparam); return true;
    case WM_RBUTTONUP: tw_win32_mouse_button(TW_RIGHT_BUTTON, TW_UP, wparam, lparam); return true;
    case WM_MBUTTONDOWN: tw_win32_mouse_button(TW_MIDDLE_BUTTON, TW_DOWN, wparam, lparam); return true;
    case WM_MBUTTONUP: tw_win32_mouse_button(TW_MIDDLE_BUTTON, TW_UP, wparam, lparam); return true;
    case WM_XBUTTONDOWN: return tw_win32_side_button(TW_DOWN, wparam, lparam);
    case WM_XBUTTONUP: return tw_win32_side_button(TW_UP, wparam, lparam);
    case WM_MOUSEWHEEL: return tw_win32_wheel(wparam, lparam);
    case WM_MOUSEHWHEEL: return tw_win32_hwheel(wparam);
    }
    return false;
}

// The platform's position of the pointer, screen coordinates as two signed
// 16-bit halves, turned into client coordinates of the toolkit's window.
static void tw_win32_client_point(DWORD packed, int *x, int *y) {
    POINT point = {static_cast<short>(packed & 0xFFFF), static_cast<short>((packed >> 16) & 0xFFFF)};
    ScreenToClient(tw.win32.hwnd, &point);
    *x = point.x;
    *y = point.y;
}

// The key itself: its scan code with the extended-key bit (bits 16 to 24 of
// lParam), or, for a message made without one, its virtual-key code.
// NOTE: under Wine the multimedia keys all come with scan code 0 and the
// extended bit (Mute, the volume keys, Back, Mail: FINDINGS.md section u),
// so the extended bit alone names no key.
static int tw_win32_key_id(WPARAM wparam, LPARAM lparam) {
    int scan = static_cast<int>((lparam >> 16) & 0x1FF);
    return (scan & 0xFF) ? scan : 0x10000 | static_cast<int>(wparam & 0xFFFF);
}

// The key's position from its scan code. The platform reports Num Lock with
// the extended bit and Pause without it, the other way round from the
// keyboard's own codes, which the table follows.
static int tw_win32_physical_key(LPARAM lparam) {
    int scan = static_cast<int>((lparam >> 16) & 0x1FF);
    if ((scan & 0xFF) == 0x45) scan ^= 0x100;
    return tw_scan_code_usage(scan);
}

static bool tw_win32_inside_client(POINT p) {
    return p.x >= 0 && p.y >= 0 && p.x < tw.win_width && p.y < tw.win_height;
}

// GetMessagePos is where the pointer was when this key message was made,
// not where it is now (measured under Wine: FINDINGS.md section o).
// NOTE: Wine follows the pointer only while it is over one of its own
// windows: once it has left the client area the message keeps the last
// point seen inside, while GetCursorPos asks the X server (a key pressed at
// client (500,400) under openbox: GetMessagePos (100,50), GetCursorPos
// (500,400); FINDINGS.md section u). So a point inside, with the pointer now
// outside, is taken to be stale and the pointer's place now stands for it.
static void tw_win32_key_position(int *x, int *y) {
    DWORD packed = GetMessagePos();
    POINT at = {static_cast<short>(packed & 0xFFFF), static_cast<short>((packed >> 16) & 0xFFFF)};
    ScreenToClient(tw.win32.hwnd, &at);
    if (tw_win32_inside_client(at)) {
        POINT now = {};
        if (GetCursorPos(&now)) {
            ScreenToClient(tw.win32.hwnd, &now);
            if (!tw_win32_inside_client(now)) at = now;
        }
    }
    *x = at.x;
    *y = at.y;
}

// A key whose virtual-key code is 0 has no toolkit code (Wine gives 0 to
// keys it has no code for) and reaches no key callback.
static void tw_win32_key(WPARAM wparam, LPARAM lparam, int down) {
    tw_win32_update_modifiers();
    int vk = static_cast<int>(wparam & 0xFFFF);
    if (vk == 0) return;
    int code = tw_win32_translate_key(vk);
    int id = tw_win32_key_id(wparam, lparam);
    // The position costs platform calls, made only for a callback, so that
    // a program with no key callbacks makes the same calls as before key
    // positions existed.
    int x = 0, y = 0;
    if (tw_key_slot(id, code, down)) tw_win32_key_position(&x, &y);
    tw_event_key(id, code, tw_win32_physical_key(lparam), down, x, y);
}

// With no wheel callback the message goes on to DefWindowProcA as it always
// did; the point it carries is on the screen, not in the client area.
static bool tw_win32_wheel(WPARAM wparam, LPARAM lparam) {
    if (!tw.wheel_cb) return false;
    int delta = static_cast<short>((wparam >> 16) & 0xFFFF);
    int x, y;
    tw_win32_client_point(static_cast<DWORD>(lparam), &x, &y);
    tw_event_wheel(delta, x, y);
    return true;
}

// The same for the horizontal wheel, positive to the right.
// NOTE: Wine puts client coordinates in this message's lParam (X buttons 6
// and 7 at client (100,50) gave lParam (100,50); the platform's documentation
// says screen coordinates, as WM_MOUSEWHEEL has under Wine too: FINDINGS.md
// section u), so the point comes from the message's own, on the screen on
// either platform.
static bool tw_win32_hwheel(WPARAM wparam) {
    if (!tw.hwheel_cb) return false;
    int delta = static_cast<short>((wparam >> 16) & 0xFFFF);
    int x, y;
    tw_win32_client_point(GetMessagePos(), &x, &y);
    tw_event_hwheel(delta, x, y);
    return true;
}

static void tw_win32_mouse_button(int button, int state, WPARAM, LPARAM lparam) {
    tw_win32_update_modifiers();
    tw_event_button(button, state, tw_win32_lparam_x(lparam), tw_win32_lparam_y(lparam));
}

// XBUTTON1 is the back button, XBUTTON2 the forward one. With no side-button
// callback the message goes on to DefWindowProcA as it always did (which
// turns a release into WM_APPCOMMAND, back or forward: FINDINGS.md u).
static bool tw_win32_side_button(int state, WPARAM wparam, LPARAM lparam) {
    if (!tw.side_button_cb) return false;
    tw_win32_update_modifiers();
    int which = static_cast<int>((wparam >> 16) & 0xFFFF);
    if (which == XBUTTON1 || which == XBUTTON2)
        tw_event_side_button(which == XBUTTON1 ? TW_BACK_BUTTON : TW_FORWARD_BUTTON, state, tw_win32_lparam_x(lparam),
                             tw_win32_lparam_y(lparam));
    return true;
}

// The pointer is over the client area whenever a WM_MOUSEMOVE comes. Its
// leaving is reported only to a window that asked with TrackMouseEvent, and
// only once per asking, so the asking is renewed with the first motion
// after each WM_MOUSELEAVE, and only while an enter callback is registered:
// without one no platform call is made.
// NOTE: under Wine the asking starts a timer that wakes the loop every
// 400 ms while the pointer stays inside, and WM_MOUSELEAVE is posted from
// the tick that finds it gone (FINDINGS.md section u).
static void tw_win32_pointer_seen() {
    if (!tw.enter_cb) return;
    if (!tw.win32.tracking_leave) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = tw.win32.hwnd;
        tw.win32.tracking_leave = TrackMouseEvent(&track) ? 1 : 0;
    }
    tw_event_enter(1);
}

// GetKeyState answers for the message being handled, not for the keyboard
// as it is now, which is what a callback asking twModifiers wants.
// NOTE: the state already includes the message itself: Shift reads down
// inside its own WM_KEYDOWN and up inside its WM_KEYUP (FINDINGS.md j).
static void tw_win32_update_modifiers() {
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
int tw_win32_translate_key(int vk) {
    static const int navigation[] = {
        TW_KEY_PAGE_UP, TW_KEY_PAGE_DOWN, TW_KEY_END,   TW_KEY_HOME,  // VK_PRIOR..VK_HOME
        TW_KEY_LEFT,    TW_KEY_UP,        TW_KEY_RIGHT, TW_KEY_DOWN,  // VK_LEFT..VK_DOWN
    };
    if (vk >= VK_PRIOR && vk <= VK_DOWN) return navigation[vk - VK_PRIOR];
    if (vk >= 'A' && vk <= 'Z') return vk + 0x20;
    if (vk >= VK_F1 && vk <= VK_F12) return vk + 0xFF4E;
    return vk;
}

// NOTE: The window is ANSI (its class comes from RegisterClassExA), and under
// Wine a character reaches an ANSI window procedure in the ANSI code page
// (1252) whichever functions the loop uses: 'é' as 0xE9, Cyrillic and Greek
// letters and each half of a surrogate pair as '?'. A Unicode procedure does
// not help while the loop retrieves with GetMessageA, which has already
// narrowed the character. Only retrieval with GetMessageW/PeekMessageW hands
// over the UTF-16 unit (FINDINGS.md section o). So the loop retrieves and
// dispatches with the W functions, and takes WM_CHAR straight from the
// message, only while a char callback is registered; without one it makes the
// A calls it always made and the window procedure sees exactly what it always
// saw. (An ANSI window dispatched with DispatchMessageW gets every other
// message as before: the platform narrows the text messages for it.)
BOOL tw_win32_retrieve(TwWin32Message *m, bool wait) {
    m->wide = tw.char_cb != nullptr;
    if (wait)
        return m->wide ? GetMessageW(&m->msg, nullptr, 0, 0) : GetMessageA(&m->msg, nullptr, 0, 0);
    return m->wide ? PeekMessageW(&m->msg, nullptr, 0, 0, PM_REMOVE)
                   : PeekMessageA(&m->msg, nullptr, 0, 0, PM_REMOVE);
}

void tw_win32_dispatch(const TwWin32Message *m) {
    TranslateMessage(&m->msg);
    if (!m->wide) {
        DispatchMessageA(&m->msg);
    } else if (m->msg.message == WM_CHAR) {
        tw_win32_char_unit(m->msg.wParam);  // consumed: the default procedure has nothing to do with it
    } else {
        DispatchMessageW(&m->msg);
    }
}

// One UTF-16 unit of typed text. A character beyond the Basic Multilingual
// Plane comes as two WM_CHARs, high surrogate first; a half without its
// partner is not a character and is dropped.
static void tw_win32_char_unit(WPARAM unit) {
    unsigned int high = tw.win32.char_high;
    tw.win32.char_high = 0;
    if (unit == 0 || unit > 0xFFFF || !tw.char_cb) return;
    unsigned int u = static_cast<unsigned int>(unit);
    if (u >= 0xD800 && u <= 0xDBFF) {
        tw.win32.char_high = u;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
        if (high) tw_event_char(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
    } else {
        tw_event_char(u);
    }
}
