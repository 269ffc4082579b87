// The five objects of the frame, their transforms and winding, and the
// torus's spin from the elapsed-time query.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "fixture.h"

namespace {

std::string text(const std::string &name, const std::vector<double> &args) {
    std::string s = name;
    char buf[32];
    for (double a : args) {
        snprintf(buf, sizeof buf, " %.9g", a);
        s += buf;
    }
    return s;
}

const char *const kSceneCalls[] = {"glPushMatrix", "glPopMatrix",   "glTranslatef", "glRotatef",
                                   "glMultMatrixf", "glFrontFace", "glScalef",     "glLoadIdentity",
                                   "glLoadMatrixf"};

struct SceneCall {
    std::string text;
    size_t index;  // in sim::gl_log
};

// The object section's own matrix and winding calls, from gl_log[begin, end).
// A shape generator may push a level of its own and transform inside it; those
// calls sit one level deeper than the scene's and are left out, so the list
// is the same whether the generators draw or not.
std::vector<SceneCall> scene_calls(size_t begin, size_t end) {
    std::vector<SceneCall> calls;
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        const sim::GlCall &c = sim::gl_log[i];
        bool wanted = false;
        for (const char *n : kSceneCalls) wanted = wanted || c.name == n;
        if (!wanted) continue;
        bool scene_level;
        if (c.name == "glPushMatrix")
            scene_level = depth++ == 0;
        else if (c.name == "glPopMatrix")
            scene_level = --depth == 0;
        else
            scene_level = depth <= 1;
        if (scene_level) calls.push_back(SceneCall{text(c.name, c.args), i});
    }
    return calls;
}

std::vector<std::string> texts(const std::vector<SceneCall> &calls) {
    std::vector<std::string> r;
    for (auto &c : calls) r.push_back(c.text);
    return r;
}

std::vector<std::string> expected_calls(bool spinning, float angle, float cube_x = -2.5f, float cube_y = 0,
                                        float cube_z = 0,
                                        std::vector<double> rotation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,
                                                                        0, 1}) {
    std::vector<std::string> r = {text("glPushMatrix", {})};
    if (spinning) {
        r.push_back(text("glRotatef", {angle, 1, 0, 0}));
        r.push_back(text("glRotatef", {angle, 0, 1, 0}));
    }
    std::vector<std::string> rest = {
        text("glPopMatrix", {}),
        text("glPushMatrix", {}),
        text("glTranslatef", {cube_x, cube_y, cube_z}),
        text("glMultMatrixf", rotation),
        text("glPopMatrix", {}),
        text("glPushMatrix", {}),
        text("glTranslatef", {2.5, -1, 0}),
        text("glRotatef", {-90, 1, 0, 0}),
        text("glPopMatrix", {}),
        text("glPushMatrix", {}),
        text("glTranslatef", {0, -0.5, 2.5}),
        text("glFrontFace", {GL_CW}),
        text("glFrontFace", {GL_CCW}),
        text("glPopMatrix", {}),
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

class Scene : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        open();
        sim::set_time(50000);
    }
    // One frame through demo_display; returns the object section's bounds in
    // gl_log: after the light, up to the floor (the frame's last glBegin).
    std::pair<size_t, size_t> frame() {
        size_t first = sim::gl_log.size();
        demo_display();
        size_t light = 0, floor = 0;
        for (size_t i = first; i < sim::gl_log.size(); ++i) {
            if (sim::gl_log[i].name == "glLightfv") light = i;
            if (sim::gl_log[i].name == "glBegin") floor = i;
        }
        EXPECT_GT(light, 0u);
        EXPECT_GT(floor, light);
        return {light + 1, floor};
    }
    std::vector<std::string> frame_calls() {
        auto section = frame();
        return texts(scene_calls(section.first, section.second));
    }
    // The torus's angle in the objects drawn since begin; in a whole frame
    // they start after the light, since the camera before it turns too.
    float drawn_angle(size_t begin) {
        for (size_t i = begin; i < sim::gl_log.size(); ++i)
            if (sim::gl_log[i].name == "glLightfv") begin = i + 1;
        auto calls = scene_calls(begin, sim::gl_log.size());
        for (auto &c : calls)
            if (sim::gl_log[c.index].name == "glRotatef") return float(sim::gl_log[c.index].args[0]);
        ADD_FAILURE() << "no rotation drawn";
        return NAN;
    }
    float angle_at(DWORD now) {
        sim::set_time(now);
        // Thousands of frames: keep only this one's calls.
        sim::gl_log.clear();
        sim::vertices.clear();
        sim::primitives.clear();
        demo_draw_objects();
        return drawn_angle(0);
    }
    int queries_during(const std::function<void()> &fn) {
        int before = sim::count("timeGetTime");
        fn();
        return sim::count("timeGetTime") - before;
    }
};

