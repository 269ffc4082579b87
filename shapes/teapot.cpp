// The teapot: 32 bicubic Bezier patches, each evaluated afresh on a 7 x 7
// grid of cells at every call.
#include <GL/gl.h>

#include <stdint.h>
#include <string.h>

#include "tarnwick.h"
#include "tw_shapes.h"

// 1/7 rounded to float (bits 0x3E124925): seven cells per patch side.
static const float tw_teapot_step = 0.14285715f;

// Cell offsets of corners k = 0..3, in cell steps. An ordinary patch steps
// along v first, then u; a mirrored one runs the same corners backwards so
// that, after its mirroring z scale, it winds like its twin.
static const float teapot_corner_u[2][4] = {{0, 0, 1, 1}, {1, 1, 0, 0}};
static const float teapot_corner_v[4] = {0, 1, 1, 0};

// The teapot's corners: 32 patches of 7 x 7 cells of 4.
static const int tw_teapot_vertices = 32 * 7 * 7 * 4;

// The control nets are modelled with z up; each patch is turned so that z
// becomes the caller's y, rotated or mirrored into place, and lowered by half
// the teapot's height so that it is centred on the origin.
void twTeapot(float size) {
    if (!tw_immediate_mode()) return;
    const float s = static_cast<float>(size * 0.5);
    const float ty = static_cast<float>(s * -1.575);
    for (int p = 0; p < 32; ++p) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(0, ty, 0);
        glRotatef(teapot_part_rot[p], 0, 1, 0);
        glScalef(1, 1, teapot_part_flip[p]);
        glRotatef(-90, 1, 0, 0);
        tw_teapot_patch(teapot_patches[p], teapot_part_flip[p] < 0 ? 1 : 0, s);
        glPopMatrix();
    }
}

template <typename Out>
static void tw_teapot_cells(Out &out, const int *indices, int flipped, float scale);
template <int N>
static void tw_bezier_lanes(const Vec3 cp[16], const float *u, const float *v, Vec3 *out);
static void tw_difference_normal(Vec3 *out, const Vec3 &a, const Vec3 &b, const Vec3 &e, const Vec3 &f);

// The patches' corners as twTeapot sends them to the GL, in the modelling
// frame: the caller applies each patch's placement, the part of the
// transformation that twTeapot leaves to the GL's matrices.
int twTeapotVertices(float size, float *out, int capacity) {
    if (tw_buffer_takes(out, capacity, tw_teapot_vertices)) {
        const float s = static_cast<float>(size * 0.5);
        TwToBuffer buffer{out};
        for (int p = 0; p < 32; ++p) tw_teapot_cells(buffer, teapot_patches[p], teapot_part_flip[p] < 0 ? 1 : 0, s);
    }
    return tw_teapot_vertices;
}

void tw_teapot_patch(const int *indices, int flipped, float scale) {
    TwToGl gl;
    tw_teapot_cells(gl, indices, flipped, scale);
}

// A patch is one GL_QUADS block in white; each corner gets its texture
// coordinate, normal and position. A buffer stores the corners alone.
static void tw_patch_open(TwToGl &) {
    glBegin(GL_QUADS);
    glColor3f(1, 1, 1);
}
static void tw_patch_close(TwToGl &) { glEnd(); }
static void tw_patch_corner(TwToGl &, float u, float v, const float normal[3], float x, float y, float z) {
    glTexCoord2f(u, v);
    glNormal3fv(normal);
    glVertex3f(x, y, z);
}

static void tw_patch_open(TwToBuffer &) {}
static void tw_patch_close(TwToBuffer &) {}
static void tw_patch_corner(TwToBuffer &out, float u, float v, const float normal[3], float x, float y, float z) {
    tw_put_corner(out, x, y, z, normal[0], normal[1], normal[2], u, v);
}

