// Start-up: twInit's class and default position, every fatal message, the
// standard-handle writes, and the demo's start values, switches and entry
// point.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string>

#include "fixture.h"

namespace {

using Calls = std::vector<std::string>;

// --- twInit -----------------------------------------------------------------

TEST_F(Fresh, InitRegistersTheClassFromItsPlatformCallsInOrder) {
    twInit(nullptr, nullptr);
    EXPECT_EQ(sim::api_names(), (Calls{"GetModuleHandleA", "GetStockObject", "LoadCursorA", "LoadIconA",
                                       "RegisterClassExA", "GetSystemMetrics", "GetSystemMetrics"}));
    auto &log = sim::api_log;
    EXPECT_EQ(log[0].args, (std::vector<intptr_t>{0}));  // this module: no name
    EXPECT_EQ(log[1].args, (std::vector<intptr_t>{BLACK_BRUSH}));
    EXPECT_EQ(log[2].args, (std::vector<intptr_t>{0, reinterpret_cast<intptr_t>(IDC_ARROW)}));
    EXPECT_EQ(log[3].args, (std::vector<intptr_t>{0, reinterpret_cast<intptr_t>(IDI_APPLICATION)}));
    EXPECT_EQ(log[5].args, (std::vector<intptr_t>{SM_CXSCREEN}));
    EXPECT_EQ(log[6].args, (std::vector<intptr_t>{SM_CYSCREEN}));

    // The class, field by field; what the first four calls returned goes in
    // unexamined.
    HINSTANCE module = GetModuleHandleA(nullptr);
    HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    HCURSOR cursor = LoadCursorA(nullptr, IDC_ARROW);
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    const sim::ApiCall &reg = log[4];
    EXPECT_EQ(reg.text, "Tarnwick");
    ASSERT_EQ(reg.args.size(), 11u);
    EXPECT_EQ(reg.args[0], 0x23);  // CS_OWNDC | CS_HREDRAW | CS_VREDRAW
    EXPECT_EQ(reg.args[1], 0);     // cbClsExtra
    EXPECT_EQ(reg.args[2], 0);     // cbWndExtra
    EXPECT_EQ(reg.args[3], static_cast<intptr_t>(sizeof(WNDCLASSEXA)));
    EXPECT_EQ(reg.args[4], reinterpret_cast<intptr_t>(&tw_win32_window_proc));
    EXPECT_EQ(reg.args[5], reinterpret_cast<intptr_t>(module));
    EXPECT_EQ(reg.args[6], reinterpret_cast<intptr_t>(icon));
    EXPECT_EQ(reg.args[7], reinterpret_cast<intptr_t>(cursor));
    EXPECT_EQ(reg.args[8], reinterpret_cast<intptr_t>(brush));
    EXPECT_EQ(reg.args[9], 0);  // no menu
    EXPECT_EQ(reg.args[10], reinterpret_cast<intptr_t>(icon));  // the same handle for the small icon
    EXPECT_EQ(tw.win32.hinstance, module);
    EXPECT_TRUE(sim::class_registered("Tarnwick"));
}

TEST_F(Fresh, InitLeavesSizeAndModeAlone) {
    twSetWindowSize(33, 44);
    twSetDisplayMode(0x7);
    twInit(nullptr, nullptr);
    EXPECT_EQ(tw.init_width, 33);
    EXPECT_EQ(tw.init_height, 44);
    EXPECT_EQ(tw.display_mode, 0x7);
}

struct PositionCase {
    int screen_w, screen_h;
    int init_x, init_y;    // before twInit
    int want_x, want_y;    // after
    bool asks_screen;
};

void PrintTo(const PositionCase &c, std::ostream *os) {
    *os << "screen " << c.screen_w << "x" << c.screen_h << ", init (" << c.init_x << ", " << c.init_y << ")";
}

class DefaultPosition : public Fresh, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(DefaultPosition, IsAnEighthOfTheScreenUnlessAlreadyChosen) {
    const PositionCase &c = GetParam();
    sim::set_screen(c.screen_w, c.screen_h);
    tw.init_x = c.init_x;
    tw.init_y = c.init_y;
    twInit(nullptr, nullptr);
    EXPECT_EQ(tw.init_x, c.want_x);
    EXPECT_EQ(tw.init_y, c.want_y);
    EXPECT_EQ(sim::count("GetSystemMetrics"), c.asks_screen ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DefaultPosition,
    ::testing::Values(PositionCase{900, 700, -1, 0, 112, 87, true},
                      PositionCase{1280, 1024, -1, 0, 160, 128, true},
                      PositionCase{7, 15, -1, 0, 0, 1, true},
                      PositionCase{900, 700, -1, 42, 112, 87, true},     // only init_x is tested
                      PositionCase{900, 700, 5, 9, 5, 9, false},         // chosen already: kept
                      PositionCase{900, 700, 0, -1, 0, -1, false},
                      PositionCase{900, 700, -2, 300, -2, 300, false}));  // only -1 means "not chosen"

// --- Fatal paths --------------------------------------------------------------

struct FatalCase {
    const char *what;
    std::function<void()> run;
    std::string message;
};

void PrintTo(const FatalCase &c, std::ostream *os) { *os << c.what; }

void open_classic() {
    sim::reset(sim::classic_driver());
    tw = TwState();
    twInit(nullptr, nullptr);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick test");
}

// Every call fails, so the probe for the extension entry points declines too
// and the classic step is the one that ends the process.
std::function<void()> classic_failing(const char *call) {
    return [call] {
        sim::reset(sim::classic_driver());
        sim::fail(call);
        tw = TwState();
        twInit(nullptr, nullptr);
        twOpenWindow("tarnwick test");
    };
}

void handled_key(int, int, int) { tw_platform_write(1, "handled", 7); }

class Fatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(Fatal, WritesExactlyItsMessageAndExitsWithOne) {
    sim::Child child = sim::run_in_child(GetParam().run);
    EXPECT_FALSE(child.returned);
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, GetParam().message);
    EXPECT_EQ(child.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Fatal,
    ::testing::Values(
        FatalCase{"register",
                  [] {
                      sim::reset();
                      sim::fail("RegisterClassExA");
                      tw = TwState();
                      twInit(nullptr, nullptr);
                  },
                  "Failed to register \"Tarnwick\" window class\n"},
        // No newline, and before any message is handled (a handled key
        // would write "handled" to standard output).
        FatalCase{"no_draw_callback",
                  [] {
                      open_classic();
                      twOnKey(handled_key);
                      sim::post(tw.win32.hwnd, WM_KEYDOWN, 'A');
                      twRun();
                  },
                  "display callback not set"},
        FatalCase{"draw_callback_emptied_later",
                  [] {
                      open_classic();
                      twOnDraw([] { twOnDraw(nullptr); });
                      twOnIdle([] {});
                      twRun();
                  },
                  "display callback not set"},
        FatalCase{"create_window", classic_failing("CreateWindowExA"), "Failed to create window\n"},
        FatalCase{"choose_format", classic_failing("ChoosePixelFormat"), "Failed to find suitable pixel format\n"},
        FatalCase{"set_format", classic_failing("SetPixelFormat"), "Failed to set the selected pixel format\n"},
        FatalCase{"create_context", classic_failing("wglCreateContext"), "Failed to create the OpenGL context\n"},
        // A driver with no matching format at all: the classic choice fails.
        FatalCase{"no_format",
                  [] {
                      sim::Driver d = sim::classic_driver();
                      for (auto &f : d.formats) f.rgba = 1;
                      sim::reset(d);
                      tw = TwState();
                      twInit(nullptr, nullptr);
                      twSetDisplayMode(TW_MODE_INDEX);
                      twOpenWindow("tarnwick test");
                  },
                  "Failed to find suitable pixel format\n"}),
    [](const ::testing::TestParamInfo<FatalCase> &info) { return std::string(info.param.what); });

TEST(FatalWrite, ExitsWithOneEvenWhenTheMessageCannotBeWritten) {
    sim::Child child = sim::run_in_child([] {
        sim::reset();
        sim::fail("WriteFile");
        tw_fatal("lost\n");
    });
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err, "");
}

// --- tw_platform_write -----------------------------------------------------------------

class Write : public ::testing::TestWithParam<int> {};

// The child exits with tw_platform_write's result, so the count is checked too.
TEST_P(Write, OnlyDescriptorOneGoesToStandardOutput) {
    int descriptor = GetParam();
    sim::Child child = sim::run_in_child([descriptor] {
        sim::reset();
        tw_platform_exit(tw_platform_write(descriptor, "ab\0cd", 5));  // the length counts, not a terminator
    });
    std::string bytes("ab\0cd", 5);
    EXPECT_EQ(child.status, 5);
    EXPECT_EQ(child.out, descriptor == 1 ? bytes : "");
    EXPECT_EQ(child.err, descriptor == 1 ? "" : bytes);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, Write, ::testing::Values(0, 1, 2, 3, -1));

TEST(WriteHandles, AsksForTheStandardHandleAndReportsAFailedWrite) {
    sim::reset();
    sim::fail("WriteFile");
    EXPECT_EQ(tw_platform_write(1, "x", 1), -1);
    EXPECT_EQ(tw_platform_write(2, "x", 1), -1);
    ASSERT_EQ(sim::api_names(), (Calls{"GetStdHandle", "WriteFile", "GetStdHandle", "WriteFile"}));
    EXPECT_EQ(sim::api_log[0].args, (std::vector<intptr_t>{-11}));  // STD_OUTPUT_HANDLE
    EXPECT_EQ(sim::api_log[2].args, (std::vector<intptr_t>{-12}));  // STD_ERROR_HANDLE
    EXPECT_EQ(sim::api_log[1].args[2], 0);  // no overlapped record
    EXPECT_EQ(sim::out() + sim::err(), "");
}

// --- The demo's start values ---------------------------------------------------

// Every demo variable, widened to double, in the order demo.h declares them.
std::vector<double> demo_variables() {
    std::vector<double> v = {cam_theta, cam_phi,   cam_dist,  dof_pos.x, dof_pos.y, dof_pos.z,
                             dof_rot.x, dof_rot.y, dof_rot.z, dof_rot.w, double(anim)};
    for (int down : mouse_down) v.push_back(down);
    for (int value : {mouse_x, mouse_y, is_fullscreen, restore_width, restore_height}) v.push_back(value);
    return v;
}

// Read while the test program loads, before any test or reset has run: what
// the demo's own process starts with. The variables' initialisers are
// constants, so they hold their values before this runs.
const std::vector<double> kAtLoad = demo_variables();

TEST(DemoStart, CameraAboveAndInFrontCubeAtRestNothingHeldOrToggled) {
    const std::vector<double> start = {0, 25, 8,           // theta, phi, distance
                                       0, 0,  0, 0, 0, 0, 1,  // cube at rest
                                       0,                     // anim
                                       0, 0,  0, 0, 0, 0, 0, 0,  // mouse_down
                                       0, 0,  0, 0, 0};
    EXPECT_EQ(kAtLoad, start);
}

TEST_F(Fresh, ResetPutsBackWhatTheProgramStartsWith) {
    cam_theta = cam_phi = cam_dist = 3;
    dof_pos = Vec3{1, 2, 3};
    dof_rot = Quat{1, 2, 3, 4};
    anim = is_fullscreen = 1;
    for (int &down : mouse_down) down = 1;
    mouse_x = mouse_y = restore_width = restore_height = 5;
    reset_demo_state();
    EXPECT_EQ(demo_variables(), kAtLoad);
}

// --- The demo's switches --------------------------------------------------------

// A writable argument vector, as a real one is: the program's name, then the
// words, then the null that ends it.
class Argv {
public:
    explicit Argv(const std::vector<std::string> &words, const char *program = "tarnwick-demo.exe")
        : storage_(1, program) {
        storage_.insert(storage_.end(), words.begin(), words.end());
        for (auto &s : storage_) pointers_.push_back(&s[0]);
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage_.size()); }
    char **argv() { return pointers_.data(); }
    const std::string &operator[](size_t i) const { return storage_[i]; }

private:
    std::vector<std::string> storage_;
    std::vector<char *> pointers_;
};

