// Window and context creation through the pixel-format extensions: the probe
// with its throw-away window, the attribute list and the sample-count loop,
// the read-back, and every way the path declines or ends the process.
#include <cstring>
#include <deque>

#include "fixture.h"

namespace {

const int kDemoMode = TW_MODE_DOUBLE | TW_MODE_DEPTH;

// The attribute numbers as the extensions publish them.
enum : int {
    DRAW = 0x2001, OPENGL = 0x2010, DOUBLE = 0x2011, STEREO = 0x2012, PIXEL = 0x2013,
    COLOR = 0x2014, RED = 0x2015, GREEN = 0x2017, BLUE = 0x2019, ALPHA = 0x201B,
    ACCUM = 0x201D, DEPTH = 0x2022, STENCIL = 0x2023, RGBA = 0x202B, INDEX = 0x202C,
    SAMPLE_BUFFERS = 0x2041, SAMPLES = 0x2042, SRGB = 0x20A9,
};

typedef std::vector<int> List;

// Past a plain format for the probe's throw-away window, one that satisfies
// every attribute the toolkit can ask for, in each pixel type, so that any
// mode is chosen at the first attempt.
sim::Driver generous_driver() {
    sim::Driver d;
    sim::Format f;
    f.stereo = 1;
    f.accum = 64;
    f.sample_buffers = 1;
    f.samples = 32;
    f.srgb = 1;
    sim::Format index = f;
    index.rgba = 0;
    d.formats = {sim::Format(), f, index};
    return d;
}

// A plain format, and one with `samples` (sample buffers without a sample
// count when 0).
sim::Driver multisample_driver(int samples) {
    sim::Driver d;
    sim::Format plain;
    sim::Format ms;
    ms.sample_buffers = 1;
    ms.samples = samples;
    d.formats = {plain, ms};
    return d;
}

sim::Driver without_srgb_formats() {
    sim::Driver d = sim::wine_like_driver();
    std::vector<sim::Format> kept;
    for (auto &f : d.formats)
        if (!f.srgb) kept.push_back(f);
    d.formats = kept;
    return d;
}

sim::Driver entry_points(bool arb_choose, bool arb_get, bool ext_choose, bool ext_get) {
    sim::Driver d = sim::wine_like_driver();
    d.arb_choose = arb_choose;
    d.arb_get = arb_get;
    d.ext_choose = ext_choose;
    d.ext_get = ext_get;
    return d;
}

// The sample count of every attempt: the WGL_SAMPLES_ARB value, or -1 when
// the list has no such pair.
std::vector<int> samples_tried() {
    std::vector<int> tried;
    for (auto &list : sim::choose_lists) {
        int samples = -1;
        for (size_t i = 0; i + 1 < list.size(); i += 2)
            if (list[i] == SAMPLES) samples = list[i + 1];
        tried.push_back(samples);
    }
    return tried;
}

bool is_real_window(const sim::ApiCall &call) {
    return call.name == "CreateWindowExA" && call.text.rfind("Tarnwick|", 0) == 0;
}

// The probe's platform calls: from the temporary class's registration up to
// the real window, without the window procedure's traffic. Entry points show
// the name they were asked for.
std::vector<std::string> probe_calls() {
    std::vector<std::string> names;
    bool in = false;
    for (auto &call : sim::api_log) {
        if (call.name == "RegisterClassExA" && call.text == "TempTarnwick") in = true;
        if (is_real_window(call)) break;
        if (!in || call.name == "DefWindowProcA") continue;
        names.push_back(call.name == "wglGetProcAddress" ? "wglGetProcAddress " + call.text : call.name);
    }
    return names;
}

// A copy that stays put: the log itself grows, and moves, with every platform
// call the test makes afterwards.
const sim::ApiCall *find_call(const std::string &name, const std::string &text = "") {
    static std::deque<sim::ApiCall> kept;
    for (auto &call : sim::api_log)
        if (call.name == name && (text.empty() || call.text == text)) {
            kept.push_back(call);
            return &kept.back();
        }
    return nullptr;
}

// The arguments of the first such call; empty when there was none.
std::vector<intptr_t> args_of(const std::string &name, const std::string &text = "") {
    const sim::ApiCall *call = find_call(name, text);
    return call ? call->args : std::vector<intptr_t>{};
}

intptr_t as_int(const void *p) { return reinterpret_cast<intptr_t>(p); }

class Extended : public Fresh {};

// --- The attribute list ---------------------------------------------------------

struct ListCase {
    const char *what;
    int mode;
    List list;
};

class AttributeList : public Fresh, public ::testing::WithParamInterface<ListCase> {};

TEST_P(AttributeList, FollowsTheModeBitsInTheirFixedOrder) {
    reset(generous_driver());
    open(GetParam().mode);
    ASSERT_EQ(sim::choose_lists.size(), 1u);
    EXPECT_EQ(sim::choose_lists[0], GetParam().list);
    // On the real window's device context, one format wanted.
    const sim::ApiCall *choose = find_call("wglChoosePixelFormatARB");
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->args, (std::vector<intptr_t>{as_int(tw.win32.hdc), 1}));
}

