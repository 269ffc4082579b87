// The sphere, the torus and the cone: their vertex streams, their geometry,
// and the trigonometric helpers they share with the demo.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <GL/gl.h>

#include "fixture.h"
#include "shapes_geometry.h"
#include "tarnwick.h"
#include "tw_shapes.h"

namespace {

using namespace shapes_test;

const double kPi = 3.14159265358979323846;

// A solid as a grid over (u, v) and the surface it should trace.
struct Solid {
    std::string name;
    std::function<void()> draw;
    int count_u, count_v;
    bool u_outer;  // the outer loop runs over u
    bool bit0_u;   // bit 0 of the corner code advances u
    // The exact surface at (u, v): position and unit normal.
    std::function<void(double u, double v, D3 *position, D3 *normal)> surface;
    // A direction pointing out of the solid at a point of its surface.
    std::function<D3(D3 p)> outward;
    // How many far corners of the last column lie on the z axis (the
    // sphere's poles, the cone's apex), where the seam has no side to be on.
    int far_corners_on_axis;
};

Solid sphere(float radius, int slices, int stacks) {
    return Solid{
        "twSphere(" + std::to_string(radius) + ", " + std::to_string(slices) + ", " + std::to_string(stacks) + ")",
        [=] { twSphere(radius, slices, stacks); },
        slices, stacks, false, true,
        [=](double u, double v, D3 *p, D3 *n) {
            const double t = 2 * kPi * u, f = kPi * v;
            *n = D3{std::sin(f) * std::sin(t), std::sin(f) * std::cos(t), std::cos(f)};
            *p = *n * radius;
        },
        [](D3 p) { return p; },
        2};
}

Solid torus(float tube, float ring, int sides, int rings) {
    return Solid{
        "twTorus(" + std::to_string(tube) + ", " + std::to_string(ring) + ", " + std::to_string(sides) + ", " +
            std::to_string(rings) + ")",
        [=] { twTorus(tube, ring, sides, rings); },
        rings, sides, true, true,
        [=](double u, double v, D3 *p, D3 *n) {
            const double t = 2 * kPi * u, f = 2 * kPi * v;
            *n = D3{std::sin(f) * std::sin(t), std::sin(f) * std::cos(t), std::cos(f)};
            *p = *n * tube + D3{std::sin(t), std::cos(t), 0} * ring;
        },
        // Away from the circle through the tube's centre.
        [=](D3 p) { return p - unit(D3{p.x, p.y, 0}) * ring; },
        0};
}

Solid cone(float base, float height, int slices, int stacks) {
    return Solid{
        "twCone(" + std::to_string(base) + ", " + std::to_string(height) + ", " + std::to_string(slices) + ", " +
            std::to_string(stacks) + ")",
        [=] { twCone(base, height, slices, stacks); },
        slices, stacks, false, false,
        [=](double u, double v, D3 *p, D3 *n) {
            const double t = 2 * kPi * u, a = std::atan(double(base) / height), r = base * (1 - v);
            *n = D3{std::sin(t) * std::cos(a), std::cos(t) * std::cos(a), std::sin(a)};
            *p = D3{std::sin(t) * r, std::cos(t) * r, v * height};
        },
        [](D3 p) { return D3{p.x, p.y, 0}; },
        1};
}

// Counts of 12, 14 and 24 make u_0 + du differ from (index + 1) * du in a few
// cells, so the far edges are checked for the way they are formed.
std::vector<Solid> solids() {
    return {sphere(0.4f, 16, 8), sphere(2.0f, 12, 3), torus(0.3f, 1.0f, 16, 24), torus(0.5f, 2.0f, 3, 5),
            cone(1.1f, 2.0f, 16, 2), cone(1.0f, 3.0f, 14, 6)};
}

// The (u, v) of corner k of quad q, as the grid defines it in single
// precision: cell starts are index times step, far edges start plus step.
void grid_corner(const Solid &s, int q, int k, float *u, float *v) {
    const int inner = s.u_outer ? s.count_v : s.count_u;
    const int iu = s.u_outer ? q / inner : q % inner;
    const int iv = s.u_outer ? q % inner : q / inner;
    const float du = 1.0f / static_cast<float>(s.count_u), dv = 1.0f / static_cast<float>(s.count_v);
    const float u0 = static_cast<float>(iu) * du, v0 = static_cast<float>(iv) * dv;
    const int g = k ^ (k >> 1);
    const bool far_u = s.bit0_u ? (g & 1) : (g >> 1), far_v = s.bit0_u ? (g >> 1) : (g & 1);
    *u = far_u ? u0 + du : u0;
    *v = far_v ? v0 + dv : v0;
}

class Solids : public Fresh {};

TEST_F(Solids, IssueOneQuadsBlockOfGridCornersWithTheirAttributesInOrder) {
    for (const Solid &s : solids()) {
        SCOPED_TRACE(s.name);
        sim::reset();
        s.draw();
        const int quads = s.count_u * s.count_v;
        ASSERT_EQ(sim::primitives.size(), 1u);
        EXPECT_EQ(sim::primitives[0].mode, unsigned(GL_QUADS));
        ASSERT_EQ(sim::vertices.size(), size_t(4 * quads));
        ASSERT_EQ(sim::gl_log.size(), size_t(2 + 16 * quads));
        EXPECT_EQ(sim::gl_log.front().name, "glBegin");
        EXPECT_EQ(sim::gl_log.back().name, "glEnd");
        const char *order[4] = {"glColor3f", "glTexCoord2f", "glNormal3f", "glVertex3f"};
        for (int c = 0; c < 16 * quads; ++c) ASSERT_EQ(sim::gl_log[1 + c].name, order[c % 4]) << "call " << c;
        EXPECT_EQ(sim::gl.errors, 0);
        EXPECT_EQ(sim::gl.non_finite, 0);

        for (int q = 0; q < quads; ++q) {
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE("quad " + std::to_string(q) + " corner " + std::to_string(k));
                const sim::Vertex &got = sim::vertices[4 * q + k];
                float u, v;
                grid_corner(s, q, k, &u, &v);
                ASSERT_EQ(got.tex[0], u);
                ASSERT_EQ(got.tex[1], v);
                ASSERT_EQ(got.color[0], u);
                ASSERT_EQ(got.color[1], v);
                ASSERT_EQ(got.color[2], 1.0f);
                D3 position, normal;
                s.surface(u, v, &position, &normal);
                // A few float roundings at the largest extent, 2.5.
                ASSERT_LT(length(d3(got.obj) - position), 6e-6);
                ASSERT_LT(length(d3(got.normal) - normal), 2e-6);
            }
        }
    }
}

