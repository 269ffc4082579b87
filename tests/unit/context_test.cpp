// The GL context asked for on the simulated platform: the attributes the
// request becomes, the probe's extra fetch, the classic path's own judgement,
// the read-back, the shapes without immediate mode, loading and the swap
// interval; and that a program asking for none of it makes no call for it.
#include <GL/gl.h>

#include <algorithm>

#include "fixture.h"

namespace {

// The attribute numbers of WGL_ARB_create_context and its companions.
enum : int {
    MAJOR = 0x2091, MINOR = 0x2092, FLAGS = 0x2094, PROFILE = 0x9126, NO_ERROR_ATTR = 0x31B3,
};
const char kRequested[] = "Failed to create the requested GL context\n";

class Context : public Fresh {
protected:
    void open_with(int major, int minor, int flags) {
        twInit(nullptr, nullptr);
        twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
        twSetContextVersion(major, minor);
        twSetContextFlags(flags);
        twOpenWindow("tarnwick test");
    }
    // The attribute pairs of each wglCreateContextAttribsARB call, after its
    // device context and share arguments.
    static std::vector<std::vector<intptr_t>> attribute_lists() {
        std::vector<std::vector<intptr_t>> lists;
        for (auto &call : sim::api_log)
            if (call.name == "wglCreateContextAttribsARB")
                lists.emplace_back(call.args.begin() + 2, call.args.end());
        return lists;
    }
    static int gl_count(const std::string &name) { return static_cast<int>(sim::gl_calls(name).size()); }
    static std::vector<std::string> gl_names() {
        std::vector<std::string> names;
        for (auto &call : sim::gl_log) names.push_back(call.name);
        return names;
    }
};

// --- No request: nothing new happens -------------------------------------------

TEST_F(Context, WithoutARequestOpeningAsksGLNothingAndTheProbeFetchesNoMore) {
    open();
    EXPECT_TRUE(sim::gl_log.empty());
    EXPECT_EQ(sim::count("wglGetProcAddress"), 2);  // the pixel-format pair alone
    EXPECT_EQ(sim::count("wglCreateContextAttribsARB"), 0);
    EXPECT_EQ(sim::count("wglCreateContext"), 2);   // the probe's and the window's
    EXPECT_EQ(tw.win32.create_context_attribs_fn, nullptr);
    // Flag bits that name no flag make no request either.
    reset(sim::wine_like_driver());
    twSetContextFlags(0x80 | 0x04);
    open();
    EXPECT_EQ(sim::count("wglCreateContextAttribsARB"), 0);
    EXPECT_EQ(sim::count("wglGetProcAddress"), 2);
}

// The classic context is read at the first query of a key that needs it,
// once, and only with queries that leave no GL error.
TEST_F(Context, WithoutARequestTheFirstContextQueryReadsTheContextOnce) {
    open();
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MINOR), 5);
    std::vector<std::string> reads = gl_names();
    EXPECT_EQ(reads, (std::vector<std::string>{"glGetString", "glGetIntegerv", "glGetIntegerv", "glGetIntegerv",
                                               "glGetIntegerv"}));
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MAJOR), 4);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), TW_CONTEXT_COMPAT);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_FLAGS), 0);
    EXPECT_EQ(gl_names(), reads);
    EXPECT_EQ(sim::gl.errors, 0);
    EXPECT_EQ(tw_immediate_mode(), 1);
}

TEST_F(Context, KeysLoadingAndSwapsAreNothingBeforeTheWindowAndAfterItsDestruction) {
    twInit(nullptr, nullptr);
    size_t mark = sim::api_log.size();
    for (int key : {TWQ_CONTEXT_MAJOR, TWQ_CONTEXT_MINOR, TWQ_CONTEXT_PROFILE, TWQ_CONTEXT_FLAGS})
        EXPECT_EQ(twQuery(key), 0);
    EXPECT_EQ(twGetProcAddress("glClear"), nullptr);
    EXPECT_EQ(twSwapInterval(1), 0);
    EXPECT_EQ(sim::api_log.size(), mark);
    EXPECT_TRUE(sim::gl_log.empty());

    twSetContextVersion(3, 3);
    twSetContextFlags(TW_CONTEXT_CORE);
    twOpenWindow("tarnwick test");
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), TW_CONTEXT_CORE);
    sim::send(tw.win32.hwnd, WM_CLOSE);
    ASSERT_EQ(tw.destroyed, 1);
    mark = sim::api_log.size();
    size_t gl_mark = sim::gl_log.size();
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), 0);
    EXPECT_EQ(twGetProcAddress("glClear"), nullptr);
    EXPECT_EQ(twSwapInterval(1), 0);
    EXPECT_EQ(sim::api_log.size(), mark);
    EXPECT_EQ(sim::gl_log.size(), gl_mark);
}

