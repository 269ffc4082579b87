// The core-context floor on Windows: the least a Win32 program must do to
// show examples/triangle's picture in an OpenGL 3.3 core context (a window,
// a classic pixel format, a classic context that is only there to fetch
// wglCreateContextAttribsARB, the core context on the same window, the
// triangle), with nothing of the toolkit in it. Same client size and place
// as the example (640 x 480, the outer corner at one eighth of the screen).
// "q" or Esc ends it; the command line is bench/stamp.h's.
#include <windows.h>

#include "../stamp.h"
#include "triangle_gl.h"

typedef HGLRC(WINAPI *CreateContextAttribsFn)(HDC, HGLRC, const int *);

static BenchOptions options;
static HDC dc;

static TriangleProc wgl_load(const char *name) {
    return reinterpret_cast<TriangleProc>(reinterpret_cast<void *>(wglGetProcAddress(name)));
}

static LRESULT CALLBACK core_floor_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        triangle_draw();
        SwapBuffers(dc);
        bench_after_swap(options);
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_KEYDOWN:
        if (wparam == 'Q' || wparam == VK_ESCAPE) bench_exit();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

int main(int argc, char **argv) {
    options = bench_options(argc, argv);
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = core_floor_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "CoreFloor";
    RegisterClassA(&wc);

    int x = GetSystemMetrics(SM_CXSCREEN) / 8, y = GetSystemMetrics(SM_CYSCREEN) / 8;
    RECT rect = {0, 0, 640, 480};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowExA(0, "CoreFloor", "core floor", WS_OVERLAPPEDWINDOW, x, y, rect.right - rect.left,
                                rect.bottom - rect.top, nullptr, nullptr, wc.hInstance, nullptr);
    dc = GetDC(hwnd);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    HGLRC classic = wglCreateContext(dc);
    wglMakeCurrent(dc, classic);
    auto create = reinterpret_cast<CreateContextAttribsFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglCreateContextAttribsARB")));
    const int attributes[] = {0x2091, 3, 0x2092, 3, 0x9126, 1, 0};  // 3.3, core profile
    HGLRC core = create ? create(dc, nullptr, attributes) : nullptr;
    if (!core) {
        bench_say("wgl_core_floor: no 3.3 core context\n");
        return 1;
    }
    wglMakeCurrent(dc, core);
    wglDeleteContext(classic);
    if (!triangle_setup(wgl_load)) {
        bench_say("wgl_core_floor: the triangle cannot be set up\n");
        return 1;
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
