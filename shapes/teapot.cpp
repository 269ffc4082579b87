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

// The control nets are modelled with z up; each patch is turned so that z
// becomes the caller's y, rotated or mirrored into place, and lowered by half
// the teapot's height so that it is centred on the origin.
void twTeapot(float size) {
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

void tw_teapot_patch(const int *indices, int flipped, float scale) {
    Vec3 cp[16];
    for (int n = 0; n < 16; ++n) cp[n] = teapot_verts[indices[n]];
    glBegin(GL_QUADS);
    glColor3f(1, 1, 1);
    float cell_u = 0;
    for (int a = 0; a < 7; ++a) {
        float cell_v = 0;
        for (int b = 0; b < 7; ++b) {
            for (int k = 0; k < 4; ++k) {
                const float u = cell_u + teapot_corner_u[flipped][k] * tw_teapot_step;
                const float v = cell_v + teapot_corner_v[k] * tw_teapot_step;
                Vec3 point, normal;
                tw_bezier_point(&point, cp, u, v);
                // The knob's top and the bottom's centre collapse a whole
                // row of the net into one point, where the difference
                // normal vanishes; there the axis is the normal.
                if (point.z > 3.14) {
                    normal = Vec3{0, 0, 1};
                } else if (point.z < 0.00001) {
                    normal = Vec3{0, 0, -1};
                } else {
                    tw_bezier_normal(&normal, cp, u, v);
                }
                const float n[3] = {normal.x, normal.y, normal.z};
                glTexCoord2f(u, v);
                glNormal3fv(n);
                glVertex3f(point.x * scale, point.y * scale, point.z * scale);
            }
            cell_v = cell_v + tw_teapot_step;
        }
        cell_u = cell_u + tw_teapot_step;
    }
    glEnd();
}

// The Bernstein weights are formed once per evaluation, four per parameter;
// the sum runs over the net's rows (v) outside its columns (u).
void tw_bezier_point(Vec3 *out, const Vec3 cp[16], float u, float v) {
    float bu[4], bv[4];
    for (int n = 0; n < 4; ++n) {
        bu[n] = tw_bernstein(n, u);
        bv[n] = tw_bernstein(n, v);
    }
    float x = 0, y = 0, z = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Vec3 &c = cp[4 * i + j];
            x += bv[i] * c.x * bu[j];
            y += bv[i] * c.y * bu[j];
            z += bv[i] * c.z * bu[j];
        }
    }
    *out = Vec3{x, y, z};
}

// Central differences; the parameters are not clamped, so near an edge they
// step just outside the patch, where the polynomials are still defined.
void tw_bezier_normal(Vec3 *out, const Vec3 cp[16], float u, float v) {
    Vec3 a, b, e, f;
    tw_bezier_point(&a, cp, static_cast<float>(u + 0.001), v);
    tw_bezier_point(&b, cp, static_cast<float>(u - 0.001), v);
    tw_bezier_point(&e, cp, u, static_cast<float>(v + 0.001));
    tw_bezier_point(&f, cp, u, static_cast<float>(v - 0.001));
    const Vec3 du = {a.x - b.x, a.y - b.y, a.z - b.z};
    const Vec3 dv = {e.x - f.x, e.y - f.y, e.z - f.z};
    const Vec3 n = {du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
    const float r = tw_inv_sqrt(n.z * n.z + n.y * n.y + n.x * n.x);
    *out = Vec3{n.x * r, n.y * r, n.z * r};
}

float tw_bernstein(int index, float t) {
    const float s = 1 - t;
    switch (index) {
    case 0: return s * s * s;
    case 1: return 3.0f * t * s * s;
    case 2: return 3.0f * t * t * s;
    case 3: return t * t * t;
    default: return 0;
    }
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
