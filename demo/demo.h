// The demo's process-wide state and callbacks, shared between its files.
#ifndef TARNWICK_DEMO_H
#define TARNWICK_DEMO_H

#include "tw_shapes.h"  // Vec3, tw_sincos

struct Quat {
    float x, y, z, w;  // vector part first, scalar last
};

// Where the camera and the cube start. The definitions of the variables
// below take these values, and a program run again in the same process (the
// unit tests, the fuzz target) puts them back from here.
constexpr float demo_start_theta = 0;
constexpr float demo_start_phi = 25;  // above the scene, looking down
constexpr float demo_start_dist = 8;
// The cube's resting place: no offset and no turn. A device button also
// returns the cube here.
constexpr Vec3 demo_rest_pos = {0, 0, 0};
constexpr Quat demo_rest_rot = {0, 0, 0, 1};

// Camera (degrees, degrees, scene units).
extern float cam_theta;
extern float cam_phi;
extern float cam_dist;

// Six-degree-of-freedom placement of the cube.
extern Vec3 dof_pos;
extern Quat dof_rot;

// Animation flag: 1 while the torus spins and demo_idle is registered.
extern int anim;

// Mouse and fullscreen bookkeeping; these and anim start at zero.
extern int mouse_down[8];
extern int mouse_x, mouse_y;
extern int is_fullscreen;
extern int restore_width, restore_height;

// Startup and frame.
int demo_main(int argc, char **argv);
int demo_display_mode(int argc, char **argv, bool *multisample, bool *srgb);
void demo_display();
void demo_reshape(int width, int height);

// The scene's objects, drawn between the light and the floor.
void demo_draw_objects();
void demo_idle();

// Six-degree-of-freedom device and its arithmetic.
void demo_dof_move(int x, int y, int z);
void demo_dof_turn(int rx, int ry, int rz);
void demo_dof_button(int button, int state);
float inv_sqrt(float x);
void vec3_cross(Vec3 *out, const Quat *u, const Quat *v);
void quat_from_axis_angle(Quat *out, float angle, float x, float y, float z);
void quat_mul(Quat *a, const Quat *b);
void quat_rotate(Quat *q, float angle, float x, float y, float z);
void quat_to_matrix(float m[16], const Quat *q);

// Keyboard and mouse.
void demo_key(int key, int x, int y);
void demo_button(int button, int state, int x, int y);
void demo_drag(int x, int y);
void demo_hover(int x, int y);

#endif
