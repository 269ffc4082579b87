// The neutral key tables: a keysym (X11 and xkbcommon share the numbers) to
// the toolkit's key code, and a Linux input event code (the key's position,
// which XKB keycodes carry plus 8) to its USB HID usage. Plain numbers, so
// that no window system's header is needed: the keysyms are those of
// X11/keysymdef.h, the input codes those of linux/input-event-codes.h.
#include "internal.h"

namespace {

// Keysyms of keys without a character, or whose character is not their
// code, and that code (the Windows virtual-key table the toolkit's codes
// come from). Punctuation keys get the codes of the US layout's keys of the
// same character.
struct TwKeysymCode {
    unsigned long sym;
    int code;
};
constexpr TwKeysymCode tw_keysym_table[] = {
    {0xFF08, 0x08},  // BackSpace
    {0xFF09, 0x09},  // Tab
    {0xFE20, 0x09},  // ISO_Left_Tab
    {0xFF0B, 0x0C},  // Clear
    {0xFF0D, 0x0D},  // Return
    {0xFF8D, 0x0D},  // KP_Enter
    {0xFF13, 0x13},  // Pause
    {0xFFE5, 0x14},  // Caps_Lock
    {0xFF1B, 0x1B},  // Escape
    {0xFF61, 0x2C},  // Print
    {0xFF63, 0x2D},  // Insert
    {0xFFFF, 0x2E},  // Delete
    {0xFF6A, 0x2F},  // Help
    {0xFFEB, 0x5B},  // Super_L
    {0xFFEC, 0x5C},  // Super_R
    {0xFF67, 0x5D},  // Menu
    {0xFF7F, 0x90},  // Num_Lock
    {0xFF14, 0x91},  // Scroll_Lock
    {0xFFE1, 0x10},  // Shift_L
    {0xFFE2, 0x10},  // Shift_R
    {0xFFE3, 0x11},  // Control_L
    {0xFFE4, 0x11},  // Control_R
    {0xFFE9, 0x12},  // Alt_L
    {0xFFEA, 0x12},  // Alt_R
    {0xFFE7, 0x12},  // Meta_L
    {0xFFE8, 0x12},  // Meta_R
    {0xFE03, 0x12},  // ISO_Level3_Shift (AltGr)
    {0xFFAA, 0x6A},  // KP_Multiply
    {0xFFAB, 0x6B},  // KP_Add
    {0xFFAC, 0x6C},  // KP_Separator
    {0xFFAD, 0x6D},  // KP_Subtract
    {0xFFAE, 0x6E},  // KP_Decimal
    {0xFFAF, 0x6F},  // KP_Divide
    {0xFF95, TW_KEY_HOME},       // KP_Home
    {0xFF96, TW_KEY_LEFT},       // KP_Left
    {0xFF97, TW_KEY_UP},         // KP_Up
    {0xFF98, TW_KEY_RIGHT},      // KP_Right
    {0xFF99, TW_KEY_DOWN},       // KP_Down
    {0xFF9A, TW_KEY_PAGE_UP},    // KP_Prior
    {0xFF9B, TW_KEY_PAGE_DOWN},  // KP_Next
    {0xFF9C, TW_KEY_END},        // KP_End
    {0xFF9D, 0x0C},              // KP_Begin
    {0xFF9E, 0x2D},              // KP_Insert
    {0xFF9F, 0x2E},              // KP_Delete
    {0x003B, 0xBA},  // semicolon
    {0x003D, 0xBB},  // equal
    {0x002C, 0xBC},  // comma
    {0x002D, 0xBD},  // minus
    {0x002E, 0xBE},  // period
    {0x002F, 0xBF},  // slash
    {0x0060, 0xC0},  // grave
    {0x005B, 0xDB},  // bracketleft
    {0x005C, 0xDC},  // backslash
    {0x005D, 0xDD},  // bracketright
    {0x0027, 0xDE},  // apostrophe
    {0x003C, 0xE2},  // less
    {0x002B, 0xBB},  // plus: VK_OEM_PLUS is the '+' key of every layout
};

// VK_OEM_8, the code Windows' layouts give keys of miscellaneous characters.
constexpr int tw_other_character_key = 0xDF;

// Keysyms that type a character: Latin-1 and the legacy character sets,
// dead keys (dead_grave 0xFE50 to 0xFE8F), and the Unicode keysyms; not the
// keyboard's function keys.
bool tw_character_keysym(unsigned long sym) {
    return (sym >= 0x20 && sym < 0xFE00) || (sym >= 0xFE50 && sym <= 0xFE8F) ||
           (sym & 0xFF000000ul) == 0x01000000ul;
}

}  // namespace