#define BASE DRAW, 1, OPENGL, 1
INSTANTIATE_TEST_SUITE_P(
    Modes, AttributeList,
    ::testing::Values(
        // The demo's four modes.
        ListCase{"demo", kDemoMode, {BASE, DOUBLE, 1, PIXEL, RGBA, COLOR, 8, DEPTH, 16}},
        ListCase{"demo_ms", kDemoMode | TW_MODE_MULTISAMPLE,
                 {BASE, DOUBLE, 1, PIXEL, RGBA, COLOR, 8, DEPTH, 16, SAMPLE_BUFFERS, 1, SAMPLES, 32}},
        ListCase{"demo_srgb", kDemoMode | TW_MODE_SRGB,
                 {BASE, DOUBLE, 1, PIXEL, RGBA, COLOR, 8, DEPTH, 16, SRGB, 1}},
        ListCase{"demo_ms_srgb", kDemoMode | TW_MODE_MULTISAMPLE | TW_MODE_SRGB,
                 {BASE, DOUBLE, 1, PIXEL, RGBA, COLOR, 8, DEPTH, 16, SRGB, 1, SAMPLE_BUFFERS, 1, SAMPLES,
                  32}},
        // Every bit alone; without TW_MODE_DOUBLE nothing is said about buffering.
        ListCase{"none", 0, {BASE, PIXEL, RGBA, COLOR, 8}},
        ListCase{"index", TW_MODE_INDEX, {BASE, PIXEL, INDEX, COLOR, 8}},
        ListCase{"double", TW_MODE_DOUBLE, {BASE, DOUBLE, 1, PIXEL, RGBA, COLOR, 8}},
        ListCase{"accum", TW_MODE_ACCUM, {BASE, PIXEL, RGBA, COLOR, 8, ACCUM, 1}},
        ListCase{"alpha", TW_MODE_ALPHA, {BASE, PIXEL, RGBA, COLOR, 8, ALPHA, 4}},
        ListCase{"depth", TW_MODE_DEPTH, {BASE, PIXEL, RGBA, COLOR, 8, DEPTH, 16}},
        ListCase{"stencil", TW_MODE_STENCIL, {BASE, PIXEL, RGBA, COLOR, 8, STENCIL, 1}},
        ListCase{"stereo", TW_MODE_STEREO, {BASE, PIXEL, RGBA, COLOR, 8, STEREO, 1}},
        ListCase{"bit_0x80", 0x80, {BASE, PIXEL, RGBA, COLOR, 8}},
        ListCase{"multisample", TW_MODE_MULTISAMPLE,
                 {BASE, PIXEL, RGBA, COLOR, 8, SAMPLE_BUFFERS, 1, SAMPLES, 32}},
        ListCase{"srgb", TW_MODE_SRGB, {BASE, PIXEL, RGBA, COLOR, 8, SRGB, 1}},
        // The longest list: thirteen pairs, 27 integers with the end mark.
        ListCase{"every_bit", 0x3FF,
                 {BASE, DOUBLE, 1, PIXEL, INDEX, COLOR, 8, ALPHA, 4, DEPTH, 16, STENCIL, 1, ACCUM, 1,
                  STEREO, 1, SRGB, 1, SAMPLE_BUFFERS, 1, SAMPLES, 32}}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.what); });
#undef BASE

// --- The sample-count loop ---------------------------------------------------

struct SamplesCase {
    const char *what;
    sim::Driver driver;
    int mode;
    std::vector<int> tried;
    int samples;  // read back
};

class SampleCounts : public Fresh, public ::testing::WithParamInterface<SamplesCase> {};

TEST_P(SampleCounts, HalveFrom32UntilAFormatIsFound) {
    const SamplesCase &c = GetParam();
    reset(c.driver);
    open(c.mode);
    EXPECT_EQ(samples_tried(), c.tried);
    EXPECT_EQ(tw.samples, c.samples);
    EXPECT_EQ(twQuery(TWQ_SAMPLES), c.samples);
}

const int kMs = kDemoMode | TW_MODE_MULTISAMPLE;
INSTANTIATE_TEST_SUITE_P(
    Drivers, SampleCounts,
    ::testing::Values(
        SamplesCase{"up_to_32", multisample_driver(32), kMs, {32}, 32},
        SamplesCase{"up_to_16", multisample_driver(16), kMs, {32, 16}, 16},
        SamplesCase{"up_to_8", multisample_driver(8), kMs, {32, 16, 8}, 8},
        SamplesCase{"up_to_4_as_under_wine", sim::wine_like_driver(), kMs, {32, 16, 8, 4}, 4},
        SamplesCase{"up_to_2", multisample_driver(2), kMs, {32, 16, 8, 4, 2}, 2},
        SamplesCase{"up_to_1", multisample_driver(1), kMs, {32, 16, 8, 4, 2, 1}, 1},
        // The seventh attempt asks for sample buffers with no sample count.
        SamplesCase{"buffers_without_count", multisample_driver(0), kMs, {32, 16, 8, 4, 2, 1, -1}, 0},
        SamplesCase{"without_the_mode_bit", sim::wine_like_driver(), kDemoMode, {-1}, 0}),
    [](const ::testing::TestParamInfo<SamplesCase> &info) { return std::string(info.param.what); });