// Each corner costs its point and, away from the two poles, the four points
// of its difference normal. The twenty points of a cell are evaluated
// together, then its corners are issued one by one.
template <typename Out>
static void tw_teapot_cells(Out &out, const int *indices, int flipped, float scale) {
    Vec3 cp[16];
    for (int n = 0; n < 16; ++n) cp[n] = teapot_verts[indices[n]];
    tw_patch_open(out);
    float cell_u = 0;
    for (int a = 0; a < 7; ++a) {
        float cell_v = 0;
        for (int b = 0; b < 7; ++b) {
            // Lanes: the corners' own parameters, then the corners stepped
            // to u + 0.001, u - 0.001, v + 0.001 and v - 0.001.
            float us[20], vs[20];
            for (int k = 0; k < 4; ++k) {
                const float u = cell_u + teapot_corner_u[flipped][k] * tw_teapot_step;
                const float v = cell_v + teapot_corner_v[k] * tw_teapot_step;
                us[k] = u;
                vs[k] = v;
                us[4 + k] = static_cast<float>(u + 0.001);
                vs[4 + k] = v;
                us[8 + k] = static_cast<float>(u - 0.001);
                vs[8 + k] = v;
                us[12 + k] = u;
                vs[12 + k] = static_cast<float>(v + 0.001);
                us[16 + k] = u;
                vs[16 + k] = static_cast<float>(v - 0.001);
            }
            Vec3 p[20];
            tw_bezier_lanes<20>(cp, us, vs, p);
            for (int k = 0; k < 4; ++k) {
                const Vec3 &point = p[k];
                Vec3 normal;
                // The knob's top and the bottom's centre collapse a whole
                // row of the net into one point, where the difference
                // normal vanishes; there the axis is the normal.
                if (point.z > 3.14) {
                    normal = Vec3{0, 0, 1};
                } else if (point.z < 0.00001) {
                    normal = Vec3{0, 0, -1};
                } else {
                    tw_difference_normal(&normal, p[4 + k], p[8 + k], p[12 + k], p[16 + k]);
                }
                const float n[3] = {normal.x, normal.y, normal.z};
                tw_patch_corner(out, us[k], vs[k], n, point.x * scale, point.y * scale, point.z * scale);
            }
            cell_v = cell_v + tw_teapot_step;
        }
        cell_u = cell_u + tw_teapot_step;
    }
    tw_patch_close(out);
}

void tw_bezier_point(Vec3 *out, const Vec3 cp[16], float u, float v) {
    tw_bezier_lanes<1>(cp, &u, &v, out);
}

// Central differences; the parameters are not clamped, so near an edge they
// step just outside the patch, where the polynomials are still defined.
void tw_bezier_normal(Vec3 *out, const Vec3 cp[16], float u, float v) {
    const float us[4] = {static_cast<float>(u + 0.001), static_cast<float>(u - 0.001), u, u};
    const float vs[4] = {v, v, static_cast<float>(v + 0.001), static_cast<float>(v - 0.001)};
    Vec3 p[4];
    tw_bezier_lanes<4>(cp, us, vs, p);
    tw_difference_normal(out, p[0], p[1], p[2], p[3]);
}

// The unit normal du x dv from the points a, b (u stepped up and down) and
// e, f (v stepped up and down).
static void tw_difference_normal(Vec3 *out, const Vec3 &a, const Vec3 &b, const Vec3 &e, const Vec3 &f) {
    const Vec3 du = {a.x - b.x, a.y - b.y, a.z - b.z};
    const Vec3 dv = {e.x - f.x, e.y - f.y, e.z - f.z};
    const Vec3 n = {du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
    const float r = tw_inv_sqrt(n.z * n.z + n.y * n.y + n.x * n.x);
    *out = Vec3{n.x * r, n.y * r, n.z * r};
}

// The four cubic Bernstein weights at t, each formed as tw_bernstein forms it.
static inline void tw_bernstein_all(float t, float *b0, float *b1, float *b2, float *b3) {
    const float s = 1 - t;
    *b0 = s * s * s;
    *b1 = 3.0f * t * s * s;
    *b2 = 3.0f * t * t * s;
    *b3 = t * t * t;
}

float tw_bernstein(int index, float t) {
    float b[4];
    tw_bernstein_all(t, &b[0], &b[1], &b[2], &b[3]);
    return index >= 0 && index < 4 ? b[index] : 0;
}

// N patch points at once. Each is the sum over the net's rows (v) outside its
// columns (u) of (B_i(v) * control point) * B_j(u), accumulated term by term
// in single precision from zero, exactly as for a single point; the points
// sit side by side in lanes only so that their independent sums share vector
// registers and overlap instead of each waiting on its own previous term.
template <int N>
static void tw_bezier_lanes(const Vec3 cp[16], const float *u, const float *v, Vec3 *out) {
    float bu[4][N], bv[4][N];
    for (int l = 0; l < N; ++l) {
        tw_bernstein_all(u[l], &bu[0][l], &bu[1][l], &bu[2][l], &bu[3][l]);
        tw_bernstein_all(v[l], &bv[0][l], &bv[1][l], &bv[2][l], &bv[3][l]);
    }
    float x[N] = {}, y[N] = {}, z[N] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Vec3 c = cp[4 * i + j];
            for (int l = 0; l < N; ++l) {
                x[l] += bv[i][l] * c.x * bu[j][l];
                y[l] += bv[i][l] * c.y * bu[j][l];
                z[l] += bv[i][l] * c.z * bu[j][l];
            }
        }
    }
    for (int l = 0; l < N; ++l) out[l] = Vec3{x[l], y[l], z[l]};
}

// One Newton step from the bit-pattern estimate: within about 0.2% of
// 1/sqrt(x), which is all the shading needs. The subtraction is done on
// unsigned bits so that no input can overflow a signed integer.
float tw_inv_sqrt(float x) {
    int32_t bits;
    memcpy(&bits, &x, sizeof bits);
    const uint32_t estimate = 0x5F3759DFu - static_cast<uint32_t>(bits >> 1);
    float y;
    memcpy(&y, &estimate, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}
