// Fullscreen from a maximised window and back, on the real platform: the
// window comes back maximised, with the normal placement it had before, so
// that restoring it gives the original size back; a normal window's round
// trip still comes back to its size.
#include <windows.h>
#include <GL/gl.h>

#include "check.h"
#include "tarnwick.h"
#include "internal.h"

namespace {

void draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    twSwapBuffers();
}
void resize(int, int) {}
void idle() {}

// Passes of the loop for a while, never waiting.
void pump(DWORD ms) {
    twOnIdle(idle);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        twPollEvents();
        Sleep(5);
    }
    twOnIdle(nullptr);
}

RECT window_rect() {
    RECT r = {};
    GetWindowRect(tw.win32.hwnd, &r);
    return r;
}

RECT client_rect() {
    RECT r = {};
    GetClientRect(tw.win32.hwnd, &r);
    return r;
}

}  // namespace

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(320, 240);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick maximised test");
    twOnDraw(draw);
    twOnResize(resize);
    pump(300);
    const RECT normal = window_rect();

    // Maximised as the title bar's button would; the toolkit hears it from WM_SIZE.
    ShowWindow(tw.win32.hwnd, SW_MAXIMIZE);
    pump(300);
    CHECK(IsZoomed(tw.win32.hwnd));
    CHECK_EQ(tw.win32.maximised, 1);
    RECT maximised = client_rect();

    twFullscreen();
    pump(300);
    CHECK_EQ(tw.fullscreen, 1);
    CHECK_EQ(client_rect().right, GetSystemMetrics(SM_CXSCREEN));
    CHECK_EQ(client_rect().bottom, GetSystemMetrics(SM_CYSCREEN));

    // Back, as the demo asks: with the client size it read before.
    twResizeWindow(maximised.right, maximised.bottom);
    CHECK(IsZoomed(tw.win32.hwnd));
    CHECK_EQ(tw.win32.maximised, 1);
    CHECK_EQ(tw.fullscreen, 0);
    CHECK_EQ(client_rect().right, maximised.right);
    CHECK_EQ(client_rect().bottom, maximised.bottom);
    CHECK((GetWindowLongA(tw.win32.hwnd, GWL_STYLE) & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW);
    CHECK((GetWindowLongA(tw.win32.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    CHECK(GetWindowPlacement(tw.win32.hwnd, &placement));
    CHECK_EQ(placement.showCmd, SW_SHOWMAXIMIZED);
    CHECK_EQ(placement.rcNormalPosition.left, normal.left);
    CHECK_EQ(placement.rcNormalPosition.top, normal.top);
    CHECK_EQ(placement.rcNormalPosition.right, normal.right);
    CHECK_EQ(placement.rcNormalPosition.bottom, normal.bottom);

    // NOTE: with no window manager, Wine's X11 driver un-maximises a window
    // maximised again after its style went to 0 and back, on the next pump
    // (tools/event-printer/FINDINGS.md p); it then goes to the normal
    // placement, which is what restoring must give anyway.
    pump(300);
    ShowWindow(tw.win32.hwnd, SW_RESTORE);
    pump(300);
    CHECK(!IsZoomed(tw.win32.hwnd));
    RECT restored = window_rect();
    CHECK_EQ(restored.left, normal.left);
    CHECK_EQ(restored.top, normal.top);
    CHECK_EQ(restored.right, normal.right);
    CHECK_EQ(restored.bottom, normal.bottom);
    CHECK_EQ(client_rect().right, 320);
    CHECK_EQ(client_rect().bottom, 240);
    CHECK_EQ(tw.win_width, 320);
    CHECK_EQ(tw.win_height, 240);
    CHECK_EQ(tw.win32.maximised, 0);

    // A normal window's round trip comes back to its corner and size, not maximised.
    twFullscreen();
    pump(200);
    twResizeWindow(320, 240);
    pump(300);
    CHECK(!IsZoomed(tw.win32.hwnd));
    RECT back = window_rect();
    CHECK_EQ(back.left, normal.left);
    CHECK_EQ(back.top, normal.top);
    CHECK_EQ(client_rect().right, 320);
    CHECK_EQ(client_rect().bottom, 240);

    PostMessageA(tw.win32.hwnd, WM_CLOSE, 0, 0);
    twRun();
    printf("maximised_test: %d failures\n", check_failures);
    return check_status();
}
