// Raw-input probe: what the platform answers to the calls the toolkit's
// multi-axis controller source makes, with and without a device, and what
// it says about handles that are not (or no longer) valid. Run it under Wine
// with tools/event-printer/raw-input; FINDINGS.md ("Raw input") is what it
// showed. Each line is "call -> result, last error, out-values".
#include <windows.h>
#include <hidsdi.h>

#include <cstdio>

namespace {

// Registers a window for raw input of usage page 1, usage 8, then calls the raw-input functions
// with real, null and made-up handles and prints what comes back. main runs in a fixed order: a
// count before registration, the registration, the queries, a one-second wait, a timed block in
// GetMessageA and the removal. Both message loops dispatch to proc, which counts raw-input
// messages in the two globals that main prints after the wait.
int g_messages_input = 0, g_messages_change = 0;

// Messages are only counted and printed here; everything still goes on to DefWindowProcA, which
// WM_INPUT needs for the system's clean-up.
LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INPUT_DEVICE_CHANGE) {
        ++g_messages_change;
        printf("WM_INPUT_DEVICE_CHANGE wp=%llu lp=%p\n", (unsigned long long)wp, (void *)lp);
    }
    if (msg == WM_INPUT) {
        ++g_messages_input;
        printf("WM_INPUT wp=%llu lp=%p\n", (unsigned long long)wp, (void *)lp);
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Polls with PeekMessageA instead of blocking in GetMessageA, so it comes back after about ms
// milliseconds even if no message arrives. The sleep keeps the wait from using a whole core.
void pump(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    MSG m;
    while (GetTickCount() < end) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(10);
    }
}

}  // namespace