TEST_F(Scene, AtRestTheFrameDrawsTheObjectsWithoutAskingTheClock) {
    int queries = queries_during([&] {
        EXPECT_EQ(frame_calls(), expected_calls(false, 0));
        EXPECT_EQ(frame_calls(), expected_calls(false, 0));
    });
    EXPECT_EQ(queries, 0);
    EXPECT_EQ(tw.clock_start, 0u);  // a process that never animates never starts the clock
}

TEST_F(Scene, AnimatedFramesSpinTheTorusByTheElapsedTime) {
    demo_key(' ', 0, 0);
    ASSERT_EQ(anim, 1);
    EXPECT_EQ(queries_during([&] { EXPECT_EQ(frame_calls(), expected_calls(true, 0)); }), 1);
    sim::set_time(50000 + 1000);
    EXPECT_EQ(queries_during([&] { EXPECT_EQ(frame_calls(), expected_calls(true, 100)); }), 1);
    sim::set_time(50000 + 1234);
    EXPECT_EQ(frame_calls(), expected_calls(true, 1234 * 0.1f));

    // Off: unrotated again, and no query.
    demo_key(' ', 0, 0);
    sim::set_time(50000 + 2000);
    EXPECT_EQ(queries_during([&] { EXPECT_EQ(frame_calls(), expected_calls(false, 0)); }), 0);

    // On again after the pause: the angle of the whole time, pause included.
    sim::set_time(50000 + 3500);
    demo_key(' ', 0, 0);
    EXPECT_EQ(frame_calls(), expected_calls(true, 3500 * 0.1f));
}

TEST_F(Scene, TheMainLoopKeepsDrawingWhileAnimatedAndWaitsWhenNot) {
    twOnDraw(demo_display);
    twOnResize(demo_reshape);
    twOnKey(demo_key);
    twPollEvents();  // the first frame
    int waits = 0;
    sim::on_block = [&] {
        ++waits;
        sim::invalidate(tw.win32.hwnd);
    };

    demo_key(' ', 0, 0);
    size_t begin = sim::gl_log.size();
    int swaps = sim::gl.swaps;
    twPollEvents();
    EXPECT_EQ(drawn_angle(begin), 0);  // the first query starts the clock
    sim::set_time(50000 + 250);
    begin = sim::gl_log.size();
    twPollEvents();
    EXPECT_EQ(drawn_angle(begin), 25);
    EXPECT_EQ(sim::gl.swaps, swaps + 2);
    EXPECT_EQ(waits, 0);

    demo_key(' ', 0, 0);
    EXPECT_EQ(tw.idle_cb, nullptr);
    int queries = queries_during([&] {
        twPollEvents();  // the still frame the toggle asked for
        twPollEvents();  // nothing pending: waits for the paint
    });
    EXPECT_EQ(queries, 0);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(sim::gl.swaps, swaps + 4);
}

TEST_F(Scene, IdleOnlyAsksForAFrame) {
    tw.redraw_pending = 0;
    size_t gl_calls = sim::gl_log.size(), api_calls = sim::api_log.size();
    demo_idle();
    EXPECT_EQ(tw.redraw_pending, 1);
    EXPECT_EQ(sim::gl_log.size(), gl_calls);
    EXPECT_EQ(sim::api_log.size(), api_calls);
}

