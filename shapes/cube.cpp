// The cube: six faces, one normal each, no colour of its own so that it takes
// whatever colour the caller set.
#include <GL/gl.h>

#include "tarnwick.h"
#include "tw_shapes.h"

// The two coordinates that vary over a face, in increasing axis order, as
// signs of the half edge, for corners k = 0..3. Each face's list runs
// counter-clockwise seen from the side its normal points to.
static const signed char tw_cube_corners[6][4][2] = {
    {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}},  // +Z: x, y
    {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}},  // -Z: x, y
    {{-1, -1}, {-1, +1}, {+1, +1}, {+1, -1}},  // -X: y, z
    {{-1, +1}, {-1, -1}, {+1, -1}, {+1, +1}},  // +X: y, z
    {{-1, +1}, {+1, +1}, {+1, -1}, {-1, -1}},  // +Y: x, z
    {{+1, +1}, {-1, +1}, {-1, -1}, {+1, -1}},  // -Y: x, z
};

void twCube(float size) {
    if (!tw_immediate_mode()) return;
    const float h = size * 0.5f;
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face) {
        // Faces come in the order +Z, -Z, -X, +X, +Y, -Y.
        const int axis = ((~face) & 2) - (face >> 2);
        const float sign = ((face ^ (face >> 1)) & 1) ? -1.0f : 1.0f;
        const int a = axis == 0 ? 1 : 0;  // the two other axes, lower first
        const int b = axis == 2 ? 1 : 2;
        float normal[3] = {0, 0, 0};
        normal[axis] = sign;
        glNormal3fv(normal);
        float position[3];
        position[axis] = sign * h;
        for (int k = 0; k < 4; ++k) {
            const int g = k ^ (k >> 1);
            position[a] = tw_cube_corners[face][k][0] * h;
            position[b] = tw_cube_corners[face][k][1] * h;
            glTexCoord2f(static_cast<float>(g & 1), static_cast<float>(g >> 1));
            glVertex3fv(position);
        }
    }
    glEnd();
}
