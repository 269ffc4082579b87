// The demo's process-wide variables back at their start values, for the unit
// tests and the fuzz target, which run many programs in one process.
#ifndef TARNWICK_TESTS_DEMO_STATE_H
#define TARNWICK_TESTS_DEMO_STATE_H

#include "demo.h"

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

#endif
