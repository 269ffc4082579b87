// Keys, buttons, the wheel, pointer motion and typed text, with the key
// codes and modifier bits that the Windows build gives for the same input.
#include <X11/keysym.h>

#include "internal.h"

static void tw_x11_update_modifiers(unsigned int state);
static void tw_x11_text(XKeyEvent *event);

// The X state is that of before the event: a Shift press does not carry
// ShiftMask yet. Windows' GetKeyState already reports the key down during
// its own press, so a modifier key's own event sets or clears its bit.
void tw_x11_key_event(XKeyEvent *event, bool filtered) {
    int down = event->type == KeyPress;
    tw_x11_update_modifiers(event->state);
    int code = tw_x11_translate_key(event);
    int own_bit = code == 16 ? TW_MOD_SHIFT : code == 17 ? TW_MOD_CTRL : code == 18 ? TW_MOD_ALT : 0;
    if (own_bit) tw.modifiers = down ? (tw.modifiers | own_bit) : (tw.modifiers & ~own_bit);
    if (code >= 0) tw_event_key(static_cast<int>(event->keycode), code, 0, down, event->x, event->y);
    // NOTE: on Windows the text is a WM_CHAR of its own that TranslateMessage
    // posts behind the key's message, and Alt+key makes WM_SYSCHAR, which
    // reaches no callback (FINDINGS.md j). So no text once the key callback
    // has quit (the pass ends before the WM_CHAR: Esc's 27 never arrived on
    // Windows, but did here), and none while Alt (Mod1) is held: alt+a typed
    // 'a' here under xdotool. AltGr is ISO_Level3_Shift on Mod5, not Mod1,
    // and its characters still come, as they do on Windows.
    if (down && !filtered && !tw.quit && !tw.destroyed && !(event->state & Mod1Mask))
        tw_x11_text(event);
}

static bool tw_x11_inside(int x, int y) {
    return x >= 0 && y >= 0 && x < tw.win_width && y < tw.win_height;
}

// NOTE: X grabs the pointer for the window while a button is held, so motion
// and the release outside the window still arrive; Windows, without
// SetCapture, sends neither (see the edge cases of its input messages).
// Events outside the client area are dropped to behave the same, unless the
// program asked for them (twSetDragCapture): X's own grab is the capture.
void tw_x11_input_event(XEvent *event) {
    switch (event->type) {
    case ButtonPress:
    case ButtonRelease: {
        XButtonEvent &b = event->xbutton;
        int state = event->type == ButtonPress ? TW_DOWN : TW_UP;
        if (b.button == Button4 || b.button == Button5) {
            // A notch of the wheel is a press and a release of its button.
            if (state == TW_DOWN) tw_event_wheel(b.button == Button4 ? 120 : -120, b.x, b.y);
            return;
        }
        int button = b.button == Button1   ? TW_LEFT_BUTTON
                     : b.button == Button2 ? TW_MIDDLE_BUTTON
                     : b.button == Button3 ? TW_RIGHT_BUTTON
                                           : -1;
        if (button < 0) return;
        if (state == TW_UP && !tw_x11_inside(b.x, b.y) && !tw.drag_capture) return;
        tw_x11_update_modifiers(b.state);
        tw_event_button(button, state, b.x, b.y);
        return;
    }
    case MotionNotify: {
        XMotionEvent &m = event->xmotion;
        if (!tw_x11_inside(m.x, m.y) && !tw.drag_capture) return;
        tw_event_motion((m.state & (Button1Mask | Button2Mask | Button3Mask)) != 0, m.x, m.y);
        return;
    }
    }
}

static void tw_x11_update_modifiers(unsigned int state) {
    int bits = 0;
    if (state & ShiftMask) bits |= TW_MOD_SHIFT;
    if (state & ControlMask) bits |= TW_MOD_CTRL;
    if (state & Mod1Mask) bits |= TW_MOD_ALT;
    tw.modifiers = bits;
}