struct SwitchCase {
    const char *what;
    std::vector<std::string> args;  // after the program name
    int mode;
};

void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.what; }

class Switches : public ::testing::TestWithParam<SwitchCase> {};

// Run under the sanitizers too (host-asan): no word, however long or
// strange, may read past its end.
TEST_P(Switches, GiveTheDisplayModeAndFlags) {
    const SwitchCase &c = GetParam();
    Argv args(c.args);
    bool ms = false, srgb = false;
    EXPECT_EQ(demo_display_mode(args.argc(), args.argv(), &ms, &srgb), c.mode);
    EXPECT_EQ(ms, (c.mode & TW_MODE_MULTISAMPLE) != 0);
    EXPECT_EQ(srgb, (c.mode & TW_MODE_SRGB) != 0);
    // The arguments themselves are left as they were.
    for (size_t i = 1; i < size_t(args.argc()); ++i) EXPECT_EQ(args[i], c.args[i - 1]);
}

std::vector<std::string> many(const std::string &word, int n) { return std::vector<std::string>(n, word); }

std::vector<std::string> then(std::vector<std::string> words, const std::string &last) {
    words.push_back(last);
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Switches,
    ::testing::Values(
        SwitchCase{"none", {}, 0x12}, SwitchCase{"ms", {"-ms"}, 0x112}, SwitchCase{"srgb", {"-srgb"}, 0x212},
        SwitchCase{"both", {"-ms", "-srgb"}, 0x312}, SwitchCase{"both_reversed", {"-srgb", "-ms"}, 0x312},
        SwitchCase{"repeated", {"-ms", "-ms", "-ms"}, 0x112},
        SwitchCase{"repeated_both", {"-srgb", "-srgb", "-ms", "-srgb", "-ms"}, 0x312},
        SwitchCase{"a_thousand_times", many("-srgb", 1000), 0x212},
        SwitchCase{"among_others", {"foo", "-srgb", "-x", "bar"}, 0x212},
        SwitchCase{"between_near_misses", {"-ms", "-MS", "-ms", "--srgb"}, 0x112},
        SwitchCase{"between_dashes", {"-", "--", "-ms", "-"}, 0x112},
        SwitchCase{"case", {"-MS", "-Ms", "-mS", "-SRGB", "-sRGB", "-Srgb"}, 0x12},
        SwitchCase{"prefixes", {"-m", "-", "-s", "-sr", "-srg"}, 0x12},
        SwitchCase{"extended",
                   {"-msx", "-mss", "--ms", "--srgb", "-srgbb", "-msrgb", "-ms-srgb", "-ms=1", "-srgb=0", "-srgb=1"},
                   0x12},
        SwitchCase{"white_space", {"-ms ", " -ms", "-ms\t", "\t-srgb"}, 0x12},
        SwitchCase{"without_dash", {"ms", "srgb", "/ms", "/srgb"}, 0x12},
        SwitchCase{"empty", {""}, 0x12}, SwitchCase{"empties", {"", "", ""}, 0x12},
        SwitchCase{"empties_around_switch", {"", "-ms", ""}, 0x112},
        // One word of a megabyte, one switch followed by a megabyte, and ten
        // thousand words with a switch last.
        SwitchCase{"very_long", {std::string(1 << 20, 'x'), "-ms" + std::string(1 << 20, 's')}, 0x12},
        SwitchCase{"ten_thousand_words", then(many("-nothing", 9999), "-srgb"), 0x212},
        // A Unicode minus, a no-break space, a Cyrillic em, a full-width
        // hyphen, an accent, stray bytes that are no UTF-8 at all.
        SwitchCase{"non_ascii",
                   {"\xE2\x88\x92ms", "-ms\xC2\xA0", "-\xD0\xBCs", "\xEF\xBC\x8Dsrgb", "-ms\xc3\xa9", "-\xc3\x9frgb",
                    "\xFF\xFE-\x80ms", "\xff\xfe", "\x80"},
                   0x12},
        SwitchCase{"accented_then_switch", {"-srgb\xCC\x81", "-ms"}, 0x112}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.what); });

