// The window's lifecycle messages, and window and context creation on the
// classic pixel-format path.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fixture.h"

namespace {

// The callbacks registered here are plain functions with no context argument, so what they see
// goes into these file-level recorders. They outlive a test: Lifecycle clears all three in SetUp,
// while a test built directly on Fresh has to clear those it reads.
std::vector<std::pair<int, int>> resizes;
void record_resize(int w, int h) { resizes.emplace_back(w, h); }
int draws = 0;
void count_draw() { ++draws; }
std::vector<int> visibility;
void record_visibility(int v) { visibility.push_back(v); }

// The DefWindowProcA calls made since the log mark, with their arguments.
std::vector<std::vector<intptr_t>> default_calls(size_t from) {
    // The arguments are copied out of the log in the order window, message, wparam, lparam, so
    // index 1 of an entry is the message.
    std::vector<std::vector<intptr_t>> calls;
    for (size_t i = from; i < sim::api_log.size(); ++i)
        if (sim::api_log[i].name == "DefWindowProcA") calls.push_back(sim::api_log[i].args);
    return calls;
}

// Starts each test with the window open and its creation messages already handled. Tests that need
// another driver, or a callback in place before the window exists, use Fresh and call open()
// themselves.
class Lifecycle : public Fresh {
protected:
    void SetUp() override {
        // The base set-up has to come before open(), and the recorders are emptied before the
        // window opens, so nothing left by an earlier test is counted.
        Fresh::SetUp();
        resizes.clear();
        draws = 0;
        visibility.clear();
        open();
    }
    // Calls the window procedure directly, past the queue and the dispatch. The result is
    // therefore the procedure's own answer, and the platform calls logged after a mark are those
    // this one message caused.
    LRESULT proc(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        return tw_win32_window_proc(tw.win32.hwnd, message, wparam, lparam);
    }
};

// --- WM_SIZE ---------------------------------------------------------------

struct SizeCase {
    const char *what;
    LPARAM lparam;
    WPARAM kind;  // never looked at
    int width, height;  // what is stored afterwards
    // True also means that the pending reshape is expected to be cleared, since the callback has
    // then been given the size.
    bool called;
};

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.what; }

class SizeMessage : public Lifecycle, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeMessage, StoresAChangedSizeAndTellsTheCallbackOnce) {
    const SizeCase &c = GetParam();
    // These are preconditions of the table: "same size" is only the same against 1024 by 768, and
    // the flag must start at 1 for the two outcomes to differ, cleared by a call and untouched
    // without one.
    ASSERT_EQ(tw.win_width, 1024);  // recorded while the window was created
    ASSERT_EQ(tw.win_height, 768);
    ASSERT_EQ(tw.reshape_pending, 1);
    twOnResize(record_resize);
    EXPECT_EQ(proc(WM_SIZE, c.kind, c.lparam), 0);
    EXPECT_EQ(tw.win_width, c.width);
    EXPECT_EQ(tw.win_height, c.height);
    if (c.called) {
        // Comparing the whole list checks the arguments and also that there was exactly one call.
        EXPECT_EQ(resizes, (std::vector<std::pair<int, int>>{{c.width, c.height}}));
        EXPECT_EQ(tw.reshape_pending, 0);
    } else {
        EXPECT_TRUE(resizes.empty());
        EXPECT_EQ(tw.reshape_pending, 1);
    }
}

