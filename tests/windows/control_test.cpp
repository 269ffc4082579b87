// The window controls on the real platform, where the simulation's model of
// them comes from (FINDINGS.md v): the title kept whole through the wide
// default procedure, a fixed window's thinner frame around the asked client
// size, the tracking sizes holding SetWindowPos, a hidden window opened and
// shown, a move read back, and the display settings' rate as the query
// reports it.
#include <windows.h>
#include <GL/gl.h>

#include "check.h"
#include "tarnwick.h"
#include "internal.h"

namespace {

int frames = 0;
void draw() {
    ++frames;
    glClear(GL_COLOR_BUFFER_BIT);
    twSwapBuffers();
}
void idle() {}

void pump(DWORD ms) {
    twOnIdle(idle);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        twPollEvents();
        Sleep(5);
    }
    twOnIdle(nullptr);
}

}  // namespace

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(320, 240);
    twSetResizable(0);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_HIDDEN);
    twOpenWindow("tarnwick control test");
    twOnDraw(draw);
    HWND hwnd = tw.win32.hwnd;
    pump(200);
    CHECK(!IsWindowVisible(hwnd));
    CHECK_EQ(frames, 0);
    CHECK(wglGetCurrentContext() != nullptr);

    // A fixed window: no sizing frame, a frame 3 pixels wide and 22 high on
    // top, the client size as asked.
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    CHECK_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
    RECT outer = {}, client = {};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    CHECK_EQ(client.right, 320);
    CHECK_EQ(client.bottom, 240);
    POINT corner = {0, 0};
    ClientToScreen(hwnd, &corner);
    printf("fixed frame: left %ld top %ld right %ld bottom %ld\n", corner.x - outer.left, corner.y - outer.top,
           outer.right - corner.x - client.right, outer.bottom - corner.y - client.bottom);
    CHECK_EQ(corner.x - outer.left, 3);
    CHECK_EQ(corner.y - outer.top, 22);

    twShowWindow(1);
    pump(300);
    CHECK(IsWindowVisible(hwnd));
    CHECK(frames >= 1);

    // The title, as the platform keeps it.
    twSetTitle("Z\xC3\xBCrich \xD0\xB6\xCE\xBB \xF0\x9F\x98\x80");
    // Read as it was written: GetWindowTextW would send WM_GETTEXT through
    // the ANSI procedure, which narrows it again.
    WCHAR title[64] = {};
    DefWindowProcW(hwnd, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(title));
    const WCHAR want[] = {'Z', 0xFC, 'r', 'i', 'c', 'h', ' ', 0x436, 0x3BB, ' ', 0xD83D, 0xDE00, 0};
    CHECK(memcmp(title, want, sizeof want) == 0);

    // Resizable again, with limits: SetWindowPos itself is held to the
    // tracking sizes, and twResizeWindow to the same sizes in the core.
    twSetResizable(1);
    twSetSizeLimits(200, 150, 500, 400);
    GetClientRect(hwnd, &client);
    CHECK_EQ(client.right, 320);
    RECT frame;
    tw_win32_frame(0, 0, 0, 0, &frame);
    SetWindowPos(hwnd, nullptr, 0, 0, 900 + frame.left + frame.right, 100 + frame.top + frame.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(hwnd, &client);
    printf("SetWindowPos 900x100 with limits 200x150..500x400: %ldx%ld\n", client.right, client.bottom);
    CHECK_EQ(client.right, 500);
    CHECK_EQ(client.bottom, 150);
    twResizeWindow(100, 1000);
    GetClientRect(hwnd, &client);
    CHECK_EQ(client.right, 200);
    CHECK_EQ(client.bottom, 400);
    // Fullscreen is not held to them.
    twFullscreen();
    pump(200);
    GetClientRect(hwnd, &client);
    CHECK_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    twResizeWindow(320, 240);
    pump(200);

    twMoveWindow(40, 50);
    CHECK_EQ(twQuery(TWQ_WIN_X), 40);
    CHECK_EQ(twQuery(TWQ_WIN_Y), 50);

    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    BOOL got = EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    printf("EnumDisplaySettingsA: %d, %lux%lu at %lu Hz; TWQ_REFRESH_RATE %d\n", got, mode.dmPelsWidth,
           mode.dmPelsHeight, mode.dmDisplayFrequency, twQuery(TWQ_REFRESH_RATE));
    CHECK_EQ(twQuery(TWQ_REFRESH_RATE), mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0);

    twShowWindow(0);
    pump(200);
    CHECK(!IsWindowVisible(hwnd));
    CHECK_EQ(tw.visible, 0);
    return check_failures;
}
