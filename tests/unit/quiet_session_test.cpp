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

std::string golden_path() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/') + 1) + "quiet_session.txt";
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

    std::string got = transcript();
    if (std::getenv("TW_RECORD_QUIET_SESSION")) {
        std::ofstream(golden_path()) << got;
        GTEST_SKIP() << "recorded " << golden_path();
    }
    std::ifstream in(golden_path());
    ASSERT_TRUE(in) << "missing " << golden_path();
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str());
}

}  // namespace
