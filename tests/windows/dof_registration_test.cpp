// The multi-axis controller registration on the real platform: once the
// toolkit's window is open, the platform lists the Generic Desktop page's
// Multi-axis Controller usage for that window with device notification and
// no background input, and with no such device plugged in nothing arrives.
#include <windows.h>

#include "check.h"
#include "tarnwick.h"
#include "internal.h"

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(320, 240);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick dof registration test");

    UINT count = 0;
    CHECK_EQ(GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE)), 0);
    CHECK_EQ(count, 1);
    RAWINPUTDEVICE got[4] = {};
    count = 4;
    CHECK_EQ(GetRegisteredRawInputDevices(got, &count, sizeof(RAWINPUTDEVICE)), 1);
    CHECK_EQ(got[0].usUsagePage, 0x01);
    CHECK_EQ(got[0].usUsage, 0x08);
    CHECK_EQ(got[0].dwFlags, RIDEV_DEVNOTIFY);
    CHECK(got[0].hwndTarget == tw.win32.hwnd);

    // Half a second of messages: none of them raw input.
    int raw = 0;
    DWORD end = GetTickCount() + 500;
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_INPUT || msg.message == WM_INPUT_DEVICE_CHANGE) ++raw;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    CHECK_EQ(raw, 0);
    printf("dof_registration_test: %d failures\n", check_failures);
    return check_status();
}
