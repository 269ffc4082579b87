// Hostile input: the shape generators with extreme arguments. Nothing may
// crash or go undefined (the host-asan preset runs these under the
// sanitizers), and what comes out must be what the plain formula gives. The
// demo's command line with arguments no one meant to type is in the table
// of switches (startup_test.cpp).
#include <cfloat>
#include <algorithm>
#include <climits>
#include <cstdlib>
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

// --- Window sizes at the ends of the int range ------------------------------

// The sizes tried for each of width and height, and the corners; each run
// under the sanitizers of the host-asan preset, where a signed overflow is
// a failure.
const int kLengths[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 768, INT_MAX - 1, INT_MAX};
const int kCorners[] = {0, 160, INT_MAX - 1000, INT_MAX - 1, INT_MAX};

long long clamp_int(long long v) { return std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX); }

// What a rectangle from corner `start` with `length` must be handed over as:
// the length, shortened only as far as it takes for start + length to stay
// inside the int range.
long long handed(long long start, long long length) { return clamp_int(clamp_int(start + length) - start); }

const sim::ApiCall *last_call(const std::string &name) {
    const sim::ApiCall *found = nullptr;
    for (auto &call : sim::api_log)
        if (call.name == name) found = &call;
    return found;
}

TEST_F(Fresh, OpeningWithAnySizeOrCornerHandsThePlatformTheFramedRectangleInRange) {
    for (int corner : kCorners)
        for (int width : kLengths)
            for (int height : {768, width}) {
                SCOPED_TRACE(testing::Message() << "corner " << corner << " size " << width << "x" << height);
                reset(sim::classic_driver());
                tw.init_x = corner;
                tw.init_y = corner == 160 ? 128 : corner;
                open(TW_MODE_DOUBLE | TW_MODE_DEPTH, width, height);
                const sim::ApiCall *create = last_call("CreateWindowExA");
                ASSERT_NE(create, nullptr);
                // The frame is 4 left, right and bottom, and 23 on top.
                long long x = clamp_int(tw.init_x - 4LL), y = clamp_int(tw.init_y - 23LL);
                EXPECT_EQ(create->args[2], x);
                EXPECT_EQ(create->args[3], y);
                EXPECT_EQ(create->args[4], handed(x, width + 8LL));
                EXPECT_EQ(create->args[5], handed(y, height + 27LL));
                // What the platform takes as the far edge stays an int.
                EXPECT_EQ(create->args[2] + create->args[4], clamp_int(create->args[2] + create->args[4]));
                EXPECT_EQ(create->args[3] + create->args[5], clamp_int(create->args[3] + create->args[5]));
                // AdjustWindowRect is never handed a rectangle it would overflow.
                const sim::ApiCall *adjust = last_call("AdjustWindowRect");
                ASSERT_NE(adjust, nullptr);
                for (int k = 0; k < 4; ++k) EXPECT_LE(std::llabs(adjust->args[k]), 1LL << 30);
            }
}

TEST_F(Fresh, OpeningOnTheExtendedPathWithAnySizeStaysDefined) {
    for (int width : kLengths)
        for (int height : kLengths) {
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            reset(sim::wine_like_driver());
            open(TW_MODE_DOUBLE | TW_MODE_DEPTH, width, height);
            const sim::ApiCall *create = last_call("CreateWindowExA");
            ASSERT_NE(create, nullptr);
            EXPECT_EQ(create->args[4], handed(156, width + 8LL));  // the classic corner, 160 - 4
            EXPECT_EQ(create->args[5], handed(105, height + 27LL));
        }
}

TEST_F(Fresh, ResizingToAnySizeHandsSetWindowPosAnOuterSizeInRange) {
    for (int corner : kCorners)
        for (int width : kLengths)
            for (int height : {100, width}) {
                SCOPED_TRACE(testing::Message() << "corner " << corner << " size " << width << "x" << height);
                reset(sim::wine_like_driver());
                open();
                SetWindowPos(tw.win32.hwnd, HWND_NOTOPMOST, corner, corner, 1032, 795, SWP_SHOWWINDOW);
                sim::api_log.clear();
                twResizeWindow(width, height);
                const sim::ApiCall *pos = last_call("SetWindowPos");
                ASSERT_NE(pos, nullptr);
                EXPECT_EQ(pos->args[2], corner);
                EXPECT_EQ(pos->args[3], corner);
                EXPECT_EQ(pos->args[4], handed(corner, width + 8LL));
                EXPECT_EQ(pos->args[5], handed(corner, height + 27LL));
                if (width >= 0 && corner < INT_MAX) {
                    EXPECT_GT(pos->args[4], 0);  // never the wrapped negative
                }
                // The same from fullscreen, back to the same corner.
                twFullscreen();
                sim::api_log.clear();
                twResizeWindow(width, height);
                pos = last_call("SetWindowPos");
                ASSERT_NE(pos, nullptr);
                EXPECT_EQ(pos->args[4], handed(corner, width + 8LL));
                EXPECT_EQ(pos->args[5], handed(corner, height + 27LL));
            }
}