// The program's name is never read as a switch; and a program started with
// no arguments at all, not even its name (possible through the
// process-creation call), reads nothing and runs plain.
TEST(SwitchesProgramName, IsNotASwitchAndNoArgumentsAtAllIsFine) {
    Argv named({}, "-ms");
    bool ms = false, srgb = false;
    EXPECT_EQ(demo_display_mode(named.argc(), named.argv(), &ms, &srgb), 0x12);
    EXPECT_FALSE(ms);
    char *none[] = {nullptr};
    EXPECT_EQ(demo_display_mode(0, none, &ms, &srgb), 0x12);
    EXPECT_FALSE(ms);
    EXPECT_FALSE(srgb);
}

// --- The demo's entry point ---------------------------------------------------------

struct EntryCase {
    std::vector<std::string> args;
    int mode;
    std::vector<double> enables;
};

void PrintTo(const EntryCase &c, std::ostream *os) { *os << "mode 0x" << std::hex << c.mode; }

class Entry : public Fresh, public ::testing::WithParamInterface<EntryCase> {};

// The whole program on the classic path: its window is closed as soon as the
// loop first waits.
TEST_P(Entry, OpensRegistersEnablesRunsAndReturnsZeroOnClose) {
    const EntryCase &c = GetParam();
    reset(sim::classic_driver());
    sim::on_block = [] { sim::post(sim::window(), WM_CLOSE); };
    Argv args(c.args);

    EXPECT_EQ(demo_main(args.argc(), args.argv()), 0);

    EXPECT_EQ(tw.display_mode, c.mode);
    EXPECT_EQ(tw.init_width, 1024);
    EXPECT_EQ(tw.init_height, 768);
    EXPECT_EQ(sim::info(tw.win32.hwnd)->title, "tarnwick test");
    EXPECT_EQ(tw.draw_cb, &demo_display);
    EXPECT_EQ(tw.resize_cb, &demo_reshape);
    EXPECT_EQ(tw.key_cb, &demo_key);
    EXPECT_EQ(tw.button_cb, &demo_button);
    EXPECT_EQ(tw.drag_cb, &demo_drag);
    EXPECT_EQ(tw.hover_cb, &demo_hover);
    EXPECT_EQ(tw.dof_move_cb, &demo_dof_move);
    EXPECT_EQ(tw.dof_turn_cb, &demo_dof_turn);
    EXPECT_EQ(tw.dof_button_cb, &demo_dof_button);
    EXPECT_EQ(tw.idle_cb, nullptr);
    EXPECT_EQ(tw.key_up_cb, nullptr);

    // The enables come once, with the context current, before the first
    // frame; the first pass reshapes and then draws.
    std::vector<double> enables;
    size_t first_enable = 0, first_viewport = 0, first_clear = 0;
    for (size_t i = 0; i < sim::gl_log.size(); ++i) {
        const sim::GlCall &call = sim::gl_log[i];
        if (call.name == "glEnable") {
            enables.push_back(call.args[0]);
            EXPECT_TRUE(call.had_context);
            if (!first_enable) first_enable = i + 1;
        }
        if (call.name == "glViewport" && !first_viewport) first_viewport = i + 1;
        if (call.name == "glClear" && !first_clear) first_clear = i + 1;
    }
    EXPECT_EQ(enables, c.enables);
    EXPECT_EQ(first_enable, 1u);
    EXPECT_LT(first_enable, first_viewport);
    EXPECT_LT(first_viewport, first_clear);
    EXPECT_GE(sim::gl.swaps, 1);
    EXPECT_EQ(tw.quit, 1);
    EXPECT_EQ(sim::live_contexts(), 0);
    EXPECT_EQ(sim::out() + sim::err(), "");
}

