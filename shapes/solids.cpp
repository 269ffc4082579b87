// The solids generated from a two-parameter grid: sphere, torus and cone.
//
// Each cell of the u-v grid becomes one quad whose corners are computed anew
// from their own (u, v), far edges included, so the last column ends at
// exactly u = 1 instead of reusing the u = 0 values. Corners follow a
// two-bit Gray code, g = k ^ (k >> 1): consecutive corners differ in one
// parameter. Which parameter each bit advances is chosen per solid so that
// every quad runs counter-clockwise seen from outside.
#include <GL/gl.h>

#include <math.h>

#include "tarnwick.h"
#include "tw_shapes.h"

static const float tw_pi = 3.1415927f;      // bits 0x40490FDB
static const float tw_two_pi = 6.2831855f;  // bits 0x40C90FDB

// The cell step for a count; a count of zero or less draws nothing, so its
// reciprocal is never used and is not formed.
static float tw_step(int count) {
    return count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
}

// One corner: colour, texture coordinate, normal, position, in that order.
static void tw_corner(float u, float v, float nx, float ny, float nz, float x, float y, float z) {
    glColor3f(u, v, 1);
    glTexCoord2f(u, v);
    glNormal3f(nx, ny, nz);
    glVertex3f(x, y, z);
}

void twSphere(float radius, int slices, int stacks) {
    const float du = tw_step(slices);
    const float dv = tw_step(stacks);
    glBegin(GL_QUADS);
    for (int i = 0; i < stacks; ++i) {
        const float v0 = static_cast<float>(i) * dv;
        for (int j = 0; j < slices; ++j) {
            const float u0 = static_cast<float>(j) * du;
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const float u = (g & 1) ? u0 + du : u0;
                const float v = (g & 2) ? v0 + dv : v0;
                float st, ct, sp, cp;
                tw_sincos(u * tw_two_pi, &st, &ct);
                tw_sincos(v * tw_pi, &sp, &cp);
                const float nx = sp * st, ny = sp * ct, nz = cp;
                tw_corner(u, v, nx, ny, nz, nx * radius, ny * radius, nz * radius);
            }
        }
    }
    glEnd();
}

void twTorus(float tube_radius, float ring_radius, int sides, int rings) {
    const float du = tw_step(rings);
    const float dv = tw_step(sides);
    glBegin(GL_QUADS);
    for (int i = 0; i < rings; ++i) {
        const float u0 = static_cast<float>(i) * du;
        for (int j = 0; j < sides; ++j) {
            const float v0 = static_cast<float>(j) * dv;
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const float u = (g & 1) ? u0 + du : u0;
                const float v = (g & 2) ? v0 + dv : v0;
                float st, ct, sp, cp;
                tw_sincos(u * tw_two_pi, &st, &ct);
                tw_sincos(v * tw_two_pi, &sp, &cp);
                const float nx = sp * st, ny = sp * ct, nz = cp;
                tw_corner(u, v, nx, ny, nz, tube_radius * nx + ring_radius * st,
                          tube_radius * ny + ring_radius * ct, tube_radius * nz);
            }
        }
    }
    glEnd();
}

void twCone(float base, float height, int slices, int stacks) {
    tw_tapered_cylinder(base, 0, height, slices, stacks);
}

// Only the slanted side: no discs. The normal leans by the slope angle and so
// depends on u alone; the cone's apex corners keep their meridian's normal.
void tw_tapered_cylinder(float r_bottom, float r_top, float height, int slices, int stacks) {
    const float du = tw_step(slices);
    const float dv = tw_step(stacks);
    const float alpha = tw_atan(fabsf(r_bottom - r_top) / height);
    float sa, ca;
    tw_sincos(alpha, &sa, &ca);
    glBegin(GL_QUADS);
    for (int i = 0; i < stacks; ++i) {
        const float v0 = static_cast<float>(i) * dv;
        for (int j = 0; j < slices; ++j) {
            const float u0 = static_cast<float>(j) * du;
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const float v = (g & 1) ? v0 + dv : v0;
                const float u = (g & 2) ? u0 + du : u0;
                const float r = (r_top - r_bottom) * v + r_bottom;
                float st, ct;
                tw_sincos(u * tw_two_pi, &st, &ct);
                tw_corner(u, v, st * ca, ct * ca, sa, st * r, ct * r, v * height);
            }
        }
    }
    glEnd();
}

void tw_sincos(float angle, float *sin_out, float *cos_out) {
    const double a = angle;
    *sin_out = static_cast<float>(sin(a));
    *cos_out = static_cast<float>(cos(a));
}

float tw_atan(float y) {
    return static_cast<float>(atan2(static_cast<double>(y), 1.0));
}
