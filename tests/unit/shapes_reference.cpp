// The shape generators written the slow, literal way, as the yardstick the
// product's generators are compared against call by call and bit by bit.
//
// Every value here is a `Single`: each product, quotient, sum or difference
// of two of them is rounded to float on its own and then hidden from the
// optimiser, so this file computes the same bits whether the build contracts
// multiply-adds or not (-ffp-contract=fast with FMA hardware fuses across
// statements, and clang then ignores even the FP_CONTRACT pragmas). The order
// of the operations is the order written; a step done in double precision is
// spelled out with casts where it happens.
#include "shapes_reference.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace shapes_reference {
namespace {

class Single {
public:
    explicit Single(float v) : v_(v) {}
    // No silent narrowing: a double or an int must be converted where it is
    // used, so that the precision of every step is visible.
    Single(double) = delete;
    Single(int) = delete;
    float get() const { return v_; }

private:
    float v_;
};

// The empty asm claims to read and rewrite the value in memory, so the
// compiler must materialise the rounded float and cannot merge the operation
// that made it with the one that uses it.
Single rounded(float r) {
    __asm__("" : "+m"(r));
    return Single(r);
}
Single operator+(Single a, Single b) { return rounded(a.get() + b.get()); }
Single operator-(Single a, Single b) { return rounded(a.get() - b.get()); }
Single operator*(Single a, Single b) { return rounded(a.get() * b.get()); }
Single operator/(Single a, Single b) { return rounded(a.get() / b.get()); }

float from_bits(uint32_t bits) {
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

const Single kPi(from_bits(0x40490FDB));
const Single kTwoPi(from_bits(0x40C90FDB));

struct SinCos {
    Single sin, cos;
};

// Sine and cosine in double precision, each rounded to float.
SinCos sincos_of(Single angle) {
    const double a = angle.get();
    return SinCos{Single(static_cast<float>(std::sin(a))), Single(static_cast<float>(std::cos(a)))};
}

// atan2(y, 1) in double precision, rounded to float.
Single atan_of(Single y) { return Single(static_cast<float>(std::atan2(static_cast<double>(y.get()), 1.0))); }

// 1.0 over the count in single precision. A count of zero or less runs no
// loop, so its step is never used and is not divided out.
Single step_of(int count) {
    return count > 0 ? Single(1.0f) / Single(static_cast<float>(count)) : Single(0.0f);
}

Single cell_start(int index, Single step) { return Single(static_cast<float>(index)) * step; }

// Colour, texture coordinate, normal and position of one corner, in that order.
void issue_corner(Single u, Single v, Single nx, Single ny, Single nz, Single x, Single y, Single z) {
    glColor3f(u.get(), v.get(), 1.0f);
    glTexCoord2f(u.get(), v.get());
    glNormal3f(nx.get(), ny.get(), nz.get());
    glVertex3f(x.get(), y.get(), z.get());
}

}  // namespace

// Outer loop over v (stacks, from the +z pole down), inner over u (slices);
// bit 0 of the Gray code advances u, bit 1 advances v.
void sphere(float radius_in, int slices, int stacks) {
    const Single radius(radius_in);
    const Single du = step_of(slices);
    const Single dv = step_of(stacks);
    glBegin(GL_QUADS);
    for (int i = 0; i < stacks; ++i) {
        const Single v0 = cell_start(i, dv);
        for (int j = 0; j < slices; ++j) {
            const Single u0 = cell_start(j, du);
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const Single u = (g & 1) ? u0 + du : u0;
                const Single v = (g & 2) ? v0 + dv : v0;
                const SinCos theta = sincos_of(u * kTwoPi);
                const SinCos phi = sincos_of(v * kPi);
                const Single nx = phi.sin * theta.sin;
                const Single ny = phi.sin * theta.cos;
                const Single nz = phi.cos;
                issue_corner(u, v, nx, ny, nz, nx * radius, ny * radius, nz * radius);
            }
        }
    }
    glEnd();
}

// Outer loop over u (rings, around the z axis), inner over v (sides, around
// the tube from its top); bit 0 advances u, bit 1 advances v.
void torus(float tube_radius_in, float ring_radius_in, int sides, int rings) {
    const Single tube_radius(tube_radius_in);
    const Single ring_radius(ring_radius_in);
    const Single du = step_of(rings);
    const Single dv = step_of(sides);
    glBegin(GL_QUADS);
    for (int i = 0; i < rings; ++i) {
        const Single u0 = cell_start(i, du);
        for (int j = 0; j < sides; ++j) {
            const Single v0 = cell_start(j, dv);
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const Single u = (g & 1) ? u0 + du : u0;
                const Single v = (g & 2) ? v0 + dv : v0;
                const SinCos theta = sincos_of(u * kTwoPi);
                const SinCos phi = sincos_of(v * kTwoPi);
                const Single nx = phi.sin * theta.sin;
                const Single ny = phi.sin * theta.cos;
                const Single nz = phi.cos;
                issue_corner(u, v, nx, ny, nz, tube_radius * nx + ring_radius * theta.sin,
                             tube_radius * ny + ring_radius * theta.cos, tube_radius * nz);
            }
        }
    }
    glEnd();
}