// The low word of lparam is the width and the high word the height, both unsigned. 0xFFFFFFFF
// gives 65535 twice, where a signed reading would give -1, and a height word of 0x8000 gives
// 32768, not -32768. The minimised case shows that 0 by 0 counts as a change and is reported.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeMessage,
    ::testing::Values(SizeCase{"width only", sim::pack(800, 768), 0, 800, 768, true},
                      SizeCase{"height only", sim::pack(1024, 600), 0, 1024, 600, true},
                      SizeCase{"same size", sim::pack(1024, 768), 0, 1024, 768, false},
                      SizeCase{"minimised", sim::pack(0, 0), 1 /* SIZE_MINIMIZED */, 0, 0, true},
                      // both lengths zero-extended
                      SizeCase{"top bits", static_cast<LPARAM>(0xFFFFFFFFu), 0, 65535, 65535, true},
                      SizeCase{"height top bit", sim::pack(640, 0x8000), 0, 640, 32768, true}),
    [](const ::testing::TestParamInfo<SizeCase> &info) {
        // Test names may hold only letters, digits and underscores and must be unique, so "width
        // only" becomes "width_only".
        std::string name = info.param.what;
        for (char &ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(Lifecycle, SizeWithoutCallbackIsStoredAndLeavesTheReshapePending) {
    proc(WM_SIZE, 0, sim::pack(640, 480));
    EXPECT_EQ(tw.win_width, 640);
    EXPECT_EQ(tw.win_height, 480);
    EXPECT_EQ(tw.reshape_pending, 1);

    // A minimised window is stored like any other size, and restoring it
    // reaches a callback registered meanwhile.
    proc(WM_SIZE, 1, sim::pack(0, 0));
    twOnResize(record_resize);
    // The stored size is already 0 by 0, so this repeat is no change and the callback stays silent
    // even though a reshape is still pending. The next message differs from what is stored and
    // gets through.
    proc(WM_SIZE, 0, sim::pack(0, 0));
    EXPECT_TRUE(resizes.empty());
    proc(WM_SIZE, 0, sim::pack(640, 480));
    EXPECT_EQ(resizes, (std::vector<std::pair<int, int>>{{640, 480}}));
}

TEST_F(Lifecycle, UserResizeReachesTheCallbackInsideThePlatformCall) {
    twOnResize(record_resize);
    // An outer size of 808 by 627 less the frame leaves a client area of 800 by 600, which is what
    // the callback must be given.
    sim::user_resize(tw.win32.hwnd, 808, 627);  // the frame is 8 by 27
    EXPECT_EQ(resizes, (std::vector<std::pair<int, int>>{{800, 600}}));
    // WM_SIZE comes out of the default handling of WM_WINDOWPOSCHANGED, so
    // the procedure must pass that message on.
    std::string sent_from;
    // Each log entry names the platform call that was running when the message arrived. If the
    // size message never came, the string stays empty and the comparison below fails.
    for (auto &d : sim::msg_log)
        if (d.message == WM_SIZE && d.lparam == sim::pack(800, 600)) sent_from = d.inside;
    EXPECT_EQ(sent_from, "DefWindowProcA");
}

// --- WM_PAINT and WM_SHOWWINDOW ----------------------------------------------

TEST_F(Lifecycle, PaintsOnlyArmTheRedrawAndSeveralGiveOneFrame) {
    twOnDraw(count_draw);
    // Opening leaves a redraw pending. Using it up here gives the counts below a known start of
    // one.
    twPollEvents();  // the first frame
    ASSERT_EQ(draws, 1);

    size_t mark = sim::api_log.size();
    EXPECT_EQ(proc(WM_PAINT), 0);
    EXPECT_EQ(draws, 1);  // nothing is drawn inside the window procedure
    EXPECT_EQ(tw.redraw_pending, 1);
    EXPECT_TRUE(default_calls(mark).empty());
    // The null rectangle validates the whole client area. Windows keeps producing WM_PAINT while
    // any part is invalid, so without this call the loop would be handed paints without end.
    ASSERT_EQ(sim::api_log.back().name, "ValidateRect");
    EXPECT_EQ(sim::api_log.back().args, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(tw.win32.hwnd), 0}));

    // The redraw armed by the direct call above is still pending, so that paint, the two posted
    // ones and the invalidation all merge into a single frame, taking the count from 1 to 2.
    sim::post(tw.win32.hwnd, WM_PAINT);
    sim::post(tw.win32.hwnd, WM_PAINT);
    sim::invalidate(tw.win32.hwnd);
    twPollEvents();
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(sim::info(tw.win32.hwnd)->invalid);  // validated, so no paint comes back
}

TEST_F(Lifecycle, ShowWindowStoresTheFlagAsDeliveredAndTellsTheCallback) {
    EXPECT_EQ(tw.visible, 1);  // from ShowWindow inside twOpenWindow
    tw.visibility_cb = record_visibility;  // no setter: filled directly
    size_t mark = sim::api_log.size();
    EXPECT_EQ(proc(WM_SHOWWINDOW, 0), 0);
    EXPECT_EQ(tw.visible, 0);
    // The field keeps the raw wparam, 5, while the callback is given 1: the recorded list is 0, 1
    // and not 0, 5.
    EXPECT_EQ(proc(WM_SHOWWINDOW, 5), 0);
    EXPECT_EQ(tw.visible, 5);
    EXPECT_EQ(visibility, (std::vector<int>{0, 1}));
    EXPECT_TRUE(default_calls(mark).empty());
}