// X keysyms of keys without a character, or whose character is not their
// Windows code, and that code (the Windows virtual-key table). Punctuation
// keys get the codes of the US layout's keys of the same character.
static const struct {
    KeySym sym;
    int code;
} tw_x11_key_table[] = {
    {XK_BackSpace, 0x08}, {XK_Tab, 0x09}, {XK_ISO_Left_Tab, 0x09}, {XK_Clear, 0x0C},
    {XK_Return, 0x0D}, {XK_KP_Enter, 0x0D}, {XK_Pause, 0x13}, {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B}, {XK_Print, 0x2C}, {XK_Insert, 0x2D}, {XK_Delete, 0x2E},
    {XK_Help, 0x2F}, {XK_Super_L, 0x5B}, {XK_Super_R, 0x5C}, {XK_Menu, 0x5D},
    {XK_Num_Lock, 0x90}, {XK_Scroll_Lock, 0x91},
    {XK_Shift_L, 0x10}, {XK_Shift_R, 0x10}, {XK_Control_L, 0x11}, {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12}, {XK_Alt_R, 0x12}, {XK_Meta_L, 0x12}, {XK_Meta_R, 0x12},
    {XK_ISO_Level3_Shift, 0x12},
    {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B}, {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F},
    {XK_KP_Home, TW_KEY_HOME}, {XK_KP_Left, TW_KEY_LEFT}, {XK_KP_Up, TW_KEY_UP},
    {XK_KP_Right, TW_KEY_RIGHT}, {XK_KP_Down, TW_KEY_DOWN}, {XK_KP_Prior, TW_KEY_PAGE_UP},
    {XK_KP_Next, TW_KEY_PAGE_DOWN}, {XK_KP_End, TW_KEY_END}, {XK_KP_Begin, 0x0C},
    {XK_KP_Insert, 0x2D}, {XK_KP_Delete, 0x2E},
    {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD},
    {XK_period, 0xBE}, {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
    {XK_plus, 0xBB},  // VK_OEM_PLUS is the '+' key of every layout
};

// VK_OEM_8, the code Windows' layouts give keys of miscellaneous characters.
static const int tw_x11_other_character_key = 0xDF;

// Keysyms that type a character: Latin-1 and the legacy character sets,
// dead keys, and the Unicode keysyms; not the keyboard's function keys.
static bool tw_x11_character_keysym(KeySym sym) {
    return (sym >= 0x20 && sym < 0xFE00) || (sym >= XK_dead_grave && sym <= 0xFE8F) ||
           (sym & 0xFF000000ul) == 0x01000000ul;
}

// The key's own symbol, unshifted, so that letters are lower case whatever
// Shift and Caps Lock say; only the keypad goes by its current symbol,
// because Num Lock decides there between digits and navigation, as on
// Windows. -1: a key with no Windows code.
int tw_x11_translate_key(XKeyEvent *event) {
    KeySym sym = XLookupKeysym(event, 0);
    if (IsKeypadKey(sym)) {
        KeySym shifted = NoSymbol;
        char ignored[8];
        XLookupString(event, ignored, sizeof ignored, &shifted, nullptr);
        if (shifted != NoSymbol) sym = shifted;
    }
    if (sym >= XK_Home && sym <= XK_End) return static_cast<int>(sym);  // TW_KEY_HOME..END
    if (sym >= XK_F1 && sym <= XK_F12) return static_cast<int>(sym);    // TW_KEY_F1..F12
    if (sym >= XK_F13 && sym <= XK_F24) return static_cast<int>(sym - XK_F13) + 0x7C;
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<int>(sym - XK_KP_0) + 0x60;
    if (sym >= XK_a && sym <= XK_z) return static_cast<int>(sym);
    if (sym >= XK_0 && sym <= XK_9) return static_cast<int>(sym);
    if (sym == XK_space) return ' ';
    for (const auto &entry : tw_x11_key_table)
        if (entry.sym == sym) return entry.code;
    // NOTE: Windows layouts give the keys of the top row the digit codes
    // whatever they type unshifted (the French layout's é key is '2'); X
    // has the digit on the shifted level there (setxkbmap fr: eacute, then
    // 2). Any other key that types a character Windows has no code for
    // arrives under Wine as VK_OEM_8, 223 (é through xdotool's spare
    // keycode, FINDINGS.md o); here it had no key callback at all. A real
    // Windows layout may give one of the other OEM codes for it, which only
    // a table per layout could tell.
    KeySym shifted = XLookupKeysym(event, 1);
    if (shifted >= XK_0 && shifted <= XK_9) return static_cast<int>(shifted);
    if (tw_x11_character_keysym(sym)) return tw_x11_other_character_key;
    return -1;
}

// An input method for text where one opens: it knows every keyboard layout's
// symbols as Unicode. Without one, text comes from the symbol alone.
void tw_x11_open_input_context() {
    TwX11 &p = tw.x11;
    p.im = XOpenIM(p.display, nullptr, nullptr, nullptr);
    if (!p.im) return;
    p.ic = XCreateIC(p.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                     p.window, XNFocusWindow, p.window, nullptr);
    if (p.ic) XSetICFocus(p.ic);
}

static void tw_x11_utf8_text(const char *bytes, int length);
static unsigned int tw_x11_keysym_to_ucs(KeySym sym, const char *bytes, int length);

// X gives the Delete key the character DEL; Windows types nothing with it
// (Ctrl+Backspace is what types DEL there).
static bool tw_x11_delete_key(KeySym sym) { return sym == XK_Delete || sym == XK_KP_Delete; }

// Typed text after the key callback, as WM_CHAR follows WM_KEYDOWN; control
// characters (Enter 13, Backspace 8, Esc 27, Ctrl+A 1) come through as on
// Windows.
static void tw_x11_text(XKeyEvent *event) {
    TwX11 &p = tw.x11;
    char buffer[64];
    KeySym sym = NoSymbol;
    if (p.ic) {
        Status status = 0;
        int length = Xutf8LookupString(p.ic, event, buffer, sizeof buffer, &sym, &status);
        if (tw_x11_delete_key(sym)) return;
        if (status == XLookupChars || status == XLookupBoth) tw_x11_utf8_text(buffer, length);
        return;
    }
    int length = XLookupString(event, buffer, sizeof buffer, &sym, nullptr);
    if (tw_x11_delete_key(sym)) return;
    unsigned int codepoint = tw_x11_keysym_to_ucs(sym, buffer, length);
    if (codepoint) tw_event_char(codepoint);
}

static void tw_x11_utf8_text(const char *bytes, int length) {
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

// Without an input method: Unicode symbols carry their code point, Latin-1
// symbols are their own code point, and the control characters come from
// the bytes XLookupString made.
static unsigned int tw_x11_keysym_to_ucs(KeySym sym, const char *bytes, int length) {
    if ((sym & 0xFF000000ul) == 0x01000000ul) return static_cast<unsigned int>(sym & 0x00FFFFFFul);
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) {
        if (length == 1 && static_cast<unsigned char>(bytes[0]) < 0x20)
            return static_cast<unsigned char>(bytes[0]);  // Ctrl+letter
        return static_cast<unsigned int>(sym);
    }
    if (length == 1) return static_cast<unsigned char>(bytes[0]);
    return 0;
}