// --- The request as attributes ---------------------------------------------------

struct AttributeCase {
    const char *what;
    int major, minor, flags;
    std::vector<intptr_t> list;
    int profile, reported_flags;  // as read back
};

class Attributes : public Context, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(Attributes, AreOnlyWhatWasAskedAndTheContextIsReadBack) {
    const AttributeCase &c = GetParam();
    open_with(c.major, c.minor, c.flags);
    EXPECT_EQ(attribute_lists(), (std::vector<std::vector<intptr_t>>{c.list}));
    EXPECT_EQ(sim::count("wglCreateContext"), 1);  // the probe's alone
    EXPECT_EQ(sim::current_context(), tw.win32.hglrc);
    EXPECT_EQ(tw.context_read, 1);  // read as the context was made
    const sim::ContextKind *kind = sim::current_kind();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MAJOR), kind->major);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MINOR), kind->minor);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), c.profile);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_FLAGS), c.reported_flags);
    EXPECT_EQ(tw_immediate_mode(), c.profile == TW_CONTEXT_COMPAT && !(c.reported_flags & TW_CONTEXT_FORWARD));
    EXPECT_EQ(sim::gl.errors, 0);  // the read-back asked only what exists
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Attributes,
    ::testing::Values(
        AttributeCase{"core_3_3", 3, 3, TW_CONTEXT_CORE, {MAJOR, 3, MINOR, 3, PROFILE, 1}, TW_CONTEXT_CORE, 0},
        AttributeCase{"version_alone", 4, 5, 0, {MAJOR, 4, MINOR, 5}, TW_CONTEXT_CORE, 0},
        AttributeCase{"minor_alone", 0, 1, 0, {MAJOR, 0, MINOR, 1}, TW_CONTEXT_COMPAT, 0},
        AttributeCase{"compat_alone", 0, 0, TW_CONTEXT_COMPAT, {PROFILE, 2}, TW_CONTEXT_COMPAT, 0},
        AttributeCase{"debug_alone", 0, 0, TW_CONTEXT_DEBUG, {FLAGS, 1}, TW_CONTEXT_COMPAT, TW_CONTEXT_DEBUG},
        AttributeCase{"forward_3_0", 3, 0, TW_CONTEXT_FORWARD, {MAJOR, 3, MINOR, 0, FLAGS, 2}, TW_CONTEXT_CORE,
                      TW_CONTEXT_FORWARD},
        AttributeCase{"core_forward_debug", 3, 2, TW_CONTEXT_CORE | TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG,
                      {MAJOR, 3, MINOR, 2, FLAGS, 3, PROFILE, 1}, TW_CONTEXT_CORE,
                      TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG},
        AttributeCase{"no_error", 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_NO_ERROR,
                      {MAJOR, 3, MINOR, 3, PROFILE, 1, NO_ERROR_ATTR, 1}, TW_CONTEXT_CORE, TW_CONTEXT_NO_ERROR},
        AttributeCase{"es_3_2", 3, 2, TW_CONTEXT_ES, {MAJOR, 3, MINOR, 2, PROFILE, 4}, TW_CONTEXT_ES, 0},
        AttributeCase{"es_debug", 3, 2, TW_CONTEXT_ES | TW_CONTEXT_DEBUG, {MAJOR, 3, MINOR, 2, FLAGS, 1, PROFILE, 4},
                      TW_CONTEXT_ES, TW_CONTEXT_DEBUG},
        // ES-CM 1.1 has none of the integer queries: read from the string alone.
        AttributeCase{"es_unversioned", 0, 0, TW_CONTEXT_ES, {PROFILE, 4}, TW_CONTEXT_ES, 0},
        // The bits that name no flag go nowhere.
        AttributeCase{"unknown_bits_dropped", 3, 3, TW_CONTEXT_CORE | 0x04 | 0x80, {MAJOR, 3, MINOR, 3, PROFILE, 1},
                      TW_CONTEXT_CORE, 0}),
    [](const ::testing::TestParamInfo<AttributeCase> &info) { return std::string(info.param.what); });

