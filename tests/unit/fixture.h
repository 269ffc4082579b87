// The fixture every unit test starts from: a fresh simulated platform, a
// fresh toolkit record and the demo's variables at their start values.
#ifndef TARNWICK_TESTS_FIXTURE_H
#define TARNWICK_TESTS_FIXTURE_H

#include <gtest/gtest.h>

#include "demo_state.h"
#include "sim.h"
#include "internal.h"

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