// --- WM_SYSCOMMAND and the default case ---------------------------------------

TEST_F(Lifecycle, KeyMenuScreenSaverAndMonitorPowerStopHereWhateverTheLowBits) {
    size_t mark = sim::api_log.size();
    // Windows uses the low four bits of a system command itself, so the command must be masked
    // with 0xFFF0 before it is compared: 0xF109 is still SC_KEYMENU, 0xF100.
    for (WPARAM command : {SC_KEYMENU, SC_SCREENSAVE, SC_MONITORPOWER})
        for (WPARAM low : {0x0, 0x1, 0x2, 0x9, 0xF}) {
            SCOPED_TRACE(testing::Message() << std::hex << (command | low));
            EXPECT_EQ(proc(WM_SYSCOMMAND, command | low, 0x12345), 0);
        }
    // A result of 0 alone would not show that the command was stopped, since the default handling
    // can return 0 too. The absence of any default call does.
    EXPECT_TRUE(default_calls(mark).empty());
    EXPECT_EQ(sim::live_windows(), 1);
}

TEST_F(Lifecycle, OtherSystemCommandsReachTheDefaultUnchanged) {
    intptr_t hwnd = reinterpret_cast<intptr_t>(tw.win32.hwnd);
    size_t mark = sim::api_log.size();
    const WPARAM move_by_caption = 0xF012;  // SC_MOVE | HTCAPTION: dragging the title bar
    const WPARAM size_bottom_right = 0xF008;        // SC_SIZE with a border in the low bits
    // The low bits say which part of the frame is dragged, so they have to reach the default
    // handling intact. Masking may serve the comparison only, not the value passed on.
    proc(WM_SYSCOMMAND, move_by_caption, sim::pack(300, 12));
    proc(WM_SYSCOMMAND, size_bottom_right, sim::pack(1000, 700));
    // Each runs the platform's move or size loop, whose own messages reach
    // the default as well: the commands are what is looked at here.
    std::vector<std::vector<intptr_t>> commands;
    for (auto &call : default_calls(mark))
        if (call[1] == WM_SYSCOMMAND) commands.push_back(call);
    EXPECT_EQ(commands,
              (std::vector<std::vector<intptr_t>>{
                  {hwnd, WM_SYSCOMMAND, static_cast<intptr_t>(move_by_caption), sim::pack(300, 12)},
                  {hwnd, WM_SYSCOMMAND, static_cast<intptr_t>(size_bottom_right), sim::pack(1000, 700)}}));

    // The window menu's Close: the platform turns it into WM_CLOSE.
    mark = sim::api_log.size();
    // The default handling sends WM_CLOSE from inside this call, so the window is gone and quit is
    // set by the time it returns. The command itself must be the first default call, ahead of any
    // that the closing causes.
    proc(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_FALSE(default_calls(mark).empty());
    EXPECT_EQ(default_calls(mark)[0], (std::vector<intptr_t>{hwnd, WM_SYSCOMMAND, SC_CLOSE, 0}));
    EXPECT_EQ(sim::live_windows(), 0);
    EXPECT_EQ(tw.quit, 1);
}

TEST_F(Lifecycle, UnhandledMessagesGoToTheDefaultAndItsResultComesBack) {
    intptr_t hwnd = reinterpret_cast<intptr_t>(tw.win32.hwnd);
    size_t mark = sim::api_log.size();
    // The messages handled in the tests above return 0, so the 1 here can only be the default's
    // result handed back. The second message, 0x0405 with an lparam of -3, checks that a negative
    // argument passes through unchanged.
    EXPECT_EQ(proc(WM_ERASEBKGND, 0x77, 0), 1);  // the platform's answer, passed on
    EXPECT_EQ(proc(0x0400 + 5, 0xABCD, -3), 0);
    EXPECT_EQ(default_calls(mark), (std::vector<std::vector<intptr_t>>{{hwnd, WM_ERASEBKGND, 0x77, 0},
                                                                       {hwnd, 0x0405, 0xABCD, -3}}));
}

// --- WM_CLOSE and WM_DESTROY --------------------------------------------------

TEST_F(Lifecycle, CloseDestroysAndReleasesTheContextBeforeTheQuitIsPosted) {
    // The handles are saved before the close so that the logged arguments, and the fields left
    // afterwards, can be compared with them.
    HWND hwnd = tw.win32.hwnd;
    HDC hdc = tw.win32.hdc;
    HGLRC hglrc = tw.win32.hglrc;
    ASSERT_EQ(sim::current_context(), hglrc);
    size_t mark = sim::api_log.size();
    EXPECT_EQ(proc(WM_CLOSE), 0);

    std::vector<sim::ApiCall> calls;
    // Only these five calls are kept, in the order they were made; other platform calls may come
    // between them without failing the test.
    for (size_t i = mark; i < sim::api_log.size(); ++i) {
        const std::string &n = sim::api_log[i].name;
        if (n == "DestroyWindow" || n == "wglMakeCurrent" || n == "wglDeleteContext" ||
            n == "UnregisterClassA" || n == "PostQuitMessage")
            calls.push_back(sim::api_log[i]);
    }
    // Stops the test here if a call is missing or repeated, because the checks below index the
    // list.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "DestroyWindow");
    EXPECT_EQ(calls[0].args, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(hwnd)}));
    // The context is made not current, with a null context argument, before it is deleted, and
    // both happen while the device context belongs to a window that still exists.
    EXPECT_EQ(calls[1].name, "wglMakeCurrent");
    EXPECT_EQ(calls[1].args, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(hdc), 0}));
    EXPECT_EQ(calls[2].name, "wglDeleteContext");
    EXPECT_EQ(calls[2].args, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(hglrc)}));
    EXPECT_EQ(calls[3].name, "UnregisterClassA");
    EXPECT_EQ(calls[3].text, "Tarnwick");
    EXPECT_EQ(calls[3].args, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(tw.win32.hinstance)}));
    EXPECT_EQ(calls[4].name, "PostQuitMessage");
    EXPECT_EQ(calls[4].args, (std::vector<intptr_t>{0}));

    EXPECT_EQ(tw.quit, 1);
    EXPECT_EQ(sim::live_contexts(), 0);
    EXPECT_EQ(sim::current_context(), nullptr);
    // The destroy message came from inside DestroyWindow, not through the queue.
    bool destroy_nested = false;
    // The last WM_DESTROY in the log decides, and with none the flag stays false.
    for (auto &d : sim::msg_log)
        if (d.message == WM_DESTROY) destroy_nested = d.inside == "DestroyWindow";
    EXPECT_TRUE(destroy_nested);
    // Handles keep their stale values.
    EXPECT_EQ(tw.win32.hwnd, hwnd);
    EXPECT_EQ(tw.win32.hglrc, hglrc);
}

