// The demo's projection and the frame around the scene objects.
#include <GL/gl.h>

#include <cmath>

#include "fixture.h"

namespace {

// The frustum arguments are compared exactly as doubles, so this has to be the value the float
// holds after widening; a plain 0.23315 would not match.
const double kHalfHeight = 0.23315000534057617;  // 0.23315f widened

// Gives a braced list a vector type so it can be compared with a logged argument list. The call's
// parentheses also keep the list's commas from splitting the EXPECT_EQ macro's arguments.
std::vector<double> args(std::initializer_list<double> a) { return a; }

// Starts from an open window whose loop has not run, so no demo frame has been drawn yet. The log
// is cleared last, which makes index 0 the first GL call of the test itself.
class Frame : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        open();
        sim::gl_log.clear();
    }
    // The GL calls logged since the last clear, by name only.
    std::vector<std::string> gl_names(size_t from = 0) {
        std::vector<std::string> n;
        for (size_t i = from; i < sim::gl_log.size(); ++i) n.push_back(sim::gl_log[i].name);
        return n;
    }
};

// --- demo_reshape ---------------------------------------------------------------

struct ReshapeCase {
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as, say,
// 1024x768 instead of raw bytes.
void PrintTo(const ReshapeCase &c, std::ostream *os) { *os << c.width << "x" << c.height; }

class Reshape : public Frame, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(Reshape, SetsTheViewportAndAFrustumOfFixedHeight) {
    const ReshapeCase &c = GetParam();
    demo_reshape(c.width, c.height);
    // The aspect is rounded to a float before the double product.
    float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    // This must repeat the same rounding steps, because the comparison below is exact. For 1000x3
    // the aspect is about 333.333 and the half width about 77.717; for 1x1 it equals kHalfHeight.
    double half_width = static_cast<double>(aspect) * static_cast<double>(0.23315f);
    // Fatal on a mismatch, since the checks below index these four entries. The exact count also
    // rules out a switch back to the modelview matrix afterwards.
    ASSERT_EQ(sim::gl_log.size(), 4u);
    EXPECT_EQ(sim::gl_log[0].name, "glViewport");
    EXPECT_EQ(sim::gl_log[0].args, args({0, 0, double(c.width), double(c.height)}));
    EXPECT_EQ(sim::gl_log[1].name, "glMatrixMode");
    EXPECT_EQ(sim::gl_log[1].args, args({GL_PROJECTION}));
    EXPECT_EQ(sim::gl_log[2].name, "glLoadIdentity");
    EXPECT_EQ(sim::gl_log[3].name, "glFrustum");
    EXPECT_EQ(sim::gl_log[3].args, args({-half_width, half_width, -kHalfHeight, kHalfHeight, 0.5, 500.0}));
    EXPECT_EQ(sim::gl.matrix_mode, static_cast<unsigned>(GL_PROJECTION));  // left there
    EXPECT_EQ(tw.redraw_pending, 1);  // untouched: only open() set it
    EXPECT_EQ(sim::gl.errors, 0);
    EXPECT_EQ(sim::gl.non_finite, 0);
}

// 65535 is the largest side a WM_SIZE message can carry in one 16-bit word. The pair 1x65535 still
// gives a non-zero half width, about 0.0000036, so the frustum does not collapse.
INSTANTIATE_TEST_SUITE_P(Sizes, Reshape,
                         ::testing::Values(ReshapeCase{1024, 768}, ReshapeCase{768, 1024}, ReshapeCase{1, 1},
                                           ReshapeCase{1920, 1080}, ReshapeCase{1000, 3},
                                           ReshapeCase{1, 65535}, ReshapeCase{65535, 1}));

TEST_F(Frame, ReshapeNumbersForTheDemoWindow) {
    demo_reshape(1024, 768);
    // This refers to an entry inside the log, so it is read only before the next reshape; later
    // calls add entries and may move the storage. The checks after that fetch back() again.
    const sim::GlCall &frustum = sim::gl_log.back();
    // (1024 / 768 as a float) * 0.23315f, the product in double.
    EXPECT_EQ(frustum.args[0], -(double)(1024 / 768.f) * 0.23315f);
    EXPECT_NEAR(frustum.args[1], 0.31087, 1e-5);
    EXPECT_EQ(frustum.args[3], 0.23315000534057617);
    // A wider window widens only the horizontal extent.
    demo_reshape(2048, 768);
    // 2048 / 768 is about 2.6667, which times 0.23315 gives about 0.6217, just over the bound of
    // 0.62.
    EXPECT_GT(sim::gl_log.back().args[1], 2 * 0.31);
    EXPECT_EQ(sim::gl_log.back().args[3], 0.23315000534057617);
}

// A minimised window reports 0 by 0: no infinite aspect, no empty frustum;
// the last projection stays until a real size comes.
TEST_F(Frame, ReshapeWithAZeroSideKeepsTheLastProjection) {
    demo_reshape(800, 600);
    std::vector<float> projection = sim::projection();
    std::vector<int> viewport(sim::gl.viewport, sim::gl.viewport + 4);
    // Both sides zero, each side zero alone, and a negative height: the guard has to cover each
    // side separately and negative values as well as zero.
    for (auto size : {std::make_pair(0, 0), std::make_pair(1024, 0), std::make_pair(0, 768),
                      std::make_pair(1024, -1)}) {
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        sim::gl_log.clear();
        demo_reshape(size.first, size.second);
        // Not even glViewport may be issued, so the viewport and the projection stay a matching
        // pair.
        EXPECT_TRUE(sim::gl_log.empty());
        EXPECT_EQ(sim::projection(), projection);
        EXPECT_EQ(std::vector<int>(sim::gl.viewport, sim::gl.viewport + 4), viewport);
    }
    EXPECT_EQ(sim::gl.non_finite, 0);
    EXPECT_EQ(sim::gl.errors, 0);
    // A usable size must still take effect after the ignored ones. Its aspect of 2 differs from
    // the 4:3 of 800x600, so the projection has to change.
    demo_reshape(1000, 500);
    EXPECT_EQ(sim::gl.viewport[2], 1000);
    EXPECT_NE(sim::projection(), projection);
}

// The same through the window: minimise and restore.
TEST_F(Frame, MinimiseAndRestoreThroughTheWindow) {
    twOnDraw(demo_display);
    twOnResize(demo_reshape);
    // The first pass reshapes to the window's 1024x768, which is the viewport the degenerate sizes
    // below must leave in place.
    twPollEvents();
    sim::send(tw.win32.hwnd, WM_SIZE, 1 /* SIZE_MINIMIZED */, sim::pack(0, 0));
    sim::send(tw.win32.hwnd, WM_SIZE, 0, sim::pack(1024, 0));
    sim::send(tw.win32.hwnd, WM_SIZE, 0, sim::pack(0, 768));
    EXPECT_EQ(sim::gl.non_finite, 0);
    EXPECT_EQ(sim::gl.errors, 0);
    EXPECT_EQ(sim::gl.viewport[2], 1024);
    EXPECT_EQ(sim::gl.viewport[3], 768);
    sim::send(tw.win32.hwnd, WM_SIZE, 0, sim::pack(640, 480));
    EXPECT_EQ(sim::gl.viewport[2], 640);
    EXPECT_EQ(sim::gl.errors, 0);
}

// --- demo_display ----------------------------------------------------------------

TEST_F(Frame, FirstPassReshapesThenDraws) {
    twOnDraw(demo_display);
    twOnResize(demo_reshape);
    twPollEvents();
    auto names = gl_names();
    // Entries 0 to 3 are the four calls of demo_reshape, so the frame's glClear is expected at
    // index 4. The projection must be set before anything is drawn with it.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "glViewport");
    EXPECT_EQ(names[4], "glClear");
    EXPECT_EQ(sim::gl.viewport[2], 1024);
    EXPECT_EQ(sim::gl.viewport[3], 768);
    EXPECT_EQ(sim::gl.swaps, 1);
}

TEST_F(Frame, OpensWithTheCameraAndTheLightAndEndsWithTheFloor) {
    demo_display();
    const auto &log = sim::gl_log;
    // Seven calls at each end need at least 14 entries; with fewer, the two slices would overlap,
    // and below seven the unsigned subtraction would wrap.
    ASSERT_GE(log.size(), 14u);
    std::vector<std::pair<std::string, std::vector<double>>> head, tail;
    for (size_t i = 0; i < 7; ++i) head.emplace_back(log[i].name, log[i].args);
    for (size_t i = log.size() - 7; i < log.size(); ++i) tail.emplace_back(log[i].name, log[i].args);
    using Call = std::pair<std::string, std::vector<double>>;
    // Order matters here: OpenGL transforms a light position by the modelview matrix current at
    // the glLightfv call, so the light has to follow the camera's translation and rotations. Its
    // logged arguments are the light, the parameter name and the four position values.
    EXPECT_EQ(head, (std::vector<Call>{{"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}},
                                       {"glMatrixMode", {GL_MODELVIEW}},
                                       {"glLoadIdentity", {}},
                                       {"glTranslatef", {0, 0, -8}},
                                       {"glRotatef", {25, 1, 0, 0}},
                                       {"glRotatef", {0, 0, 1, 0}},
                                       {"glLightfv", {GL_LIGHT0, GL_POSITION, -1, 2, 3, 0}}}));
    // The float -1.3f widened to double, since the logged arguments are compared exactly.
    const double floor_y = -1.2999999523162842;
    EXPECT_EQ(tail, (std::vector<Call>{{"glBegin", {GL_QUADS}},
                                       {"glNormal3f", {0, 1, 0}},
                                       {"glVertex3f", {-5, floor_y, 5}},
                                       {"glVertex3f", {5, floor_y, 5}},
                                       {"glVertex3f", {5, floor_y, -5}},
                                       {"glVertex3f", {-5, floor_y, -5}},
                                       {"glEnd", {}}}));
    for (auto &call : log) EXPECT_TRUE(call.had_context) << call.name;
    EXPECT_EQ(sim::gl.swaps, 1);
    EXPECT_EQ(sim::count("SwapBuffers"), 1);
    EXPECT_EQ(sim::api_log.back().name, "SwapBuffers");
    EXPECT_EQ(sim::gl.errors, 0);
    EXPECT_FALSE(sim::gl.inside_begin);
    EXPECT_EQ(sim::gl.modelview.size(), 1u);  // the objects pushed and popped in pairs
}

TEST_F(Frame, FloorAndLightSitInTheCameraTransform) {
    demo_display();
    const double c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180);
    // Directional: only the rotation about X acts on the light.
    EXPECT_NEAR(sim::gl.light_position[0], -1, 1e-6);
    // With w = 0 the translation by -8 drops out. At 25 degrees y becomes 2 * 0.9063 - 3 * 0.4226,
    // about 0.545, and z about 3.564.
    EXPECT_NEAR(sim::gl.light_position[1], 2 * c - 3 * s, 1e-5);
    EXPECT_NEAR(sim::gl.light_position[2], 2 * s + 3 * c, 1e-5);
    EXPECT_EQ(sim::gl.light_position[3], 0);

    ASSERT_FALSE(sim::primitives.empty());
    // The floor is drawn last, so it is the last primitive recorded.
    const sim::Primitive &floor = sim::primitives.back();
    EXPECT_EQ(floor.mode, static_cast<unsigned>(GL_QUADS));
    ASSERT_EQ(floor.count, 4);
    for (int i = 0; i < 4; ++i) {
        const sim::Vertex &v = sim::vertices[static_cast<size_t>(floor.first + i)];
        EXPECT_EQ(v.normal[1], 1);
        double y = v.obj[1], z = v.obj[2];
        EXPECT_NEAR(v.eye[0], v.obj[0], 1e-5);
        EXPECT_NEAR(v.eye[1], y * c - z * s, 1e-5);
        // Unlike the light, vertices have w = 1 and do take the -8. The corner (-5, -1.3, 5) lands
        // at eye y of about -3.291 and eye z of about -4.018.
        EXPECT_NEAR(v.eye[2], y * s + z * c - 8, 1e-5);
    }
    // Counter-clockwise seen from above: the front face points up.
    const sim::Vertex *q = &sim::vertices[static_cast<size_t>(floor.first)];
    double ax = q[1].obj[0] - q[0].obj[0], az = q[1].obj[2] - q[0].obj[2];
    double bx = q[2].obj[0] - q[0].obj[0], bz = q[2].obj[2] - q[0].obj[2];
    // Here a = (10, 0, 0) and b = (10, 0, -10), so the expression gives 0 * 10 - 10 * -10 = 100.
    // Reversing the corner order would make it negative.
    EXPECT_GT(az * bx - ax * bz, 0);  // y of (a x b)
}

struct CameraCase {
    float theta, phi, dist;
};

void PrintTo(const CameraCase &c, std::ostream *os) { *os << c.theta << "/" << c.phi << "/" << c.dist; }

class Camera : public Frame, public ::testing::WithParamInterface<CameraCase> {};

// The eye in scene coordinates after a frame: where the inverse of the
// modelview matrix (column-major, rotation then translation) takes the
// origin.
std::vector<double> eye_after_frame() {
    demo_display();
    // Read after the whole frame, so this is the camera matrix only because every object popped
    // what it pushed.
    std::vector<float> m = sim::modelview();
    std::vector<double> eye(3);
    // Computes -(R transposed) * t, which inverts a rigid transform without a general matrix
    // inverse; it would be wrong if the camera ever scaled. Column i of R starts at m[i * 4] and t
    // is m[12] to m[14].
    for (int i = 0; i < 3; ++i) eye[i] = -(m[i * 4 + 0] * m[12] + m[i * 4 + 1] * m[13] + m[i * 4 + 2] * m[14]);
    return eye;
}

TEST_P(Camera, EyeSitsWhereTheAnglesPutIt) {
    const CameraCase &c = GetParam();
    // These are the demo's globals, set before the frame that reads them. The fixture's reset
    // restores them for the next test.
    cam_theta = c.theta;
    cam_phi = c.phi;
    cam_dist = c.dist;
    std::vector<double> eye = eye_after_frame();
    double t = c.theta * M_PI / 180, p = c.phi * M_PI / 180, d = c.dist;
    // For theta 90, phi -30 and distance 2 the eye is at about (-1.732, -1, 0): a positive theta
    // swings it towards negative X, and a negative phi lowers it.
    EXPECT_NEAR(eye[0], -d * std::cos(p) * std::sin(t), 1e-4);
    EXPECT_NEAR(eye[1], d * std::sin(p), 1e-4);
    EXPECT_NEAR(eye[2], d * std::cos(p) * std::cos(t), 1e-4);
}

// The last case has distance 0, where the eye must stay at the origin whatever the angle.
INSTANTIATE_TEST_SUITE_P(Angles, Camera,
                         ::testing::Values(CameraCase{0, 25, 8}, CameraCase{90, -30, 2}, CameraCase{-45, 80, 12},
                                           CameraCase{200, 0, 0}));

// The camera the program starts with, untouched.
TEST_F(Frame, DefaultEyeIsAboveAndInFront) {
    // Starting values of theta 0, phi 25 and distance 8 give y = 8 * sin 25, about 3.381, and z =
    // 8 * cos 25, about 7.2505, which the tolerance of 5e-4 just admits.
    std::vector<double> eye = eye_after_frame();
    EXPECT_NEAR(eye[0], 0, 1e-5);
    EXPECT_NEAR(eye[1], 3.381, 5e-4);
    EXPECT_NEAR(eye[2], 7.250, 5e-4);
}

}  // namespace