int tw_keysym_to_code(unsigned long sym) {
    if (sym >= 0xFF50 && sym <= 0xFF57) return static_cast<int>(sym);  // Home..End: TW_KEY_*
    if (sym >= 0xFFBE && sym <= 0xFFC9) return static_cast<int>(sym);  // F1..F12: TW_KEY_F*
    if (sym >= 0xFFCA && sym <= 0xFFD5) return static_cast<int>(sym - 0xFFCA) + 0x7C;  // F13..F24
    if (sym >= 0xFFB0 && sym <= 0xFFB9) return static_cast<int>(sym - 0xFFB0) + 0x60;  // KP_0..KP_9
    if (sym >= 'a' && sym <= 'z') return static_cast<int>(sym);
    if (sym >= '0' && sym <= '9') return static_cast<int>(sym);
    if (sym == ' ') return ' ';
    for (const TwKeysymCode &entry : tw_keysym_table)
        if (entry.sym == sym) return entry.code;
    if (tw_character_keysym(sym)) return tw_other_character_key;
    return -1;
}

bool tw_keysym_is_keypad(unsigned long sym) { return sym >= 0xFF80 && sym <= 0xFFBD; }

namespace {

// Linux input codes from KEY_ESC (1) on, and the keyboard page's usage of
// the same position; 0 where the position has none.
constexpr unsigned char tw_usage_by_code[] = {
    0x00, 0x29, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23,  //   0: -, Esc, 1..6
    0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E, 0x2A, 0x2B,  //   8: 7..0, minus, equal, BackSpace, Tab
    0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C,  //  16: Q W E R T Y U I
    0x12, 0x13, 0x2F, 0x30, 0x28, 0xE0, 0x04, 0x16,  //  24: O P [ ] Enter LCtrl A S
    0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33,  //  32: D F G H J K L ;
    0x34, 0x35, 0xE1, 0x31, 0x1D, 0x1B, 0x06, 0x19,  //  40: ' ` LShift \ Z X C V
    0x05, 0x11, 0x10, 0x36, 0x37, 0x38, 0xE5, 0x55,  //  48: B N M , . / RShift KP*
    0xE2, 0x2C, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E,  //  56: LAlt Space CapsLock F1..F5
    0x3F, 0x40, 0x41, 0x42, 0x43, 0x53, 0x47, 0x5F,  //  64: F6..F10 NumLock ScrollLock KP7
    0x60, 0x61, 0x56, 0x5C, 0x5D, 0x5E, 0x57, 0x59,  //  72: KP8 KP9 KP- KP4 KP5 KP6 KP+ KP1
    0x5A, 0x5B, 0x62, 0x63, 0x00, 0x94, 0x64, 0x44,  //  80: KP2 KP3 KP0 KP. - Zenkaku 102nd F11
    0x45, 0x87, 0x92, 0x93, 0x8A, 0x88, 0x8B, 0x8C,  //  88: F12 Ro Katakana Hiragana Henkan KatHira Muhenkan KPJPComma
    0x58, 0xE4, 0x54, 0x46, 0xE6, 0x00, 0x4A, 0x52,  //  96: KPEnter RCtrl KP/ SysRq RAlt LineFeed Home Up
    0x4B, 0x50, 0x4F, 0x4D, 0x51, 0x4E, 0x49, 0x4C,  // 104: PgUp Left Right End Down PgDn Insert Delete
    0x00, 0x7F, 0x81, 0x80, 0x66, 0x67, 0x00, 0x48,  // 112: Macro Mute VolDown VolUp Power KP= KP+- Pause
    0x00, 0x85, 0x90, 0x91, 0x89, 0xE3, 0xE7, 0x65,  // 120: Scale KP, Hangeul Hanja Yen LMeta RMeta Compose
    0x78, 0x79, 0x00, 0x7A, 0x00, 0x7C, 0x00, 0x7D,  // 128: Stop Again Props Undo Front Copy Open Paste
    0x7E, 0x7B, 0x75,                                // 136: Find Cut Help
};

}  // namespace

int tw_linux_key_to_usage(int code) {
    constexpr int count = static_cast<int>(sizeof tw_usage_by_code);
    if (code >= 0 && code < count) return tw_usage_by_code[code];
    if (code >= 183 && code <= 194) return code - 183 + 0x68;  // KEY_F13..KEY_F24
    return 0;
}
