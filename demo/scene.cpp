// The five objects between the light and the floor, and the animation.
#include <GL/gl.h>

#include "demo.h"
#include "tarnwick.h"

int anim = 0;

static float demo_torus_angle();

void demo_draw_objects() {
    glPushMatrix();
    if (anim) {
        float angle = demo_torus_angle();
        glRotatef(angle, 1, 0, 0);
        glRotatef(angle, 0, 1, 0);
    }
    twTorus(0.3f, 1.0f, 16, 24);
    glPopMatrix();

    twSphere(0.4f, 16, 8);  // inside the torus's hole; no transform of its own

    glPushMatrix();
    glTranslatef(static_cast<float>(dof_pos.x - 2.5), dof_pos.y, dof_pos.z);
    float rotation[16];
    quat_to_matrix(rotation, &dof_rot);
    glMultMatrixf(rotation);
    twCube(1.5f);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(2.5f, -1, 0);
    glRotatef(-90, 1, 0, 0);  // the cone's +Z becomes the scene's +Y
    twCone(1.1f, 2.0f, 16, 2);
    glPopMatrix();

    // The teapot's quads run clockwise seen from outside.
    glPushMatrix();
    glTranslatef(0, -0.5f, 2.5f);
    glFrontFace(GL_CW);
    twTeapot(1.0f);
    glFrontFace(GL_CCW);
    glPopMatrix();
}

// 0.1 degree per millisecond. The elapsed time is reduced to whole turns of
// 3600 ms in integers before it becomes a float, so the angle keeps its
// fractions however long the animation runs; read as unsigned, the clock
// stays right past 2^31 ms where the query turns negative.
static float demo_torus_angle() {
    unsigned ms = static_cast<unsigned>(twQuery(TWQ_ELAPSED_MS));
    return static_cast<float>(ms % 3600u) * 0.1f;
}

void demo_idle() { twRequestRedraw(); }