TEST_F(Extended, TheLastAttemptEndsTheListAfterTheSampleBuffers) {
    reset(multisample_driver(0));
    open(kMs);
    ASSERT_EQ(sim::choose_lists.size(), 7u);
    EXPECT_EQ(sim::choose_lists[6],
              (List{DRAW, 1, OPENGL, 1, DOUBLE, 1, PIXEL, RGBA, COLOR, 8, DEPTH, 16, SAMPLE_BUFFERS, 1}));
    // Nothing but the sample count is ever relaxed.
    for (size_t i = 0; i < 6; ++i) {
        List head(sim::choose_lists[i].begin(), sim::choose_lists[i].end() - 2);
        EXPECT_EQ(head, sim::choose_lists[6]);
    }
}

// --- Choices that find nothing: fatal, with no way back to the classic path ---

// A window with a current context and the driver's chooser in the record,
// as the probe leaves them, but without the extended path: tw_wgl_choose_format
// on its own, for drivers on which twOpenWindow would end the process.
void give_chooser(const sim::Driver &driver) {
    sim::reset(driver);
    tw = TwState();
    twInit(nullptr, nullptr);
    tw.win32.hwnd = CreateWindowExA(0, "Tarnwick", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              tw.win32.hinstance, nullptr);
    tw.win32.hdc = GetDC(tw.win32.hwnd);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    SetPixelFormat(tw.win32.hdc, ChoosePixelFormat(tw.win32.hdc, &pfd), &pfd);
    wglMakeCurrent(tw.win32.hdc, wglCreateContext(tw.win32.hdc));
    tw.win32.choose_pixel_format_fn =
        reinterpret_cast<TwChoosePixelFormatFn>(reinterpret_cast<void *>(wglGetProcAddress("wglChoosePixelFormatARB")));
    ASSERT_NE(tw.win32.choose_pixel_format_fn, nullptr);
    sim::choose_lists.clear();
}

struct NoFormatCase {
    const char *what;
    sim::Driver driver;
    int mode;
    std::vector<int> tried;
};

class NoFormat : public Fresh, public ::testing::WithParamInterface<NoFormatCase> {};

TEST_P(NoFormat, GivesUpAfterItsAttemptsAndEndsTheProcess) {
    const NoFormatCase &c = GetParam();
    give_chooser(c.driver);
    EXPECT_EQ(tw_wgl_choose_format(c.mode), 0);
    EXPECT_EQ(samples_tried(), c.tried);

    // The same driver through twOpenWindow: the fatal message, not the
    // classic path (whose choice would succeed on all but the colour-index one).
    sim::Child child = sim::run_in_child([&] {
        reset(c.driver);
        open(c.mode);
    });
    EXPECT_FALSE(child.returned);
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, "Failed to find suitable pixel format\n");
    EXPECT_EQ(child.out, "");
}

sim::Driver no_multisample_attributes() {
    sim::Driver d = sim::wine_like_driver();
    d.knows_multisample = false;
    return d;
}

sim::Driver reports_none() {
    sim::Driver d = sim::wine_like_driver();
    d.chooser_reports_none = true;
    return d;
}

const std::vector<int> kSeven = {32, 16, 8, 4, 2, 1, -1};
INSTANTIATE_TEST_SUITE_P(
    Drivers, NoFormat,
    ::testing::Values(NoFormatCase{"no_multisample_attributes", no_multisample_attributes(), kMs, kSeven},
                      NoFormatCase{"no_srgb_format", without_srgb_formats(), kDemoMode | TW_MODE_SRGB, {-1}},
                      NoFormatCase{"no_srgb_format_multisampled", without_srgb_formats(),
                                   kMs | TW_MODE_SRGB, kSeven},
                      // Success with a count of 0 is a failed attempt.
                      NoFormatCase{"chooser_reports_none", reports_none(), kDemoMode, {-1}},
                      NoFormatCase{"chooser_reports_none_multisampled", reports_none(), kMs, kSeven},
                      // Wine offers neither (FINDINGS.md b).
                      NoFormatCase{"wine_without_colour_index", sim::wine_like_driver(),
                                   TW_MODE_DOUBLE | TW_MODE_INDEX, {-1}},
                      NoFormatCase{"wine_without_stereo", sim::wine_like_driver(), kDemoMode | TW_MODE_STEREO,
                                   {-1}}),
    [](const ::testing::TestParamInfo<NoFormatCase> &info) { return std::string(info.param.what); });

// --- Real-window steps that fail ---------------------------------------------

struct RealStepCase {
    const char *what;
    const char *call;  // its second call is the real window's; the first was the probe's
    const char *message;
};

class RealStep : public Fresh, public ::testing::WithParamInterface<RealStepCase> {};

TEST_P(RealStep, IsFatalWithItsMessage) {
    const RealStepCase &c = GetParam();
    sim::Child child = sim::run_in_child([&] {
        sim::fail(c.call, 2);
        open();
    });
    EXPECT_FALSE(child.returned);
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, c.message);
    EXPECT_EQ(child.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RealStep,
    ::testing::Values(RealStepCase{"create_window", "CreateWindowExA", "Failed to create window\n"},
                      RealStepCase{"set_format", "SetPixelFormat", "Failed to set the selected pixel format\n"},
                      RealStepCase{"create_context", "wglCreateContext", "Failed to create the OpenGL context\n"}),
    [](const ::testing::TestParamInfo<RealStepCase> &info) { return std::string(info.param.what); });

