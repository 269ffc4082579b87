// Input for tests on a wlroots compositor (sway): a virtual keyboard and a
// virtual pointer that stay plugged in while the tool runs, driven by one
// command a line on standard input, each answered "ok" on standard output
// once the compositor has handled it (or "error: ..." without ending).
//
//   move X Y             the pointer to (X, Y) of the output layout
//   rmove DX DY          the pointer moved by (DX, DY), as a mouse moves it
//                        (relative motion; a locked pointer stays put)
//   down N | up N        button N: 1 left, 2 middle, 3 right, 8 back, 9 forward
//   wheel N              one notch: 4 up, 5 down, 6 left, 7 right
//   scroll DX DY         a distance without notches, as a touchpad scrolls
//                        (positive: right, down)
//   key KEYS             press and release, KEYS as xdotool's: shift+a, alt+F4
//   keydown KEYS | keyup KEYS
//   type TEXT            UTF-8 text, one key each; a character the keymap
//                        lacks goes on a spare key bound for it, as xdotool
//                        does on X
//   layout NAME          the keyboard's layout from now on (us, fr, de...),
//                        as setxkbmap changes it on X
//
// The keyboard starts with the US layout of the evdev rules, so the
// compositor's clients see real key positions (KEY_A is 'a'), as XTest
// gives on X; key names are looked up in the layout of the moment.
#include <linux/input-event-codes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <string>
#include <vector>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

wl_display *display;
wl_seat *seat;
wl_output *output;
zwlr_virtual_pointer_manager_v1 *pointer_manager;
zwp_virtual_keyboard_manager_v1 *keyboard_manager;
zwlr_virtual_pointer_v1 *pointer;
zwp_virtual_keyboard_v1 *keyboard;
int output_width = 0, output_height = 0;

xkb_context *context;
xkb_keymap *us_keymap;  // the layout asked for (US at the start)
xkb_keymap *keymap;  // the one the compositor has now
xkb_state *state;
uint32_t sent_mods[4] = {~0u, ~0u, ~0u, ~0u};

uint32_t now_ms() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void mode(void *, wl_output *, uint32_t flags, int32_t w, int32_t h, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        output_width = w;
        output_height = h;
    }
}
void geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *,
              const char *, int32_t) {}