int main() {
    // Unbuffered, so lines already printed survive if a later call brings the process down, even
    // with the output redirected.
    setvbuf(stdout, nullptr, _IONBF, 0);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RawProbe";
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(0, "RawProbe", "raw probe", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    // Works off the messages from creating and showing the window before the first measurement.
    pump(300);

    printf("sizeof RAWINPUTDEVICE %u RAWINPUTHEADER %u RAWHID %u RAWINPUT %u offset bRawData %u\n",
           (unsigned)sizeof(RAWINPUTDEVICE), (unsigned)sizeof(RAWINPUTHEADER), (unsigned)sizeof(RAWHID),
           (unsigned)sizeof(RAWINPUT), (unsigned)offsetof(RAWINPUT, data.hid.bRawData));

    UINT n = 0;
    // A call that succeeds need not clear the last error, so it is zeroed first; a nonzero err
    // then comes from the call itself.
    SetLastError(0);
    // With a null array the call only stores the number of registrations in n. Failure is
    // (UINT)-1, which the cast to int prints as -1.
    UINT r = GetRegisteredRawInputDevices(nullptr, &n, sizeof(RAWINPUTDEVICE));
    printf("GetRegisteredRawInputDevices(before, NULL) -> %d err %lu n %u\n", (int)r, GetLastError(), n);

    RAWINPUTDEVICE rid = {0x01, 0x08, RIDEV_DEVNOTIFY, hwnd};
    SetLastError(0);
    BOOL ok = RegisterRawInputDevices(&rid, 1, sizeof rid);
    printf("RegisterRawInputDevices(1/8 DEVNOTIFY hwnd) -> %d err %lu\n", ok, GetLastError());
    SetLastError(0);
    // Same registration with a structure size one byte short, to see how the size check answers.
    // The queries below show the registrations as they stand after both calls.
    ok = RegisterRawInputDevices(&rid, 1, sizeof rid - 1);
    printf("RegisterRawInputDevices(size-1) -> %d err %lu\n", ok, GetLastError());

    n = 0;
    SetLastError(0);
    r = GetRegisteredRawInputDevices(nullptr, &n, sizeof(RAWINPUTDEVICE));
    printf("GetRegisteredRawInputDevices(NULL) -> %d err %lu n %u\n", (int)r, GetLastError(), n);
    RAWINPUTDEVICE got[4] = {};
    // On input n is the capacity of got in elements, not bytes.
    n = 4;
    SetLastError(0);
    r = GetRegisteredRawInputDevices(got, &n, sizeof(RAWINPUTDEVICE));
    printf("GetRegisteredRawInputDevices(4) -> %d err %lu n %u\n", (int)r, GetLastError(), n);
    // The second bound keeps the index inside got even when r is (UINT)-1.
    for (UINT i = 0; i < r && i < 4; ++i)
        printf("  page %#x usage %#x flags %#lx target %s\n", got[i].usUsagePage, got[i].usUsage,
               got[i].dwFlags, got[i].hwndTarget == hwnd ? "hwnd" : "other");

    UINT count = 0;
    SetLastError(0);
    r = GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST));
    printf("GetRawInputDeviceList(NULL) -> %d err %lu count %u\n", (int)r, GetLastError(), count);
    RAWINPUTDEVICELIST list[32];
    count = 32;
    r = GetRawInputDeviceList(list, &count, sizeof(RAWINPUTDEVICELIST));
    printf("GetRawInputDeviceList(32) -> %d\n", (int)r);
    for (UINT i = 0; i < r && i < 32; ++i) {
        UINT size = 0;
        // A null buffer asks for the size of the preparsed data only; size starts at 0 for each
        // device, so no value carries over from the one before.
        UINT q = GetRawInputDeviceInfoA(list[i].hDevice, RIDI_PREPARSEDDATA, nullptr, &size);
        printf("  device type %lu preparsed size query -> %d size %u\n", list[i].dwType, (int)q, size);
    }

    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x1234));
    // A recognisable starting value: if 77 is printed afterwards, the call left the out-value
    // alone. The later null-buffer queries use it the same way.
    UINT size = 77;
    SetLastError(0);
    r = GetRawInputDeviceInfoA(bogus, RIDI_PREPARSEDDATA, nullptr, &size);
    printf("GetRawInputDeviceInfoA(bogus, PREPARSED, NULL) -> %d err %lu size %u\n", (int)r, GetLastError(), size);
    char buf[64];
    // Now with a real buffer, where size goes in as its capacity of 64 bytes.
    size = sizeof buf;
    SetLastError(0);
    r = GetRawInputDeviceInfoA(bogus, RIDI_PREPARSEDDATA, buf, &size);
    printf("GetRawInputDeviceInfoA(bogus, PREPARSED, buf) -> %d err %lu size %u\n", (int)r, GetLastError(), size);
    size = 77;
    SetLastError(0);
    r = GetRawInputDeviceInfoA(nullptr, RIDI_PREPARSEDDATA, nullptr, &size);
    printf("GetRawInputDeviceInfoA(NULL, PREPARSED, NULL) -> %d err %lu size %u\n", (int)r, GetLastError(), size);

    size = 77;
    SetLastError(0);
    r = GetRawInputData(reinterpret_cast<HRAWINPUT>(bogus), RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER));
    printf("GetRawInputData(bogus, NULL) -> %d err %lu size %u\n", (int)r, GetLastError(), size);
    size = sizeof buf;
    SetLastError(0);
    r = GetRawInputData(reinterpret_cast<HRAWINPUT>(bogus), RID_INPUT, buf, &size, sizeof(RAWINPUTHEADER));
    printf("GetRawInputData(bogus, buf) -> %d err %lu size %u\n", (int)r, GetLastError(), size);
    size = 77;
    SetLastError(0);
    // Both the handle and the header size are wrong here, so the error printed shows which of the
    // two is reported.
    r = GetRawInputData(reinterpret_cast<HRAWINPUT>(bogus), RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER) + 1);
    printf("GetRawInputData(bogus, NULL, header+1) -> %d err %lu size %u\n", (int)r, GetLastError(), size);

    // Anything delivered to the window for a second after registration?
    pump(1000);
    printf("messages after registration: WM_INPUT %d WM_INPUT_DEVICE_CHANGE %d\n", g_messages_input,
           g_messages_change);

    // The per-second wake-ups of a thread blocked in GetMessageA with the
    // registration in place: time spent over two seconds.
    FILETIME c0, e0, k0, u0, c1, e1, k1, u1;
    // Processor time is taken for the whole process, kernel and user, before and after the wait.
    GetProcessTimes(GetCurrentProcess(), &c0, &e0, &k0, &u0);
    // The timer is what ends the loop below; without it GetMessageA could block for good on a
    // quiet queue.
    SetTimer(hwnd, 1, 2000, nullptr);
    MSG m;
    int woken = 0;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message == WM_TIMER) break;
        // Counts only messages GetMessageA returns. Sent messages are delivered to proc inside
        // that call and do not show up here.
        ++woken;
        DispatchMessageA(&m);
    }
    GetProcessTimes(GetCurrentProcess(), &c1, &e1, &k1, &u1);
    // Joins the two halves of a FILETIME, which counts 100 ns units, and divides down to whole
    // milliseconds: 156250 units give 15.
    auto t = [](FILETIME f) { return (ULONGLONG(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 10000; };
    printf("blocked 2 s: %d other messages, cpu %llu ms\n", woken, (t(k1) + t(u1)) - (t(k0) + t(u0)));

    // Removal names the same page and usage but must have a null target window; RIDEV_REMOVE with
    // a window is refused.
    rid.dwFlags = RIDEV_REMOVE;
    rid.hwndTarget = nullptr;
    SetLastError(0);
    ok = RegisterRawInputDevices(&rid, 1, sizeof rid);
    printf("RegisterRawInputDevices(REMOVE) -> %d err %lu\n", ok, GetLastError());
    return 0;
}