TEST_F(Scene, TorusAngleStaysExactModuloAFullTurn) {
    // Elapsed times and the time within the first turn with the same angle
    // modulo 360 degrees. 2^31 ms (24.8 days) is where the query's value
    // turns negative; 2^32 - 1 is the last reading before the timer's wrap.
    struct Case {
        unsigned elapsed, first_turn;
    } cases[] = {
        {1, 1},
        {1000, 1000},
        {3599, 3599},
        {3600, 0},
        {3601, 1},
        {7199, 3599},
        {36000001, 1},                // ten hours: the formula's float has no tenths left
        {359999999, 3599},
        {2147482800, 0},              // 596523 whole turns
        {2147483647, 847},
        {2147483648u, 848},           // negative from here on
        {2147486400u, 0},
        {3000000001u, 1201},
        {4294965600u, 0},             // the last whole turn before the wrap
        {4294967295u, 1695},
    };
    for (DWORD start : {1u, 4000000000u}) {  // the second start wraps the timer itself
        reset(sim::wine_like_driver());
        open();
        anim = 1;
        EXPECT_EQ(angle_at(start), 0) << start;
        for (auto &c : cases) {
            float angle = angle_at(start + c.elapsed);
            // The formula as it stands, for an elapsed time in the first turn.
            float formula = float(int(c.first_turn)) * 0.1f;
            EXPECT_EQ(angle, formula) << c.elapsed << " from " << start;
            EXPECT_NEAR(angle, std::fmod(c.elapsed * 0.1, 360.0), 1e-4) << c.elapsed;
        }
    }
}

TEST_F(Scene, TheFirstTurnIsTheFormulaItself) {
    // A frame costs milliseconds here (the teapot), so a spread of times
    // stands in for every one.
    anim = 1;
    angle_at(7);
    for (int ms = 0; ms < 3600; ms += ms < 3500 ? 97 : 11) {
        float formula = float(ms) * 0.1f;
        ASSERT_EQ(angle_at(7 + ms), formula) << ms;
    }
}

TEST_F(Scene, CubeFollowsTheDevicePositionAndOrientation) {
    struct Case {
        Vec3 pos;
        Quat rot;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0, 1}},
        {{0.1f, -0.2f, -0.3f}, {0, 0, 0.70710677f, 0.70710677f}},
        {{-1e-8f, 7.25f, 1e6f}, {0.5f, -0.5f, 0.5f, 0.5f}},
        {{2.5f, 0, 0}, {0.6f, 0, 0, 0.8f}},
        {{1234567.9f, 0, 0}, {0, 0.6f, 0, -0.8f}},
    };
    for (auto &c : cases) {
        dof_pos = c.pos;
        dof_rot = c.rot;
        float m[16];
        quat_to_matrix(m, &c.rot);
        float x = static_cast<float>(double(c.pos.x) - 2.5);
        EXPECT_EQ(frame_calls(), expected_calls(false, 0, x, c.pos.y, c.pos.z, std::vector<double>(m, m + 16)))
            << c.pos.x;
    }
}

TEST_F(Scene, EveryObjectLeavesTheMatrixAndWindingAsItFoundThem) {
    for (int spinning : {0, 1}) {
        anim = spinning;
        dof_pos = Vec3{0.5f, -1, 2};
        dof_rot = Quat{0.5f, -0.5f, 0.5f, 0.5f};
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -8);
        glRotatef(25, 1, 0, 0);
        glRotatef(-40, 0, 1, 0);
        std::vector<float> entry = sim::modelview();
        size_t depth = sim::gl.modelview.size();
        sim::set_time(60000 + 777 * spinning);
        demo_draw_objects();
        EXPECT_EQ(sim::modelview(), entry);
        EXPECT_EQ(sim::gl.modelview.size(), depth);
        EXPECT_EQ(sim::gl.front_face, unsigned(GL_CCW));
        EXPECT_EQ(sim::gl.errors, 0);
        EXPECT_EQ(sim::gl.non_finite, 0);
    }
    // The floor after it: the frame ends counter-clockwise.
    frame();
    EXPECT_EQ(sim::gl.front_face, unsigned(GL_CCW));
}

