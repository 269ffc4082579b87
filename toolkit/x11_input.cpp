// Keys, buttons, the wheel, pointer motion and typed text, with the key
// codes and modifier bits that the Windows build gives for the same input.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <string.h>

#include "internal.h"
#include "keysyms.h"

static int tw_x11_translate_key(XKeyEvent *event);
static bool tw_x11_taken_copy(const XKeyEvent *event);
static void tw_x11_remember_taken(const XKeyEvent *event);
static void tw_x11_deliver_key(XKeyEvent *event);
static void tw_x11_update_modifiers(unsigned int state);
static void tw_x11_text(XKeyEvent *event);
static void tw_x11_commit(XKeyEvent *event);

// NOTE: any client can send the window a key event of its own making
// (XSendEvent), and one KeyPress with keycode 0 so sent made the local input
// method's Xutf8LookupString read a compose node that was never set (SEGV
// under AddressSanitizer, inside twOpenWindow too and without a char
// callback). Real keys come from the server with keycodes in its range, and
// xdotool's typing comes through the server as well (XTest), so events a
// client sent (send_event) are dropped whole, as terminals refuse them, and
// so is any keycode outside the server's range. Keycode 0 without
// send_event is only ever the input method's own: Xlib puts its commits
// back on the queue so.
//
// An input method may take a key (XFilterEvent): the local one takes a dead
// key, and the key that completes it, whose keycode it zeroes in place
// before putting back its commit; a server takes every key it is sent and
// hands an untouched copy back, with the same keycode and server time
// (uim-xim, FINDINGS.md section t). Each key reaches the key callbacks once, when it first arrives, with its own
// keycode whatever the filter did to it; its copy brings only its text.
void tw_x11_key_event(XKeyEvent *event) {
    TwX11 &p = tw.x11;
    if (event->send_event) return;
    tw_x11_ready_input();
    unsigned int keycode = event->keycode;
    if (keycode == 0) {
        tw_x11_commit(event);
        return;
    }
    if (static_cast<int>(keycode) < p.min_keycode || static_cast<int>(keycode) > p.max_keycode) return;
    bool filtered = XFilterEvent(reinterpret_cast<XEvent *>(event), None) == True;
    event->keycode = keycode;
    bool copy = !filtered && tw_x11_taken_copy(event);
    if (filtered) tw_x11_remember_taken(event);
    if (!copy) tw_x11_deliver_key(event);
    if (event->type == KeyPress && !filtered) tw_x11_text(event);
}

static void tw_x11_remember_taken(const XKeyEvent *event) {
    TwX11 &p = tw.x11;
    p.im_taken[p.im_taken_next] = TwX11TakenKey{event->type, event->keycode, event->time};
    p.im_taken_next = (p.im_taken_next + 1) % static_cast<int>(sizeof p.im_taken / sizeof p.im_taken[0]);
    if (event->type == KeyPress) p.im_composing = 1;
}

static bool tw_x11_taken_copy(const XKeyEvent *event) {
    for (TwX11TakenKey &taken : tw.x11.im_taken) {
        if (taken.keycode == event->keycode && taken.type == event->type && taken.time == event->time) {
            taken = TwX11TakenKey{};
            return true;
        }
    }
    return false;
}

// The window's own size, not the one last told to the core: without a
// window manager no ConfigureNotify comes for a window mapped at the size it
// was made with, and the core learns the size only in a pass with a resize
// callback. Testing against that left every motion and release outside a
// 0 by 0 window: no hover, no drag, no release.
static bool tw_x11_inside(int x, int y) {
    return x >= 0 && y >= 0 && x < tw.x11.width && y < tw.x11.height;
}

static void tw_x11_button_event(XButtonEvent &b, int state);

// NOTE: X grabs the pointer for the window while a button is held, so motion
// and the release outside the window still arrive; Windows, without
// SetCapture, sends neither (see the edge cases of its input messages).
// Events outside the client area are dropped to behave the same, unless the
// program asked for them (twSetDragCapture): X's own grab is the capture.
void tw_x11_input_event(XEvent *event) {
    switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
        tw_x11_button_event(event->xbutton, event->type == ButtonPress ? TW_DOWN : TW_UP);
        return;
    case MotionNotify: {
        XMotionEvent &m = event->xmotion;
        if (!tw_x11_inside(m.x, m.y) && !tw.drag_capture) return;
        tw_event_motion((m.state & (Button1Mask | Button2Mask | Button3Mask)) != 0, m.x, m.y);
        return;
    }
    case EnterNotify:
        tw_event_enter(1);
        return;
    case LeaveNotify:
        // Into a window inside this one is still inside the client area.
        // Every mode counts: a pointer grab by another client (NotifyGrab)
        // takes the pointer's events away as leaving does, and its end
        // (NotifyUngrab) with the pointer over the window brings them back.
        if (event->xcrossing.detail != NotifyInferior) tw_event_enter(0);
        return;
    }
}