// --- The probe declines: nothing left behind, the classic path takes over ---

struct DeclineCase {
    const char *what;
    sim::Driver driver;
    const char *call;  // fails at its nth call; null: nothing fails
    int nth;
    std::vector<std::string> probe;
};

class Decline : public Fresh, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(Decline, LeavesNothingBehindAndTheClassicPathOpensTheWindow) {
    const DeclineCase &c = GetParam();
    reset(c.driver);
    if (c.call) sim::fail(c.call, c.nth);
    open(kDemoMode | TW_MODE_MULTISAMPLE | TW_MODE_SRGB);
    EXPECT_EQ(probe_calls(), c.probe);

    EXPECT_FALSE(sim::class_registered("TempTarnwick"));
    EXPECT_EQ(sim::live_windows(), 1);
    EXPECT_EQ(sim::live_contexts(), 1);
    EXPECT_EQ(sim::current_context(), tw.win32.hglrc);
    // The classic path: its descriptor was chosen on the real window, the
    // extended chooser never ran, and the switches had no effect.
    EXPECT_TRUE(sim::choose_lists.empty());
    const sim::ApiCall *last_choose = nullptr;
    for (auto &call : sim::api_log)
        if (call.name == "ChoosePixelFormat") last_choose = &call;
    ASSERT_NE(last_choose, nullptr);
    EXPECT_EQ(last_choose->args[0], as_int(tw.win32.hdc));
    EXPECT_EQ(tw.samples, 0);
    EXPECT_EQ(tw.srgb, 0);
    EXPECT_TRUE(sim::info(tw.win32.hwnd)->visible);
}

const std::vector<std::string> kUpToContext = {"RegisterClassExA", "CreateWindowExA", "GetDC",
                                               "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext",
                                               "wglMakeCurrent"};

std::vector<std::string> up_to_context_then(std::vector<std::string> asked) {
    std::vector<std::string> calls = kUpToContext;
    for (auto &name : asked) calls.push_back("wglGetProcAddress " + name);
    for (const char *name : {"wglMakeCurrent", "wglDeleteContext", "DestroyWindow", "UnregisterClassA"})
        calls.push_back(name);
    return calls;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Decline,
    ::testing::Values(
        // twInit's registration is the first call; the probe's the second.
        DeclineCase{"register_class", sim::wine_like_driver(), "RegisterClassExA", 2, {"RegisterClassExA"}},
        DeclineCase{"create_window",
                    sim::wine_like_driver(),
                    "CreateWindowExA",
                    1,
                    {"RegisterClassExA", "CreateWindowExA", "UnregisterClassA"}},
        DeclineCase{"choose_format",
                    sim::wine_like_driver(),
                    "ChoosePixelFormat",
                    1,
                    {"RegisterClassExA", "CreateWindowExA", "GetDC", "ChoosePixelFormat", "DestroyWindow",
                     "UnregisterClassA"}},
        DeclineCase{"set_format",
                    sim::wine_like_driver(),
                    "SetPixelFormat",
                    1,
                    {"RegisterClassExA", "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat",
                     "DestroyWindow", "UnregisterClassA"}},
        DeclineCase{"create_context",
                    sim::wine_like_driver(),
                    "wglCreateContext",
                    1,
                    {"RegisterClassExA", "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat",
                     "wglCreateContext", "DestroyWindow", "UnregisterClassA"}},
        DeclineCase{"no_entry_points", entry_points(false, false, false, false), nullptr, 0,
                    up_to_context_then({"wglChoosePixelFormatARB", "wglChoosePixelFormatEXT"})},
        // The ARB chooser alone declines, even with the EXT pair on offer.
        DeclineCase{"arb_chooser_without_reader", entry_points(true, false, true, true), nullptr, 0,
                    up_to_context_then({"wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB"})},
        DeclineCase{"ext_chooser_without_reader", entry_points(false, false, true, false), nullptr, 0,
                    up_to_context_then({"wglChoosePixelFormatARB", "wglChoosePixelFormatEXT",
                                        "wglGetPixelFormatAttribivEXT"})}),
    [](const ::testing::TestParamInfo<DeclineCase> &info) { return std::string(info.param.what); });

TEST_F(Extended, WithoutEntryPointsTheSwitchesChangeNothingInTheFormat) {
    reset(entry_points(false, false, false, false));
    open(kDemoMode);
    int plain = sim::info(tw.win32.hwnd)->pixel_format;
    reset(entry_points(false, false, false, false));
    open(kDemoMode | TW_MODE_MULTISAMPLE | TW_MODE_SRGB);
    EXPECT_EQ(sim::info(tw.win32.hwnd)->pixel_format, plain);
    EXPECT_EQ(twQuery(TWQ_SAMPLES), 0);
    EXPECT_EQ(twQuery(TWQ_SRGB), 0);
}

TEST_F(Extended, AnEntryPointStoredBeforeTheProbeFailedStaysInItsField) {
    reset(entry_points(true, false, true, true));
    open();
    EXPECT_NE(tw.win32.choose_pixel_format_fn, nullptr);  // the ARB chooser
    EXPECT_EQ(tw.win32.get_pixel_format_attrib_fn, nullptr);
}

// --- The path that succeeds -------------------------------------------------

