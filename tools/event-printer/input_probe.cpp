// Input probe: one window, one way of pumping, and a line per input message,
// for the questions the event printer does not ask: which form WM_CHAR takes
// on the way to an ANSI or a Unicode window procedure when the loop retrieves
// with the A or the W functions; where GetMessagePos puts the pointer for a
// key; the wheel's words; what minimising and restoring deliver. Run it under
// Wine with tools/event-printer/input-run; FINDINGS.md section o is what it
// showed.
//
//   input_probe.exe PROC LOOP TITLE
//     PROC  A: class registered with RegisterClassExA, DefWindowProcA
//           W: class registered with RegisterClassExW, DefWindowProcW
//     LOOP  A: GetMessageA/DispatchMessageA, W: GetMessageW/DispatchMessageW
// Escape (key down) ends the program.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

bool g_loop_wide;
bool g_proc_wide;

void out(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    DWORD w;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buf, DWORD(n), &w, nullptr);
}

const char* name(UINT m) {
    switch (m) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_DEADCHAR: return "WM_DEADCHAR";
    case WM_UNICHAR: return "WM_UNICHAR";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_MOUSEHWHEEL: return "WM_MOUSEHWHEEL";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_PAINT: return "WM_PAINT";
    case WM_INPUTLANGCHANGE: return "WM_INPUTLANGCHANGE";
    case WM_QUERYOPEN: return "WM_QUERYOPEN";
    }
    return nullptr;
}

LRESULT CALLBACK proc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    const char* n = name(m);
    if (n) {
        out("proc %s wp=0x%llX lp=0x%llX", n, (unsigned long long)wp, (unsigned long long)lp);
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP) {
            DWORD pos = GetMessagePos();
            POINT p = {(short)LOWORD(pos), (short)HIWORD(pos)};
            POINT c = p;
            ScreenToClient(hwnd, &c);
            POINT cur;
            GetCursorPos(&cur);
            out(" msgpos=(%ld,%ld) client=(%ld,%ld) cursor=(%ld,%ld)", p.x, p.y, c.x, c.y, cur.x,
                cur.y);
        }
        if (m == WM_MOUSEWHEEL) {
            POINT c = {(short)LOWORD(lp), (short)HIWORD(lp)};
            ScreenToClient(hwnd, &c);
            out(" delta=%d keys=0x%X client=(%ld,%ld)", (short)HIWORD(wp), LOWORD(wp), c.x, c.y);
        }
        if (m == WM_SHOWWINDOW || m == WM_SIZE || m == WM_WINDOWPOSCHANGED)
            out(" visible=%d iconic=%d", IsWindowVisible(hwnd), IsIconic(hwnd));
        out("\n");
    }
    if (m == WM_KEYDOWN && wp == VK_ESCAPE) PostQuitMessage(0);
    // 'S' stalls the loop so that the next key waits in the queue while the
    // pointer moves on: GetMessagePos must then tell the key's time.
    if (m == WM_KEYDOWN && wp == 'S') Sleep(1500);
    if (m == WM_PAINT) {
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    return g_proc_wide ? DefWindowProcW(hwnd, m, wp, lp) : DefWindowProcA(hwnd, m, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    g_proc_wide = argv[1][0] == 'W';
    g_loop_wide = argv[2][0] == 'W';
    HINSTANCE inst = GetModuleHandleA(nullptr);
    out("acp=%u oemcp=%u layout=%p\n", GetACP(), GetOEMCP(), (void*)GetKeyboardLayout(0));
    HWND hwnd;
    if (g_proc_wide) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = proc;
        wc.hInstance = inst;
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = L"ProbeW";
        RegisterClassExW(&wc);
        wchar_t title[128];
        MultiByteToWideChar(CP_ACP, 0, argv[3], -1, title, 128);
        hwnd = CreateWindowExW(0, L"ProbeW", title, WS_OVERLAPPEDWINDOW, 200, 200, 408, 327,
                               nullptr, nullptr, inst, nullptr);
    } else {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = proc;
        wc.hInstance = inst;
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "ProbeA";
        RegisterClassExA(&wc);
        hwnd = CreateWindowExA(0, "ProbeA", argv[3], WS_OVERLAPPEDWINDOW, 200, 200, 408, 327,
                               nullptr, nullptr, inst, nullptr);
    }
    out("window unicode=%d proc=%c loop=%c\n", IsWindowUnicode(hwnd), argv[1][0], argv[2][0]);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    MSG msg;
    for (;;) {
        BOOL got = g_loop_wide ? GetMessageW(&msg, nullptr, 0, 0) : GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) break;
        if (msg.message == WM_CHAR || msg.message == WM_KEYDOWN)
            out("loop %s wp=0x%llX pt=(%ld,%ld)\n", name(msg.message),
                (unsigned long long)msg.wParam, msg.pt.x, msg.pt.y);
        TranslateMessage(&msg);
        if (g_loop_wide)
            DispatchMessageW(&msg);
        else
            DispatchMessageA(&msg);
    }
    out("end\n");
    return 0;
}
