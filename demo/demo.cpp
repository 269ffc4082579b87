// Startup, the frame around the scene objects, and the projection.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string.h>

#include "demo.h"
#include "tarnwick.h"

float cam_theta = demo_start_theta;
float cam_phi = demo_start_phi;
float cam_dist = demo_start_dist;

int demo_main(int argc, char **argv) {
    bool multisample = false, srgb = false;
    int mode = demo_display_mode(argc, argv, &multisample, &srgb);

    twInit(&argc, argv);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(mode);
    twOpenWindow("tarnwick test");

    twOnDraw(demo_display);
    twOnResize(demo_reshape);
    twOnKey(demo_key);
    twOnButton(demo_button);
    twOnDrag(demo_drag);
    twOnHover(demo_hover);
    twOnDofMove(demo_dof_move);
    twOnDofTurn(demo_dof_turn);
    twOnDofButton(demo_dof_button);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Enabled whether or not the format delivered them; without the
    // capability the switch simply shows nothing.
    if (multisample) glEnable(GL_MULTISAMPLE);
    if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);

    twRun();
    return 0;
}

// Exact, case-sensitive switches; anything else is ignored without a word.
int demo_display_mode(int argc, char **argv, bool *multisample, bool *srgb) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-ms") == 0)
            *multisample = true;
        else if (strcmp(argv[i], "-srgb") == 0)
            *srgb = true;
    }
    int mode = TW_MODE_DOUBLE | TW_MODE_DEPTH;
    if (*multisample) mode |= TW_MODE_MULTISAMPLE;
    if (*srgb) mode |= TW_MODE_SRGB;
    return mode;
}

void demo_display() {
    // w = 0: a directional light, fixed in the scene because it is set after
    // the camera transform.
    float light_position[4] = {-1, 2, 3, 0};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -cam_dist);
    glRotatef(cam_phi, 1, 0, 0);
    glRotatef(cam_theta, 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);

    demo_draw_objects();

    // Counter-clockwise seen from above: the floor vanishes from below.
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-5, -1.3f, 5);
    glVertex3f(5, -1.3f, 5);
    glVertex3f(5, -1.3f, -5);
    glVertex3f(-5, -1.3f, -5);
    glEnd();

    twSwapBuffers();
}

// A fixed vertical half-extent of 0.5 * tan 25 degrees at the near plane
// gives a 50-degree vertical field of view; only the width follows the
// window.
void demo_reshape(int width, int height) {
    const float half_height = 0.23315f;
    // A minimised window reports 0 by 0: keep the last projection rather
    // than hand GL an infinite aspect or an empty frustum.
    if (width <= 0 || height <= 0) return;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    double half_width = static_cast<double>(aspect) * half_height;
    glFrustum(-half_width, half_width, -half_height, half_height, 0.5, 500.0);
}