struct PairCase {
    const char *what;
    sim::Driver driver;
    std::vector<std::string> asked;
    const char *chooser, *reader;
};

class EntryPair : public Fresh, public ::testing::WithParamInterface<PairCase> {};

TEST_P(EntryPair, IsStoredInTheSameFieldsAndTakesTheSameNumbers) {
    const PairCase &c = GetParam();
    reset(c.driver);
    open(kMs | TW_MODE_SRGB);
    std::vector<std::string> asked;
    for (auto &call : sim::api_log)
        if (call.name == "wglGetProcAddress") asked.push_back(call.text);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(sim::count(c.chooser), 4);  // 32, 16, 8, 4 samples
    EXPECT_EQ(sim::count(c.reader), 10);
    EXPECT_EQ(sim::choose_lists.back(), (List{DRAW, 1, OPENGL, 1, DOUBLE, 1, PIXEL, RGBA, COLOR, 8, DEPTH, 16,
                                              SRGB, 1, SAMPLE_BUFFERS, 1, SAMPLES, 4}));
    EXPECT_EQ(tw.samples, 4);
    EXPECT_EQ(tw.srgb, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, EntryPair,
    ::testing::Values(
        // With the ARB pair the EXT names are never asked for, even if offered.
        PairCase{"arb", entry_points(true, true, true, true),
                 {"wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB"},
                 "wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB"},
        PairCase{"ext_only", entry_points(false, false, true, true),
                 {"wglChoosePixelFormatARB", "wglChoosePixelFormatEXT", "wglGetPixelFormatAttribivEXT"},
                 "wglChoosePixelFormatEXT", "wglGetPixelFormatAttribivEXT"}),
    [](const ::testing::TestParamInfo<PairCase> &info) { return std::string(info.param.what); });

TEST_F(Extended, ProbesThenCreatesTheRealWindowInOrder) {
    twInit(nullptr, nullptr);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(kDemoMode);
    size_t mark = sim::api_log.size();
    twOpenWindow("tarnwick test");

    std::vector<std::string> names;
    for (size_t i = mark; i < sim::api_log.size(); ++i)
        if (sim::api_log[i].name != "DefWindowProcA") names.push_back(sim::api_log[i].name);
    std::vector<std::string> want = {
        "AdjustWindowRect", "LoadIconA", "LoadCursorA", "GetStockObject", "RegisterClassExA",
        "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext",
        "wglMakeCurrent", "wglGetProcAddress", "wglGetProcAddress", "wglMakeCurrent", "wglDeleteContext",
        "DestroyWindow", "UnregisterClassA", "CreateWindowExA", "GetDC", "wglChoosePixelFormatARB",
        "SetPixelFormat", "wglCreateContext", "wglMakeCurrent"};
    for (int i = 0; i < 10; ++i) want.push_back("wglGetPixelFormatAttribivARB");
    for (const char *name : {"RegisterRawInputDevices", "ShowWindow", "SetForegroundWindow", "SetFocus"})
        want.push_back(name);
    EXPECT_EQ(names, want);

    // The temporary class: DefWindowProcA itself, no toolkit handling.
    intptr_t instance = as_int(tw.win32.hinstance);
    const sim::ApiCall *cls = find_call("RegisterClassExA", "TempTarnwick");
    ASSERT_NE(cls, nullptr);
    // style, extra bytes, size, procedure, instance, icon, cursor, brush, menu, small icon
    EXPECT_EQ(cls->args,
              (std::vector<intptr_t>{CS_OWNDC | CS_HREDRAW | CS_VREDRAW, 0, 0,
                                     static_cast<intptr_t>(sizeof(WNDCLASSEXA)),
                                     reinterpret_cast<intptr_t>(DefWindowProcA), instance,
                                     as_int(LoadIconA(nullptr, IDI_APPLICATION)),
                                     as_int(LoadCursorA(nullptr, IDC_ARROW)), as_int(GetStockObject(BLACK_BRUSH)),
                                     0, as_int(LoadIconA(nullptr, IDI_APPLICATION))}));

    // The temporary window, at (0, 0) with the outer size, never shown.
    const sim::ApiCall *temp = find_call("CreateWindowExA", "TempTarnwick|temp");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->args, (std::vector<intptr_t>{0, WS_OVERLAPPEDWINDOW, 0, 0, 1032, 795, 0, 0, instance, 0}));
    HWND temp_hwnd = reinterpret_cast<HWND>(intptr_t{1});
    ASSERT_EQ(sim::info(temp_hwnd)->class_name, "TempTarnwick");
    const sim::ApiCall *show = find_call("ShowWindow");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->args[0], as_int(tw.win32.hwnd));
    EXPECT_EQ(sim::count("ShowWindow"), 1);

    // Its format comes from the constant descriptor, byte for byte, and the
    // same descriptor goes to SetPixelFormat for the real window.
    const sim::ApiCall *choose = find_call("ChoosePixelFormat");
    ASSERT_NE(choose, nullptr);
    ASSERT_EQ(choose->text.size(), 40u);
    PIXELFORMATDESCRIPTOR want_pfd;
    std::memset(&want_pfd, 0, sizeof want_pfd);
    want_pfd.nSize = 40;
    want_pfd.nVersion = 1;
    want_pfd.dwFlags = 0x25;
    want_pfd.iPixelType = PFD_TYPE_RGBA;
    want_pfd.cColorBits = 32;
    want_pfd.cDepthBits = 24;
    want_pfd.cStencilBits = 8;
    want_pfd.iLayerType = PFD_MAIN_PLANE;
    EXPECT_EQ(std::memcmp(choose->text.data(), &want_pfd, 40), 0);
    std::vector<const sim::ApiCall *> sets;
    for (auto &call : sim::api_log)
        if (call.name == "SetPixelFormat") sets.push_back(&call);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->args[2], sets[1]->args[2]);
    EXPECT_EQ(sets[1]->args[0], as_int(tw.win32.hdc));
    EXPECT_EQ(sets[1]->args[1], sim::info(tw.win32.hwnd)->pixel_format);

    // The temporary context is released before it is deleted, and the real
    // one is current at the end.
    std::vector<std::vector<intptr_t>> made_current;
    for (auto &call : sim::api_log)
        if (call.name == "wglMakeCurrent") made_current.push_back(call.args);
    ASSERT_EQ(made_current.size(), 3u);
    intptr_t temp_context = made_current[0][1];
    EXPECT_EQ(made_current[0][0], choose->args[0]);  // the temporary window's device context
    EXPECT_NE(temp_context, as_int(tw.win32.hglrc));
    EXPECT_EQ(made_current[1], (std::vector<intptr_t>{0, 0}));
    EXPECT_EQ(made_current[2], (std::vector<intptr_t>{as_int(tw.win32.hdc), as_int(tw.win32.hglrc)}));
    EXPECT_EQ(args_of("wglDeleteContext"), (std::vector<intptr_t>{temp_context}));
    EXPECT_EQ(args_of("DestroyWindow"), (std::vector<intptr_t>{as_int(temp_hwnd)}));
    EXPECT_EQ(args_of("UnregisterClassA", "TempTarnwick"), (std::vector<intptr_t>{instance}));
    EXPECT_EQ(sim::current_context(), tw.win32.hglrc);
    EXPECT_EQ(sim::live_contexts(), 1);
    EXPECT_EQ(sim::live_windows(), 1);
    EXPECT_FALSE(sim::class_registered("TempTarnwick"));

    // While the real window is created and given its format, nothing is
    // current: the last context change before its context is the release.
    std::vector<intptr_t> last_change;
    bool real = false;
    for (auto &call : sim::api_log) {
        real |= is_real_window(call);
        if (real && call.name == "wglCreateContext") break;
        if (call.name == "wglMakeCurrent") last_change = call.args;
    }
    EXPECT_TRUE(real);
    EXPECT_EQ(last_change, (std::vector<intptr_t>{0, 0}));
    EXPECT_EQ(tw.redraw_pending, 1);
    EXPECT_EQ(tw.reshape_pending, 1);
}

