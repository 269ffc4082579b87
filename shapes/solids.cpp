// The solids generated from a two-parameter grid: sphere, torus and cone.
//
// Each cell of the u-v grid becomes one quad whose corners are computed anew
// from their own (u, v), far edges included, so the last column ends at
// exactly u = 1 instead of reusing the u = 0 values. Corners follow a
// two-bit Gray code, g = k ^ (k >> 1): consecutive corners differ in one
// parameter. Which parameter each bit advances is chosen per solid so that
// every quad runs counter-clockwise seen from outside.
#include <GL/gl.h>

#include <limits.h>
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

// A grid's quads open and close a GL_QUADS block; in a buffer they are
// simply stored one after another.
static void tw_open(TwToGl &) { glBegin(GL_QUADS); }
static void tw_close(TwToGl &) { glEnd(); }
static void tw_open(TwToBuffer &) {}
static void tw_close(TwToBuffer &) {}

// One corner: colour, texture coordinate, normal, position, in that order.
static void tw_corner(TwToGl &, float u, float v, float nx, float ny, float nz, float x, float y, float z) {
    glColor3f(u, v, 1);
    glTexCoord2f(u, v);
    glNormal3f(nx, ny, nz);
    glVertex3f(x, y, z);
}

// In a buffer the colour is left out: it is (u, v, 1), the texture
// coordinate's two numbers and a one, for every corner.
static void tw_corner(TwToBuffer &out, float u, float v, float nx, float ny, float nz, float x, float y,
                      float z) {
    tw_put_corner(out, x, y, z, nx, ny, nz, u, v);
}

// The loop all three share: quads row by row of the outer parameter, within a
// row in increasing order of the inner one. `outer_is_u` says which parameter
// the outer loop walks and `bit0_is_u` which one bit 0 of the Gray code
// advances; `corner(u, v)` sends one corner to `out`.
template <typename Out, typename Corner>
static void tw_grid(Out &out, int outer, int inner, bool outer_is_u, bool bit0_is_u, Corner corner) {
    const float d_outer = tw_step(outer);
    const float d_inner = tw_step(inner);
    const float du = outer_is_u ? d_outer : d_inner;
    const float dv = outer_is_u ? d_inner : d_outer;
    tw_open(out);
    for (int i = 0; i < outer; ++i) {
        const float o0 = static_cast<float>(i) * d_outer;
        for (int j = 0; j < inner; ++j) {
            const float n0 = static_cast<float>(j) * d_inner;
            const float u0 = outer_is_u ? o0 : n0;
            const float v0 = outer_is_u ? n0 : o0;
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const bool u_far = (g & (bit0_is_u ? 1 : 2)) != 0;
                const bool v_far = (g & (bit0_is_u ? 2 : 1)) != 0;
                corner(u_far ? u0 + du : u0, v_far ? v0 + dv : v0);
            }
        }
    }
    tw_close(out);
}

// The corners a grid of outer x inner cells issues: none when either count is
// zero or less, and INT_MAX, which no grid's count equals (every count is a
// multiple of 4), when there are more than an int counts.
static int tw_grid_vertices(int outer, int inner) {
    if (outer <= 0 || inner <= 0) return 0;
    const long long cells = static_cast<long long>(outer) * inner;  // below 2^62
    return cells > INT_MAX / 4 ? INT_MAX : static_cast<int>(4 * cells);
}

// u around the z axis, v from the +z pole down to the -z pole.
template <typename Out>
static void tw_sphere(Out &out, float radius, int slices, int stacks) {
    tw_grid(out, stacks, slices, false, true, [=, &out](float u, float v) {
        float st, ct, sp, cp;
        tw_sincos(u * tw_two_pi, &st, &ct);
        tw_sincos(v * tw_pi, &sp, &cp);
        const float nx = sp * st, ny = sp * ct, nz = cp;
        tw_corner(out, u, v, nx, ny, nz, nx * radius, ny * radius, nz * radius);
    });
}

// u around the z axis, v around the tube from its top.
template <typename Out>
static void tw_torus(Out &out, float tube_radius, float ring_radius, int sides, int rings) {
    tw_grid(out, rings, sides, true, true, [=, &out](float u, float v) {
        float st, ct, sp, cp;
        tw_sincos(u * tw_two_pi, &st, &ct);
        tw_sincos(v * tw_two_pi, &sp, &cp);
        const float nx = sp * st, ny = sp * ct, nz = cp;
        tw_corner(out, u, v, nx, ny, nz, tube_radius * nx + ring_radius * st, tube_radius * ny + ring_radius * ct,
                  tube_radius * nz);
    });
}

// Only the slanted side: no discs. The normal leans by the slope angle and so
// depends on u alone; the cone's apex corners keep their meridian's normal.
// u around the z axis, v from the base up; corners step along v first.
template <typename Out>
static void tw_frustum(Out &out, float r_bottom, float r_top, float height, int slices, int stacks) {
    const float alpha = tw_atan(fabsf(r_bottom - r_top) / height);
    float sa, ca;
    tw_sincos(alpha, &sa, &ca);
    tw_grid(out, stacks, slices, false, false, [=, &out](float u, float v) {
        const float r = (r_top - r_bottom) * v + r_bottom;
        float st, ct;
        tw_sincos(u * tw_two_pi, &st, &ct);
        tw_corner(out, u, v, st * ca, ct * ca, sa, st * r, ct * r, v * height);
    });
}

void twSphere(float radius, int slices, int stacks) {
    if (!tw_immediate_mode()) return;
    TwToGl gl;
    tw_sphere(gl, radius, slices, stacks);
}

void twTorus(float tube_radius, float ring_radius, int sides, int rings) {
    if (!tw_immediate_mode()) return;
    TwToGl gl;
    tw_torus(gl, tube_radius, ring_radius, sides, rings);
}

void twCone(float base, float height, int slices, int stacks) {
    if (!tw_immediate_mode()) return;
    tw_tapered_cylinder(base, 0, height, slices, stacks);
}

void tw_tapered_cylinder(float r_bottom, float r_top, float height, int slices, int stacks) {
    TwToGl gl;
    tw_frustum(gl, r_bottom, r_top, height, slices, stacks);
}

int twSphereVertices(float radius, int slices, int stacks, float *out, int capacity) {
    const int vertices = tw_grid_vertices(stacks, slices);
    TwToBuffer buffer{out};
    if (tw_buffer_takes(out, capacity, vertices)) tw_sphere(buffer, radius, slices, stacks);
    return vertices;
}

int twTorusVertices(float tube_radius, float ring_radius, int sides, int rings, float *out, int capacity) {
    const int vertices = tw_grid_vertices(rings, sides);
    TwToBuffer buffer{out};
    if (tw_buffer_takes(out, capacity, vertices)) tw_torus(buffer, tube_radius, ring_radius, sides, rings);
    return vertices;
}

int twConeVertices(float base, float height, int slices, int stacks, float *out, int capacity) {
    const int vertices = tw_grid_vertices(stacks, slices);
    TwToBuffer buffer{out};
    if (tw_buffer_takes(out, capacity, vertices)) tw_frustum(buffer, base, 0.0f, height, slices, stacks);
    return vertices;
}

void tw_sincos(float angle, float *sin_out, float *cos_out) {
    const double a = angle;
    *sin_out = static_cast<float>(sin(a));
    *cos_out = static_cast<float>(cos(a));
}

float tw_atan(float y) {
    return static_cast<float>(atan2(static_cast<double>(y), 1.0));
}