// The worked examples: the first corner exactly, the second one's parameters
// exactly and its position to rounding. The cone's first normal is
// (0, cos a, sin a) for its slope a = atan(0.55), about 0.503 rad.
TEST_F(Solids, ExamplesStartWhereExpected) {
    const double t = 2 * kPi / 24;
    struct Case {
        const char *name;
        std::function<void()> draw;
        int quads;
        D3 first_position, first_normal;  // the position exact
        double normal_tolerance;          // 0 for an exact normal
        float second_u, second_v;         // exact
        D3 second_position;               // to rounding
    } cases[] = {
        {"sphere", [] { twSphere(0.4f, 16, 8); }, 128, {0, 0, 0.4f}, {0, 0, 1}, 0, 1.0f / 16, 0, {0, 0, 0.4f}},
        {"torus", [] { twTorus(0.3f, 1.0f, 16, 24); }, 384, {0, 1.0f, 0.3f}, {0, 0, 1}, 0, 1.0f / 24, 0,
         {std::sin(t), std::cos(t), 0.3f}},
        {"cone", [] { twCone(1.1f, 2.0f, 16, 2); }, 32, {0, 1.1f, 0}, {0, 0.876, 0.482}, 0.0005, 0, 0.5f,
         {0, 0.55f, 1.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim::reset();
        c.draw();
        ASSERT_EQ(sim::vertices.size(), size_t(4 * c.quads));
        const sim::Vertex &first = sim::vertices[0], &second = sim::vertices[1];
        EXPECT_EQ(std::vector<float>(first.color, first.color + 3), (std::vector<float>{0, 0, 1}));
        EXPECT_EQ(std::vector<float>(first.tex, first.tex + 2), (std::vector<float>{0, 0}));
        EXPECT_EQ(std::vector<float>(first.obj, first.obj + 3),
                  (std::vector<float>{float(c.first_position.x), float(c.first_position.y), float(c.first_position.z)}));
        EXPECT_NEAR(first.normal[0], c.first_normal.x, c.normal_tolerance);
        EXPECT_NEAR(first.normal[1], c.first_normal.y, c.normal_tolerance);
        EXPECT_NEAR(first.normal[2], c.first_normal.z, c.normal_tolerance);
        EXPECT_EQ(second.tex[0], c.second_u);
        EXPECT_EQ(second.tex[1], c.second_v);
        EXPECT_LT(length(d3(second.obj) - c.second_position), 1e-6);
    }
}

// The far corners of the last column lie at u = 1 and are computed there:
// sin(2 pi) of the float 2 pi is a tiny positive number, so their x is off
// zero where the same corners copied from u = 0 would sit exactly on it.
TEST_F(Solids, LastColumnEndsAtUOneComputedNotWrapped) {
    for (const Solid &s : solids()) {
        SCOPED_TRACE(s.name);
        sim::reset();
        s.draw();
        int far_corners = 0, on_axis = 0;
        for (size_t i = 0; i < sim::vertices.size(); ++i) {
            const sim::Vertex &far = sim::vertices[i];
            if (far.tex[0] != 1.0f) continue;
            ++far_corners;
            EXPECT_EQ(far.color[0], 1.0f);
            D3 seam, normal;
            s.surface(0, far.tex[1], &seam, &normal);
            if (std::hypot(seam.x, seam.y) < 1e-6) {
                ++on_axis;
                EXPECT_LT(length(d3(far.obj) - seam), 1e-5) << "vertex " << i;
                continue;
            }
            EXPECT_NE(far.obj[0], 0.0f) << "vertex " << i;
            EXPECT_LT(std::fabs(far.obj[0]), 1e-5);
            EXPECT_LT(length(d3(far.obj) - seam), 1e-5);
        }
        const int last_column_cells = s.count_v;
        EXPECT_EQ(far_corners, 2 * last_column_cells);
        EXPECT_EQ(on_axis, s.far_corners_on_axis);
    }
}

TEST_F(Solids, ConeNormalsLeanByTheSlopeAndFollowOnlyTheMeridian) {
    struct Case {
        float base, height;
        int slices, stacks;
    } cases[] = {{1.1f, 2.0f, 16, 2}, {1.0f, 1.0f, 5, 3}, {2.0f, 0.5f, 7, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.height));
        sim::reset();
        twCone(c.base, c.height, c.slices, c.stacks);
        const double slant = std::hypot(double(c.base), double(c.height));
        for (const sim::Vertex &v : sim::vertices) {
            EXPECT_NEAR(v.normal[2], c.base / slant, 1e-6);
            EXPECT_NEAR(std::hypot(v.normal[0], v.normal[1]), c.height / slant, 1e-6);
            // Every corner on a meridian, the apex's included, shares the
            // normal of that meridian's base corner.
            for (const sim::Vertex &w : sim::vertices) {
                if (w.tex[0] != v.tex[0]) continue;
                EXPECT_EQ(std::vector<float>(w.normal, w.normal + 3), std::vector<float>(v.normal, v.normal + 3));
            }
        }
    }
}

TEST_F(Solids, CountsOfZeroOrLessGiveAnEmptyBlock) {
    const std::function<void()> draws[] = {
        [] { twSphere(1, 0, 8); },       [] { twSphere(1, 8, 0); },          [] { twSphere(1, -3, 4); },
        [] { twSphere(1, 4, INT32_MIN); }, [] { twTorus(0.3f, 1, 0, 8); },    [] { twTorus(0.3f, 1, 8, -1); },
        [] { twCone(1, 2, 0, 3); },      [] { twCone(1, 2, 3, -2); },        [] { twCone(1, 2, -1, -1); },
    };
    int n = 0;
    for (const auto &draw : draws) {
        SCOPED_TRACE("case " + std::to_string(n++));
        sim::reset();
        draw();
        ASSERT_EQ(sim::gl_log.size(), 2u);
        EXPECT_EQ(sim::gl_log[0].name, "glBegin");
        EXPECT_EQ(sim::gl_log[0].args, std::vector<double>{double(GL_QUADS)});
        EXPECT_EQ(sim::gl_log[1].name, "glEnd");
        EXPECT_EQ(sim::gl.errors, 0);
    }
}

TEST_F(Solids, EveryQuadRunsCounterClockwiseFromOutsideWithOutwardNormals) {
    for (const Solid &s : solids()) {
        SCOPED_TRACE(s.name);
        sim::reset();
        s.draw();
        const std::vector<Quad> quads = recorded_quads();
        ASSERT_EQ(quads.size(), size_t(s.count_u * s.count_v));
        for (const Quad &q : quads) {
            // Judged at the corners, which lie on the surface, so that a
            // coarse quad's centroid sunk below it does not mislead.
            D3 out = {0, 0, 0};
            for (const D3 &corner : q.corner) {
                const D3 o = s.outward(corner);
                if (length(o) > 1e-6) out = out + unit(o);
            }
            EXPECT_GT(dot(q.area, out), 0) << "quad at vertex " << q.first;
            EXPECT_GT(dot(q.mean_normal, out), 0) << "quad at vertex " << q.first;
        }
    }
}

TEST(ShapeTrigonometry, SinCosAndAtanAreDoubleResultsRoundedToFloat) {
    const float angles[] = {0, 0.5f, -1.25f, 3.1415927f, 6.2831855f, 100.0f, 1e-8f};
    for (float a : angles) {
        float s = -2, c = -2;
        tw_sincos(a, &s, &c);
        EXPECT_EQ(s, static_cast<float>(std::sin(double(a)))) << a;
        EXPECT_EQ(c, static_cast<float>(std::cos(double(a)))) << a;
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float slopes[] = {0, 0.55f, -1, 1e30f, inf, -inf};
    for (float y : slopes) EXPECT_EQ(tw_atan(y), static_cast<float>(std::atan2(double(y), 1.0))) << y;
    EXPECT_EQ(tw_atan(inf), 1.5707964f);
    EXPECT_NEAR(tw_atan(0.55f), 0.503, 0.001);
}

}  // namespace
