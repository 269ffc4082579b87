// The scene floor: bench/floor's bare Win32 + WGL program drawing the demo's
// first frame (scene.h) instead of a clear, so that the demo's first visible
// frame is held against a program that pays the same first lit draw. Same
// window size, place and style as the demo's, and bench/floor's classic
// framebuffer request (24 colour and 24 depth bits, double-buffered RGBA);
// the command line is bench/stamp.h's.
#include <windows.h>
#include <GL/gl.h>

#include "../stamp.h"
#include "scene.h"

static BenchOptions options;
static HDC dc;

static void floor_draw() {
    scene_draw();
    SwapBuffers(dc);
    bench_after_swap(options);
}

static LRESULT CALLBACK floor_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        floor_draw();
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_KEYDOWN:
        if (wparam == 'Q' || wparam == VK_ESCAPE) ExitProcess(0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

int main(int argc, char **argv) {
    options = bench_options(argc, argv);

    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = floor_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "SceneFloor";
    RegisterClassA(&wc);

    int x = GetSystemMetrics(SM_CXSCREEN) / 8, y = GetSystemMetrics(SM_CYSCREEN) / 8;
    RECT rect = {x, y, x + 1024, y + 768};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowExA(0, "SceneFloor", "scene floor", WS_OVERLAPPEDWINDOW, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                wc.hInstance, nullptr);
    dc = GetDC(hwnd);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    wglMakeCurrent(dc, wglCreateContext(dc));
    scene_setup();
    scene_reshape(1024, 768);
    ShowWindow(hwnd, SW_SHOWNORMAL);

    MSG msg;
    if (options.fps_seconds > 0) {
        for (;;) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) return 0;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            floor_draw();
        }
    }
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
