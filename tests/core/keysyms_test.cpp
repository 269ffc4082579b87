// The keyboard tables shared by the keysym backends: a keysym's code, the
// US code of a key's position, a keysym's text, Ctrl's text, and a Linux
// input code's HID usage. Rows are the documented table of docs/api.md.
#include <gtest/gtest.h>

#include <string>

#include "keysyms.h"

static std::string hex(unsigned long v) {
    // Ample even for a 64-bit value: the prefix, 16 digits and the terminator take 19 bytes.
    char text[32];
    snprintf(text, sizeof text, "0x%lX", v);
    return text;
}

// A keysym either settles the code itself, leaves it to the key's position, or has none. For ';'
// the answer is TW_CODE_BY_POSITION, and usage 0x33 in the next test then supplies 186.
TEST(Keysyms, CodesAreTheWindowsBuildsOrTheKeysPosition) {
    // Several keysyms share a code: both cases of a letter, left and right Shift (16), and keypad
    // Home with Home (0xFF50). F1 to F12 keep their keysym values, but F13 to F24 run from 124:
    // 0xFFD5 - 0xFFCA = 11, and 124 + 11 = 135.
    const struct {
        unsigned long keysym;
        int code;
    } rows[] = {
        {'a', 97}, {'A', 97}, {'z', 122}, {'5', 53}, {' ', 32},
        {'+', 187}, {',', 188}, {'-', 189}, {'.', 190},  // the same on every Windows layout
        {';', TW_CODE_BY_POSITION}, {0xE9, TW_CODE_BY_POSITION},      // semicolon, eacute
        {0x6D6, TW_CODE_BY_POSITION}, {0xFE52, TW_CODE_BY_POSITION},  // Cyrillic_zhe, dead_circumflex
        {0x1000436, TW_CODE_BY_POSITION},                             // U+0436 as a Unicode keysym
        {0xFF08, 8}, {0xFF09, 9}, {0xFE20, 9}, {0xFF0D, 13}, {0xFF8D, 13}, {0xFF1B, 27},
        {0xFFFF, 46}, {0xFF63, 45}, {0xFF61, 44}, {0xFF15, 44}, {0xFF13, 19}, {0xFF6B, 3},
        {0xFF50, 0xFF50}, {0xFF57, 0xFF57}, {0xFFBE, 0xFFBE}, {0xFFC9, 0xFFC9},  // Home, End, F1, F12
        {0xFFCA, 124}, {0xFFD5, 135},                                            // F13, F24
        {0xFFB0, 96}, {0xFFB9, 105}, {0xFF9D, 12}, {0xFF95, 0xFF50}, {0xFF9F, 46},  // the keypad
        {0xFFAA, 106}, {0xFFAB, 107}, {0xFFAC, 110}, {0xFFAD, 109}, {0xFFAE, 110}, {0xFFAF, 111},
        {0xFFBD, 146},                                                // KP_Equal
        {0xFFE1, 16}, {0xFFE2, 16}, {0xFFE3, 17}, {0xFFE4, 17}, {0xFFE9, 18}, {0xFFEA, 18},
        {0xFE03, 18},                                                 // AltGr
        {0xFFEB, 91}, {0xFFEC, 92}, {0xFF67, 93}, {0xFFE5, 20}, {0xFF7F, 144}, {0xFF14, 145},
        {0x1008FF26, 166}, {0x1008FF27, 167}, {0x1008FF73, 168}, {0x1008FF28, 169},
        {0x1008FF1B, 170}, {0x1008FF30, 171}, {0x1008FF18, 172}, {0x1008FF12, 173},
        {0x1008FF11, 174}, {0x1008FF13, 175}, {0x1008FF17, 176}, {0x1008FF16, 177},
        {0x1008FF15, 178}, {0x1008FF14, 179}, {0x1008FF19, 180}, {0x1008FF32, 181},
        {0x1008FF5D, 182}, {0x1008FF1D, 183}, {0x1008FF2F, 95},
        {0xFF20, TW_CODE_NONE}, {0xFFFFFF, TW_CODE_NONE}, {0x1008FF2A, TW_CODE_NONE},  // Multi_key, VoidSymbol, PowerOff
        {0x100D800, TW_CODE_NONE}, {0x1110000, TW_CODE_NONE}, {0x1000000, TW_CODE_NONE},   // no scalar values
        {0, TW_CODE_NONE},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every wrong row, labelled by its
    // keysym in hex.
    for (const auto &row : rows) EXPECT_EQ(tw_keysym_code(row.keysym), row.code) << hex(row.keysym);
}

// Letters run in step with the usages: 0x14 - 0x04 = 16, and 'a' + 16 is 'q'. Digits start at '1',
// so '0' follows '9' at 0x27. Escape (0x29) and Enter (0x28) have no position code, since their
// keysyms already fix 27 and 13 in the test above.
TEST(Keysyms, APositionGivesTheUsLayoutsCode) {
    const struct {
        int usage, code;
    } rows[] = {
        {0x04, 'a'}, {0x14, 'q'}, {0x1D, 'z'}, {0x1E, '1'}, {0x26, '9'}, {0x27, '0'}, {0x2C, ' '},
        {0x2D, 189}, {0x2E, 187}, {0x2F, 219}, {0x30, 221}, {0x31, 220}, {0x33, 186}, {0x34, 222},
        {0x35, 192}, {0x36, 188}, {0x37, 190}, {0x38, 191}, {0x64, 226}, {0x68, 124}, {0x73, 135},
        {0x29, TW_CODE_NONE}, {0x28, TW_CODE_NONE}, {0, TW_CODE_NONE}, {0x74, TW_CODE_NONE},
    };
    for (const auto &row : rows) EXPECT_EQ(tw_position_code(row.usage), row.code) << hex(row.usage);
    // The same US codes reached from a character: ';' agrees with usage 0x33 and '<' with 0x64. A
    // character such as eacute gives TW_CODE_NONE here, although its keysym asks for the position.
    EXPECT_EQ(tw_character_code(';'), 186);
    EXPECT_EQ(tw_character_code('<'), 226);
    EXPECT_EQ(tw_character_code(0xE9), TW_CODE_NONE);
}

TEST(Keysyms, TextOfEveryKindOfKeysym) {
    const struct {
        unsigned long keysym;
        // Zero means the key types nothing, as for Delete, dead keys and arrows. Unicode keysyms
        // lose their 0x1000000 offset, so 0x101F600 becomes 0x1F600, without a check for
        // surrogates or range. Keypad digits and operators sit 0xFF80 above their character:
        // 0xFFB1 - 0xFF80 = 0x31, '1'; keypad space at 0xFF80 itself is an exception.
        unsigned int text;
    } rows[] = {
        {'a', 'a'}, {'~', '~'}, {' ', ' '}, {0xE9, 0xE9}, {0xFF, 0xFF},   // Latin-1
        {0x6D6, 0x436}, {0x7EB, 0x3BB}, {0x20AC, 0x20AC}, {0x13BD, 0x153}, // zhe, lambda, euro, oe
        {0x1A1, 0x104}, {0xCE0, 0x5D0}, {0xDA1, 0xE01}, {0x4B1, 0x30A2},    // Aogonek, alef, ko kai, a
        {0x101F600, 0x1F600}, {0x100D800, 0xD800}, {0x1110000, 0x110000},  // the core drops the last two
        {0xFF08, 8}, {0xFF09, 9}, {0xFE20, 9}, {0xFF0D, 13}, {0xFF8D, 13}, {0xFF1B, 27},
        {0xFFB1, '1'}, {0xFFAA, '*'}, {0xFFAC, ','}, {0xFFAF, '/'}, {0xFFBD, '='}, {0xFF80, ' '},
        {0xFFFF, 0}, {0xFF9F, 0}, {0xFE52, 0}, {0xFFE1, 0}, {0xFF51, 0}, {0x1008FF12, 0},
        {0x7FF, 0}, {0x100, 0}, {0x9DF, 0},                               // keysyms no character has
    };
    for (const auto &row : rows) EXPECT_EQ(tw_keysym_text(row.keysym), row.text) << hex(row.keysym);
}

// Letters and the bracket group keep their low five bits: 'a' is 0x61 and gives 1, '{' is 0x7B and
// gives 27 just as '[' does. The mask must not reach digits or other punctuation, or '2' (0x32)
// would give 18 instead of nothing. Keypad digits and characters beyond ASCII keep their ordinary
// text.
TEST(Keysyms, CtrlTypesTheWindowsBuildsControlCharacters) {
    const struct {
        unsigned long keysym;
        // Shift decides the result for space and Return, which type ' ' and '\n' without it and
        // nothing with it; Backspace gives 8 either way.
        bool shift;
        unsigned int text;
    } rows[] = {
        {'a', false, 1}, {'A', true, 1}, {'z', false, 26}, {'Z', true, 26},
        {'[', false, 27}, {'\\', false, 28}, {']', false, 29},
        {'{', true, 27}, {'|', true, 28}, {'}', true, 29},
        {'^', true, 30}, {'_', true, 31}, {'~', true, 30},
        {'`', false, 0}, {'@', true, 0}, {'2', false, 0}, {'1', false, 0}, {'6', false, 0},
        {'8', false, 0}, {'-', false, 0}, {'=', false, 0}, {';', false, 0}, {'/', false, 0},
        {' ', false, ' '}, {' ', true, 0},
        {0xFF0D, false, '\n'}, {0xFF0D, true, 0}, {0xFF8D, false, '\n'},
        {0xFF08, false, 8}, {0xFF08, true, 8}, {0xFF1B, false, 27},
        {0xFF09, false, 0}, {0xFE20, true, 0},
        {0xFFB1, false, '1'}, {0xFFAB, false, '+'},
        {0xE9, false, 0xE9}, {0x6C6, false, 0x444}, {0xF6, false, 0xF6}, {0xFFFF, false, 0}, {0xFE52, false, 0},
    };
    // The suffix tells apart rows that differ in shift alone, such as the two for 0xFF0D.
    for (const auto &row : rows)
        EXPECT_EQ(tw_control_text(row.keysym, row.shift), row.text) << hex(row.keysym) << (row.shift ? " shift" : "");
}

// Input codes follow the keyboard's rows, not the alphabet, so 'a' is 30 and 'z' is 44. The result
// feeds the position lookup tested above: code 16 gives usage 0x14, which is 'q'. Zero means no
// usage, and it must also come back for gaps such as 84 and for codes outside the range, such as
// -8 and 1000.
TEST(Keysyms, LinuxInputCodesGiveTheirHidUsages) {
    const struct {
        int code, usage;
    } rows[] = {
        {1, 0x29}, {2, 0x1E}, {11, 0x27}, {14, 0x2A}, {15, 0x2B}, {16, 0x14}, {28, 0x28},
        {29, 0xE0}, {30, 0x04}, {42, 0xE1}, {43, 0x31}, {44, 0x1D}, {54, 0xE5}, {56, 0xE2},
        {57, 0x2C}, {58, 0x39}, {59, 0x3A}, {68, 0x43}, {69, 0x53}, {71, 0x5F}, {79, 0x59},
        {82, 0x62}, {83, 0x63}, {86, 0x64}, {87, 0x44}, {88, 0x45}, {96, 0x58}, {97, 0xE4},
        {98, 0x54}, {99, 0x46}, {100, 0xE6}, {102, 0x4A}, {103, 0x52}, {108, 0x51}, {111, 0x4C},
        {113, 0x7F}, {117, 0x67}, {119, 0x48}, {125, 0xE3}, {126, 0xE7}, {127, 0x65}, {138, 0x75},
        {183, 0x68}, {194, 0x73},
        {0, 0}, {84, 0}, {101, 0}, {139, 0}, {182, 0}, {195, 0}, {-8, 0}, {1000, 0},
    };
    for (const auto &row : rows) EXPECT_EQ(tw_evdev_usage(row.code), row.usage) << row.code;
}
