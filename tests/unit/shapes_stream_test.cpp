// The shape generators' GL streams are defined to the last bit: each one must
// match the plain reference in shapes_reference.cpp call for call, with every
// float argument equal in its bit pattern, not merely close.
#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "shapes_reference.h"
#include "tarnwick.h"
#include "tw_shapes.h"

namespace {

namespace ref = shapes_reference;

// Every recorded argument is a float or a small GL enum, widened to double
// without loss, so narrowing it back gives the bits that were passed.
uint32_t bits(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}
uint32_t bits(double recorded) { return bits(static_cast<float>(recorded)); }

std::string hex(uint32_t b) {
    char s[11];
    snprintf(s, sizeof s, "0x%08X", static_cast<unsigned>(b));
    return s;
}

std::string describe(const sim::GlCall &c) {
    std::string s = c.name + "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
        char value[32];
        snprintf(value, sizeof value, "%.9g", c.args[i]);
        s += (i ? ", " : "") + std::string(value) + " [" + hex(bits(c.args[i])) + "]";
    }
    return s + ")";
}

std::vector<sim::GlCall> record(const std::function<void()> &draw) {
    sim::reset();
    draw();
    return sim::gl_log;
}

::testing::AssertionResult same_stream(const std::vector<sim::GlCall> &product,
                                       const std::vector<sim::GlCall> &reference) {
    const size_t common = std::min(product.size(), reference.size());
    for (size_t i = 0; i < common; ++i) {
        const sim::GlCall &got = product[i], &want = reference[i];
        std::string why;
        if (got.name != want.name) {
            why = "the call differs";
        } else if (got.args.size() != want.args.size()) {
            why = "the argument count differs";
        } else {
            for (size_t a = 0; a < got.args.size() && why.empty(); ++a)
                if (bits(got.args[a]) != bits(want.args[a]))
                    why = "argument " + std::to_string(a) + " is " + hex(bits(got.args[a])) + ", the reference has " +
                          hex(bits(want.args[a]));
        }
        if (!why.empty())
            return ::testing::AssertionFailure() << "call " << i << " of " << reference.size() << ": " << why
                                                 << "\n  product:   " << describe(got)
                                                 << "\n  reference: " << describe(want);
    }
    if (product.size() != reference.size()) {
        const bool longer = product.size() > reference.size();
        return ::testing::AssertionFailure()
               << "the product issues " << product.size() << " calls, the reference " << reference.size()
               << "; the first unmatched one, call " << common << ", is the "
               << (longer ? "product's " : "reference's ") << describe((longer ? product : reference)[common]);
    }
    return ::testing::AssertionSuccess();
}

struct Case {
    std::string name;
    std::function<void()> product, reference;
};

std::string args(std::initializer_list<double> values) {
    std::string s;
    for (double v : values) {
        char value[32];
        snprintf(value, sizeof value, "%.9g", v);
        s += (s.empty() ? "" : ", ") + std::string(value);
    }
    return "(" + s + ")";
}

Case sphere(float radius, int slices, int stacks) {
    return {"twSphere" + args({radius, double(slices), double(stacks)}), [=] { twSphere(radius, slices, stacks); },
            [=] { ref::sphere(radius, slices, stacks); }};
}
Case torus(float tube, float ring, int sides, int rings) {
    return {"twTorus" + args({tube, ring, double(sides), double(rings)}), [=] { twTorus(tube, ring, sides, rings); },
            [=] { ref::torus(tube, ring, sides, rings); }};
}
Case cone(float base, float height, int slices, int stacks) {
    return {"twCone" + args({base, height, double(slices), double(stacks)}),
            [=] { twCone(base, height, slices, stacks); }, [=] { ref::cone(base, height, slices, stacks); }};
}
Case tapered(float bottom, float top, float height, int slices, int stacks) {
    return {"tw_tapered_cylinder" + args({bottom, top, height, double(slices), double(stacks)}),
            [=] { tw_tapered_cylinder(bottom, top, height, slices, stacks); },
            [=] { ref::tapered_cylinder(bottom, top, height, slices, stacks); }};
}
Case cube(float size) {
    return {"twCube" + args({size}), [=] { twCube(size); }, [=] { ref::cube(size); }};
}
Case teapot(float size) {
    return {"twTeapot" + args({size}), [=] { twTeapot(size); }, [=] { ref::teapot(size); }};
}

