// The demo's first frame as bare GL calls, for the scene floors (Win32 + WGL
// in scene_floor.cpp, Xlib + GLX in ../x11_scene_floor, wayland-client + EGL
// in ../wl_floor): the same state the demo sets after opening its
// window, the same projection its resize callback makes of a 1024 x 768
// client area, and the same frame its draw callback draws with every switch
// at its default (camera at its start, the torus still, the cube at rest, no
// -ms or -srgb). The shapes come from the shapes library, so the vertices are
// the demo's to the bit; everything else is written out here with the values
// of demo/demo.cpp and demo/scene.cpp, which this must follow when they
// change.
#ifndef TARNWICK_BENCH_SCENE_H
#define TARNWICK_BENCH_SCENE_H

#include <GL/gl.h>

#include "tarnwick.h"

// The shapes ask the toolkit whether the context has immediate mode; the
// floor's classic context always has.
int tw_immediate_mode() { return 1; }

// What demo_main enables once the window is open.
inline void scene_setup() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

// demo_reshape.
inline void scene_reshape(int width, int height) {
    const float half_height = 0.23315f;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    double half_width = static_cast<double>(aspect) * half_height;
    glFrustum(-half_width, half_width, -half_height, half_height, 0.5, 500.0);
}

// demo_display up to its swap, with demo_draw_objects at the start values:
// the cube's rotation matrix is the identity, its offset (0, 0, 0).
inline void scene_draw() {
    float light_position[4] = {-1, 2, 3, 0};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -8);
    glRotatef(25, 1, 0, 0);
    glRotatef(0, 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);

    glPushMatrix();
    twTorus(0.3f, 1.0f, 16, 24);
    glPopMatrix();

    twSphere(0.4f, 16, 8);

    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glPushMatrix();
    glTranslatef(-2.5f, 0, 0);
    glMultMatrixf(identity);
    twCube(1.5f);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(2.5f, -1, 0);
    glRotatef(-90, 1, 0, 0);
    twCone(1.1f, 2.0f, 16, 2);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0, -0.5f, 2.5f);
    glFrontFace(GL_CW);
    twTeapot(1.0f);
    glFrontFace(GL_CCW);
    glPopMatrix();

    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-5, -1.3f, 5);
    glVertex3f(5, -1.3f, 5);
    glVertex3f(5, -1.3f, -5);
    glVertex3f(-5, -1.3f, -5);
    glEnd();
}

#endif
