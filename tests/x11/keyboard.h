// Real keyboard input for the native tests: raw keycodes pressed through
// the server (XTest, on a connection of the test's own, as a user's keyboard
// would), layouts switched with setxkbmap, and a record of what the toolkit
// delivered. Every sequence ends with a sentinel key (Pause, pressed and
// released): once its release is in, everything the sequence made is in,
// so no test waits a fixed time to prove that nothing more came.
#ifndef TARNWICK_TESTS_X11_KEYBOARD_H
#define TARNWICK_TESTS_X11_KEYBOARD_H

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <vector>

#include "harness.h"

static std::vector<std::string> key_events;
static bool key_detail = false;    // key lines carry position, modifiers and repeat
static bool quit_on_escape = false;

static void key_line(const char *what, int code) {
    std::string line = std::string(what) + " " + std::to_string(code);
    if (key_detail) {
        char extra[64];
        snprintf(extra, sizeof extra, " p0x%02X m%d r%d", twPhysicalKey(), twModifiers(), twKeyRepeat());
        line += extra;
    }
    key_events.push_back(line);
}
static void on_key(int code, int, int) {
    key_line("key", code);
    if (quit_on_escape && code == 27) twQuit();
}
static void on_key_up(int code, int, int) { key_line("up", code); }
static void on_char(unsigned int codepoint) { key_events.push_back("char " + std::to_string(codepoint)); }

static void listen_to_keys() {
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnSpecial(on_key);
    twOnSpecialUp(on_key_up);
    twOnChar(on_char);
}

inline Display *xtest_display() {
    static Display *d = XOpenDisplay(nullptr);
    return d;
}

// The sentinel: Pause (keycode 127 on the evdev keymap), whose code is 19
// on every layout the tests use.
static const int sentinel_keycode = 127;

// Plays "+K" (press keycode K), "-K" (release), "=K" (both), then the
// sentinel, and pumps the loop until the sentinel's release arrived (5 s at
// most). Returns what arrived before the sentinel.
inline std::vector<std::string> play(const std::string &sequence) {
    Display *d = xtest_display();
    key_events.clear();
    std::string all = sequence + " =" + std::to_string(sentinel_keycode);
    for (size_t i = 0; i < all.size();) {
        size_t end = all.find(' ', i);
        if (end == std::string::npos) end = all.size();
        std::string token = all.substr(i, end - i);
        i = end + 1;
        if (token.size() < 2) continue;
        unsigned int keycode = static_cast<unsigned int>(atoi(token.c_str() + 1));
        if (token[0] == '+' || token[0] == '=') XTestFakeKeyEvent(d, keycode, True, 0);
        if (token[0] == '-' || token[0] == '=') XTestFakeKeyEvent(d, keycode, False, 0);
    }
    XSync(d, False);
    auto is_sentinel = [](const std::string &e, const char *what) {
        std::string prefix = std::string(what) + " 19";
        return e == prefix || e.rfind(prefix + " ", 0) == 0;
    };
    auto sentinel_in = [&] {
        for (const std::string &e : key_events)
            if (is_sentinel(e, "up")) return true;
        return false;
    };
    if (!pump_until(sentinel_in, 5000)) printf("the sentinel key never arrived after \"%s\"\n", sequence.c_str());
    std::vector<std::string> before;
    for (const std::string &e : key_events) {
        if (is_sentinel(e, "key") || is_sentinel(e, "up")) break;
        before.push_back(e);
    }
    return before;
}

inline void set_layout(const char *name) {
    std::string command = std::string("setxkbmap ") + name;
    CHECK_EQ(system(command.c_str()), 0);
    play("");  // the toolkit's connection has read the new keymap
}

inline std::string joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const std::string &e : lines) all += (all.empty() ? "" : ";") + e;
    return all;
}

inline void expect_lines(const std::string &what, const std::vector<std::string> &got, const std::string &want) {
    std::string all = joined(got);
    if (all == want) return;
    ++check_failures;
    printf("%s:\n   got  %s\n   want %s\n", what.c_str(), all.c_str(), want.c_str());
    fflush(stdout);
}

#endif