TEST_F(Fresh, ReleaseBeforeAnyWindowDoesNothing) {
    twInit(nullptr, nullptr);
    // Marked after twInit, so only the release is measured: with no context it must make no
    // platform call at all.
    size_t mark = sim::api_log.size();
    tw_win32_release_context();
    EXPECT_EQ(sim::api_log.size(), mark);
}

// --- The classic path ---------------------------------------------------------

// Offers one format of each pixel type with everything the classic
// descriptor can ask for, so that every display mode finds one.
sim::Driver generous_classic_driver() {
    sim::Driver d = sim::classic_driver();
    sim::Format f;
    f.stereo = 1;
    f.accum = 64;
    // The copy keeps the stereo and accumulation settings and differs only in its pixel type.
    sim::Format index = f;
    index.rgba = 0;
    // The order matters: pixel formats are numbered from 1, so the RGBA format is 1 and the
    // colour-index format 2, the numbers the descriptor test expects.
    d.formats = {f, index};
    return d;
}

// One row is a display mode and the descriptor fields it must produce; fields not listed here are
// the same for every mode.
struct DescriptorCase {
    int mode;
    DWORD flags;
    BYTE pixel_type, alpha, accum, depth, stencil;
};

void PrintTo(const DescriptorCase &c, std::ostream *os) { *os << "mode 0x" << std::hex << c.mode; }

class ClassicDescriptor : public Fresh, public ::testing::WithParamInterface<DescriptorCase> {};