// A notch of a wheel is a press and a release of its button: 4 and 5 the
// vertical wheel (up, down), 6 and 7 the horizontal one (left, right).
// Buttons 8 and 9 are the side buttons, back and forward.
static void tw_x11_button_event(XButtonEvent &b, int state) {
    if (b.button >= Button4 && b.button <= 7) {
        if (state != TW_DOWN) return;
        if (b.button == Button4 || b.button == Button5)
            tw_event_wheel(b.button == Button4 ? 120 : -120, b.x, b.y);
        else
            tw_event_hwheel(b.button == 7 ? 120 : -120, b.x, b.y);
        return;
    }
    int button = b.button == Button1   ? TW_LEFT_BUTTON
                 : b.button == Button2 ? TW_MIDDLE_BUTTON
                 : b.button == Button3 ? TW_RIGHT_BUTTON
                 : b.button == 8       ? TW_BACK_BUTTON
                 : b.button == 9       ? TW_FORWARD_BUTTON
                                       : -1;
    if (button < 0) return;
    if (state == TW_UP && !tw_x11_inside(b.x, b.y) && !tw.drag_capture) return;
    tw_x11_update_modifiers(b.state);
    if (button >= TW_BACK_BUTTON)
        tw_event_side_button(button, state, b.x, b.y);
    else
        tw_event_button(button, state, b.x, b.y);
}

static int tw_modifier_bit(int code) {
    return code == 16 ? TW_MOD_SHIFT : code == 17 ? TW_MOD_CTRL : code == 18 ? TW_MOD_ALT : 0;
}

// The X state is that of before the event. A modifier key the window saw go
// down counts as held as well: AltGr is 18 like Windows' right Alt but sets
// no Mod1, and Windows reports Alt down while it is held.
static void tw_x11_update_modifiers(unsigned int state) {
    static const struct {
        unsigned int mask;
        int code;
    } modifiers[] = {{ShiftMask, 16}, {ControlMask, 17}, {Mod1Mask, 18}};
    tw.modifiers = 0;
    for (const auto &m : modifiers)
        if ((state & m.mask) || tw_key_held(m.code) > 0) tw.modifiers |= tw_modifier_bit(m.code);
}

// Windows' GetKeyState already reports a modifier key down during its own
// press and up during its release, which X's state does not: the key's own
// event sets or clears its bit. Its release clears the bit only when no
// other key of the same kind is held (the other Shift key).
static void tw_x11_key_modifiers(unsigned int state, int code, int down) {
    tw_x11_update_modifiers(state);
    int bit = tw_modifier_bit(code);
    if (!bit) return;
    if (down || tw_key_held(code) > 1)
        tw.modifiers |= bit;
    else
        tw.modifiers &= ~bit;
}

static int tw_x11_physical(unsigned int keycode) {
    return tw.x11.evdev_keycodes ? tw_evdev_usage(static_cast<int>(keycode) - 8) : 0;
}

// A press with no code reaches nothing, and so its release does not either;
// a release goes with the code its press had, whatever the keymap says now.
static void tw_x11_deliver_key(XKeyEvent *event) {
    int id = static_cast<int>(event->keycode);
    int down = event->type == KeyPress;
    int code = down ? tw_x11_translate_key(event) : tw_key_held_code(id);
    if (code < 0) {
        tw_x11_update_modifiers(event->state);
        return;
    }
    tw_x11_key_modifiers(event->state, code, down);
    tw_event_key(id, code, tw_x11_physical(event->keycode), down, event->x, event->y);
}

// VK_OEM_8, the code Windows gives a key of a character it has no other code
// for (under Wine: the spare keycode xdotool types a missing symbol on).
static const int tw_x11_other_character_key = 0xDF;

// The key's own symbol, unshifted, so that letters are lower case whatever
// Shift and Caps Lock say; only the keypad goes by its current symbol,
// because Num Lock decides there between digits and navigation, as on
// Windows, and so does Pause, which is Break (3, VK_CANCEL) with Ctrl. A character with no code of its own takes the code of its key's
// position on the US layout (the French layout's é key is '2', as Windows
// layouts give the top row the digits' codes, and a Cyrillic letter its
// key's Latin letter); so does a key whose symbol has no code (F13 types
// XF86Tools on the evdev keymap). -1: a key with no code.
static int tw_x11_translate_key(XKeyEvent *event) {
    KeySym sym = XLookupKeysym(event, 0);
    if (IsKeypadKey(sym) || sym == XK_Pause) {
        KeySym shifted = NoSymbol;
        char ignored[8];
        XLookupString(event, ignored, sizeof ignored, &shifted, nullptr);
        if (shifted != NoSymbol) sym = shifted;
    }
    int code = tw_keysym_code(sym);
    if (code >= 0) return code;
    int by_position = tw_position_code(tw_x11_physical(event->keycode));
    if (by_position >= 0 || code == TW_CODE_NONE) return by_position >= 0 ? by_position : -1;
    code = tw_character_code(sym);
    return code >= 0 ? code : tw_x11_other_character_key;
}