void done(void *, wl_output *) {}
void scale(void *, wl_output *, int32_t) {}
const wl_output_listener output_listener = {geometry, mode, done, scale, nullptr, nullptr};

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (strcmp(interface, wl_output_interface.name) == 0 && !output) {
        output = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        wl_output_add_listener(output, &output_listener, nullptr);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointer_manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void global_remove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registry_listener = {global, global_remove};

// The keymap goes to the compositor as a file it maps.
void send_keymap(xkb_keymap *map) {
    char *text = xkb_keymap_get_as_string(map, XKB_KEYMAP_FORMAT_TEXT_V1);
    size_t size = strlen(text) + 1;
    int fd = memfd_create("tw-wl-input-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
        fprintf(stderr, "wl-input: cannot pass the keymap\n");
        exit(1);
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
    close(fd);
    free(text);
    if (state) xkb_state_unref(state);
    keymap = map;
    state = xkb_state_new(map);
    for (uint32_t &m : sent_mods) m = ~0u;
}

// A virtual keyboard's modifiers are the client's to state after each key.
void key(xkb_keycode_t code, bool down) {
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code - 8,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    uint32_t mods[4] = {xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE)};
    if (memcmp(mods, sent_mods, sizeof mods) != 0) {
        zwp_virtual_keyboard_v1_modifiers(keyboard, mods[0], mods[1], mods[2], mods[3]);
        memcpy(sent_mods, mods, sizeof mods);
    }
}

// The key and level that give a keysym in the current keymap: 0 if none.
xkb_keycode_t find_key(xkb_keysym_t sym, int *level) {
    xkb_keycode_t min = xkb_keymap_min_keycode(keymap), max = xkb_keymap_max_keycode(keymap);
    for (int l = 0; l < 2; ++l) {
        for (xkb_keycode_t k = min; k <= max; ++k) {
            const xkb_keysym_t *syms = nullptr;
            int n = xkb_keymap_key_get_syms_by_level(keymap, k, 0, static_cast<xkb_level_index_t>(l), &syms);
            if (n == 1 && syms[0] == sym) {
                *level = l;
                return k;
            }
        }
    }
    return 0;
}

xkb_keycode_t modifier_key(const std::string &name) {
    const char *sym = name == "shift"   ? "Shift_L"
                      : name == "ctrl"  ? "Control_L"
                      : name == "alt"   ? "Alt_L"
                      : name == "super" ? "Super_L"
                                        : nullptr;
    if (!sym) return 0;
    int level = 0;
    return find_key(xkb_keysym_from_name(sym, XKB_KEYSYM_NO_FLAGS), &level);
}

// KEYS: modifiers and a key name joined by '+'. Shift is added for a
// keysym that sits on the second level.
bool keys_of(const std::string &keys, std::vector<xkb_keycode_t> *out) {
    size_t start = 0;
    for (;;) {
        size_t plus = keys.find('+', start);
        std::string part = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (plus == std::string::npos && modifier_key(part)) {
            out->push_back(modifier_key(part));  // a modifier alone: keydown shift
            return true;
        }
        if (plus == std::string::npos) {
            xkb_keysym_t sym = xkb_keysym_from_name(part.c_str(), XKB_KEYSYM_NO_FLAGS);
            if (sym == XKB_KEY_NoSymbol) sym = xkb_keysym_from_name(part.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
            int level = 0;
            xkb_keycode_t k = sym == XKB_KEY_NoSymbol ? 0 : find_key(sym, &level);
            if (!k) return false;
            if (level == 1) out->push_back(modifier_key("shift"));
            out->push_back(k);
            return true;
        }
        xkb_keycode_t m = modifier_key(part);
        if (!m) return false;
        out->push_back(m);
        start = plus + 1;
    }
}

// Released in the order pressed, modifiers first, as xdotool's key does.
void press_all(const std::vector<xkb_keycode_t> &keys, bool press, bool release) {
    if (press)
        for (xkb_keycode_t k : keys) key(k, true);
    if (release)
        for (xkb_keycode_t k : keys) key(k, false);
}

// A keymap of the US layout with one more key, <I248>, for the keysym.
xkb_keymap *spare_keymap(xkb_keysym_t sym) {
    char name[64];
    xkb_keysym_get_name(sym, name, sizeof name);
    std::string text =
        "xkb_keymap { xkb_keycodes { include \"evdev+aliases(qwerty)\" };"
        " xkb_types { include \"complete\" }; xkb_compat { include \"complete\" };"
        " xkb_symbols { include \"pc+us+inet(evdev)\" key <I248> { [ " +
        std::string(name) + " ] }; }; };";
    return xkb_keymap_new_from_string(context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                      XKB_KEYMAP_COMPILE_NO_FLAGS);
}

bool type_text(const std::string &text) {
    for (size_t i = 0; i < text.size();) {
        unsigned c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (text[i] & 0x3Fu);
        xkb_keysym_t sym = xkb_utf32_to_keysym(cp);
        if (sym == XKB_KEY_NoSymbol) return false;
        int level = 0;
        xkb_keycode_t k = find_key(sym, &level);
        if (k) {
            std::vector<xkb_keycode_t> keys;
            if (level == 1) keys.push_back(modifier_key("shift"));
            keys.push_back(k);
            press_all(keys, true, true);
        } else {
            xkb_keymap *spare = spare_keymap(sym);
            if (!spare) return false;
            send_keymap(spare);
            wl_display_roundtrip(display);
            key(248, true);
            key(248, false);
            wl_display_roundtrip(display);
            send_keymap(us_keymap);
            xkb_keymap_unref(spare);
        }
        wl_display_roundtrip(display);
    }
    return true;
}

xkb_keymap *layout_keymap(const char *layout) {
    xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
    return xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

uint32_t button_code(int n) {
    switch (n) {
    case 1: return BTN_LEFT;
    case 2: return BTN_MIDDLE;
    case 3: return BTN_RIGHT;
    case 8: return BTN_SIDE;
    case 9: return BTN_EXTRA;
    }
    return 0;
}

bool run(const std::string &line) {
    char word[16] = {};
    int consumed = 0;
    if (sscanf(line.c_str(), "%15s %n", word, &consumed) < 1) return false;
    std::string verb = word, rest = line.substr(static_cast<size_t>(consumed));
    if (verb == "move") {
        int x = 0, y = 0;
        if (sscanf(rest.c_str(), "%d %d", &x, &y) != 2 || x < 0 || y < 0) return false;
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), static_cast<uint32_t>(x),
                                                static_cast<uint32_t>(y),
                                                static_cast<uint32_t>(output_width),
                                                static_cast<uint32_t>(output_height));
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "rmove") {
        int dx = 0, dy = 0;
        if (sscanf(rest.c_str(), "%d %d", &dx, &dy) != 2) return false;
        zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int(dx), wl_fixed_from_int(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "down" || verb == "up") {
        uint32_t b = button_code(atoi(rest.c_str()));
        if (!b) return false;
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), b,
                                       verb == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                      : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "wheel") {
        int n = atoi(rest.c_str());
        if (n < 4 || n > 7) return false;
        uint32_t axis = n <= 5 ? WL_POINTER_AXIS_VERTICAL_SCROLL : WL_POINTER_AXIS_HORIZONTAL_SCROLL;
        int notch = (n == 4 || n == 6) ? -1 : 1;
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, now_ms(), axis, wl_fixed_from_int(15 * notch), notch);
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "scroll") {
        int dx = 0, dy = 0;
        if (sscanf(rest.c_str(), "%d %d", &dx, &dy) != 2) return false;
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_FINGER);
        if (dx) zwlr_virtual_pointer_v1_axis(pointer, now_ms(), WL_POINTER_AXIS_HORIZONTAL_SCROLL, wl_fixed_from_int(dx));
        if (dy) zwlr_virtual_pointer_v1_axis(pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        std::vector<xkb_keycode_t> keys;
        if (!keys_of(rest, &keys)) return false;
        press_all(keys, verb != "keyup", verb != "keydown");
        return true;
    }
    if (verb == "type") return type_text(rest);
    if (verb == "layout") {
        xkb_keymap *map = layout_keymap(rest.c_str());
        if (!map) return false;
        send_keymap(map);
        xkb_keymap_unref(us_keymap);
        us_keymap = map;
        return true;
    }
    return false;
}

}  // namespace

int main() {
    display = wl_display_connect(nullptr);
    if (!display) {
        fprintf(stderr, "wl-input: no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!seat || !pointer_manager || !keyboard_manager || output_width <= 0) {
        fprintf(stderr, "wl-input: the compositor offers no virtual keyboard and pointer\n");
        return 1;
    }
    pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer_manager, seat);
    keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    us_keymap = layout_keymap("us");
    if (!us_keymap) {
        fprintf(stderr, "wl-input: no US keymap\n");
        return 1;
    }
    send_keymap(us_keymap);
    wl_display_roundtrip(display);

    char buffer[4096];
    while (fgets(buffer, sizeof buffer, stdin)) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        bool ok = run(line);
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "wl-input: the compositor went away\n");
            return 1;
        }
        if (ok) puts("ok");
        else printf("error: %s\n", line.c_str());
        fflush(stdout);
    }
    return 0;
}