// The probe fetches the entry point and the extension string with its own
// context current, between the pixel-format pair and its release; the real
// window's context is the ARB one, and no third context is made.
TEST_F(Context, TheProbeFetchesTheEntryPointAndTheStringWithItsContextCurrent) {
    open_with(3, 3, TW_CONTEXT_CORE);
    std::vector<std::string> names;
    for (auto &call : sim::api_log)
        if (call.name.rfind("wgl", 0) == 0) names.push_back(call.name + (call.text.empty() ? "" : ":" + call.text));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "wglCreateContext", "wglMakeCurrent", "wglGetProcAddress:wglChoosePixelFormatARB",
                         "wglGetProcAddress:wglGetPixelFormatAttribivARB",
                         "wglGetProcAddress:wglCreateContextAttribsARB",
                         "wglGetProcAddress:wglGetExtensionsStringARB", "wglGetExtensionsStringARB",
                         "wglMakeCurrent", "wglDeleteContext", "wglChoosePixelFormatARB",
                         "wglCreateContextAttribsARB", "wglMakeCurrent", "wglGetPixelFormatAttribivARB",
                         "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribivARB",
                         "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribivARB",
                         "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribivARB",
                         "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribivARB",
                         "wglGetPixelFormatAttribivARB"}));
    // The string was asked of the probe's device context, the context of the
    // real window's.
    const sim::ApiCall *string = nullptr;
    const sim::ApiCall *create = nullptr;
    for (auto &call : sim::api_log) {
        if (call.name == "wglGetExtensionsStringARB") string = &call;
        if (call.name == "wglCreateContextAttribsARB") create = &call;
    }
    ASSERT_TRUE(string && create);
    EXPECT_NE(string->args[0], reinterpret_cast<intptr_t>(tw.win32.hdc));
    EXPECT_EQ(create->args[0], reinterpret_cast<intptr_t>(tw.win32.hdc));
    EXPECT_EQ(create->args[1], 0);  // shares with nothing
    EXPECT_EQ(sim::live_contexts(), 1);
    EXPECT_EQ(tw.win32.context_profiles, 1);
    EXPECT_EQ(tw.win32.context_no_error, 1);
}

// --- What ends the process -------------------------------------------------------

struct RefusalCase {
    const char *what;
    sim::Driver driver;
    int major, minor, flags;
};

class Refusal : public Context, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, EndsTheProcessWithTheRequestsMessage) {
    const RefusalCase &c = GetParam();
    sim::Child child = sim::run_in_child([&] {
        reset(c.driver);
        open_with(c.major, c.minor, c.flags);
    });
    EXPECT_FALSE(child.returned);
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, kRequested);
    EXPECT_EQ(child.out, "");
}

sim::Driver with_extensions(const std::string &extensions) {
    sim::Driver d = sim::wine_like_driver();
    d.extensions = extensions;
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Refusal,
    ::testing::Values(
        RefusalCase{"core_4_6", sim::wine_like_driver(), 4, 6, TW_CONTEXT_CORE},
        RefusalCase{"es_3_3", sim::wine_like_driver(), 3, 3, TW_CONTEXT_ES},
        RefusalCase{"two_profiles", sim::wine_like_driver(), 3, 3, TW_CONTEXT_CORE | TW_CONTEXT_COMPAT},
        RefusalCase{"no_error_with_debug", sim::wine_like_driver(), 3, 3,
                    TW_CONTEXT_CORE | TW_CONTEXT_NO_ERROR | TW_CONTEXT_DEBUG},
        RefusalCase{"forward_below_3_0", sim::wine_like_driver(), 2, 1, TW_CONTEXT_FORWARD},
        // Attributes the driver does not advertise are not sent at all.
        RefusalCase{"profile_not_advertised", with_extensions("WGL_ARB_create_context WGL_ARB_extensions_string"),
                    3, 3, TW_CONTEXT_CORE},
        RefusalCase{"es_without_profiles", with_extensions("WGL_ARB_create_context WGL_ARB_extensions_string"), 3,
                    2, TW_CONTEXT_ES},
        RefusalCase{"no_error_not_advertised",
                    with_extensions("WGL_ARB_create_context WGL_ARB_create_context_profile"), 3, 3,
                    TW_CONTEXT_NO_ERROR},
        // The classic context, where the entry point is missing, cannot be
        // core, ES, forward-compatible, debug or no-error, nor newer than it is.
        RefusalCase{"classic_core", sim::classic_driver(), 3, 3, TW_CONTEXT_CORE},
        RefusalCase{"classic_es", sim::classic_driver(), 3, 2, TW_CONTEXT_ES},
        RefusalCase{"classic_forward", sim::classic_driver(), 3, 0, TW_CONTEXT_FORWARD},
        RefusalCase{"classic_debug", sim::classic_driver(), 0, 0, TW_CONTEXT_DEBUG},
        RefusalCase{"classic_no_error", sim::classic_driver(), 0, 0, TW_CONTEXT_NO_ERROR},
        RefusalCase{"classic_too_new_minor", sim::classic_driver(), 4, 6, TW_CONTEXT_COMPAT},
        RefusalCase{"classic_too_new_major", sim::classic_driver(), 5, 0, 0}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.what); });

