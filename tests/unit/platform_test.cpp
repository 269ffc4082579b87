// The simulated platform against what Wine was measured to do
// (tools/event-printer/FINDINGS.md), where the toolkit's tests lean on it:
// the rectangles across a change of style, and showing a window again.
#include "fixture.h"

namespace {

class Platform : public Fresh {
protected:
    HWND h() const { return tw.win32.hwnd; }
    RECT client() const {
        RECT r = {};
        GetClientRect(tw.win32.hwnd, &r);
        return r;
    }
    RECT outer() const {
        RECT r = {};
        GetWindowRect(tw.win32.hwnd, &r);
        return r;
    }
    // The messages delivered from `mark` on, and the WM_SIZE sizes among them.
    std::vector<UINT> since(size_t mark) const {
        std::vector<UINT> m;
        for (size_t i = mark; i < sim::msg_log.size(); ++i) m.push_back(sim::msg_log[i].message);
        return m;
    }
    std::vector<LPARAM> sizes_since(size_t mark) const {
        std::vector<LPARAM> s;
        for (size_t i = mark; i < sim::msg_log.size(); ++i)
            if (sim::msg_log[i].message == WM_SIZE) s.push_back(sim::msg_log[i].lparam);
        return s;
    }
};

void expect_rect(const RECT &r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// g: the rectangles stay the framed ones until SetWindowPos, which sends the
// one WM_SIZE of the new client size.
TEST_F(Platform, ANewStyleLeavesBothRectanglesUntilSetWindowPos) {
    tw.init_x = 128;
    tw.init_y = 128;
    open();
    expect_rect(outer(), 128, 128, 1160, 923);
    size_t mark = sim::msg_log.size();
    SetWindowLongA(h(), GWL_STYLE, 0);
    expect_rect(outer(), 128, 128, 1160, 923);
    expect_rect(client(), 0, 0, 1024, 768);
    EXPECT_FALSE(sim::info(h())->visible);
    EXPECT_EQ(since(mark), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));

    SetWindowPos(h(), HWND_TOPMOST, 0, 0, 1280, 1024, SWP_SHOWWINDOW);
    expect_rect(client(), 0, 0, 1280, 1024);
    EXPECT_EQ(sizes_since(mark), (std::vector<LPARAM>{sim::pack(1280, 1024)}));
    EXPECT_TRUE(sim::info(h())->visible);

    // Back: the frame comes with the SetWindowPos, not with the style.
    mark = sim::msg_log.size();
    SetWindowLongA(h(), GWL_STYLE, WS_OVERLAPPEDWINDOW);
    expect_rect(client(), 0, 0, 1280, 1024);
    SetWindowPos(h(), HWND_NOTOPMOST, 128, 128, 1032, 795, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    expect_rect(client(), 0, 0, 1024, 768);
    EXPECT_EQ(sizes_since(mark), (std::vector<LPARAM>{sim::pack(1024, 768)}));
}

// n: without a new size only SWP_FRAMECHANGED works the frame out again.
TEST_F(Platform, OnlyAFrameChangeRecomputesTheFrameOfAnUnsizedWindow) {
    tw.init_x = 128;
    tw.init_y = 128;
    open();
    SetWindowLongA(h(), GWL_STYLE, 0);
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    SetWindowPos(h(), nullptr, 0, 0, 0, 0, keep);
    expect_rect(client(), 0, 0, 1024, 768);
    size_t mark = sim::msg_log.size();
    SetWindowPos(h(), nullptr, 0, 0, 0, 0, keep | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    expect_rect(client(), 0, 0, 1032, 795);
    EXPECT_EQ(sizes_since(mark), (std::vector<LPARAM>{sim::pack(1032, 795)}));
    SetWindowLongA(h(), GWL_STYLE, WS_OVERLAPPEDWINDOW);
    mark = sim::msg_log.size();
    SetWindowPos(h(), nullptr, 0, 0, 0, 0, keep | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    expect_rect(client(), 0, 0, 1024, 768);
    EXPECT_EQ(sizes_since(mark), (std::vector<LPARAM>{sim::pack(1024, 768)}));
}

// c and m: the first showing sends the size and place; hiding deactivates,
// and showing again, either way, activates and repaints but sends neither.
TEST_F(Platform, OnlyTheFirstShowingSendsTheSize) {
    open();
    EXPECT_EQ(sizes_since(0), (std::vector<LPARAM>{sim::pack(1024, 768)}));
    const std::vector<UINT> shown_again = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                           WM_ACTIVATE,   WM_SETFOCUS,          WM_NCPAINT,     WM_ERASEBKGND,
                                           WM_WINDOWPOSCHANGED};
    for (int command : {SW_SHOWNORMAL, SW_SHOW}) {
        size_t mark = sim::msg_log.size();
        EXPECT_NE(ShowWindow(h(), SW_HIDE), 0);
        EXPECT_EQ(since(mark), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                                                  WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
        EXPECT_EQ(tw.visible, 0);
        mark = sim::msg_log.size();
        EXPECT_EQ(ShowWindow(h(), command), 0);
        EXPECT_EQ(since(mark), shown_again);
        EXPECT_EQ(tw.visible, 1);
        EXPECT_TRUE(sim::info(h())->invalid);  // a WM_PAINT is due
    }
    size_t mark = sim::msg_log.size();
    EXPECT_NE(ShowWindow(h(), SW_SHOWNORMAL), 0);  // already shown: nothing
    EXPECT_EQ(sim::msg_log.size(), mark);
}

}  // namespace
