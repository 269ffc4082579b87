// The window class, the screen, the clock and the process services.
#include "internal.h"

#include <mmsystem.h>  // after windows.h, which it builds on

bool tw_win32_connect() {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;  // CS_OWNDC: one DC for the window's life
    wc.lpfnWndProc = tw_win32_window_proc;
    wc.hInstance = tw.win32.hinstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = "Tarnwick";
    return RegisterClassExA(&wc) != 0;
}

void tw_win32_screen_size(int *width, int *height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

unsigned int tw_platform_ticks_ms() { return timeGetTime(); }

unsigned long long tw_platform_counter(unsigned long long *frequency) {
    LARGE_INTEGER ticks = {}, rate = {};
    QueryPerformanceFrequency(&rate);
    QueryPerformanceCounter(&ticks);
    *frequency = static_cast<unsigned long long>(rate.QuadPart);
    return static_cast<unsigned long long>(ticks.QuadPart);
}

// Straight to the platform handle, unbuffered, so that a message is out
// before the process ends.
int tw_platform_write(int descriptor, const void *bytes, int length) {
    HANDLE handle = GetStdHandle(descriptor == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, static_cast<DWORD>(length), &written, nullptr)) return -1;
    return static_cast<int>(written);
}

void tw_platform_exit(int status) { ExitProcess(static_cast<UINT>(status)); }
