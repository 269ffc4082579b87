// The teapot: its patch calls, its shape in the caller's frame, its normals,
// its mirrored twins, the matrix state it leaves, and the helpers behind it.
#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "fixture.h"
#include "shapes_geometry.h"
#include "tarnwick.h"
#include "tw_shapes.h"

namespace {

using namespace shapes_test;

const int kPatches = 32;
const int kCorners = 7 * 7 * 4;  // per patch
const float kStep = 0.14285715f;

bool mirrored(int p) { return p >= 20 && p < 28 && p % 2 == 1; }
float rotation(int p) { return p >= 20 && p < 28 ? 0.0f : 90.0f * (p % 4); }

std::vector<float> v3(const float *f) { return std::vector<float>(f, f + 3); }

class Teapot : public Fresh {};

// The exact call stream around each patch, and the parameters of its corners:
// u in the outer loop, v in the inner one, each advanced by repeated float
// addition of the cell step; corners go along v first, then u (backwards for
// a mirrored patch). The normals and positions are compared to the bit in
// shapes_stream_test.cpp; here only their calls' places are.
TEST_F(Teapot, DrawsEachPatchInItsOwnPushedTransform) {
    // The downward shift, half the height of 3.15 times half the size.
    const struct {
        float size, ty;
    } cases[] = {{1.0f, -0.7875f}, {3.0f, -2.3625f}};
    for (const auto &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        sim::reset();
        twTeapot(c.size);
        ASSERT_EQ(sim::gl_log.size(), size_t(kPatches * (10 + 3 * kCorners)));
        ASSERT_EQ(sim::primitives.size(), size_t(kPatches));
        size_t at = 0;
        auto expect_name = [&](const char *name) {
            ASSERT_LT(at, sim::gl_log.size());
            ASSERT_EQ(sim::gl_log[at++].name, name) << "call " << at - 1;
        };
        auto expect_call = [&](const char *name, std::vector<double> args) {
            ASSERT_LT(at, sim::gl_log.size());
            const sim::GlCall &call = sim::gl_log[at++];
            ASSERT_EQ(call.name, name) << "call " << at - 1;
            EXPECT_EQ(call.args, args) << name << ", call " << at - 1;
        };
        for (int p = 0; p < kPatches; ++p) {
            SCOPED_TRACE("patch " + std::to_string(p));
            expect_call("glMatrixMode", {GL_MODELVIEW});
            expect_call("glPushMatrix", {});
            expect_call("glTranslatef", {0, c.ty, 0});
            expect_call("glRotatef", {rotation(p), 0, 1, 0});
            expect_call("glScalef", {1, 1, mirrored(p) ? -1.0 : 1.0});
            expect_call("glRotatef", {-90, 1, 0, 0});
            expect_call("glBegin", {GL_QUADS});
            expect_call("glColor3f", {1, 1, 1});
            float cell_u = 0;
            for (int a = 0; a < 7; ++a, cell_u += kStep) {
                float cell_v = 0;
                for (int b = 0; b < 7; ++b, cell_v += kStep) {
                    const float corner_u[2][4] = {{0, 0, 1, 1}, {1, 1, 0, 0}}, corner_v[4] = {0, 1, 1, 0};
                    for (int k = 0; k < 4; ++k) {
                        const float u = cell_u + corner_u[mirrored(p)][k] * kStep;
                        const float v = cell_v + corner_v[k] * kStep;
                        expect_call("glTexCoord2f", {u, v});
                        expect_name("glNormal3fv");
                        expect_name("glVertex3f");
                    }
                }
            }
            expect_call("glEnd", {});
            expect_call("glPopMatrix", {});
        }
        EXPECT_EQ(sim::gl.errors, 0);
        EXPECT_EQ(sim::gl.non_finite, 0);
    }
}

TEST_F(Teapot, StandsUprightWithTheSpoutTowardPlusX) {
    const float sizes[] = {1.0f, 2.5f};
    for (float size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        sim::reset();
        twTeapot(size);
        const double half_height = 1.575 * size / 2, tolerance = 1e-5 * size;
        double low = 1e9, high = -1e9, handle = 1e9, spout = -1e9, on_axes = 0, bulge = 0;
        for (size_t i = 0; i < sim::vertices.size(); ++i) {
            const sim::Vertex &v = sim::vertices[i];
            const int p = static_cast<int>(i) / kCorners;
            const double x = v.eye[0], y = v.eye[1], z = v.eye[2];
            low = std::min(low, y);
            high = std::max(high, y);
            if (p >= 20 && p < 24) {
                EXPECT_LT(x, 0) << "handle, vertex " << i;
                handle = std::min(handle, x);
            }
            if (p >= 24 && p < 28) {
                EXPECT_GT(x, 0) << "spout, vertex " << i;
                spout = std::max(spout, x);
            }
            if (p >= 4 && p < 12) {
                const double r = std::hypot(x, z);
                bulge = std::max(bulge, r);
                if (std::min(std::fabs(x), std::fabs(z)) < tolerance) on_axes = std::max(on_axes, r);
            }
        }
        EXPECT_GE(low, -half_height - tolerance);
        EXPECT_LE(high, half_height + tolerance);
        EXPECT_NEAR(low, -half_height, tolerance);
        EXPECT_NEAR(high, half_height, tolerance);
        EXPECT_NEAR(handle, -1.5 * size, tolerance);
        EXPECT_NEAR(spout, 1.717 * size, 0.001 * size);
        EXPECT_NEAR(on_axes, 1.0 * size, tolerance);
        EXPECT_NEAR(bulge, 1.004 * size, 0.001 * size);
    }
}

// Only where a row of the net collapses to a point is the normal set to the
// axis: v = 0 of the knob (up) and of the bottom (down). Everywhere else it is
// computed, so it is of nearly unit length, and no other point comes within
// reach of the two thresholds.
TEST_F(Teapot, AxisNormalsExactlyAtTheKnobTopAndTheBottomCentre) {
    twTeapot(1.0f);
    int up = 0, down = 0;
    for (size_t i = 0; i < sim::vertices.size(); ++i) {
        const sim::Vertex &v = sim::vertices[i];
        const int p = static_cast<int>(i) / kCorners;
        const double model_z = v.obj[2] / 0.5;
        if (p >= 12 && p < 16 && v.tex[1] == 0) {
            ++up;
            EXPECT_EQ(v3(v.normal), (std::vector<float>{0, 0, 1})) << "vertex " << i;
            EXPECT_LT(length(d3(v.eye_normal) - D3{0, 1, 0}), 1e-6);
            EXPECT_NEAR(model_z, 3.15, 1e-5);
        } else if (p >= 28 && v.tex[1] == 0) {
            ++down;
            EXPECT_EQ(v3(v.normal), (std::vector<float>{0, 0, -1})) << "vertex " << i;
            EXPECT_LT(length(d3(v.eye_normal) - D3{0, -1, 0}), 1e-6);
            EXPECT_NEAR(model_z, 0, 1e-5);
        } else {
            EXPECT_NEAR(length(d3(v.normal)), 1, 0.002) << "vertex " << i;
            EXPECT_LE(model_z, 3.14) << "vertex " << i;
            EXPECT_GE(model_z, 0.00001) << "vertex " << i;
        }
    }
    EXPECT_EQ(up, 56);
    EXPECT_EQ(down, 56);
}

TEST_F(Teapot, MirroredPatchesAreTheirTwinsReversedAndReflectedInZ) {
    twTeapot(1.0f);
    ASSERT_EQ(sim::vertices.size(), size_t(kPatches * kCorners));
    for (int p = 20; p < 28; p += 2) {
        SCOPED_TRACE("patch " + std::to_string(p));
        for (int q = 0; q < kCorners / 4; ++q) {
            for (int k = 0; k < 4; ++k) {
                const sim::Vertex &a = sim::vertices[p * kCorners + 4 * q + k];
                const sim::Vertex &b = sim::vertices[(p + 1) * kCorners + 4 * q + 3 - k];
                ASSERT_EQ(v3(a.obj), v3(b.obj)) << "cell " << q << " corner " << k;
                ASSERT_EQ(v3(a.normal), v3(b.normal));
                ASSERT_EQ(a.tex[0], b.tex[0]);
                ASSERT_EQ(a.tex[1], b.tex[1]);
                ASSERT_LT(length(d3(a.eye) - D3{b.eye[0], b.eye[1], -b.eye[2]}), 1e-6);
                ASSERT_LT(length(d3(a.eye_normal) - D3{b.eye_normal[0], b.eye_normal[1], -b.eye_normal[2]}), 1e-6);
            }
        }
    }
}

TEST_F(Teapot, LeavesModelviewModeTheStacksAsFoundAndColourWhite) {
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    glRotatef(30, 1, 1, 0);
    for (int level = 1; level < 31; ++level) glPushMatrix();  // one level left free
    glScalef(2, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -1, 1, 1, 10);
    glColor3f(0.1f, 0.2f, 0.3f);
    glFrontFace(GL_CW);
    const sim::GlState before = sim::gl;
    twTeapot(1.0f);
    EXPECT_EQ(sim::gl.matrix_mode, unsigned(GL_MODELVIEW));
    EXPECT_EQ(sim::gl.modelview, before.modelview);
    EXPECT_EQ(sim::gl.projection, before.projection);
    EXPECT_EQ(std::vector<float>(sim::gl.color, sim::gl.color + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(sim::gl.front_face, before.front_face);
    EXPECT_EQ(sim::gl.enabled, before.enabled);
    EXPECT_EQ(sim::gl.errors, 0);
}

// The generalised winding number of an oriented surface: about 0 at a point
// outside it, about 1 in magnitude inside, whichever way it is oriented.
class Sheet {
public:
    void add(const Quad &q) {
        tris_.push_back({q.corner[0], q.corner[1], q.corner[2]});
        tris_.push_back({q.corner[0], q.corner[2], q.corner[3]});
    }
    double winding(D3 at) const {
        double sum = 0;
        for (const Tri &t : tris_) {
            const D3 a = t.a - at, b = t.b - at, c = t.c - at;
            const double la = length(a), lb = length(b), lc = length(c);
            sum += 2 * std::atan2(dot(a, cross(b, c)),
                                  la * lb * lc + dot(a, b) * lc + dot(a, c) * lb + dot(b, c) * la);
        }
        return std::fabs(sum) / (4 * 3.14159265358979323846);
    }

private:
    struct Tri {
        D3 a, b, c;
    };
    std::vector<Tri> tris_;
};

// Outside and inside are judged by the winding number of the surface a quad
// belongs to: the handle and the spout pierce the pot, so each of the three
// is its own sheet. A point just off a quad along its normal must be outside,
// a point just behind it inside; the corners must run clockwise from there.
TEST_F(Teapot, EveryQuadRunsClockwiseFromOutsideWithOutwardNormals) {
    twTeapot(1.0f);
    const std::vector<Quad> quads = recorded_quads();
    ASSERT_EQ(quads.size(), size_t(kPatches * kCorners / 4));
    auto sheet_of = [](int p) { return p >= 20 && p < 24 ? 1 : p >= 24 && p < 28 ? 2 : 0; };
    Sheet sheets[3];
    for (const Quad &q : quads) sheets[sheet_of(q.first / kCorners)].add(q);
    const double offset = 0.005;  // a hundredth of the body's radius
    for (const Quad &q : quads) {
        const Sheet &sheet = sheets[sheet_of(q.first / kCorners)];
        const D3 n = unit(q.mean_normal);
        EXPECT_LT(sheet.winding(q.centroid + n * offset), 0.5) << "quad at vertex " << q.first;
        EXPECT_GT(sheet.winding(q.centroid - n * offset), 0.5) << "quad at vertex " << q.first;
        EXPECT_LT(dot(q.area, n), 0) << "quad at vertex " << q.first;
    }
}

TEST(TeapotHelpers, BernsteinPolynomials) {
    const float halves[4] = {0.125f, 0.375f, 0.375f, 0.125f};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(tw_bernstein(n, 0.5f), halves[n]) << n;
    const float ts[] = {0, 0.3f, 1, -0.001f, 1.001f};
    const int outside[] = {4, 5, -1, INT_MIN, INT_MAX};
    for (float t : ts) {
        for (int n : outside) EXPECT_EQ(tw_bernstein(n, t), 0.0f) << n << " at " << t;
        float sum = 0;
        for (int n = 0; n < 4; ++n) sum += tw_bernstein(n, t);
        EXPECT_NEAR(sum, 1, 1e-6) << t;
    }
    EXPECT_EQ(tw_bernstein(0, 0), 1.0f);
    EXPECT_EQ(tw_bernstein(3, 1), 1.0f);
}

TEST(TeapotHelpers, InverseSquareRootTakesOneNewtonStep) {
    EXPECT_NEAR(tw_inv_sqrt(1.0f), 0.998, 0.0005);
    EXPECT_NEAR(tw_inv_sqrt(4.0f), 0.499, 0.00025);
    EXPECT_LT(tw_inv_sqrt(1.0f), 0.999f);  // a second step would come within 0.001%
    const float xs[] = {1e-30f, 1e-6f, 0.01f, 0.3f, 2.0f, 3.0f, 10.0f, 1234.5f, 1e6f, 1e30f};
    for (float x : xs) {
        const double error = tw_inv_sqrt(x) * std::sqrt(double(x)) - 1;
        EXPECT_LE(error, 0) << x;
        EXPECT_GT(error, -0.002) << x;
    }
}

// Columns of the net go with u, rows with v.
TEST(TeapotHelpers, PatchCornersAreTheNetsCornersAndNormalsFollowUCrossV) {
    Vec3 cp[16];
    for (int n = 0; n < 16; ++n) cp[n] = teapot_verts[teapot_patches[4][n]];
    struct Corner {
        float u, v;
        int index;
    } corners[] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 12}, {1, 1, 15}};
    for (const Corner &c : corners) {
        Vec3 p;
        tw_bezier_point(&p, cp, c.u, c.v);
        EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{cp[c.index].x, cp[c.index].y, cp[c.index].z}))
            << "u " << c.u << " v " << c.v;
    }
    // A flat net with u along x and v along y faces +z; swapped, it faces -z.
    Vec3 flat[16], swapped[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            flat[4 * i + j] = Vec3{float(j), float(i), 0};
            swapped[4 * i + j] = Vec3{float(i), float(j), 0};
        }
    Vec3 n;
    tw_bezier_normal(&n, flat, 0.3f, 0.6f);
    EXPECT_NEAR(n.x, 0, 1e-6);
    EXPECT_NEAR(n.y, 0, 1e-6);
    EXPECT_NEAR(n.z, 1, 0.002);
    tw_bezier_normal(&n, swapped, 0.3f, 0.6f);
    EXPECT_NEAR(n.z, -1, 0.002);
}

}  // namespace
