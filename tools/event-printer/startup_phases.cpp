// Start-up phase printer: a manual Windows program that makes the platform
// calls the toolkit makes from twInit to its first SwapBuffers, in the same
// order and with the same arguments as for the demo (double buffer and
// depth: the extension path with its throw-away probe window), and prints
// how long each phase took, in microseconds by the performance counter.
// Run it under Wine with tools/event-printer/run-startup; FINDINGS.md
// section "Start-up under Wine" records what it showed.
//
//   phase NAME US     one line per phase, in order
//   total US          from the first phase's start to the swap's return
#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace {

typedef BOOL(WINAPI *ChooseFn)(HDC, const int *, const FLOAT *, UINT, int *, UINT *);
typedef BOOL(WINAPI *AttribFn)(HDC, int, int, UINT, const int *, int *);

LARGE_INTEGER frequency, last, first;

void phase(const char *name) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    printf("phase %-22s %8.0f\n", name, static_cast<double>(now.QuadPart - last.QuadPart) * 1e6 / frequency.QuadPart);
    last = now;
}

HDC dc;
bool painted;

LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        painted = true;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

const PIXELFORMATDESCRIPTOR temp_pfd = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 8, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

}  // namespace

// The argument picks the throw-away window's kind: "overlapped" (the
// default, as the toolkit makes it: the real window's style and size),
// "popup" (WS_POPUP, 1 by 1) or "message" (a message-only window).
int main(int argc, char **argv) {
    const char *kind = argc > 1 ? argv[1] : "overlapped";
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&first);
    last = first;
    HINSTANCE instance = GetModuleHandleA(nullptr);

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = "Tarnwick";
    RegisterClassExA(&wc);
    int sx = GetSystemMetrics(SM_CXSCREEN) / 8, sy = GetSystemMetrics(SM_CYSCREEN) / 8;
    phase("init (class, screen)");

    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    int w = 1024 + frame.right - frame.left, h = 768 + frame.bottom - frame.top;

    WNDCLASSEXA temp = wc;
    temp.lpfnWndProc = DefWindowProcA;
    temp.lpszClassName = "TempTarnwick";
    RegisterClassExA(&temp);
    HWND probe = strcmp(kind, "popup") == 0
                     ? CreateWindowExA(0, "TempTarnwick", "temp", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr)
                 : strcmp(kind, "message") == 0
                     ? CreateWindowExA(0, "TempTarnwick", "temp", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, instance, nullptr)
                     : CreateWindowExA(0, "TempTarnwick", "temp", WS_OVERLAPPEDWINDOW, 0, 0, w, h, nullptr, nullptr,
                                       instance, nullptr);
    HDC probe_dc = GetDC(probe);
    phase("probe window");
    int format = ChoosePixelFormat(probe_dc, &temp_pfd);
    SetPixelFormat(probe_dc, format, &temp_pfd);
    phase("probe pixel format");
    HGLRC probe_context = wglCreateContext(probe_dc);
    wglMakeCurrent(probe_dc, probe_context);
    phase("probe context");
    ChooseFn choose = reinterpret_cast<ChooseFn>(reinterpret_cast<void *>(wglGetProcAddress("wglChoosePixelFormatARB")));
    AttribFn attrib =
        reinterpret_cast<AttribFn>(reinterpret_cast<void *>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    printf("probe %s: entry points %s\n", kind, choose && attrib ? "found" : "missing");
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(probe_context);
    phase("probe entry, delete");
    DestroyWindow(probe);
    UnregisterClassA("TempTarnwick", instance);
    phase("probe window destroyed");

    HWND hwnd = CreateWindowExA(0, "Tarnwick", "tarnwick test", WS_OVERLAPPEDWINDOW, sx + frame.left,
                                sy + frame.top, w, h, nullptr, nullptr, instance, nullptr);
    dc = GetDC(hwnd);
    phase("window");
    const int list[] = {0x2001, 1, 0x2010, 1, 0x2011, 1, 0x2013, 0x202B, 0x2014, 8, 0x2022, 16, 0};
    UINT count = 0;
    choose(dc, list, nullptr, 1, &format, &count);
    SetPixelFormat(dc, format, &temp_pfd);
    phase("pixel format");
    HGLRC context = wglCreateContext(dc);
    wglMakeCurrent(dc, context);
    phase("context");
    static const int attributes[] = {0x2015, 0x2017, 0x2019, 0x201B, 0x2022, 0x2023, 0x2011, 0x20A9, 0x2042, 0x2013};
    for (int attribute : attributes) {
        int value = 0;
        attrib(dc, format, 0, 1, &attribute, &value);
    }
    phase("format read back");
    RAWINPUTDEVICE rid = {};
    rid.usUsagePage = 0x01;
    rid.usUsage = 0x08;
    rid.dwFlags = RIDEV_DEVNOTIFY;
    rid.hwndTarget = hwnd;
    RegisterRawInputDevices(&rid, 1, sizeof rid);
    phase("raw input registered");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    phase("ShowWindow");
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    phase("foreground, focus");
    MSG msg;
    while (!painted && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    phase("to the first paint");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapBuffers(dc);
    phase("clear and swap");
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    printf("total %.0f\n", static_cast<double>(now.QuadPart - first.QuadPart) * 1e6 / frequency.QuadPart);
    fflush(stdout);
    ExitProcess(0);
}
