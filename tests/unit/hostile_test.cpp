// Hostile input: the shape generators with extreme arguments. Nothing may
// crash or go undefined (the host-asan preset runs these under the
// sanitizers), and what comes out must be what the plain formula gives. The
// demo's command line with arguments no one meant to type is in the table
// of switches (startup_test.cpp).
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "tw_shapes.h"

namespace {

const float kNaN = std::nanf("");
const float kInf = INFINITY;

// Equal as the same float, with every NaN equal to every other.
bool same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

int quads_issued() {
    int quads = 0;
    for (const auto &p : sim::primitives) quads += p.count / 4;
    return quads;
}

// --- Counts at the ends of the int range ---------------------------------

struct CountCase {
    const char *name;
    std::function<void()> draw;
};

// A count of zero or less empties its loop however large the other count is,
// so these finish at once; each must still open and close one block.
class ExtremeCounts : public Fresh, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ExtremeCounts, DrawAnEmptyBlockWithoutUndefinedBehaviour) {
    GetParam().draw();
    EXPECT_EQ(sim::gl_calls("glBegin").size(), 1u);
    EXPECT_EQ(sim::gl_calls("glEnd").size(), 1u);
    EXPECT_TRUE(sim::vertices.empty());
    EXPECT_EQ(sim::gl.errors, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ExtremeCounts,
    ::testing::Values(
        CountCase{"SphereMaxSlicesNoStacks", [] { twSphere(1, INT_MAX, 0); }},
        CountCase{"SphereMaxSlicesMinStacks", [] { twSphere(1, INT_MAX, INT_MIN); }},
        CountCase{"SphereMinBoth", [] { twSphere(1, INT_MIN, INT_MIN); }},
        CountCase{"TorusMaxSidesNoRings", [] { twTorus(0.3f, 1, INT_MAX, 0); }},
        CountCase{"TorusMaxSidesMinRings", [] { twTorus(0.3f, 1, INT_MAX, INT_MIN); }},
        CountCase{"ConeMaxSlicesNoStacks", [] { twCone(1, 2, INT_MAX, 0); }},
        CountCase{"ConeMaxSlicesMinStacks", [] { twCone(1, 2, INT_MAX, INT_MIN); }},
        CountCase{"TaperedMinSlicesMinStacks", [] { tw_tapered_cylinder(1, 0.5f, 2, INT_MIN, INT_MIN); }}),
    [](const ::testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

// The outer loop of the cone runs over stacks: INT_MAX of them with no
// slices is two billion empty rows. It must end (its counter stops at
// INT_MAX without overflowing) and draw nothing; it takes a few seconds
// unoptimised, which is the price of proving the loop bound.
TEST_F(Fresh, TaperedCylinderWithMaxStacksAndNoSlicesEndsEmpty) {
    tw_tapered_cylinder(1, 0, 2, 0, INT_MAX);
    EXPECT_EQ(sim::gl_calls("glBegin").size(), 1u);
    EXPECT_TRUE(sim::vertices.empty());
}

// --- Sizes that are not finite ---------------------------------------------

// The formulas, from each corner's own (u, v), which the solids also issue as
// its colour: recomputed here in single precision in the formulas' order.
struct Expect {
    float normal[3], position[3];
};

Expect sphere_corner(float radius, float u, float v) {
    float st, ct, sp, cp;
    tw_sincos(u * 6.2831855f, &st, &ct);
    tw_sincos(v * 3.1415927f, &sp, &cp);
    float n[3] = {sp * st, sp * ct, cp};
    return Expect{{n[0], n[1], n[2]}, {n[0] * radius, n[1] * radius, n[2] * radius}};
}

Expect torus_corner(float tube, float ring, float u, float v) {
    float st, ct, sp, cp;
    tw_sincos(u * 6.2831855f, &st, &ct);
    tw_sincos(v * 6.2831855f, &sp, &cp);
    float n[3] = {sp * st, sp * ct, cp};
    return Expect{{n[0], n[1], n[2]}, {tube * n[0] + ring * st, tube * n[1] + ring * ct, tube * n[2]}};
}

Expect cone_corner(float r_bottom, float r_top, float height, float u, float v) {
    float alpha = tw_atan(std::fabs(r_bottom - r_top) / height);
    float sa, ca, st, ct;
    tw_sincos(alpha, &sa, &ca);
    tw_sincos(u * 6.2831855f, &st, &ct);
    float r = (r_top - r_bottom) * v + r_bottom;
    return Expect{{st * ca, ct * ca, sa}, {st * r, ct * r, v * height}};
}

struct SizeCase {
    const char *name;
    std::function<void()> draw;
    int quads;
    std::function<Expect(float u, float v)> corner;
};

class NonFiniteSizes : public Fresh, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NonFiniteSizes, DrawTheFormulaCornerByCorner) {
    const SizeCase &c = GetParam();
    c.draw();
    ASSERT_EQ(quads_issued(), c.quads);
    ASSERT_EQ(sim::vertices.size(), static_cast<size_t>(c.quads) * 4);
    for (size_t i = 0; i < sim::vertices.size(); ++i) {
        const sim::Vertex &vx = sim::vertices[i];
        float u = vx.color[0], v = vx.color[1];
        ASSERT_TRUE(same(vx.tex[0], u) && same(vx.tex[1], v)) << "corner " << i;
        Expect e = c.corner(u, v);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(same(vx.normal[k], e.normal[k]))
                << "corner " << i << " normal[" << k << "] " << vx.normal[k] << " vs " << e.normal[k];
            ASSERT_TRUE(same(vx.obj[k], e.position[k]))
                << "corner " << i << " position[" << k << "] " << vx.obj[k] << " vs " << e.position[k];
        }
    }
    EXPECT_EQ(sim::gl.errors, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NonFiniteSizes,
    ::testing::Values(
        SizeCase{"SphereNaN", [] { twSphere(kNaN, 4, 3); }, 12, [](float u, float v) { return sphere_corner(kNaN, u, v); }},
        SizeCase{"SphereInfinite", [] { twSphere(kInf, 4, 3); }, 12, [](float u, float v) { return sphere_corner(kInf, u, v); }},
        SizeCase{"SphereMinusInfinite", [] { twSphere(-kInf, 4, 3); }, 12, [](float u, float v) { return sphere_corner(-kInf, u, v); }},
        SizeCase{"SphereLargest", [] { twSphere(FLT_MAX, 4, 3); }, 12, [](float u, float v) { return sphere_corner(FLT_MAX, u, v); }},
        SizeCase{"TorusNaNTube", [] { twTorus(kNaN, 1, 3, 4); }, 12, [](float u, float v) { return torus_corner(kNaN, 1, u, v); }},
        SizeCase{"TorusInfiniteRing", [] { twTorus(0.3f, kInf, 3, 4); }, 12, [](float u, float v) { return torus_corner(0.3f, kInf, u, v); }},
        SizeCase{"TorusOppositeInfinities", [] { twTorus(kInf, -kInf, 3, 4); }, 12, [](float u, float v) { return torus_corner(kInf, -kInf, u, v); }},
        SizeCase{"ConeNaNBase", [] { twCone(kNaN, 2, 4, 2); }, 8, [](float u, float v) { return cone_corner(kNaN, 0, 2, u, v); }},
        SizeCase{"ConeZeroHeight", [] { twCone(1, 0, 4, 2); }, 8, [](float u, float v) { return cone_corner(1, 0, 0, u, v); }},
        SizeCase{"ConeNothingAtAll", [] { twCone(0, 0, 4, 2); }, 8, [](float u, float v) { return cone_corner(0, 0, 0, u, v); }},
        SizeCase{"ConeInfiniteHeight", [] { twCone(1, kInf, 4, 2); }, 8, [](float u, float v) { return cone_corner(1, 0, kInf, u, v); }},
        SizeCase{"ConeNegativeHeight", [] { twCone(1, -2, 4, 2); }, 8, [](float u, float v) { return cone_corner(1, 0, -2, u, v); }},
        SizeCase{"TaperedInfiniteRadii", [] { tw_tapered_cylinder(kInf, kInf, 1, 4, 2); }, 8,
                 [](float u, float v) { return cone_corner(kInf, kInf, 1, u, v); }}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

// The cube's corners are plus or minus half the size whatever the size is;
// the normals are the axes.
TEST_F(Fresh, CubeOfAnySizeIsHalfTheSizeOnEachAxis) {
    for (float size : {kNaN, kInf, -kInf, FLT_MAX, -1.0f}) {
        sim::reset();
        twCube(size);
        ASSERT_EQ(sim::vertices.size(), 24u) << size;
        float h = size * 0.5f;
        for (const auto &vx : sim::vertices) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(same(vx.obj[k], h) || same(vx.obj[k], -h)) << size << " " << vx.obj[k];
                ASSERT_TRUE(vx.normal[k] == 0 || vx.normal[k] == 1 || vx.normal[k] == -1);
            }
        }
        EXPECT_EQ(sim::gl.errors, 0);
    }
}

// The teapot scales its control points by half the size and computes its
// normals from the unscaled net, so at any size its normals and texture
// coordinates are those of the size-2 teapot (scale 1) and its points are
// those points times the scale, NaN and infinities included.
TEST_F(Fresh, TeapotOfAnySizeIsTheUnitNetScaled) {
    twTeapot(2.0f);
    const std::vector<sim::Vertex> unit = sim::vertices;
    ASSERT_EQ(unit.size(), 32u * 49 * 4);
    for (float size : {kNaN, kInf, -kInf, FLT_MAX, 0.0f}) {
        sim::reset();
        twTeapot(size);
        ASSERT_EQ(sim::vertices.size(), unit.size()) << size;
        float scale = static_cast<float>(size * 0.5);
        for (size_t i = 0; i < unit.size(); ++i) {
            const sim::Vertex &a = sim::vertices[i], &b = unit[i];
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(same(a.normal[k], b.normal[k])) << size << " corner " << i;
                ASSERT_TRUE(same(a.obj[k], b.obj[k] * scale)) << size << " corner " << i;
            }
            ASSERT_TRUE(same(a.tex[0], b.tex[0]) && same(a.tex[1], b.tex[1]));
        }
        EXPECT_EQ(sim::gl.errors, 0);
        EXPECT_EQ(sim::gl.modelview.size(), 1u);  // every push popped again
    }
}

}  // namespace