TEST_F(Extended, ReadsTheChosenFormatBackInItsOrder) {
    sim::Driver d;
    sim::Format f;  // every value different, to catch a crossed field
    f.red = 5;
    f.green = 6;
    f.blue = 7;
    f.alpha = 3;
    f.depth = 17;
    f.stencil = 2;
    f.sample_buffers = 1;
    f.samples = 9;
    f.srgb = 1;
    d.formats = {sim::Format(), f};  // the second: only it has sample buffers
    reset(d);
    open(kMs);

    std::vector<std::vector<intptr_t>> reads;
    for (auto &call : sim::api_log)
        if (call.name == "wglGetPixelFormatAttribivARB") reads.push_back(call.args);
    intptr_t hdc = as_int(tw.win32.hdc);
    // device context, format, layer, count, attribute
    std::vector<std::vector<intptr_t>> want;
    // The pixel type comes last, after the nine fields of the read-back.
    for (int attribute : {RED, GREEN, BLUE, ALPHA, DEPTH, STENCIL, DOUBLE, SRGB, SAMPLES, PIXEL})
        want.push_back({hdc, 2, 0, 1, attribute});
    EXPECT_EQ(reads, want);
    EXPECT_EQ(tw.red_bits, 5);
    EXPECT_EQ(tw.green_bits, 6);
    EXPECT_EQ(tw.blue_bits, 7);
    EXPECT_EQ(tw.alpha_bits, 3);
    EXPECT_EQ(tw.depth_bits, 17);
    EXPECT_EQ(tw.stencil_bits, 2);
    EXPECT_EQ(tw.double_buffered, 1);
    EXPECT_EQ(tw.srgb, 1);
    EXPECT_EQ(tw.samples, 9);  // what the format has, not the 8 of the attempt that found it
    EXPECT_EQ(tw.rgba, 1);
}

TEST_F(Extended, AReadThatFailsDoesNotStopTheOthers) {
    sim::Driver d = sim::wine_like_driver();
    d.knows_srgb = false;  // the reader fails on the sRGB attribute
    for (auto &f : d.formats) f.samples = 0;
    reset(d);
    tw.samples = 7;  // overwritten by the read after the failed one
    open();
    EXPECT_EQ(sim::count("wglGetPixelFormatAttribivARB"), 10);
    EXPECT_EQ(tw.srgb, 0);
    EXPECT_EQ(tw.samples, 0);
    EXPECT_EQ(tw.depth_bits, 32);
    EXPECT_EQ(tw.rgba, 1);
}

