// With none of the wheel, char, key-up, special, hover or visibility
// callbacks registered, a scripted session of keys, wheel turns, typed
// characters and mouse input makes exactly the platform calls, and hands
// DefWindowProcA exactly the messages, that the toolkit made before those
// callbacks existed. The transcript of that older toolkit is
// quiet_session.txt beside this file, recorded from the code of the time.
//
// So it compares a run on the simulated platform with an earlier recording
// of such a run: a guard that the calls stay the same, not evidence that
// they are right. That the simulated platform answers them as the real one
// (Wine) does rests on the measurements in tools/event-printer/FINDINGS.md
// and on the tests on the real platform (tests/windows, and the end-to-end
// scripts under Wine).
//
// Re-record only for a change that is meant to alter the behaviour without
// those callbacks:  TW_RECORD_QUIET_SESSION=1 tarnwick_tests --gtest_filter='QuietSession.*'
//
// The second case registers the focus, enter, close, horizontal wheel and
// side-button callbacks and replays the same session with the messages they
// hear; window_input_session.txt is its transcript, recorded from the code
// that added them. Both compare the simulation with an earlier recording of
// itself: they guard the calls the toolkit makes; that the simulation makes
// them as Wine would is for FINDINGS.md and the tests on the real platform.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace {

void draw() {}
void resize(int, int) {}
void button(int, int, int, int) {}
void drag(int, int) {}

std::string transcript() {
    std::ostringstream os;
    for (const sim::ApiCall &c : sim::api_log) {
        os << "call " << c.name;
        for (intptr_t a : c.args) os << ' ' << a;
        if (!c.text.empty()) os << " \"" << c.text << '"';
        os << '\n';
    }
    for (const sim::Delivery &d : sim::msg_log)
        os << "deliver " << reinterpret_cast<intptr_t>(d.hwnd) << ' ' << d.message << ' ' << d.wparam
           << ' ' << d.lparam << ' ' << d.inside << '\n';
    return os.str();
}

std::string golden_path(const char *name = "quiet_session.txt") {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/') + 1) + name;
}

// Compares the transcript with the recording in `name`, or records it.
void expect_recorded(const char *name) {
    std::string got = transcript();
    if (std::getenv("TW_RECORD_QUIET_SESSION")) {
        std::ofstream(golden_path(name)) << got;
        GTEST_SKIP() << "recorded " << golden_path(name);
    }
    std::ifstream in(golden_path(name));
    ASSERT_TRUE(in) << "missing " << golden_path(name);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str());
}

class QuietSession : public Fresh {};

// One batch of input as Wine posts it (FINDINGS section j): keys with their
// lParam layouts, wheel turns with screen points, the characters that
// TranslateMessage would post for typed text, buttons and motion.
void post_input(HWND hwnd) {
    const WPARAM kReturn = 0x0D;
    sim::post(hwnd, WM_KEYDOWN, 'Q', 0x00100001);
    sim::post(hwnd, WM_KEYUP, 'Q', static_cast<LPARAM>(0xC0100001u));
    sim::set_key(VK_SHIFT, true);
    sim::post(hwnd, WM_KEYDOWN, VK_SHIFT, 0x002A0001);
    sim::post(hwnd, WM_KEYDOWN, VK_LEFT, 0x014B0001);
    sim::post(hwnd, WM_KEYUP, VK_LEFT, static_cast<LPARAM>(0xC14B0001u));
    sim::post(hwnd, WM_KEYDOWN, VK_F1 + 4, 0x003F0001);
    sim::post(hwnd, WM_KEYUP, VK_F1 + 4, static_cast<LPARAM>(0xC03F0001u));
    sim::post(hwnd, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC02A0001u));
    sim::post(hwnd, WM_MOUSEWHEEL, 0x00780000, sim::pack(404, 373));
    sim::post(hwnd, WM_MOUSEWHEEL, 0xFF880000, sim::pack(404, 373));
    sim::post(hwnd, WM_KEYDOWN, 0xDF, 0x00600001);  // a typed 'é' on a spare key
    sim::post(hwnd, WM_CHAR, 0xE9, 0x00600001);
    sim::post(hwnd, WM_CHAR, 'x', 0x002D0001);
    sim::post(hwnd, WM_MOUSEMOVE, 0, sim::pack(100, 50));
    sim::post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, sim::pack(100, 50));
    sim::post(hwnd, WM_MOUSEMOVE, MK_LBUTTON, sim::pack(140, 70));
    sim::post(hwnd, WM_LBUTTONUP, 0, sim::pack(140, 70));
    sim::set_key(VK_MENU, true);
    sim::post(hwnd, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
    sim::post(hwnd, WM_SYSKEYDOWN, kReturn, 0x201C0001);
    sim::post(hwnd, WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u));
    sim::post(hwnd, WM_KEYUP, kReturn, static_cast<LPARAM>(0xC01C0001u));
    sim::post(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, sim::pack(7, 9));
    sim::post(hwnd, WM_RBUTTONUP, 0, sim::pack(7, 9));
}