TEST_P(ClassicDescriptor, FollowsTheModeBitsAndIsZeroElsewhere) {
    const DescriptorCase &c = GetParam();
    // The driver has to be in place before open(), which chooses the format.
    reset(generous_classic_driver());
    open(c.mode);

    const sim::ApiCall *choose = nullptr;
    for (auto &call : sim::api_log)
        if (call.name == "ChoosePixelFormat") choose = &call;  // the last: the real window's
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->args[0], reinterpret_cast<intptr_t>(tw.win32.hdc));
    // The log keeps the descriptor's raw bytes as text. Checking for the full 40 bytes first keeps
    // the copy below from reading past their end.
    ASSERT_EQ(choose->text.size(), 40u);
    PIXELFORMATDESCRIPTOR pfd;
    std::memcpy(&pfd, choose->text.data(), sizeof pfd);

    PIXELFORMATDESCRIPTOR want;
    // Clearing the whole structure makes 0 the expected value of every field not set below, and
    // lets the byte comparison cover them all.
    std::memset(&want, 0, sizeof want);
    want.nSize = 40;
    want.nVersion = 1;
    want.dwFlags = c.flags;
    want.iPixelType = c.pixel_type;
    // The colour depth is 24 in colour-index modes too.
    want.cColorBits = 24;
    want.cAlphaBits = c.alpha;
    want.cAccumBits = c.accum;
    want.cDepthBits = c.depth;
    want.cStencilBits = c.stencil;
    want.iLayerType = PFD_MAIN_PLANE;
    // The fields that vary are compared one by one so that a failure names the field; the byte
    // comparison after them catches the rest.
    EXPECT_EQ(pfd.dwFlags, want.dwFlags);
    EXPECT_EQ(pfd.iPixelType, want.iPixelType);
    EXPECT_EQ(pfd.cAlphaBits, want.cAlphaBits);
    EXPECT_EQ(pfd.cAccumBits, want.cAccumBits);
    EXPECT_EQ(pfd.cDepthBits, want.cDepthBits);
    EXPECT_EQ(pfd.cStencilBits, want.cStencilBits);
    EXPECT_EQ(std::memcmp(&pfd, &want, sizeof pfd), 0) << "a field outside the table is not 0";

    // The same descriptor goes to SetPixelFormat with the chosen format.
    EXPECT_EQ(sim::info(tw.win32.hwnd)->pixel_format, tw.display_mode & TW_MODE_INDEX ? 2 : 1);
    EXPECT_EQ(tw.samples, 0);
    EXPECT_EQ(tw.srgb, 0);
}

// Double buffering is in the base flags, so it is requested whether or not the mode has
// TW_MODE_DOUBLE. The value is 0x25, and PFD_STEREO, 2, makes it the 0x27 of the stereo rows.
const DWORD kBase = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

// Multisampling and sRGB have no field in this descriptor, so their rows equal the row for mode 0,
// as does the row for 0x80. Mode 0x3FF sets all ten low bits and must get every optional field at
// once.
INSTANTIATE_TEST_SUITE_P(
    Modes, ClassicDescriptor,
    ::testing::Values(DescriptorCase{0, kBase, PFD_TYPE_RGBA, 0, 0, 0, 0},
                      DescriptorCase{TW_MODE_INDEX, kBase, PFD_TYPE_COLORINDEX, 0, 0, 0, 0},
                      DescriptorCase{TW_MODE_DOUBLE, kBase, PFD_TYPE_RGBA, 0, 0, 0, 0},
                      DescriptorCase{TW_MODE_ACCUM, kBase, PFD_TYPE_RGBA, 0, 24, 0, 0},
                      DescriptorCase{TW_MODE_ALPHA, kBase, PFD_TYPE_RGBA, 8, 0, 0, 0},
                      DescriptorCase{TW_MODE_DEPTH, kBase, PFD_TYPE_RGBA, 0, 0, 24, 0},
                      DescriptorCase{TW_MODE_STENCIL, kBase, PFD_TYPE_RGBA, 0, 0, 0, 8},
                      DescriptorCase{TW_MODE_STEREO, 0x27, PFD_TYPE_RGBA, 0, 0, 0, 0},
                      DescriptorCase{0x80, kBase, PFD_TYPE_RGBA, 0, 0, 0, 0},
                      DescriptorCase{TW_MODE_MULTISAMPLE, kBase, PFD_TYPE_RGBA, 0, 0, 0, 0},
                      DescriptorCase{TW_MODE_SRGB, kBase, PFD_TYPE_RGBA, 0, 0, 0, 0},
                      DescriptorCase{0x312, kBase, PFD_TYPE_RGBA, 0, 0, 24, 0},
                      DescriptorCase{0x3FF, 0x27, PFD_TYPE_COLORINDEX, 8, 24, 24, 8}),
    [](const ::testing::TestParamInfo<DescriptorCase> &info) {
        // The buffer is exactly large enough: seven characters of prefix, up to eight hexadecimal
        // digits and the terminator make 16.
        char name[16];
        snprintf(name, sizeof name, "mode_0x%x", info.param.mode);
        return std::string(name);
    });

