// Keysyms to toolkit codes and to text. A key's code is what the Windows
// build gives the same key (its virtual-key code, or the X keysym for the
// special keys that carry one), so that the two backends agree; where Wine
// reports a key differently from Windows itself, the code is Windows' (the
// table in docs/api.md says which).
#include "keysyms.h"

// X keysyms (keysymdef.h and XF86keysym.h) of the keys whose code their
// symbol decides.
static const struct {
    unsigned long keysym;
    int code;
} tw_keysym_codes[] = {
    {0xFF08, 8},     // BackSpace
    {0xFF09, 9},     // Tab
    {0xFE20, 9},     // ISO_Left_Tab: Shift+Tab
    {0xFF0B, 12},    // Clear
    {0xFF0D, 13},    // Return
    {0xFF13, 19},    // Pause
    {0xFF14, 145},   // Scroll_Lock
    {0xFF15, 44},    // Sys_Req: Alt+Print, VK_SNAPSHOT as on Windows
    {0xFF1B, 27},    // Escape
    {0xFF58, 12},    // Begin
    {0xFF60, 41},    // Select
    {0xFF61, 44},    // Print
    {0xFF62, 43},    // Execute
    {0xFF63, 45},    // Insert
    {0xFF67, 93},    // Menu
    {0xFF69, 3},     // Cancel
    {0xFF6A, 47},    // Help
    {0xFF6B, 3},     // Break: Ctrl+Pause, VK_CANCEL as on Windows
    {0xFF7F, 144},   // Num_Lock
    {0xFF89, 9},     // KP_Tab
    {0xFF8D, 13},    // KP_Enter
    {0xFF95, 0xFF50}, {0xFF96, 0xFF51}, {0xFF97, 0xFF52}, {0xFF98, 0xFF53},  // KP_Home..KP_Right
    {0xFF99, 0xFF54}, {0xFF9A, 0xFF55}, {0xFF9B, 0xFF56}, {0xFF9C, 0xFF57},  // KP_Down..KP_End
    {0xFF9D, 12},    // KP_Begin: keypad 5 without Num Lock, VK_CLEAR
    {0xFF9E, 45},    // KP_Insert
    {0xFF9F, 46},    // KP_Delete
    {0xFFAA, 106},   // KP_Multiply
    {0xFFAB, 107},   // KP_Add
    {0xFFAC, 110},   // KP_Separator: the keypad's decimal key where the sign is a comma
    {0xFFAD, 109},   // KP_Subtract
    {0xFFAE, 110},   // KP_Decimal
    {0xFFAF, 111},   // KP_Divide
    {0xFFBD, 146},   // KP_Equal: VK_OEM_NEC_EQUAL, Windows' keypad '='
    {0xFFE1, 16}, {0xFFE2, 16},  // Shift_L, Shift_R
    {0xFFE3, 17}, {0xFFE4, 17},  // Control_L, Control_R
    {0xFFE5, 20},    // Caps_Lock
    {0xFFE6, 20},    // Shift_Lock
    {0xFFE7, 18}, {0xFFE8, 18}, {0xFFE9, 18}, {0xFFEA, 18},  // Meta_L/R, Alt_L/R
    {0xFE03, 18},    // ISO_Level3_Shift, AltGr: Windows reports it as the right Alt
    {0xFFEB, 91}, {0xFFEC, 92},  // Super_L, Super_R: the Windows keys
    {0xFFFF, 46},    // Delete
    // Multimedia and browser keys: VK_BROWSER_*, VK_VOLUME_*, VK_MEDIA_*,
    // VK_LAUNCH_*, by the consumer controls Windows gives those codes.
    {0x1008FF26, 166},  // XF86Back
    {0x1008FF27, 167},  // XF86Forward
    {0x1008FF29, 168},  // XF86Refresh
    {0x1008FF73, 168},  // XF86Reload
    {0x1008FF28, 169},  // XF86Stop
    {0x1008FF1B, 170},  // XF86Search
    {0x1008FF30, 171},  // XF86Favorites
    {0x1008FF18, 172},  // XF86HomePage
    {0x1008FF12, 173},  // XF86AudioMute
    {0x1008FF11, 174},  // XF86AudioLowerVolume
    {0x1008FF13, 175},  // XF86AudioRaiseVolume
    {0x1008FF17, 176},  // XF86AudioNext
    {0x1008FF16, 177},  // XF86AudioPrev
    {0x1008FF15, 178},  // XF86AudioStop
    {0x1008FF14, 179},  // XF86AudioPlay
    {0x1008FF31, 179},  // XF86AudioPause
    {0x1008FF19, 180},  // XF86Mail
    {0x1008FF32, 181},  // XF86AudioMedia: VK_LAUNCH_MEDIA_SELECT
    {0x1008FF5D, 182},  // XF86Explorer: VK_LAUNCH_APP1, the "computer" key
    {0x1008FF33, 182},  // XF86MyComputer
    {0x1008FF1D, 183},  // XF86Calculator: VK_LAUNCH_APP2
    {0x1008FF2F, 95},   // XF86Sleep: VK_SLEEP
};