void cone(float base, float height, int slices, int stacks) { tapered_cylinder(base, 0.0f, height, slices, stacks); }

// Outer loop over v (stacks, from the base up), inner over u (slices); bit 0
// advances v, bit 1 advances u.
void tapered_cylinder(float r_bottom_in, float r_top_in, float height_in, int slices, int stacks) {
    const Single r_bottom(r_bottom_in);
    const Single r_top(r_top_in);
    const Single height(height_in);
    const Single du = step_of(slices);
    const Single dv = step_of(stacks);
    const Single difference = r_bottom - r_top;
    const Single alpha = atan_of(Single(std::fabs(difference.get())) / height);
    const SinCos slope = sincos_of(alpha);
    glBegin(GL_QUADS);
    for (int i = 0; i < stacks; ++i) {
        const Single v0 = cell_start(i, dv);
        for (int j = 0; j < slices; ++j) {
            const Single u0 = cell_start(j, du);
            for (int k = 0; k < 4; ++k) {
                const int g = k ^ (k >> 1);
                const Single v = (g & 1) ? v0 + dv : v0;
                const Single u = (g & 2) ? u0 + du : u0;
                const Single r = (r_top - r_bottom) * v + r_bottom;
                const SinCos theta = sincos_of(u * kTwoPi);
                issue_corner(u, v, theta.sin * slope.cos, theta.cos * slope.cos, slope.sin, theta.sin * r,
                             theta.cos * r, v * height);
            }
        }
    }
    glEnd();
}

namespace {

// The complete cube in issue order, as signs of the half edge.
const int kCubeCorners[6][4][3] = {
    {{-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}},  // +Z
    {{+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}},  // -Z
    {{-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}},  // -X
    {{+1, -1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}},  // +X
    {{-1, +1, +1}, {+1, +1, +1}, {+1, +1, -1}, {-1, +1, -1}},  // +Y
    {{+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}, {+1, -1, -1}},  // -Y
};

}  // namespace

// Per face: the normal once, then for each corner its texture coordinate and
// position; the face's own coordinate is sign times h, the two others +h or
// -h from the table.
void cube(float size) {
    const Single h = Single(size) * Single(0.5f);
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face) {
        const int axis = ((~face) & 2) - (face >> 2);
        const float sign = ((face & 1) ^ ((face >> 1) & 1)) ? -1.0f : 1.0f;
        float normal[3] = {0, 0, 0};
        normal[axis] = sign;
        glNormal3fv(normal);
        float position[3];
        position[axis] = (Single(sign) * h).get();
        for (int k = 0; k < 4; ++k) {
            const int g = k ^ (k >> 1);
            for (int c = 0; c < 3; ++c)
                if (c != axis) position[c] = kCubeCorners[face][k][c] > 0 ? h.get() : -h.get();
            glTexCoord2f(static_cast<float>(g & 1), static_cast<float>(g >> 1));
            glVertex3fv(position);
        }
    }
    glEnd();
}

namespace {

const Single kTeapotStep(from_bits(0x3E124925));
const float kTeapotCornerU[2][4] = {{0, 0, 1, 1}, {1, 1, 0, 0}};
const float kTeapotCornerV[4] = {0, 1, 1, 0};

struct Point {
    Single x, y, z;
};

// The powers are taken as repeated factors multiplied from the left:
// 3·t·s² is ((3·t)·s)·s.
Single bernstein_of(int index, Single t) {
    const Single s = Single(1.0f) - t;
    switch (index) {
    case 0: return s * s * s;
    case 1: return Single(3.0f) * t * s * s;
    case 2: return Single(3.0f) * t * t * s;
    case 3: return t * t * t;
    default: return Single(0.0f);
    }
}

// Rows of the net (i) go with v and are the outer sum, columns (j) with u;
// each term is (B_i(v) · control point) · B_j(u), added to a sum from zero.
Point point_of(const Vec3 cp[16], Single u, Single v) {
    Single x(0.0f), y(0.0f), z(0.0f);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Vec3 &c = cp[4 * i + j];
            x = x + (bernstein_of(i, v) * Single(c.x)) * bernstein_of(j, u);
            y = y + (bernstein_of(i, v) * Single(c.y)) * bernstein_of(j, u);
            z = z + (bernstein_of(i, v) * Single(c.z)) * bernstein_of(j, u);
        }
    }
    return Point{x, y, z};
}