// --- Where the window goes ---------------------------------------------------

struct CornerCase {
    const char *what;
    sim::Driver driver;
    int init_x, init_y;  // -1: the default position, one eighth of 1280 x 1024
    int outer_x, outer_y;
};

class Corner : public Fresh, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(Corner, ExtendedPathPutsTheOuterCornerWhereTheClassicPutsTheClientCorner) {
    const CornerCase &c = GetParam();
    reset(c.driver);
    tw.init_x = c.init_x;
    tw.init_y = c.init_y;
    open(kDemoMode, 640, 480);
    const sim::ApiCall *create = nullptr;
    for (auto &call : sim::api_log)
        if (is_real_window(call)) create = &call;
    ASSERT_NE(create, nullptr);
    // ex-style, style, x, y, w, h, parent, menu, instance, param: the outer size either way
    EXPECT_EQ(create->args, (std::vector<intptr_t>{0, WS_OVERLAPPEDWINDOW, c.outer_x, c.outer_y, 648, 507, 0, 0,
                                                   as_int(tw.win32.hinstance), 0}));
    EXPECT_EQ(twQuery(TWQ_WIN_X), c.outer_x);
    EXPECT_EQ(twQuery(TWQ_WIN_Y), c.outer_y);
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 640);
    EXPECT_EQ(twQuery(TWQ_WIN_HEIGHT), 480);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Corner,
    ::testing::Values(CornerCase{"extended_default", sim::wine_like_driver(), -1, 0, 160, 128},
                      CornerCase{"classic_default", sim::classic_driver(), -1, 0, 156, 105},
                      CornerCase{"extended_chosen", sim::wine_like_driver(), 300, 40, 300, 40},
                      CornerCase{"classic_chosen", sim::classic_driver(), 300, 40, 296, 17}),
    [](const ::testing::TestParamInfo<CornerCase> &info) { return std::string(info.param.what); });

// --- What Wine's driver chooses, and the read-back of it ---------------------

// The answer Wine gave, read back field by field (FINDINGS.md b).
struct Read {
    int format;
    int red, green, blue, alpha, depth, stencil, double_buffered, srgb, samples, rgba;
};

void expect_read(const Read &want) {
    EXPECT_EQ(sim::info(tw.win32.hwnd)->pixel_format, want.format);
    EXPECT_EQ(tw.red_bits, want.red);
    EXPECT_EQ(tw.green_bits, want.green);
    EXPECT_EQ(tw.blue_bits, want.blue);
    EXPECT_EQ(tw.alpha_bits, want.alpha);
    EXPECT_EQ(tw.depth_bits, want.depth);
    EXPECT_EQ(tw.stencil_bits, want.stencil);
    EXPECT_EQ(tw.double_buffered, want.double_buffered);
    EXPECT_EQ(tw.srgb, want.srgb);
    EXPECT_EQ(tw.samples, want.samples);
    EXPECT_EQ(tw.rgba, want.rgba);
    EXPECT_EQ(twQuery(TWQ_COLOR_BITS), want.red + want.green + want.blue + want.alpha);
    EXPECT_EQ(twQuery(TWQ_DEPTH_BITS), want.depth);
    EXPECT_EQ(twQuery(TWQ_DOUBLE_BUFFERED), want.double_buffered);
    EXPECT_EQ(twQuery(TWQ_RGBA), want.rgba);
}

struct WineCase {
    const char *what;
    int mode;
    std::vector<int> tried;
    Read read;
};

class UnderWine : public Fresh, public ::testing::WithParamInterface<WineCase> {};

TEST_P(UnderWine, TheExtendedPathGetsWhatWineChoseAndReadsItBack) {
    const WineCase &c = GetParam();
    open(c.mode);
    EXPECT_EQ(samples_tried(), c.tried);
    expect_read(c.read);
}

const Read kWine97 = {97, 8, 8, 8, 0, 32, 0, 1, 0, 0, 1};
INSTANTIATE_TEST_SUITE_P(
    Modes, UnderWine,
    ::testing::Values(
        // The demo's four modes: 32 depth bits for the 16 asked, no alpha, no stencil.
        WineCase{"demo", kDemoMode, {-1}, kWine97},
        WineCase{"demo_ms", kMs, {32, 16, 8, 4}, {119, 8, 8, 8, 0, 32, 0, 1, 0, 4, 1}},
        WineCase{"demo_srgb", kDemoMode | TW_MODE_SRGB, {-1}, {217, 8, 8, 8, 0, 32, 0, 1, 1, 0, 1}},
        WineCase{"demo_ms_srgb", kMs | TW_MODE_SRGB, {32, 16, 8, 4}, {239, 8, 8, 8, 0, 32, 0, 1, 1, 4, 1}},
        // Nothing said about buffering or depth: single-buffered, no depth.
        WineCase{"none", 0, {-1}, {61, 8, 8, 8, 0, 0, 0, 0, 0, 0, 1}},
        WineCase{"double", TW_MODE_DOUBLE, {-1}, {65, 8, 8, 8, 0, 0, 0, 1, 0, 0, 1}},
        WineCase{"alpha", TW_MODE_DOUBLE | TW_MODE_ALPHA, {-1}, {5, 8, 8, 8, 8, 0, 0, 1, 0, 0, 1}},
        WineCase{"stencil", kDemoMode | TW_MODE_STENCIL, {-1}, {89, 8, 8, 8, 0, 24, 8, 1, 0, 0, 1}},
        // Accumulation bits asked for, none given.
        WineCase{"accum", TW_MODE_DOUBLE | TW_MODE_ACCUM, {-1}, {65, 8, 8, 8, 0, 0, 0, 1, 0, 0, 1}},
        WineCase{"alpha_depth_stencil_ms", kMs | TW_MODE_ALPHA | TW_MODE_STENCIL, {32, 16, 8, 4},
                 {55, 8, 8, 8, 8, 24, 8, 1, 0, 4, 1}}),
    [](const ::testing::TestParamInfo<WineCase> &info) { return std::string(info.param.what); });