TEST_F(Context, AFailedCreationOfTheRequestedContextEndsTheProcess) {
    sim::Child child = sim::run_in_child([&] {
        sim::fail("wglCreateContextAttribsARB");
        open_with(3, 3, TW_CONTEXT_CORE);
    });
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, kRequested);
    // Without a request the classic context's own failure keeps its message.
    child = sim::run_in_child([&] {
        sim::fail("wglCreateContext", 2);
        open();
    });
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, "Failed to create the OpenGL context\n");
}

// --- The classic context for a request -------------------------------------------

struct ClassicCase {
    const char *what;
    int major, minor, flags;
};

class ClassicMeets : public Context, public ::testing::WithParamInterface<ClassicCase> {};

TEST_P(ClassicMeets, OpensWithTheClassicContextReadBack) {
    const ClassicCase &c = GetParam();
    reset(sim::classic_driver());
    open_with(c.major, c.minor, c.flags);
    EXPECT_EQ(sim::count("wglCreateContextAttribsARB"), 0);
    EXPECT_EQ(sim::current_context(), tw.win32.hglrc);
    EXPECT_TRUE(sim::info(tw.win32.hwnd)->visible);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MAJOR), 4);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MINOR), 5);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), TW_CONTEXT_COMPAT);
}

INSTANTIATE_TEST_SUITE_P(Requests, ClassicMeets,
                         ::testing::Values(ClassicCase{"version_below", 2, 1, 0},
                                           ClassicCase{"version_equal", 4, 5, 0},
                                           ClassicCase{"compat_below", 3, 3, TW_CONTEXT_COMPAT},
                                           ClassicCase{"compat_unversioned", 0, 0, TW_CONTEXT_COMPAT},
                                           ClassicCase{"older_major_newer_minor", 3, 9, 0}),
                         [](const ::testing::TestParamInfo<ClassicCase> &info) {
                             return std::string(info.param.what);
                         });

// Without the pixel-format pair but with context creation, the classic path
// takes the request through the attributes.
TEST_F(Context, TheClassicPathUsesTheEntryPointWhenTheDriverHasIt) {
    sim::Driver d = sim::classic_driver();
    d.create_context = true;
    d.extensions = sim::wine_wgl_extensions;
    reset(d);
    open_with(3, 3, TW_CONTEXT_CORE);
    EXPECT_EQ(attribute_lists(), (std::vector<std::vector<intptr_t>>{{MAJOR, 3, MINOR, 3, PROFILE, 1}}));
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), TW_CONTEXT_CORE);
    EXPECT_EQ(sim::count("DescribePixelFormat"), 1);  // the classic read-back of the format
}

// --- The shapes without immediate mode -------------------------------------------

TEST_F(Context, InACoreContextTheShapesMakeNoGLCallAtAll) {
    for (int flags : {TW_CONTEXT_CORE, TW_CONTEXT_CORE | TW_CONTEXT_FORWARD, TW_CONTEXT_ES}) {
        reset(sim::wine_like_driver());
        open_with(3, 2, flags);
        size_t mark = sim::gl_log.size();
        twSphere(1, 8, 4);
        twTorus(0.2f, 1, 6, 8);
        twCone(1, 2, 6, 2);
        twCube(1);
        twTeapot(1);
        EXPECT_EQ(sim::gl_log.size(), mark) << flags;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << flags;
    }
    // Forward-compatible alone, from 3.0: core as well.
    reset(sim::wine_like_driver());
    open_with(3, 0, TW_CONTEXT_FORWARD);
    size_t mark = sim::gl_log.size();
    twCube(1);
    EXPECT_EQ(sim::gl_log.size(), mark);
}

