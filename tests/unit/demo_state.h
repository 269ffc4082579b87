// The demo's process-wide variables back at their start values, for the unit
// tests and the fuzz target, which run many programs in one process. The
// values come from demo.h, where the variables' own definitions take them, so
// a changed start reaches the tests.
#ifndef TARNWICK_TESTS_DEMO_STATE_H
#define TARNWICK_TESTS_DEMO_STATE_H

#include "demo.h"

inline void reset_demo_state() {
    cam_theta = demo_start_theta;
    cam_phi = demo_start_phi;
    cam_dist = demo_start_dist;
    dof_pos = demo_rest_pos;
    dof_rot = demo_rest_rot;
    anim = 0;
    for (int &down : mouse_down) down = 0;
    mouse_x = mouse_y = 0;
    is_fullscreen = 0;
    restore_width = restore_height = 0;
}

#endif