struct ClassicCase {
    const char *what;
    sim::Driver driver;
    int mode;
    Read read;
};

class ClassicReadBack : public Fresh, public ::testing::WithParamInterface<ClassicCase> {};

TEST_P(ClassicReadBack, TakesEveryFieldFromTheFormatNotTheRequest) {
    const ClassicCase &c = GetParam();
    reset(c.driver);
    open(c.mode);
    EXPECT_TRUE(sim::choose_lists.empty());  // the classic path
    expect_read(c.read);
}

// Formats unlike the descriptor in every field the read-back takes: with no
// double-buffered RGBA format, the closest is single-buffered, with more
// depth bits than the 24 asked and stencil bits never asked for.
sim::Driver unlike_the_request() {
    sim::Driver d = sim::classic_driver();
    sim::Format single;
    single.double_buffer = 0;
    single.red = 5;
    single.green = 6;
    single.blue = 4;
    single.alpha = 3;
    single.depth = 32;
    single.stencil = 7;
    sim::Format index;  // double-buffered, but of the other pixel type
    index.rgba = 0;
    index.red = index.green = index.blue = index.alpha = 0;
    index.color_bits = 8;
    index.depth = 16;
    index.stencil = 0;
    d.formats = {index, single};
    return d;
}

// One colour-index format among RGBA ones, each double-buffered RGBA format
// earlier in the list than it.
sim::Driver with_colour_index() {
    sim::Driver d = sim::classic_driver();
    sim::Format rgba;
    sim::Format index;
    index.rgba = 0;
    index.double_buffer = 0;
    index.red = index.green = index.blue = index.alpha = 0;
    index.color_bits = 8;
    index.depth = 16;
    index.stencil = 4;
    d.formats = {rgba, index};
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, ClassicReadBack,
    ::testing::Values(
        // Wine's answers to the classic descriptor (FINDINGS.md b).
        ClassicCase{"wine_demo", sim::classic_driver(), kDemoMode, {81, 8, 8, 8, 0, 24, 0, 1, 0, 0, 1}},
        ClassicCase{"wine_no_depth", sim::classic_driver(), TW_MODE_DOUBLE, {65, 8, 8, 8, 0, 0, 0, 1, 0, 0, 1}},
        // 8 alpha bits asked with 24 colour bits: none given.
        ClassicCase{"wine_alpha", sim::classic_driver(), kDemoMode | TW_MODE_ALPHA,
                    {81, 8, 8, 8, 0, 24, 0, 1, 0, 0, 1}},
        // Stencil without depth brings 24 depth bits along.
        ClassicCase{"wine_stencil_alone", sim::classic_driver(), TW_MODE_STENCIL,
                    {89, 8, 8, 8, 0, 24, 8, 1, 0, 0, 1}},
        ClassicCase{"wine_stereo", sim::classic_driver(), kDemoMode | TW_MODE_STEREO,
                    {81, 8, 8, 8, 0, 24, 0, 1, 0, 0, 1}},
        ClassicCase{"single_buffered", unlike_the_request(), kDemoMode, {2, 5, 6, 4, 3, 32, 7, 0, 0, 0, 1}},
        ClassicCase{"rgba_among_index", with_colour_index(), kDemoMode, {1, 8, 8, 8, 8, 24, 8, 1, 0, 0, 1}},
        ClassicCase{"colour_index", with_colour_index(), TW_MODE_DOUBLE | TW_MODE_INDEX,
                    {2, 0, 0, 0, 0, 16, 4, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ClassicCase> &info) { return std::string(info.param.what); });

TEST_F(Extended, AColourIndexFormatIsChosenAndReportedOnAnIndexRequest) {
    sim::Driver d = with_colour_index();
    d.arb_choose = d.arb_get = true;
    for (int mode : {kDemoMode, TW_MODE_INDEX}) {  // the index format is single-buffered
        reset(d);
        open(mode);
        ASSERT_EQ(sim::choose_lists.size(), 1u);
        bool index = mode & TW_MODE_INDEX;
        EXPECT_EQ(sim::info(tw.win32.hwnd)->pixel_format, index ? 2 : 1);
        EXPECT_EQ(tw.rgba, index ? 0 : 1);
        EXPECT_EQ(twQuery(TWQ_RGBA), index ? 0 : 1);
        EXPECT_EQ(tw.double_buffered, index ? 0 : 1);
    }
}

}  // namespace