TEST_F(Context, InACompatibilityContextTheShapesDrawAsAlways) {
    open_with(4, 5, TW_CONTEXT_COMPAT);
    sim::vertices.clear();
    twCube(1);
    twTeapot(1);
    EXPECT_EQ(sim::vertices.size(), static_cast<size_t>(24 + 32 * 49 * 4));
    EXPECT_EQ(sim::gl.errors, 0);
}

// The simulation itself: immediate mode is an error in a core context, as on
// the real platforms, so the test above can fail.
TEST_F(Context, TheSimulatedCoreContextRejectsImmediateMode) {
    open_with(3, 3, TW_CONTEXT_CORE);
    glBegin(GL_QUADS);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// --- Loading ---------------------------------------------------------------------

TEST_F(Context, LoadingAsksWGLThenOpengl32ForWhatWGLDoesNotGive) {
    open();
    sim::api_log.clear();
    EXPECT_EQ(reinterpret_cast<void *>(twGetProcAddress("glClear")), reinterpret_cast<void *>(glClear));
    EXPECT_EQ(sim::api_names(),
              (std::vector<std::string>{"wglGetProcAddress", "GetModuleHandleA", "GetProcAddress"}));
    EXPECT_EQ(sim::api_log[1].text, "opengl32.dll");
    EXPECT_EQ(sim::api_log[2].text, "glClear");

    // A 2.0 function comes from WGL alone.
    sim::api_log.clear();
    TwGLProc shader = twGetProcAddress("glCreateShader");
    EXPECT_NE(shader, nullptr);
    EXPECT_EQ(reinterpret_cast<void *>(shader), reinterpret_cast<void *>(wglGetProcAddress("glCreateShader")));
    EXPECT_EQ(sim::count("GetProcAddress"), 0);

    // Neither knows it: null.
    EXPECT_EQ(twGetProcAddress("glNoSuchFunction"), nullptr);
    // A null name asks nobody.
    sim::api_log.clear();
    EXPECT_EQ(twGetProcAddress(nullptr), nullptr);
    EXPECT_TRUE(sim::api_log.empty());
}

// Each of the small values a Windows driver gives for a GL 1.1 name sends
// the name to opengl32.
TEST_F(Context, TheSentinelsOneTwoThreeAndMinusOneAreNoFunctions) {
    sim::Driver d = sim::wine_like_driver();
    d.proc_sentinels = true;
    reset(d);
    open();
    std::vector<intptr_t> seen;
    for (auto [name, address] : std::vector<std::pair<const char *, void *>>{
             {"glBegin", reinterpret_cast<void *>(glBegin)},
             {"glEnd", reinterpret_cast<void *>(glEnd)},
             {"glClear", reinterpret_cast<void *>(glClear)},
             {"glEnable", reinterpret_cast<void *>(glEnable)}}) {
        seen.push_back(reinterpret_cast<intptr_t>(wglGetProcAddress(name)));
        EXPECT_EQ(reinterpret_cast<void *>(twGetProcAddress(name)), address) << name;
    }
    EXPECT_EQ(seen, (std::vector<intptr_t>{1, 2, 3, -1}));
}

// --- The swap interval -----------------------------------------------------------

TEST_F(Context, TheSwapIntervalGoesToTheDriverAndANegativeOneOnlyWithTearControl) {
    open();
    for (int interval : {0, 1, 2}) {
        EXPECT_EQ(twSwapInterval(interval), 1);
        EXPECT_EQ(sim::swap_interval(), interval);
    }
    sim::api_log.clear();
    EXPECT_EQ(twSwapInterval(-1), 0);
    EXPECT_EQ(sim::api_names(), (std::vector<std::string>{"wglGetProcAddress", "wglGetExtensionsStringARB"}));
    EXPECT_EQ(sim::api_log[1].args[0], reinterpret_cast<intptr_t>(tw.win32.hdc));
    EXPECT_EQ(sim::swap_interval(), 2);

    sim::Driver tear = with_extensions(std::string(sim::wine_wgl_extensions) + " WGL_EXT_swap_control_tear");
    reset(tear);
    open();
    EXPECT_EQ(twSwapInterval(-1), 1);
    EXPECT_EQ(sim::swap_interval(), -1);

    sim::Driver none = sim::wine_like_driver();
    none.swap_control = false;
    reset(none);
    open();
    EXPECT_EQ(twSwapInterval(1), 0);
}

}  // namespace