TEST_F(Fresh, ClassicPathReadsBackTheFormatThatWasSet) {
    sim::Driver d = sim::classic_driver();
    sim::Format f;  // unlike anything asked for; bytes above 127 must not turn negative
    f.red = 5;
    f.green = 6;
    f.blue = 7;
    // Read as signed bytes, 130, 200 and 128 would come back as -126, -56 and -128.
    f.alpha = 130;
    f.depth = 200;
    f.stencil = 128;
    // With a single format on offer the choice must fall on it, however badly it matches the
    // request.
    d.formats = {f};
    reset(d);
    tw.samples = 9;  // stale values the classic path must overwrite with 0
    tw.srgb = 9;
    open(TW_MODE_MULTISAMPLE | TW_MODE_SRGB);  // no TW_MODE_DOUBLE
    EXPECT_EQ(tw.red_bits, 5);
    EXPECT_EQ(tw.green_bits, 6);
    EXPECT_EQ(tw.blue_bits, 7);
    EXPECT_EQ(tw.alpha_bits, 130);
    EXPECT_EQ(tw.depth_bits, 200);
    EXPECT_EQ(tw.stencil_bits, 128);
    EXPECT_EQ(tw.double_buffered, 1);  // what the format has, not what the mode asked
    EXPECT_EQ(tw.samples, 0);
    EXPECT_EQ(tw.srgb, 0);
}

TEST_F(Fresh, ClassicPathCallsThePlatformInOrderAndLeavesBothFlagsSet) {
    reset(sim::classic_driver());
    open();
    const std::vector<std::string> steps = {"CreateWindowExA", "GetDC", "ChoosePixelFormat",
                                            "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",
                                            "DescribePixelFormat", "ShowWindow",
                                            "SetForegroundWindow", "SetFocus"};
    std::vector<std::string> names;
    bool real = false;  // from the real window's creation on, past the probe
    for (auto &call : sim::api_log) {
        // The logged text is the class name, a bar and the title. The match is tied to the start
        // because the probe's class, TempTarnwick, ends in the same word.
        if (call.name == "CreateWindowExA" && call.text.rfind("Tarnwick|", 0) == 0) real = true;
        // Each listed call is recorded every time it occurs, so a repeated step fails the
        // comparison just as a missing or misplaced one does.
        if (real && std::find(steps.begin(), steps.end(), call.name) != steps.end())
            names.push_back(call.name);
    }
    EXPECT_EQ(names, steps);
    intptr_t hwnd = reinterpret_cast<intptr_t>(tw.win32.hwnd), hdc = reinterpret_cast<intptr_t>(tw.win32.hdc);
    for (auto &call : sim::api_log) {
        // The device context picks out the real window's calls from the probe's. The branches for
        // describing, showing and focusing have no such filter, so they hold for the whole log.
        if (call.name == "SetPixelFormat" && call.args[0] == hdc) {
            EXPECT_EQ(call.args[1], 81);  // Wine's choice for the descriptor (FINDINGS.md b)
        } else if (call.name == "wglMakeCurrent" && call.args[0] == hdc) {
            EXPECT_EQ(call.args[1], reinterpret_cast<intptr_t>(tw.win32.hglrc));
        } else if (call.name == "DescribePixelFormat") {
            EXPECT_EQ(call.args, (std::vector<intptr_t>{hdc, 81, 40}));
        } else if (call.name == "ShowWindow") {
            EXPECT_EQ(call.args, (std::vector<intptr_t>{hwnd, SW_SHOWNORMAL}));
        } else if (call.name == "SetForegroundWindow" || call.name == "SetFocus") {
            EXPECT_EQ(call.args, (std::vector<intptr_t>{hwnd}));
        }
    }
    EXPECT_EQ(sim::current_context(), tw.win32.hglrc);
    EXPECT_TRUE(sim::info(tw.win32.hwnd)->visible);
    EXPECT_EQ(tw.visible, 1);
    EXPECT_EQ(tw.redraw_pending, 1);
    EXPECT_EQ(tw.reshape_pending, 1);
    EXPECT_EQ(sim::live_windows(), 1);  // the probe left nothing behind
    EXPECT_FALSE(sim::class_registered("TempTarnwick"));
}