// --- The demo's command line -----------------------------------------------

struct Args {
    std::vector<std::string> words;  // after the program name
    int mode;                        // what the plain run with the same switches gives
};

int mode_of(const std::vector<std::string> &words, bool *multisample, bool *srgb) {
    std::vector<char *> argv;
    std::string program = "tarnwick-demo.exe";
    argv.push_back(&program[0]);
    std::vector<std::string> copies = words;  // writable, as a real argv is
    for (auto &w : copies) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    *multisample = *srgb = false;
    return demo_display_mode(static_cast<int>(argv.size() - 1), argv.data(), multisample, srgb);
}

std::vector<std::string> many(const std::string &word, int n) { return std::vector<std::string>(n, word); }

class HostileCommandLine : public ::testing::TestWithParam<Args> {};

TEST_P(HostileCommandLine, GivesTheModeOfThePlainRun) {
    bool ms, srgb;
    int mode = mode_of(GetParam().words, &ms, &srgb);
    EXPECT_EQ(mode, GetParam().mode);
    EXPECT_EQ(ms, (GetParam().mode & TW_MODE_MULTISAMPLE) != 0);
    EXPECT_EQ(srgb, (GetParam().mode & TW_MODE_SRGB) != 0);
}

const int kPlain = TW_MODE_DOUBLE | TW_MODE_DEPTH;
const int kMs = kPlain | TW_MODE_MULTISAMPLE;
const int kSrgb = kPlain | TW_MODE_SRGB;
const int kBoth = kMs | TW_MODE_SRGB;

INSTANTIATE_TEST_SUITE_P(
    Demo, HostileCommandLine,
    ::testing::Values(
        // Empty.
        Args{{}, kPlain}, Args{{""}, kPlain}, Args{{"", "", ""}, kPlain}, Args{{"", "-ms", ""}, kMs},
        // Very long: one word of a megabyte, and ten thousand words.
        Args{{std::string(1 << 20, 'x')}, kPlain}, Args{{"-ms" + std::string(1 << 20, 's')}, kPlain},
        Args{many("-nothing", 10000), kPlain}, Args{[] { auto w = many("x", 10000); w.back() = "-srgb"; return w; }(), kSrgb},
        // Not ASCII: a Unicode minus, a no-break space, a Cyrillic em, stray
        // bytes that are no UTF-8 at all, and a switch followed by an accent.
        Args{{"\xE2\x88\x92ms"}, kPlain}, Args{{"-ms\xC2\xA0"}, kPlain}, Args{{"-\xD0\xBCs"}, kPlain},
        Args{{"\xFF\xFE-\x80ms"}, kPlain}, Args{{"-srgb\xCC\x81", "-ms"}, kMs}, Args{{"\xEF\xBC\x8Dsrgb"}, kPlain},
        // Near misses.
        Args{{"-MS", "-Ms", "-mS", "-SRGB", "-sRGB"}, kPlain}, Args{{"--ms", "--srgb"}, kPlain},
        Args{{"-ms ", " -ms", "-ms\t", "\t-srgb"}, kPlain}, Args{{"ms", "srgb", "/ms", "/srgb"}, kPlain},
        Args{{"-m", "-s", "-srg", "-srgbb", "-mss"}, kPlain}, Args{{"-msrgb", "-ms-srgb", "-ms=1", "-srgb=0"}, kPlain},
        Args{{"-", "--", "-ms", "-"}, kMs},
        // Repeated.
        Args{{"-ms", "-ms", "-ms"}, kMs}, Args{many("-srgb", 1000), kSrgb}, Args{{"-srgb", "-ms", "-srgb", "-ms"}, kBoth},
        Args{{"-ms", "-MS", "-ms", "--srgb"}, kMs}, Args{{"-ms", "-srgb"}, kBoth}, Args{{"-srgb", "-ms"}, kBoth}));

// A program started with no arguments at all, not even its name (possible
// through the process-creation call), reads nothing and runs plain.
TEST(HostileCommandLineEdge, NoArgumentVectorAtAll) {
    char *argv[] = {nullptr};
    bool ms = true, srgb = true;
    ms = srgb = false;
    EXPECT_EQ(demo_display_mode(0, argv, &ms, &srgb), kPlain);
    EXPECT_FALSE(ms);
    EXPECT_FALSE(srgb);
}

}  // namespace
