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

// Per face the GL gets the normal once and each corner its texture
// coordinate and position; a buffer stores the face's normal with every
// corner.
static void tw_cube_open(TwToGl &) { glBegin(GL_QUADS); }
static void tw_cube_close(TwToGl &) { glEnd(); }
static void tw_cube_face(TwToGl &, const float normal[3]) { glNormal3fv(normal); }
static void tw_cube_corner(TwToGl &, const float[3], float s, float t, const float position[3]) {
    glTexCoord2f(s, t);
    glVertex3fv(position);
}

static void tw_cube_open(TwToBuffer &) {}
static void tw_cube_close(TwToBuffer &) {}
static void tw_cube_face(TwToBuffer &, const float[3]) {}
static void tw_cube_corner(TwToBuffer &out, const float normal[3], float s, float t, const float position[3]) {
    tw_put_corner(out, position[0], position[1], position[2], normal[0], normal[1], normal[2], s, t);
}

template <typename Out>
static void tw_cube(Out &out, float size) {
    const float h = size * 0.5f;
    tw_cube_open(out);
    for (int face = 0; face < 6; ++face) {
        // Faces come in the order +Z, -Z, -X, +X, +Y, -Y.
        const int axis = ((~face) & 2) - (face >> 2);
        const float sign = ((face ^ (face >> 1)) & 1) ? -1.0f : 1.0f;
        const int a = axis == 0 ? 1 : 0;  // the two other axes, lower first
        const int b = axis == 2 ? 1 : 2;
        float normal[3] = {0, 0, 0};
        normal[axis] = sign;
        tw_cube_face(out, normal);
        float position[3];
        position[axis] = sign * h;
        for (int k = 0; k < 4; ++k) {
            const int g = k ^ (k >> 1);
            position[a] = tw_cube_corners[face][k][0] * h;
            position[b] = tw_cube_corners[face][k][1] * h;
            tw_cube_corner(out, normal, static_cast<float>(g & 1), static_cast<float>(g >> 1), position);
        }
    }
    tw_cube_close(out);
}

static const int tw_cube_vertices = 6 * 4;

void twCube(float size) {
    if (!tw_immediate_mode()) return;
    TwToGl gl;
    tw_cube(gl, size);
}

int twCubeVertices(float size, float *out, int capacity) {
    TwToBuffer buffer{out};
    if (tw_buffer_takes(out, capacity, tw_cube_vertices)) tw_cube(buffer, size);
    return tw_cube_vertices;
}
