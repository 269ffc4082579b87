// The cube: its exact call stream, its winding, and the colour it leaves alone.
#include <GL/gl.h>

#include <string>

#include "fixture.h"
#include "shapes_geometry.h"
#include "tarnwick.h"

namespace {

using namespace shapes_test;

// The whole cube in issue order, in units of the half edge.
struct Face {
    float normal[3];
    float corner[4][3];
};
// The order of faces and of corners is part of the check: a generator that draws the same solid in
// another order fails. The last entry, -Y, also fixes the normal left current after the draw.
const Face kCube[6] = {
    {{0, 0, 1}, {{-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}}},
    {{0, 0, -1}, {{+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}}},
    {{1, 0, 0}, {{+1, -1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}}},
    {{0, 1, 0}, {{-1, +1, +1}, {+1, +1, +1}, {+1, +1, -1}, {-1, +1, -1}}},
    {{0, -1, 0}, {{+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}, {+1, -1, -1}}},
};
// Indexed by corner number and shared by all six faces, so corner 2 of any face carries (1, 1).
const float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

class Cube : public Fresh {};

// std::to_string prints six decimals and keeps the sign of a negative zero, so -0.0f gives
// "-0.000000" and does not match "0.000000".
std::string call(const std::string &name, std::vector<double> args) {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + std::to_string(args[i]);
    return s + ")";
}

TEST_F(Cube, IssuesTheFullTableOneNormalPerFace) {
    // Zero collapses the cube to a point, yet the full stream of 56 calls is still expected:
    // begin, six faces of nine calls, end.
    const float sizes[] = {1.5f, 0.0f, 3.0f, 0.1f};
    for (float size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        sim::reset();
        twCube(size);
        const float h = size * 0.5f;
        std::vector<std::string> want = {call("glBegin", {GL_QUADS})};
        for (const Face &f : kCube) {
            want.push_back(call("glNormal3fv", {f.normal[0], f.normal[1], f.normal[2]}));
            for (int k = 0; k < 4; ++k) {
                want.push_back(call("glTexCoord2f", {kTex[k][0], kTex[k][1]}));
                want.push_back(call("glVertex3fv", {f.corner[k][0] * h, f.corner[k][1] * h, f.corner[k][2] * h}));
            }
        }
        want.push_back(call("glEnd", {}));
        std::vector<std::string> got;
        for (const sim::GlCall &c : sim::gl_log) got.push_back(call(c.name, c.args));
        EXPECT_EQ(got, want);
        // Exact values, beyond the printed digits: +h and -h and nothing else.
        for (const sim::GlCall &c : sim::gl_calls("glVertex3fv"))
            for (double a : c.args) EXPECT_TRUE(a == h || a == -h) << a;
    }
}

TEST_F(Cube, LeavesTheCallersColourAndEndsOnTheLastFace) {
    glColor3f(0.25f, 0.5f, 0.75f);
    // Drops the test's own glColor3f from the log, which would otherwise be counted against the
    // cube.
    sim::gl_log.clear();
    twCube(1.5f);
    EXPECT_TRUE(sim::gl_calls("glColor3f").empty());
    for (const sim::Vertex &v : sim::vertices) {
        EXPECT_EQ(std::vector<float>(v.color, v.color + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    }
    EXPECT_EQ(std::vector<float>(sim::gl.color, sim::gl.color + 3), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    // What stays current is the last face's normal and, below, its last corner's texture
    // coordinate.
    EXPECT_EQ(std::vector<float>(sim::gl.normal, sim::gl.normal + 3), (std::vector<float>{0, -1, 0}));
    EXPECT_EQ(std::vector<float>(sim::gl.tex, sim::gl.tex + 2), (std::vector<float>{0, 1}));
    EXPECT_EQ(sim::gl.errors, 0);
}

TEST_F(Cube, EveryFaceRunsCounterClockwiseSeenFromItsNormal) {
    // Size 2 makes the half edge 1, hence the centroid distance of 1 and the face area of 2 x 2 =
    // 4 below.
    twCube(2.0f);
    const std::vector<Quad> quads = recorded_quads();
    ASSERT_EQ(quads.size(), 6u);
    for (const Quad &q : quads) {
        const D3 n = unit(q.mean_normal);
        // A clockwise face would turn its area vector round and give -1.
        EXPECT_NEAR(dot(unit(q.area), n), 1, 1e-12) << "face at vertex " << q.first;
        EXPECT_NEAR(dot(q.centroid, n), 1, 1e-12) << "face at vertex " << q.first;  // outward, one half edge out
        EXPECT_NEAR(length(q.area), 4, 1e-12);
    }
}

}  // namespace