// Where each shape's blocks lie in the frame, between the scene's own calls.
struct Slot {
    const char *shape;
    size_t from, to;  // gl_log indices, exclusive
};

struct Blocks {
    std::vector<unsigned> modes;
    std::vector<int> vertex_counts;
    bool operator==(const Blocks &o) const { return modes == o.modes && vertex_counts == o.vertex_counts; }
};

// The glBegin blocks in gl_log[from, to), with their vertex counts.
Blocks blocks_between(size_t from, size_t to) {
    Blocks b;
    for (size_t i = from; i < to; ++i) {
        const std::string &n = sim::gl_log[i].name;
        if (n == "glBegin") {
            b.modes.push_back(unsigned(sim::gl_log[i].args[0]));
            b.vertex_counts.push_back(0);
        } else if (n.compare(0, 10, "glVertex3f") == 0 && !b.vertex_counts.empty()) {
            ++b.vertex_counts.back();
        }
    }
    return b;
}

// Every GL call in gl_log[from, to), with its arguments to the bit.
using Calls = std::vector<std::pair<std::string, std::vector<double>>>;
Calls calls_between(size_t from, size_t to) {
    Calls r;
    for (size_t i = from; i < to; ++i) r.emplace_back(sim::gl_log[i].name, sim::gl_log[i].args);
    return r;
}

// The same for one shape call drawn on its own.
Calls calls_of(const std::function<void()> &draw) {
    size_t from = sim::gl_log.size();
    draw();
    return calls_between(from, sim::gl_log.size());
}

// n blocks of GL_QUADS with the same vertex count each.
Blocks quad_blocks(int n, int vertices) {
    return Blocks{std::vector<unsigned>(size_t(n), unsigned(GL_QUADS)), std::vector<int>(size_t(n), vertices)};
}

TEST_F(Scene, EachShapeIsDrawnInItsOwnPlace) {
    for (int spinning : {0, 1}) {
        anim = spinning;
        auto section = frame();
        auto calls = scene_calls(section.first, section.second);
        ASSERT_EQ(calls.size(), spinning ? 17u : 15u);
        size_t o = spinning ? 2 : 0;  // the two rotations
        Slot slots[] = {
            {"torus", calls[o].index, calls[1 + o].index},         // inside its push, after any spin
            {"sphere", calls[1 + o].index, calls[2 + o].index},    // between the torus and the cube
            {"cube", calls[4 + o].index, calls[5 + o].index},      // after its turn
            {"cone", calls[8 + o].index, calls[9 + o].index},      // after its own turn
            {"teapot", calls[12 + o].index, calls[13 + o].index},  // clockwise
        };
        // Each shape's own count of quads: torus 24 x 16, sphere 16 x 8, the
        // cube's six faces, cone 16 x 2, and the teapot's 32 patches of 7 x 7.
        const Blocks want[] = {quad_blocks(1, 384 * 4), quad_blocks(1, 128 * 4), quad_blocks(1, 6 * 4),
                               quad_blocks(1, 32 * 4), quad_blocks(32, 49 * 4)};
        // And call for call what the shape call of the scene's table draws
        // on its own, so that sizes and counts are the table's.
        std::function<void()> shapes[] = {
            [] { twTorus(0.3f, 1.0f, 16, 24); }, [] { twSphere(0.4f, 16, 8); }, [] { twCube(1.5f); },
            [] { twCone(1.1f, 2.0f, 16, 2); },   [] { twTeapot(1.0f); },
        };
        size_t in_slots = 0;
        for (int s = 0; s < 5; ++s) {
            Blocks drawn = blocks_between(slots[s].from, slots[s].to);
            in_slots += drawn.modes.size();
            EXPECT_TRUE(drawn == want[s]) << slots[s].shape << ": " << drawn.modes.size() << " blocks";
            EXPECT_TRUE(calls_between(slots[s].from + 1, slots[s].to) == calls_of(shapes[s])) << slots[s].shape;
        }
        // Nothing else is drawn between the light and the floor.
        EXPECT_EQ(blocks_between(section.first, section.second).modes.size(), in_slots);
    }
}