// NOTE: showing the window sends WM_SIZE from inside ShowWindow
// (tools/event-printer/FINDINGS.md c), so a resize callback registered
// before twOpenWindow hears the size there; the flags are set after the show,
// so that the first pass still hands the size over once more.
TEST_F(Fresh, ResizeCallbackRegisteredBeforeOpeningHearsTheShowAndTheFirstPass) {
    // Fresh does not clear the recorders, so this test clears them itself, before the window opens
    // because the callback runs during the opening.
    resizes.clear();
    twOnResize(record_resize);
    open();
    EXPECT_EQ(resizes, (std::vector<std::pair<int, int>>{{1024, 768}}));
    EXPECT_EQ(tw.reshape_pending, 1);
    EXPECT_EQ(tw.redraw_pending, 1);
    twOnDraw(count_draw);
    draws = 0;
    twPollEvents();
    EXPECT_EQ(resizes, (std::vector<std::pair<int, int>>{{1024, 768}, {1024, 768}}));
    EXPECT_EQ(draws, 1);
}

struct CornerCase {
    int init_x, init_y;  // -1: the default position
    int width, height;
    int client_x, client_y;
};

void PrintTo(const CornerCase &c, std::ostream *os) {
    *os << c.width << "x" << c.height << " at (" << c.client_x << ", " << c.client_y << ")";
}

class ClassicCorner : public Fresh, public ::testing::WithParamInterface<CornerCase> {};

// The window is created up and to the left of the wanted client corner by the frame's 4 and 23
// pixels, and larger by 8 and 27. For a 256 by 256 client at (300, 40) that gives a window at
// (296, 17) of 264 by 283.
TEST_P(ClassicCorner, PutsTheClientAreaOnTheInitialPosition) {
    const CornerCase &c = GetParam();
    reset(sim::classic_driver());
    tw.init_x = c.init_x;
    tw.init_y = c.init_y;
    open(TW_MODE_DOUBLE | TW_MODE_DEPTH, c.width, c.height);

    const sim::ApiCall *create = nullptr;
    // Matching class and title together leaves out the probe's window.
    for (auto &call : sim::api_log)
        if (call.name == "CreateWindowExA" && call.text == "Tarnwick|tarnwick test") create = &call;
    ASSERT_NE(create, nullptr);
    // ex-style, style, x, y, w, h, parent, menu, instance, param
    EXPECT_EQ(create->args,
              (std::vector<intptr_t>{0, WS_OVERLAPPEDWINDOW, c.client_x - 4, c.client_y - 23, c.width + 8,
                                     c.height + 27, 0, 0, reinterpret_cast<intptr_t>(tw.win32.hinstance), 0}));
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    RECT client;
    GetClientRect(tw.win32.hwnd, &client);
    EXPECT_EQ(client.right, c.width);
    EXPECT_EQ(client.bottom, c.height);
    ASSERT_GE(sim::count("AdjustWindowRect"), 1);
    // Only the first call is checked. It must be given the client rectangle as corners, not as a
    // size: (300, 40) with 256 by 256 becomes 300, 40, 556, 296. FALSE means the window has no
    // menu.
    for (auto &call : sim::api_log)
        if (call.name == "AdjustWindowRect") {
            EXPECT_EQ(call.args, (std::vector<intptr_t>{c.client_x, c.client_y, c.client_x + c.width,
                                                        c.client_y + c.height, WS_OVERLAPPEDWINDOW, FALSE}));
            break;
        }
}

// In the first row the -1 in x selects the default for both axes: y is 0, yet the client lands at
// 128. The defaults 160 and 128 are an eighth of the screen's width and height. In the last row 0,
// 0 is a real position, which puts the frame off the screen at (-4, -23).
INSTANTIATE_TEST_SUITE_P(Corners, ClassicCorner,
                         ::testing::Values(CornerCase{-1, 0, 1024, 768, 160, 128},  // 1280 x 1024 screen
                                           CornerCase{300, 40, 256, 256, 300, 40},
                                           CornerCase{0, 0, 640, 480, 0, 0}));

}  // namespace
