// The toolkit on the real platform: a window opened with the toolkit, real
// messages made by real calls (a resize, paints, a hide, a close), and what
// the callbacks saw.
#include <windows.h>
#include <GL/gl.h>

#include "check.h"
#include "tarnwick.h"
#include "internal.h"

namespace {

// What the callbacks saw, in order: 'R' for a resize, 'D' for a draw.
char seen[256];
int seen_count = 0;
int draws = 0, resizes = 0, last_width = -1, last_height = -1;
bool context_at_draw = true;

void note(char what) {
    if (seen_count < static_cast<int>(sizeof seen) - 1) seen[seen_count++] = what;
}

void draw() {
    ++draws;
    note('D');
    context_at_draw = context_at_draw && wglGetCurrentContext() == tw.win32.hglrc && tw.win32.hglrc;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    twSwapBuffers();
}

void resize(int width, int height) {
    ++resizes;
    last_width = width;
    last_height = height;
    note('R');
}

void idle() {}

// Runs passes of the loop for a while without ever waiting, so that
// whatever the platform has queued or will synthesise gets handled.
void pump(DWORD ms) {
    twOnIdle(idle);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        twPollEvents();
        Sleep(5);
    }
    twOnIdle(nullptr);
}

// The outer size that gives a client area of width x height.
void set_client_size(int width, int height) {
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(tw.win32.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void client_size(int *width, int *height) {
    RECT r = {};
    GetClientRect(tw.win32.hwnd, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

}  // namespace

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(320, 240);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick toolkit test");

    // Open: shown, current, and the size already recorded from the platform's
    // own WM_SIZE, with both flags left for the first pass.
    CHECK(IsWindowVisible(tw.win32.hwnd));
    CHECK(tw.win32.hglrc != nullptr);
    CHECK(wglGetCurrentContext() == tw.win32.hglrc);
    CHECK(tw.visible);
    CHECK_EQ(tw.win_width, 320);
    CHECK_EQ(tw.win_height, 240);
    CHECK_EQ(tw.redraw_pending, 1);
    CHECK_EQ(tw.reshape_pending, 1);
    int w = 0, h = 0;
    client_size(&w, &h);
    CHECK_EQ(w, 320);
    CHECK_EQ(h, 240);

    // The first pass: the client size to the resize callback, then a frame.
    twOnDraw(draw);
    twOnResize(resize);
    twPollEvents();
    CHECK(seen_count >= 2 && seen[0] == 'R' && seen[1] == 'D');
    CHECK_EQ(last_width, 320);
    CHECK_EQ(last_height, 240);
    pump(300);

    // A resize arrives inside SetWindowPos, once per change, with both values.
    int before = resizes;
    set_client_size(400, 300);
    CHECK_EQ(resizes, before + 1);
    CHECK_EQ(last_width, 400);
    CHECK_EQ(last_height, 300);
    CHECK_EQ(tw.win_width, 400);
    CHECK_EQ(tw.win_height, 300);
    set_client_size(500, 300);  // width only
    CHECK_EQ(resizes, before + 2);
    CHECK_EQ(last_width, 500);
    CHECK_EQ(last_height, 300);
    set_client_size(500, 300);  // no change
    CHECK_EQ(resizes, before + 2);
    pump(300);
    CHECK_EQ(resizes, before + 2);

    // Paints: drawing happens in the loop, and several make one frame.
    int drawn = draws;
    InvalidateRect(tw.win32.hwnd, nullptr, FALSE);
    CHECK_EQ(draws, drawn);
    pump(300);
    CHECK_EQ(draws, drawn + 1);
    drawn = draws;
    InvalidateRect(tw.win32.hwnd, nullptr, FALSE);
    RECT corner = {0, 0, 10, 10};
    InvalidateRect(tw.win32.hwnd, &corner, FALSE);
    InvalidateRect(tw.win32.hwnd, nullptr, TRUE);
    pump(300);
    CHECK_EQ(draws, drawn + 1);

    // Hidden: no frames however often one is asked for; shown again: drawn.
    ShowWindow(tw.win32.hwnd, SW_HIDE);
    CHECK_EQ(tw.visible, 0);
    drawn = draws;
    twRequestRedraw();
    pump(200);
    CHECK_EQ(draws, drawn);
    CHECK_EQ(tw.redraw_pending, 1);
    ShowWindow(tw.win32.hwnd, SW_SHOWNORMAL);
    CHECK(tw.visible);
    pump(300);
    CHECK(draws > drawn);

    // Close: the loop ends after the destroy, the context is gone and the
    // quit message was posted, without the loop having waited for it.
    HWND hwnd = tw.win32.hwnd;
    drawn = draws;
    twRequestRedraw();  // would draw if the loop went on past the close
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    twRun();
    CHECK_EQ(tw.quit, 1);
    CHECK(!IsWindow(hwnd));
    CHECK(wglGetCurrentContext() == nullptr);
    CHECK_EQ(draws, drawn);
    MSG msg;
    CHECK(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.message == WM_QUIT);
    CHECK(context_at_draw);

    seen[seen_count] = 0;
    printf("toolkit_test: %d draws, %d resizes, %d failures\n", draws, resizes, check_failures);
    return check_status();
}