const double kDepth = GL_DEPTH_TEST, kCull = GL_CULL_FACE, kLighting = GL_LIGHTING, kLight0 = GL_LIGHT0;

INSTANTIATE_TEST_SUITE_P(
    Switches, Entry,
    ::testing::Values(EntryCase{{}, 0x12, {kDepth, kCull, kLighting, kLight0}},
                      EntryCase{{"-ms"}, 0x112, {kDepth, kCull, kLighting, kLight0, GL_MULTISAMPLE}},
                      EntryCase{{"-srgb", "-x"}, 0x212, {kDepth, kCull, kLighting, kLight0, GL_FRAMEBUFFER_SRGB}},
                      EntryCase{{"-srgb", "-ms"},
                                0x312,
                                {kDepth, kCull, kLighting, kLight0, GL_MULTISAMPLE, GL_FRAMEBUFFER_SRGB}}));

TEST_F(Fresh, EntryConfiguresTheWindowBeforeOpeningIt) {
    reset(sim::classic_driver());
    sim::on_block = [] { sim::post(sim::window(), WM_CLOSE); };
    Argv args({});
    ASSERT_EQ(demo_main(args.argc(), args.argv()), 0);
    EXPECT_EQ(sim::api_names().front(), "GetModuleHandleA");  // twInit comes first
    // The size and the mode were stored before the window was made from them.
    const sim::WindowInfo *window = sim::info(tw.win32.hwnd);
    EXPECT_EQ(window->outer.right - window->outer.left, 1024 + 8);
    EXPECT_EQ(window->outer.bottom - window->outer.top, 768 + 27);
    const sim::ApiCall *choose = nullptr;
    for (auto &call : sim::api_log)
        if (call.name == "ChoosePixelFormat") choose = &call;
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->args[8], 24);  // cDepthBits: TW_MODE_DEPTH was set
}

}  // namespace
