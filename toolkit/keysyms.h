// The keyboard's tables that every backend speaking X keysyms or Linux input
// codes shares (X11 today; a Wayland backend gets the same keysyms from its
// keymap and the same evdev codes): which toolkit code a keysym gives, the
// character it types, and where a key sits on the keyboard. Keysyms are plain
// numbers here, so no window-system header is needed.
#ifndef TARNWICK_KEYSYMS_H
#define TARNWICK_KEYSYMS_H

// tw_keysym_code's answers that are not a code.
constexpr int TW_CODE_BY_POSITION = -1;  // a character with no code of its own
constexpr int TW_CODE_NONE = -2;         // a key that has no code at all

// The toolkit code of a key whose symbol (unshifted; the keypad's as Num Lock
// has it) is `keysym`, or one of the two answers above.
int tw_keysym_code(unsigned long keysym);
// The code the US layout gives the key at this position (a USB HID usage of
// the keyboard page), or TW_CODE_NONE: the code of a character key whose
// character has none of its own, as Windows layouts give every key a code.
int tw_position_code(int usage);
// For a key with no known position (a keycode that a program bound to a
// symbol the layout lacks): the US code of the key that types this character
// unshifted, or TW_CODE_NONE.
int tw_character_code(unsigned long keysym);

// The character a keysym types, 0 for none: Latin-1 and Unicode keysyms by
// arithmetic, the legacy sets by the table keysymdef.h states, and the
// keyboard's control keys (Backspace 8, Tab and Shift+Tab 9, Enter 13,
// Esc 27). Delete and dead keys type nothing.
unsigned int tw_keysym_text(unsigned long keysym);
// What a key types while Ctrl is held (and Alt is not), 0 for nothing: the
// values the Windows build gives under Wine (docs/api.md has the table).
// `keysym` is the key's symbol with Shift applied.
unsigned int tw_control_text(unsigned long keysym, bool shift);

// The USB HID usage (keyboard page) of the key with this Linux input code
// (evdev, as the X server's evdev keycodes less 8 and Wayland's keycodes
// carry it), 0 for a key the keyboard page has no usage for.
int tw_evdev_usage(int code);

#endif