TEST_F(QuietSession, CallsAndDefaultMessagesAreTheOlderToolkits) {
    twInit(nullptr, nullptr);
    twSetWindowSize(400, 300);
    twOpenWindow("tarnwick test");
    // From here on: window creation is not input, and its log carries the
    // address of the window procedure, which moves from build to build.
    sim::api_log.clear();
    sim::msg_log.clear();
    twOnDraw(draw);
    twOnResize(resize);
    twOnButton(button);
    twOnDrag(drag);
    HWND hwnd = tw.win32.hwnd;
    post_input(hwnd);
    twPollEvents();  // drains the queue without waiting: the first frame is pending
    sim::set_key(VK_SHIFT, false);
    sim::set_key(VK_MENU, false);
    int batches = 0;
    sim::on_block = [&] {  // the next pass waits in GetMessageA for this batch
        if (batches++ == 0) post_input(hwnd);
    };
    twPollEvents();
    sim::on_block = nullptr;
    ASSERT_EQ(batches, 1);

    expect_recorded("quiet_session.txt");
}

void on_focus(int) {}
void on_enter(int) {}
void on_close() {}
void on_hwheel(int, int, int) {}
void on_side(int, int, int, int) {}

// The messages those callbacks hear, as Wine delivers them (FINDINGS.md u):
// the side buttons and the horizontal wheel posted, the pointer leaving found
// by the tracking timer, the focus going and coming inside a retrieval, and
// a close request from another process.
void post_window_input(HWND hwnd) {
    sim::post(hwnd, WM_MOUSEHWHEEL, 0x00780000, sim::pack(100, 50));
    sim::post(hwnd, WM_MOUSEHWHEEL, 0xFF880000, sim::pack(100, 50));
    sim::post(hwnd, WM_XBUTTONDOWN, 0x00010020, sim::pack(100, 50));
    sim::post(hwnd, WM_XBUTTONUP, 0x00010000, sim::pack(100, 50));
    sim::post(hwnd, WM_XBUTTONDOWN, 0x00020040, sim::pack(100, 50));
    sim::post(hwnd, WM_XBUTTONUP, 0x00020000, sim::pack(100, 50));
    sim::focus_elsewhere(hwnd);
    sim::focus_back(hwnd);
    sim::post(hwnd, WM_CLOSE);
}

TEST_F(QuietSession, WithTheWindowInputSettersTheCallsAreTheRecordedOnes) {
    twInit(nullptr, nullptr);
    twSetWindowSize(400, 300);
    twOpenWindow("tarnwick test");
    sim::api_log.clear();
    sim::msg_log.clear();
    twOnDraw(draw);
    twOnResize(resize);
    twOnButton(button);
    twOnDrag(drag);
    twOnFocus(on_focus);
    twOnEnter(on_enter);
    twOnClose(on_close);
    twOnHWheel(on_hwheel);
    twOnSideButton(on_side);
    HWND hwnd = tw.win32.hwnd;
    POINT origin = {0, 0};
    ScreenToClient(hwnd, &origin);
    sim::set_pointer(100 - origin.x, 50 - origin.y);
    post_input(hwnd);
    post_window_input(hwnd);
    twPollEvents();
    sim::set_key(VK_SHIFT, false);
    sim::set_key(VK_MENU, false);
    int batches = 0;
    sim::on_block = [&] {
        ++batches;
        if (batches == 1) {
            post_input(hwnd);
            post_window_input(hwnd);
        }
        // 2: the pointer rests inside, and the tracking timer's tick wakes the wait
        if (batches == 3) sim::set_pointer(-50 - origin.x, 50 - origin.y);  // gone: this tick finds it
    };
    twPollEvents();
    twPollEvents();
    twPollEvents();
    sim::on_block = nullptr;
    ASSERT_EQ(batches, 3);
    EXPECT_FALSE(sim::info(hwnd)->destroyed);
    expect_recorded("window_input_session.txt");
}

}  // namespace
