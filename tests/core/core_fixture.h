// A fresh record and fake for every test, and callbacks that write what they
// were given into the fake's log.
#ifndef TARNWICK_CORE_FIXTURE_H
#define TARNWICK_CORE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "internal.h"

inline void log_line(const std::string &line) { fake.log.push_back(line); }

inline void on_draw() { log_line("draw"); }
inline void on_idle() { log_line("idle"); }
inline void on_resize(int w, int h) { log_line("resize:" + std::to_string(w) + "x" + std::to_string(h)); }
inline void on_key(int k, int x, int y) {
    log_line("key:" + std::to_string(k) + "@" + std::to_string(x) + "," + std::to_string(y));
}
inline void on_key_up(int k, int, int) { log_line("key_up:" + std::to_string(k)); }
inline void on_special(int k, int, int) { log_line("special:" + std::to_string(k)); }
inline void on_special_up(int k, int, int) { log_line("special_up:" + std::to_string(k)); }
inline void on_button(int b, int s, int x, int y) {
    log_line("button:" + std::to_string(b) + "," + std::to_string(s) + "@" + std::to_string(x) +
             "," + std::to_string(y));
}
inline void on_drag(int x, int y) { log_line("drag:" + std::to_string(x) + "," + std::to_string(y)); }
inline void on_hover(int x, int y) { log_line("hover:" + std::to_string(x) + "," + std::to_string(y)); }
inline void on_visibility(int v) { log_line("visibility:" + std::to_string(v)); }
inline void on_wheel(int d, int x, int y) {
    log_line("wheel:" + std::to_string(d) + "@" + std::to_string(x) + "," + std::to_string(y));
}
inline void on_char(unsigned c) { log_line("char:" + std::to_string(c)); }

struct Core : ::testing::Test {
    void SetUp() override { tw_fake_reset(); }

    // An open, shown window with a draw callback: the state after
    // twOpenWindow and the demo's registration, with the log emptied.
    void open_shown() {
        fake.on_open = [] { tw_event_visibility(1); };
        twOpenWindow("t");
        twOnDraw(on_draw);
        fake.log.clear();
    }
    // The same with nothing left pending.
    void open_settled() {
        open_shown();
        tw.redraw_pending = 0;
        tw.reshape_pending = 0;
    }
};

#endif