// The pattern of x as a signed integer, shifted right arithmetically (as the
// compilers used here do for negative values), taken from 0x5F3759DF; then
// one Newton step.
Single inv_sqrt_of(Single x) {
    const float xf = x.get();
    int32_t bits;
    memcpy(&bits, &xf, sizeof bits);
    const uint32_t estimate = static_cast<uint32_t>(INT64_C(0x5F3759DF) - static_cast<int64_t>(bits >> 1));
    const Single y(from_bits(estimate));
    return y * (Single(1.5f) - Single(0.5f) * x * y * y);
}

// The parameter stepped by 0.001 in double precision, rounded back to float.
Single plus_delta(Single t) { return Single(static_cast<float>(static_cast<double>(t.get()) + 0.001)); }
Single minus_delta(Single t) { return Single(static_cast<float>(static_cast<double>(t.get()) - 0.001)); }

Point normal_of(const Vec3 cp[16], Single u, Single v) {
    const Point a = point_of(cp, plus_delta(u), v);
    const Point b = point_of(cp, minus_delta(u), v);
    const Point du{a.x - b.x, a.y - b.y, a.z - b.z};
    const Point e = point_of(cp, u, plus_delta(v));
    const Point f = point_of(cp, u, minus_delta(v));
    const Point dv{e.x - f.x, e.y - f.y, e.z - f.z};
    const Point n{du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
    const Single length_squared = n.z * n.z + n.y * n.y + n.x * n.x;
    const Single r = inv_sqrt_of(length_squared);
    return Point{n.x * r, n.y * r, n.z * r};
}

Vec3 vec3(const Point &p) { return Vec3{p.x.get(), p.y.get(), p.z.get()}; }

// 7 x 7 cells, u in the outer loop and v in the inner one, each advanced by
// adding the step; the axis normals where the net collapses to a point.
void teapot_patch(const int *indices, int flipped, Single scale) {
    Vec3 cp[16];
    for (int n = 0; n < 16; ++n) cp[n] = teapot_verts[indices[n]];
    glBegin(GL_QUADS);
    glColor3f(1, 1, 1);
    Single cell_u(0.0f);
    for (int a = 0; a < 7; ++a) {
        Single cell_v(0.0f);
        for (int b = 0; b < 7; ++b) {
            for (int k = 0; k < 4; ++k) {
                const Single u = cell_u + Single(kTeapotCornerU[flipped][k]) * kTeapotStep;
                const Single v = cell_v + Single(kTeapotCornerV[k]) * kTeapotStep;
                const Point p = point_of(cp, u, v);
                Vec3 normal;
                if (static_cast<double>(p.z.get()) > 3.14) {
                    normal = Vec3{0, 0, 1};
                } else if (static_cast<double>(p.z.get()) < 0.00001) {
                    normal = Vec3{0, 0, -1};
                } else {
                    normal = vec3(normal_of(cp, u, v));
                }
                const float n[3] = {normal.x, normal.y, normal.z};
                glTexCoord2f(u.get(), v.get());
                glNormal3fv(n);
                glVertex3f((p.x * scale).get(), (p.y * scale).get(), (p.z * scale).get());
            }
            cell_v = cell_v + kTeapotStep;
        }
        cell_u = cell_u + kTeapotStep;
    }
    glEnd();
}

}  // namespace

void teapot(float size) {
    const Single s(static_cast<float>(static_cast<double>(size) * 0.5));
    const float ty = static_cast<float>(static_cast<double>(s.get()) * -1.575);
    for (int p = 0; p < 32; ++p) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(0, ty, 0);
        glRotatef(teapot_part_rot[p], 0, 1, 0);
        glScalef(1, 1, teapot_part_flip[p]);
        glRotatef(-90, 1, 0, 0);
        teapot_patch(teapot_patches[p], teapot_part_flip[p] < 0 ? 1 : 0, s);
        glPopMatrix();
    }
}

float bernstein(int index, float t) { return bernstein_of(index, Single(t)).get(); }
float inv_sqrt(float x) { return inv_sqrt_of(Single(x)).get(); }
Vec3 bezier_point(const Vec3 cp[16], float u, float v) { return vec3(point_of(cp, Single(u), Single(v))); }
Vec3 bezier_normal(const Vec3 cp[16], float u, float v) { return vec3(normal_of(cp, Single(u), Single(v))); }

}  // namespace shapes_reference