class ShapeStreams : public Fresh {};

TEST_F(ShapeStreams, MatchThePlainReferenceBitForBit) {
    const Case cases[] = {
        // The demo's scene.
        sphere(0.4f, 16, 8), torus(0.3f, 1.0f, 16, 24), cone(1.1f, 2.0f, 16, 2), cube(1.5f), teapot(1.0f),
        // One cell, odd counts, and counts of 100, whose steps and far edges
        // round differently from the small powers of two.
        sphere(1.0f, 1, 1), sphere(0.75f, 7, 3), sphere(2.5f, 100, 100), sphere(-1.0f, 3, 100),
        torus(0.5f, 2.0f, 1, 1), torus(0.2f, 0.8f, 7, 13), torus(0.1f, 3.0f, 100, 100),
        cone(1.0f, 1.0f, 1, 1), cone(0.5f, 3.0f, 9, 5), cone(2.0f, 0.5f, 100, 100),
        // A base whose products with v round: the radius is where a fused
        // multiply-add would differ.
        cone(0.7f, 1.3f, 10, 30),
        // A frustum narrowing and one widening upward.
        tapered(1.0f, 0.3f, 2.0f, 6, 13), tapered(0.25f, 1.5f, 1.0f, 11, 4),
        // Counts of zero or less: an empty block.
        sphere(1.0f, 0, 8), sphere(1.0f, 8, -1), torus(0.3f, 1.0f, 0, 0), torus(0.3f, 1.0f, -5, 3),
        cone(1.0f, 2.0f, 0, 3), cone(1.0f, 2.0f, 3, INT_MIN),
        // Other sizes.
        cube(0.0f), cube(3.0f), cube(-2.0f), cube(0.1f), teapot(0.37f), teapot(2.5f), teapot(0.0f),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<sim::GlCall> product = record(c.product);
        const std::vector<sim::GlCall> reference = record(c.reference);
        EXPECT_TRUE(same_stream(product, reference));
    }
}

::testing::AssertionResult same_bits(const Vec3 &got, const Vec3 &want) {
    if (bits(got.x) == bits(want.x) && bits(got.y) == bits(want.y) && bits(got.z) == bits(want.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "product (" << hex(bits(got.x)) << ", " << hex(bits(got.y)) << ", "
                                         << hex(bits(got.z)) << "), reference (" << hex(bits(want.x)) << ", "
                                         << hex(bits(want.y)) << ", " << hex(bits(want.z)) << ")";
}

// The helpers behind the teapot on their own, where the patch stream does not
// reach them: tw_bezier_point and tw_bezier_normal at the corners of the grid
// and off it, on every distinct net, and the two scalar helpers.
TEST(TeapotHelpersExact, MatchThePlainReferenceBitForBit) {
    std::vector<float> ts = {-0.001f, 0.3f, 0.5f, 0.999f, 1.0f, 1.001f};
    const float step = 0.14285715f;
    for (float t = 0; ts.size() < 14; t = t + step) ts.push_back(t);

    const int nets[] = {0, 4, 8, 12, 16, 20, 22, 24, 26, 28};
    for (int p : nets) {
        Vec3 cp[16];
        for (int n = 0; n < 16; ++n) cp[n] = teapot_verts[teapot_patches[p][n]];
        for (float u : ts)
            for (float v : ts) {
                SCOPED_TRACE("patch " + std::to_string(p) + args({u, v}));
                Vec3 got;
                tw_bezier_point(&got, cp, u, v);
                EXPECT_TRUE(same_bits(got, ref::bezier_point(cp, u, v))) << "point";
                tw_bezier_normal(&got, cp, u, v);
                EXPECT_TRUE(same_bits(got, ref::bezier_normal(cp, u, v))) << "normal";
            }
    }

    for (float t : ts)
        for (int n = -1; n <= 4; ++n)
            EXPECT_EQ(hex(bits(tw_bernstein(n, t))), hex(bits(ref::bernstein(n, t)))) << "B_" << n << args({t});

    const float xs[] = {0.0f, 1e-40f, 1e-30f, 1e-6f, 0.3f, 1.0f, 2.0f, 3.0f, 4.0f, 1234.5f, 1e30f, 3.4e38f};
    for (float x : xs) EXPECT_EQ(hex(bits(tw_inv_sqrt(x))), hex(bits(ref::inv_sqrt(x)))) << args({x});
}

}  // namespace