// Bounding box of eye-space vertices.
struct Box {
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    int n = 0;
};

TEST_F(Scene, EveryObjectStandsWhereTheSceneSays) {
    // With the camera taken out, eye space is scene space; each object's
    // vertices are those of the blocks begun in its slot of the frame.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    size_t first_primitive = sim::primitives.size();
    size_t begin = sim::gl_log.size();
    demo_draw_objects();
    auto calls = scene_calls(begin, sim::gl_log.size());
    ASSERT_EQ(calls.size(), 15u);

    auto box_between = [&](size_t from, size_t to) {
        size_t p = first_primitive + blocks_between(begin, from).modes.size();
        size_t end = p + blocks_between(from, to).modes.size();
        Box b;
        for (; p < end; ++p)
            for (int v = sim::primitives[p].first; v < sim::primitives[p].first + sim::primitives[p].count;
                 ++v, ++b.n)
                for (int k = 0; k < 3; ++k) {
                    b.lo[k] = std::min(b.lo[k], sim::vertices[v].eye[k]);
                    b.hi[k] = std::max(b.hi[k], sim::vertices[v].eye[k]);
                }
        return b;
    };
    Box torus = box_between(calls[0].index, calls[1].index);
    Box sphere = box_between(calls[1].index, calls[2].index);
    Box cube = box_between(calls[4].index, calls[5].index);
    Box cone = box_between(calls[8].index, calls[9].index);
    Box teapot = box_between(calls[12].index, calls[13].index);
    ASSERT_EQ(torus.n, 384 * 4);
    ASSERT_EQ(sphere.n, 128 * 4);
    ASSERT_EQ(cube.n, 6 * 4);
    ASSERT_EQ(cone.n, 32 * 4);
    ASSERT_EQ(teapot.n, 32 * 49 * 4);

    // Ring in the XY plane around the origin: tube 0.3 about a ring of 1.
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(torus.lo[k], -1.3, 1e-5) << k;
        EXPECT_NEAR(torus.hi[k], 1.3, 1e-5) << k;
    }
    EXPECT_NEAR(torus.lo[2], -0.3, 1e-6);
    EXPECT_NEAR(torus.hi[2], 0.3, 1e-6);
    // No transform of its own: radius 0.4 about the origin.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sphere.lo[k], -0.4, 1e-5) << k;
        EXPECT_NEAR(sphere.hi[k], 0.4, 1e-5) << k;
    }
    // Axis-aligned, edge 1.5, centred at (-2.5, 0, 0).
    float want_lo[3] = {-3.25f, -0.75f, -0.75f}, want_hi[3] = {-1.75f, 0.75f, 0.75f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(cube.lo[k], want_lo[k], 1e-6) << k;
        EXPECT_NEAR(cube.hi[k], want_hi[k], 1e-6) << k;
    }
    // Base circle of radius 1.1 around (2.5, -1, 0), apex 2 above it.
    EXPECT_NEAR(cone.lo[1], -1, 1e-6);
    EXPECT_NEAR(cone.hi[1], 1, 1e-6);
    EXPECT_NEAR(cone.lo[0], 1.4, 1e-5);
    EXPECT_NEAR(cone.hi[0], 3.6, 1e-5);
    EXPECT_NEAR((cone.lo[2] + cone.hi[2]) / 2, 0, 1e-5);
    // Upright, 1.575 times half its size either side of its centre at
    // (0, -0.5, 2.5); handle toward -x, spout toward +x.
    EXPECT_NEAR(teapot.lo[1], -0.5 - 0.7875, 1e-5);
    EXPECT_NEAR(teapot.hi[1], -0.5 + 0.7875, 1e-5);
    EXPECT_NEAR(teapot.lo[0], -1.5, 1e-5);
    EXPECT_NEAR(teapot.hi[0], 1.717, 1e-3);
    EXPECT_NEAR((teapot.lo[2] + teapot.hi[2]) / 2, 2.5, 1e-5);
}

}  // namespace
