// The shapes as vertex data: every corner the same 8 floats, to the bit, that
// the drawing operation hands the GL for it, in the same order; the buffer
// rules (capacity in floats, the whole shape or nothing); and the two things
// the reference tells a program to do with the data, the triangles of a quad
// and the teapot's placement, checked against what the GL draws.
#include <GL/gl.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fixture.h"
#include "shapes_geometry.h"
#include "tarnwick.h"

namespace {

using namespace shapes_test;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

uint32_t bits(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}

std::string hex(float f) {
    char s[11];
    snprintf(s, sizeof s, "0x%08X", static_cast<unsigned>(bits(f)));
    return s;
}

// A float pattern no shape produces, to see which floats a call wrote.
float untouched() {
    const uint32_t b = 0x7FA5A5A5u;  // a signalling NaN with a payload
    float f;
    memcpy(&f, &b, sizeof f);
    return f;
}

// The colour the drawing operation gives each corner, which the vertex data
// leaves out.
enum class Colour {
    FromTexture,  // the solids: (s, t, 1)
    White,        // the teapot: once per patch
    None,         // the cube: issues no colour at all
};

struct Shape {
    std::string name;
    std::function<void()> draw;
    std::function<int(float *out, int capacity)> vertices;
    Colour colour;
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

Shape sphere(float radius, int slices, int stacks) {
    return {"twSphere" + args({radius, double(slices), double(stacks)}), [=] { twSphere(radius, slices, stacks); },
            [=](float *out, int capacity) { return twSphereVertices(radius, slices, stacks, out, capacity); },
            Colour::FromTexture};
}
Shape torus(float tube, float ring, int sides, int rings) {
    return {"twTorus" + args({tube, ring, double(sides), double(rings)}), [=] { twTorus(tube, ring, sides, rings); },
            [=](float *out, int capacity) { return twTorusVertices(tube, ring, sides, rings, out, capacity); },
            Colour::FromTexture};
}
Shape cone(float base, float height, int slices, int stacks) {
    return {"twCone" + args({base, height, double(slices), double(stacks)}),
            [=] { twCone(base, height, slices, stacks); },
            [=](float *out, int capacity) { return twConeVertices(base, height, slices, stacks, out, capacity); },
            Colour::FromTexture};
}
Shape cube(float size) {
    return {"twCube" + args({size}), [=] { twCube(size); },
            [=](float *out, int capacity) { return twCubeVertices(size, out, capacity); }, Colour::None};
}
Shape teapot(float size) {
    return {"twTeapot" + args({size}), [=] { twTeapot(size); },
            [=](float *out, int capacity) { return twTeapotVertices(size, out, capacity); }, Colour::White};
}

// The shape's vertex data in a buffer of exactly its size.
std::vector<float> vertex_data(const Shape &shape) {
    const int n = shape.vertices(nullptr, 0);
    std::vector<float> data(static_cast<size_t>(n) * 8, untouched());
    EXPECT_EQ(shape.vertices(data.data(), static_cast<int>(data.size())), n);
    return data;
}

// Equal bits; a NaN matches any NaN, since which NaN an operation on one
// gives (its sign, its payload) is the compiler's choice, and the two forms'
// code is optimised each in its own way: -1 * h may become -h.
::testing::AssertionResult same_floats(const char *what, int corner, const float *got, const float *want, int n) {
    for (int i = 0; i < n; ++i)
        if (bits(got[i]) != bits(want[i]) && !(std::isnan(got[i]) && std::isnan(want[i])))
            return ::testing::AssertionFailure() << "corner " << corner << ": " << what << "[" << i << "] is "
                                                 << hex(got[i]) << ", the GL got " << hex(want[i]);
    return ::testing::AssertionSuccess();
}

class ShapeVertices : public Fresh {};

// The demo's calls and every case the streams are checked with: one cell,
// odd counts, counts of 100, the cone whose radius rounds, counts of zero or
// less and at the ends of the int range, other sizes and sizes that are not
// finite.
TEST_F(ShapeVertices, AreTheDrawnCornersBitForBitInTheOrderDrawn) {
    const Shape cases[] = {
        sphere(0.4f, 16, 8), torus(0.3f, 1.0f, 16, 24), cone(1.1f, 2.0f, 16, 2), cube(1.5f), teapot(1.0f),
        sphere(1.0f, 1, 1), sphere(0.75f, 7, 3), sphere(2.5f, 100, 100), sphere(-1.0f, 3, 100),
        torus(0.5f, 2.0f, 1, 1), torus(0.2f, 0.8f, 7, 13), torus(0.1f, 3.0f, 100, 100),
        cone(1.0f, 1.0f, 1, 1), cone(0.5f, 3.0f, 9, 5), cone(2.0f, 0.5f, 100, 100), cone(0.7f, 1.3f, 10, 30),
        sphere(1.0f, 0, 8), sphere(1.0f, 8, -1), sphere(1.0f, INT_MAX, 0), sphere(1.0f, INT_MIN, INT_MIN),
        torus(0.3f, 1.0f, 0, 0), torus(0.3f, 1.0f, -5, 3), torus(0.3f, 1.0f, INT_MAX, INT_MIN),
        cone(1.0f, 2.0f, 0, 3), cone(1.0f, 2.0f, 3, INT_MIN), cone(1.0f, 2.0f, INT_MAX, 0),
        sphere(kNaN, 4, 3), torus(kInf, -kInf, 3, 4), cone(1.0f, 0.0f, 4, 2), cone(kNaN, 2.0f, 4, 2),
        cube(0.0f), cube(3.0f), cube(-2.0f), cube(0.1f), cube(kNaN),
        teapot(0.37f), teapot(2.5f), teapot(0.0f), teapot(kInf),
    };
    for (const Shape &c : cases) {
        SCOPED_TRACE(c.name);
        sim::reset();
        c.draw();
        ASSERT_EQ(sim::gl.errors, 0);
        const size_t calls = sim::gl_log.size();
        const std::vector<float> data = vertex_data(c);
        EXPECT_EQ(sim::gl_log.size(), calls) << "the vertex data took GL calls";
        ASSERT_EQ(data.size(), sim::vertices.size() * 8);
        for (size_t i = 0; i < sim::vertices.size(); ++i) {
            const sim::Vertex &drawn = sim::vertices[i];
            const float *corner = &data[8 * i];
            const int k = static_cast<int>(i);
            ASSERT_TRUE(same_floats("position", k, corner, drawn.obj, 3));
            ASSERT_TRUE(same_floats("normal", k, corner + 3, drawn.normal, 3));
            ASSERT_TRUE(same_floats("texture", k, corner + 6, drawn.tex, 2));
            // What the data leaves out follows from what it has.
            if (c.colour == Colour::FromTexture) {
                const float colour[4] = {corner[6], corner[7], 1, 1};
                ASSERT_TRUE(same_floats("colour (s, t, 1)", k, colour, drawn.color, 4));
            } else if (c.colour == Colour::White) {
                const float white[4] = {1, 1, 1, 1};
                ASSERT_TRUE(same_floats("colour (1, 1, 1)", k, white, drawn.color, 4));
            }
        }
        if (c.colour == Colour::None) {
            EXPECT_TRUE(sim::gl_calls("glColor3f").empty());
        }
    }
}

// capacity counts floats, and a buffer takes the whole shape or is left as it
// was: short by one float, or sized in vertices instead of floats, it is not
// written at all; larger, the floats after the shape stay as they were.
TEST(ShapeVertexBuffers, TakeTheWholeShapeOrNothing) {
    const Shape shapes[] = {sphere(0.4f, 16, 8), torus(0.3f, 1.0f, 16, 24), cone(1.1f, 2.0f, 16, 2), cube(1.5f),
                            teapot(1.0f)};
    const int counts[] = {16 * 8 * 4, 16 * 24 * 4, 16 * 2 * 4, 6 * 4, 32 * 49 * 4};
    for (size_t s = 0; s < sizeof shapes / sizeof shapes[0]; ++s) {
        const Shape &shape = shapes[s];
        const int n = counts[s];
        SCOPED_TRACE(shape.name);
        ASSERT_EQ(shape.vertices(nullptr, 0), n);
        EXPECT_EQ(shape.vertices(nullptr, INT_MAX), n);
        const std::vector<float> whole = vertex_data(shape);
        const struct {
            int capacity;
            bool written;
        } capacities[] = {{0, false},     {-1, false},    {INT_MIN, false},  {n, false},
                          {8 * n - 1, false}, {8 * n, true}, {8 * n + 7, true}, {8 * n + 64, true}};
        for (const auto &c : capacities) {
            SCOPED_TRACE("capacity " + std::to_string(c.capacity));
            std::vector<float> buffer(8 * n + 64, untouched());
            EXPECT_EQ(shape.vertices(buffer.data(), c.capacity), n);
            for (size_t i = 0; i < buffer.size(); ++i) {
                const float want = c.written && i < whole.size() ? whole[i] : untouched();
                ASSERT_EQ(hex(buffer[i]), hex(want)) << "float " << i;
            }
        }
    }
}

// A grid's count is 4 x slices x stacks; where that is more than an int
// holds the result is INT_MAX, and no capacity an int can state takes it.
// The buffer handed over is one float long but claims INT_MAX: a count
// that wrapped around in the check would write past it.
TEST(ShapeVertexBuffers, CountsBeyondAnIntAreIntMaxAndNeverWritten) {
    const struct {
        std::string name;
        std::function<int(float *, int)> vertices;
        int count;
    } cases[] = {
        {"sphere 32767 x 16384", [](float *o, int c) { return twSphereVertices(1, 32767, 16384, o, c); }, 2147418112},
        {"sphere 32768 x 16384", [](float *o, int c) { return twSphereVertices(1, 32768, 16384, o, c); }, INT_MAX},
        {"sphere INT_MAX x INT_MAX", [](float *o, int c) { return twSphereVertices(1, INT_MAX, INT_MAX, o, c); },
         INT_MAX},
        {"torus INT_MAX x 1", [](float *o, int c) { return twTorusVertices(0.3f, 1, INT_MAX, 1, o, c); }, INT_MAX},
        {"cone 1 x INT_MAX", [](float *o, int c) { return twConeVertices(1, 2, 1, INT_MAX, o, c); }, INT_MAX},
        // The first count whose floats an int cannot count.
        {"sphere 65536 x 1024", [](float *o, int c) { return twSphereVertices(1, 65536, 1024, o, c); }, 1 << 28},
        {"torus 1024 x 65536", [](float *o, int c) { return twTorusVertices(1, 2, 1024, 65536, o, c); }, 1 << 28},
        {"cone 65536 x 1024", [](float *o, int c) { return twConeVertices(1, 2, 65536, 1024, o, c); }, 1 << 28},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        float one = untouched();
        EXPECT_EQ(c.vertices(nullptr, 0), c.count);
        EXPECT_EQ(c.vertices(&one, INT_MAX), c.count);
        EXPECT_EQ(hex(one), hex(untouched()));
    }
}

// What docs/api.md gives a program to put the teapot's vertex data where
// twTeapot draws it, verbatim (C).
static void place_teapot(float *v, float size) {
    const float ty = (float)(size * 0.5f * -1.575);
    for (int p = 0; p < 32; ++p) {
        const int side = p >= 20 && p < 28; /* the handle and the spout */
        const int turns = side ? 0 : p % 4;
        const float mirror = side && p % 2 ? -1.0f : 1.0f;
        for (int i = 196 * p; i < 196 * (p + 1); ++i) {
            for (int a = 0; a < 6; a += 3) { /* the position, then the normal */
                float *c = v + 8 * i + a;
                float x = c[0], up = c[2], z = -mirror * c[1];
                for (int t = 0; t < turns; ++t) { /* a quarter turn about y */
                    const float w = x;
                    x = z;
                    z = -w;
                }
                c[0] = x;
                c[1] = a == 0 ? up + ty : up;
                c[2] = z;
            }
        }
    }
}

// The placement gives what the GL computes from twTeapot's matrices, to
// within the GL's own rounding of its quarter turns, for the position and
// the normal of every corner.
TEST_F(ShapeVertices, TeapotPlacedAsDocumentedIsWhereTheGlDrawsIt) {
    for (float size : {1.0f, 0.37f, 2.5f, 0.0f}) {
        SCOPED_TRACE("size " + std::to_string(size));
        sim::reset();
        twTeapot(size);
        std::vector<float> data = vertex_data(teapot(size));
        ASSERT_EQ(data.size(), sim::vertices.size() * 8);
        place_teapot(data.data(), size);
        const double tolerance = 1e-6 * std::max(1.0f, size);
        for (size_t i = 0; i < sim::vertices.size(); ++i) {
            const float *corner = &data[8 * i];
            ASSERT_LT(length(d3(corner) - d3(sim::vertices[i].eye)), tolerance) << "position of corner " << i;
            ASSERT_LT(length(d3(corner + 3) - d3(sim::vertices[i].eye_normal)), 1e-6) << "normal of corner " << i;
        }
    }
}

// Quad q drawn as the triangles 4q+0, 4q+1, 4q+2 and 4q+0, 4q+2, 4q+3 keeps
// the quad's winding: counter-clockwise seen from outside for the solids and
// the cube, clockwise for the placed teapot. The only triangles without an
// area are the halves of the quads that have two coincident corners: at the
// sphere's poles, the cone's apex, the teapot's knob top and bottom centre.
// (At the sphere's -z pole the corners are only nearly coincident: sin of
// the float pi is -8.7e-8, which leaves a sliver of the width of that times
// the radius, wound backwards; it counts as having no area.)
TEST(ShapeVertexTriangles, FaceAsTheQuadsDo) {
    const struct {
        Shape shape;
        double facing;  // +1: counter-clockwise from outside, -1: clockwise
        int degenerate;
    } cases[] = {
        {sphere(0.4f, 16, 8), 1, 2 * 16}, {torus(0.3f, 1.0f, 16, 24), 1, 0}, {cone(1.1f, 2.0f, 16, 2), 1, 16},
        {cube(1.5f), 1, 0},               {teapot(1.0f), -1, 2 * 4 * 7},
    };
    const int pattern[6] = {0, 1, 2, 0, 2, 3};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape.name);
        std::vector<float> data = vertex_data(c.shape);
        if (c.facing < 0) place_teapot(data.data(), 1.0f);
        const int quads = static_cast<int>(data.size() / 32);
        int degenerate = 0;
        for (int q = 0; q < quads; ++q)
            for (int t = 0; t < 2; ++t) {
                D3 corner[3], normal = {0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const float *v = &data[8 * (4 * q + pattern[3 * t + k])];
                    corner[k] = d3(v);
                    normal = normal + d3(v + 3);
                }
                const D3 area = cross(corner[1] - corner[0], corner[2] - corner[0]);
                if (length(area) < 1e-7) {
                    ++degenerate;
                    continue;
                }
                ASSERT_GT(c.facing * dot(unit(area), unit(normal)), 0.5) << "quad " << q << " triangle " << t;
            }
        EXPECT_EQ(degenerate, c.degenerate);
    }
}

}  // namespace