// Keysyms that type a character: Latin-1 printable, the legacy character
// sets below the keyboard's own 0xFExx/0xFFxx keys, dead keys, and the
// Unicode keysyms of Unicode scalar values (a keysym any client can bind
// to a key may name a surrogate, 0, or no code point at all).
static bool tw_character_keysym(unsigned long keysym) {
    if (keysym >= 0x1000000) {
        unsigned long c = keysym - 0x1000000;
        return c >= 1 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    return (keysym >= 0x21 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym < 0xFE00) ||
           (keysym >= 0xFE50 && keysym <= 0xFE8F);
}

// Letters and digits are their own code whatever the layout, as on Windows;
// so are the four characters whose Windows code is the same on every layout
// (VK_OEM_PLUS, _COMMA, _MINUS, _PERIOD). Any other character takes its
// key's position.
int tw_keysym_code(unsigned long keysym) {
    if (keysym >= 'a' && keysym <= 'z') return static_cast<int>(keysym);
    if (keysym >= 'A' && keysym <= 'Z') return static_cast<int>(keysym) + ('a' - 'A');
    if ((keysym >= '0' && keysym <= '9') || keysym == ' ') return static_cast<int>(keysym);
    if (keysym >= '+' && keysym <= '.') return 0xBB + static_cast<int>(keysym - '+');
    if (keysym >= 0xFF50 && keysym <= 0xFF57) return static_cast<int>(keysym);  // Home..End
    if (keysym >= 0xFFBE && keysym <= 0xFFC9) return static_cast<int>(keysym);  // F1..F12
    if (keysym >= 0xFFCA && keysym <= 0xFFD5) return 0x7C + static_cast<int>(keysym - 0xFFCA);  // F13..F24
    if (keysym >= 0xFFB0 && keysym <= 0xFFB9) return 0x60 + static_cast<int>(keysym - 0xFFB0);  // KP_0..KP_9
    for (const auto &row : tw_keysym_codes)
        if (row.keysym == keysym) return row.code;
    return tw_character_keysym(keysym) ? TW_CODE_BY_POSITION : TW_CODE_NONE;
}

// The US layout's codes by position: letters, digits, the space bar, the
// punctuation keys (VK_OEM_*) and F13..F24.
int tw_position_code(int usage) {
    static const unsigned char punctuation[] = {
        0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xDC, 0xBA, 0xDE, 0xC0, 0xBC, 0xBE, 0xBF,  // 0x2D..0x38
    };
    if (usage >= 0x04 && usage <= 0x1D) return 'a' + (usage - 0x04);
    if (usage >= 0x1E && usage <= 0x26) return '1' + (usage - 0x1E);
    if (usage == 0x27) return '0';
    if (usage == 0x2C) return ' ';
    if (usage >= 0x2D && usage <= 0x38) return punctuation[usage - 0x2D];
    if (usage == 0x64) return 0xE2;  // the key between left Shift and Z: VK_OEM_102
    if (usage >= 0x68 && usage <= 0x73) return 0x7C + (usage - 0x68);  // F13..F24
    return TW_CODE_NONE;
}

int tw_character_code(unsigned long keysym) {
    static const struct {
        unsigned char character, code;
    } keys[] = {
        {';', 0xBA}, {'=', 0xBB}, {'/', 0xBF}, {'`', 0xC0}, {'[', 0xDB},
        {'\\', 0xDC}, {']', 0xDD}, {'\'', 0xDE}, {'<', 0xE2},
    };
    for (const auto &key : keys)
        if (keysym == key.character) return key.code;
    return TW_CODE_NONE;
}

static const struct {
    unsigned short keysym, ucs;
} tw_legacy_keysyms[] = {
#include "keysym_ucs.inc"
};

static unsigned int tw_legacy_text(unsigned long keysym) {
    int low = 0, high = static_cast<int>(sizeof tw_legacy_keysyms / sizeof tw_legacy_keysyms[0]) - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        if (tw_legacy_keysyms[mid].keysym == keysym) return tw_legacy_keysyms[mid].ucs;
        if (tw_legacy_keysyms[mid].keysym < keysym)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return 0;
}

// The keyboard's keys that type a control character or the keypad's
// characters: X gives the keypad's keysyms for both.
static unsigned int tw_function_text(unsigned long keysym) {
    switch (keysym) {
    case 0xFF08: return 8;     // BackSpace
    case 0xFF09:               // Tab
    case 0xFE20:               // ISO_Left_Tab: Shift+Tab types a tab, as on Windows
    case 0xFF89: return 9;     // KP_Tab
    case 0xFF0D:               // Return
    case 0xFF8D: return 13;    // KP_Enter
    case 0xFF1B: return 27;    // Escape
    case 0xFF80: return ' ';   // KP_Space
    case 0xFFBD: return '=';   // KP_Equal
    }
    if (keysym >= 0xFFAA && keysym <= 0xFFB9) return static_cast<unsigned int>(keysym - 0xFF80);  // * + , - . / 0..9
    return 0;
}

unsigned int tw_keysym_text(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<unsigned int>(keysym);
    if (keysym >= 0x1000000 && keysym <= 0x1FFFFFF) return static_cast<unsigned int>(keysym - 0x1000000);
    if (keysym >= 0xFE00) return tw_function_text(keysym);
    return tw_legacy_text(keysym);
}

// NOTE: measured under Wine 8 with the US layout (FINDINGS.md section t):
// Ctrl with a letter types its control character (1 to 26, with or without
// Shift); Ctrl with '[' '\' ']' and their shifted '{' '|' '}', and with '^',
// '_' and '~', types what X's own control rule makes of them (27 to 31);
// Ctrl+Space types a space, Ctrl+Enter a line feed (neither with Shift as
// well), Ctrl+Backspace a backspace; the keypad keeps its characters; every
// other ASCII key types nothing (digits, '`', '@', Tab, the other
// punctuation), and a character beyond ASCII is typed as it is (Ctrl+ö on
// the German layout types ö, Ctrl with a Cyrillic letter that letter).
// X itself makes 0 of Ctrl+Space and Ctrl+2, and 27 to 31 of Ctrl+3 to 7.
unsigned int tw_control_text(unsigned long keysym, bool shift) {
    if ((keysym >= 'A' && keysym <= '_') || (keysym >= 'a' && keysym <= '~'))
        return static_cast<unsigned int>(keysym & 0x1F);
    switch (keysym) {
    case ' ': return shift ? 0 : ' ';
    case 0xFF0D:
    case 0xFF8D: return shift ? 0 : '\n';  // Return, KP_Enter
    case 0xFF08: return 8;                 // BackSpace
    case 0xFF1B: return 27;                // Escape
    }
    if (keysym >= 0xFFAA && keysym <= 0xFFBD) return tw_function_text(keysym);  // the keypad
    unsigned int text = tw_keysym_text(keysym);
    return text >= 0x80 ? text : 0;
}