// The server's keycodes are evdev's when its keymap says so by name
// ("evdev+aliases(qwerty)" on Xvfb and on a desktop's server alike); a
// server with other keycodes (the older "xfree86" set) reports no positions.
static int tw_x11_evdev_keycodes() {
    TwX11 &p = tw.x11;
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard) return 0;
    int evdev = 0;
    if (XkbGetNames(p.display, XkbKeycodesNameMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keycodes) {
        char *name = XGetAtomName(p.display, keyboard->names->keycodes);
        evdev = name && strncmp(name, "evdev", 5) == 0;
        if (name) XFree(name);
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return evdev;
}

// An input method server that ends takes the method and its context with it.
static void tw_x11_input_method_gone(XIM, XPointer, XPointer) {
    tw.x11.im = nullptr;
    tw.x11.ic = nullptr;
}

// What the keys need and the first frame does not waits until that frame is
// on the screen (tw_x11_ready_input): twOpenWindow only notes the keycodes
// the server can send, which came with the connection.
void tw_x11_open_input_context() {
    TwX11 &p = tw.x11;
    XDisplayKeycodes(p.display, &p.min_keycode, &p.max_keycode);
    p.input_ready = 0;
}

static void tw_x11_open_input_method();

// After the first swap, or at the first key if one comes before it (a
// program that never swaps, or a key typed during the start): the
// keyboard's settings and the input method, once per window. Every one of
// them asks the server and waits for its answers (the input context alone
// four times), which the first frame has no use for.
// NOTE: by default X reports a held key as release-press pairs, where
// Windows sends repeated presses and one release. Detectable auto-repeat
// (an XKB control) suppresses the synthetic releases: a key held for 1.2 s
// under Xvfb then gave 15 presses and one release. A server without XKB
// keeps the pairs.
void tw_x11_ready_input() {
    TwX11 &p = tw.x11;
    if (p.input_ready || !p.window) return;
    p.input_ready = 1;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(p.display, True, &supported);
    p.evdev_keycodes = tw_x11_evdev_keycodes();
    tw_x11_open_input_method();
}

// The input method the user chose (XMODIFIERS names ibus, fcitx, uim...), or
// else Xlib's own local method, which composes dead keys and the compose
// file's sequences. Without either, text comes from the keysym alone.
// NOTE: the toolkit never calls setlocale: a program's locale is its own.
// Xlib opens methods for the locale the program set (C if it set none, where
// the local method still composes into UTF-8); a server serves only the
// locales it lists (uim-xim lists none of C, so XOpenIM fails there: the
// local method is opened instead, FINDINGS.md section t).
static void tw_x11_open_input_method() {
    TwX11 &p = tw.x11;
    if (!XSupportsLocale()) return;
    if (XSetLocaleModifiers("")) p.im = XOpenIM(p.display, nullptr, nullptr, nullptr);
    if (!p.im && XSetLocaleModifiers("@im=none")) p.im = XOpenIM(p.display, nullptr, nullptr, nullptr);
    if (!p.im) return;
    XIMCallback gone = {nullptr, tw_x11_input_method_gone};
    XSetIMValues(p.im, XNDestroyCallback, &gone, nullptr);
    p.ic = XCreateIC(p.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                     p.window, XNFocusWindow, p.window, nullptr);
    if (!p.ic) return;
    // The window hears whatever else the method says it must filter.
    unsigned long filter = 0;
    XGetICValues(p.ic, XNFilterEvents, &filter, nullptr);
    if (filter & ~static_cast<unsigned long>(KeyPressMask | KeyReleaseMask)) {
        XWindowAttributes attributes = {};
        XGetWindowAttributes(p.display, p.window, &attributes);
        XSelectInput(p.display, p.window, attributes.your_event_mask | static_cast<long>(filter));
    }
    XSetICFocus(p.ic);
}

// One lookup through the input context. A result longer than `buffer`
// (a long commit of the compose file or a server) is looked up again, as
// Xlib asks, into the record's buffer, which holds the longest commit the
// XIM protocol can carry. Returns the bytes; *length 0 when there are none.
static const char *tw_x11_lookup(XKeyEvent *event, char *buffer, int size, int *length, KeySym *sym) {
    TwX11 &p = tw.x11;
    Status status = XLookupNone;
    const char *bytes = buffer;
    *length = Xutf8LookupString(p.ic, event, buffer, size, sym, &status);
    if (status == XBufferOverflow && *length <= static_cast<int>(sizeof p.long_text)) {
        bytes = p.long_text;
        *length = Xutf8LookupString(p.ic, event, p.long_text, sizeof p.long_text, sym, &status);
    }
    if (status != XLookupChars && status != XLookupBoth) *length = 0;
    if (status != XLookupKeySym && status != XLookupBoth) *sym = NoSymbol;
    return bytes;
}

static int tw_x11_utf8_text(const char *bytes, int length, bool deliver);

// Typed text after the key callback, as WM_CHAR follows WM_KEYDOWN. Control
// characters come as the Windows build gives them (tw_control_text); Shift+Tab
// types a tab, the Delete key nothing.
// NOTE: on Windows the text is a WM_CHAR of its own that TranslateMessage
// posts behind the key's message, and Alt+key makes WM_SYSCHAR, which
// reaches no callback (FINDINGS.md j). So no text once the key callback
// has quit or destroyed the window (the pass ends before the WM_CHAR: Esc's
// 27 never arrived on Windows, but did here; the core's retrieval rule), and
// none while Alt (Mod1) is held: alt+a typed
// 'a' here under xdotool. AltGr is ISO_Level3_Shift on Mod5, not Mod1,
// and its characters still come, as they do on Windows.
static void tw_x11_text(XKeyEvent *event) {
    if (!tw_retrieval_live() || (event->state & Mod1Mask)) return;
    char buffer[64];
    KeySym sym = NoSymbol;
    int length = 0;
    const char *bytes = buffer;
    if (tw.x11.ic)
        bytes = tw_x11_lookup(event, buffer, sizeof buffer, &length, &sym);
    else
        XLookupString(event, buffer, sizeof buffer, &sym, nullptr);
    if (sym == XK_Delete || sym == XK_KP_Delete) return;
    // NOTE: Xlib's UTF-8 lookup gives the Unicode keysyms of Latin-1
    // characters (0x10000E9, bound by any client) as one Latin-1 byte, not
    // UTF-8 (FINDINGS.md section t): where the bytes are no UTF-8 and a
    // keysym came with them, the keysym is the text.
    if (event->state & ControlMask) {
        tw_event_char(tw_control_text(sym, (event->state & ShiftMask) != 0));
    } else if (length > 0 && (sym == NoSymbol || tw_x11_utf8_text(bytes, length, false) == 0)) {
        tw_x11_utf8_text(bytes, length, true);
    } else {
        tw_event_char(tw_keysym_text(sym));
    }
}

// The input method's commit: only after it has taken a press, since the
// local method's lookup of a keycode-0 event reads the composition that
// press left.
static void tw_x11_commit(XKeyEvent *event) {
    TwX11 &p = tw.x11;
    if (!p.ic || !p.im_composing || event->type != KeyPress || !tw_retrieval_live()) return;
    char buffer[64];
    KeySym sym = NoSymbol;
    int length = 0;
    const char *bytes = tw_x11_lookup(event, buffer, sizeof buffer, &length, &sym);
    if (length > 0)
        tw_x11_utf8_text(bytes, length, true);
    else
        tw_event_char(tw_keysym_text(sym));
}

// UTF-8 to code points, delivered or only counted: returns the number of
// malformed sequences. A malformed sequence (a stray continuation byte, a
// lead byte without its continuations, an overlong form) is dropped, and the
// decoding goes on at the next byte; what is left is checked by the core.
static int tw_x11_utf8_text(const char *bytes, int length, bool deliver) {
    int malformed = 0;
    for (int i = 0; i < length;) {
        unsigned int c = static_cast<unsigned char>(bytes[i++]);
        int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : 0;
        if (extra == 0) {
            if (c >= 0x80)
                ++malformed;
            else if (deliver)
                tw_event_char(c);
            continue;
        }
        unsigned int codepoint = c & (0x3Fu >> extra);
        int k = 0;
        for (; k < extra && i < length; ++k, ++i) {
            unsigned int next = static_cast<unsigned char>(bytes[i]);
            if ((next & 0xC0) != 0x80) break;
            codepoint = (codepoint << 6) | (next & 0x3Fu);
        }
        static const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        if (k != extra || codepoint < smallest[extra])
            ++malformed;
        else if (deliver)
            tw_event_char(codepoint);
    }
    return malformed;
}
