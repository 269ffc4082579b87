// The fixture every unit test starts from: a fresh simulated platform, a
// fresh toolkit record and the demo's variables at their start values.
#ifndef TARNWICK_TESTS_FIXTURE_H
#define TARNWICK_TESTS_FIXTURE_H

#include <gtest/gtest.h>

#include "demo.h"
#include "sim.h"
#include "win32_platform.h"

inline void reset_demo_state() {
    cam_theta = 0;
    cam_phi = 25;
    cam_dist = 8;
    dof_pos = Vec3{0, 0, 0};
    dof_rot = Quat{0, 0, 0, 1};
    anim = 0;
    for (int &down : mouse_down) down = 0;
    mouse_x = mouse_y = 0;
    is_fullscreen = 0;
    restore_width = restore_height = 0;
}

class Fresh : public ::testing::Test {
protected:
    void SetUp() override { reset(sim::wine_like_driver()); }
    void reset(const sim::Driver &driver) {
        sim::reset(driver);
        tw = TwState();
        reset_demo_state();
    }
    // twInit and twOpenWindow as the demo calls them.
    void open(int mode = TW_MODE_DOUBLE | TW_MODE_DEPTH, int width = 1024, int height = 768) {
        twInit(nullptr, nullptr);
        twSetWindowSize(width, height);
        twSetDisplayMode(mode);
        twOpenWindow("tarnwick test");
    }
};

#endif
