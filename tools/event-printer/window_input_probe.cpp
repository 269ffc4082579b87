// Window input probe: a window of the toolkit's kind (ANSI class, a UTF-16
// retrieval loop) that prints one line for each message of the focus, the
// close request, the pointer entering and leaving, the horizontal wheel, the
// side buttons, the keys (with their scan codes, the previous-state bit, the
// pointer where the message says and where GetCursorPos says) and the
// screen's DPI. Run under Wine by tools/event-printer/window-input-run;
// FINDINGS.md section u is what it showed.
//
//   window_input_probe.exe TITLE X Y [track] [keepclose] [defx]
//     track      TrackMouseEvent(TME_LEAVE) on the first WM_MOUSEMOVE, and
//                again on the first one after each WM_MOUSELEAVE
//     keepclose  WM_CLOSE is answered 0 without DestroyWindow (the second one
//                destroys the window)
//     defx       WM_XBUTTONDOWN/UP go on to DefWindowProcA (which may make
//                WM_APPCOMMAND); otherwise they are answered TRUE
// Escape (key down) ends the program; 'S' stalls the loop for 1.5 s inside
// its key-down; F9 prints where GetCursorPos puts the pointer now.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Opens a window and logs its input, focus and close messages twice over: main's loop prints what
// it retrieves from the queue, and proc prints what reaches the window, including messages sent
// directly that the loop never returns. proc first writes its line through out and the print
// helpers, then acts on the message. The option flags below are set in main before the window
// exists and only read by proc. Closing leads through DestroyWindow and WM_DESTROY to
// PostQuitMessage, which ends the loop; Escape posts the quit directly.
bool g_track, g_keepclose, g_defx;
// True from a TrackMouseEvent request until the next WM_MOUSELEAVE.
bool g_tracking;
// Advances only when g_keepclose is set.
int g_closes;
DWORD g_start;

// Writes straight to the output handle with no stdio buffer, so text appears in call order. It
// adds no newline: a log line is built from several calls, and the last one ends it.
void out(const char *fmt, ...) {
    char buf[768];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    DWORD w;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buf, DWORD(n), &w, nullptr);
}

// Doubles as proc's filter: a message that gives nullptr here is not logged there, so adding a
// case also adds log lines.
const char *name(UINT m) {
    switch (m) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_DEADCHAR: return "WM_DEADCHAR";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_MOUSEHWHEEL: return "WM_MOUSEHWHEEL";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_MOUSELEAVE: return "WM_MOUSELEAVE";
    case WM_MOUSEHOVER: return "WM_MOUSEHOVER";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_XBUTTONDOWN: return "WM_XBUTTONDOWN";
    case WM_XBUTTONUP: return "WM_XBUTTONUP";
    case WM_XBUTTONDBLCLK: return "WM_XBUTTONDBLCLK";
    case WM_APPCOMMAND: return "WM_APPCOMMAND";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SIZE: return "WM_SIZE";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_MOUSEACTIVATE: return "WM_MOUSEACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_DPICHANGED: return "WM_DPICHANGED";
    case WM_INPUTLANGCHANGE: return "WM_INPUTLANGCHANGE";
    case WM_PAINT: return "WM_PAINT";
    case 0x0118: return "WM_SYSTIMER";
    }
    return nullptr;
}

// GetKeyState gives the keys as of the last message this thread retrieved, not as they are
// physically now; its high bit means down. The generic and the left and right codes are asked
// separately, so a disagreement between them shows.
void print_key_state() {
    static const struct {
        int vk;
        const char *n;
    } keys[] = {{VK_SHIFT, "SHIFT"},     {VK_CONTROL, "CTRL"},   {VK_MENU, "MENU"},
                {VK_LSHIFT, "LSHIFT"},   {VK_RSHIFT, "RSHIFT"},  {VK_LCONTROL, "LCTRL"},
                {VK_RCONTROL, "RCTRL"},  {VK_LMENU, "LMENU"},    {VK_RMENU, "RMENU"}};
    out(" down=[");
    for (auto &k : keys)
        if (GetKeyState(k.vk) & 0x8000) out(" %s", k.n);
    out(" ]");
}

// Takes p in screen coordinates. The copy is needed because ScreenToClient converts in place and
// both forms are printed.
void print_point(HWND hwnd, const char *what, POINT p) {
    POINT c = p;
    ScreenToClient(hwnd, &c);
    out(" %s=(%ld,%ld)/client(%ld,%ld)", what, p.x, p.y, c.x, c.y);
}

void print_dpi(HWND hwnd) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    typedef UINT(WINAPI * DpiForWindow)(HWND);
    typedef UINT(WINAPI * DpiForSystem)(void);
    // Looked up at run time so that the program still starts where user32 lacks these functions; a
    // missing one prints as -1.
    auto for_window = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void *>(GetProcAddress(user32, "GetDpiForWindow")));
    auto for_system = reinterpret_cast<DpiForSystem>(
        reinterpret_cast<void *>(GetProcAddress(user32, "GetDpiForSystem")));
    HDC dc = GetDC(hwnd);
    out("dpi window=%d system=%d logpixelsx=%d logpixelsy=%d aware=%d\n",
        for_window ? int(for_window(hwnd)) : -1, for_system ? int(for_system()) : -1,
        GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), IsProcessDPIAware());
    ReleaseDC(hwnd, dc);
}

// The log line is finished before the switch acts, because calls such as DestroyWindow re-enter
// this procedure and would otherwise print into the middle of it.
LRESULT CALLBACK proc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    const char *n = name(m);
    if (n && m != WM_PAINT) {
        out("%6lu %s wp=0x%llX lp=0x%llX", GetTickCount() - g_start, n, (unsigned long long)wp,
            (unsigned long long)lp);
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
            // Nine bits are kept: the eight of the scan code and the extended-key flag above them.
            // A held left Ctrl with lp=0x401D0001 prints scan=0x01D prev=1; right Ctrl with
            // lp=0x011D0001 prints scan=0x11D prev=0.
            out(" scan=0x%03X prev=%d", unsigned((lp >> 16) & 0x1FF), int((lp >> 30) & 1));
            if (m != WM_CHAR && m != WM_SYSCHAR && m != WM_DEADCHAR) {
                print_key_state();
                DWORD pos = GetMessagePos();
                // The message's own position, against the pointer's present one below; they differ
                // when the pointer moved while the message waited. The casts to short keep
                // negative coordinates, so 0xFFF6 becomes -10.
                print_point(hwnd, "msgpos", POINT{(short)LOWORD(pos), (short)HIWORD(pos)});
                POINT cur;
                GetCursorPos(&cur);
                print_point(hwnd, "cursor", cur);
            }
        }
        if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_XBUTTONDOWN ||
            m == WM_XBUTTONUP || m == WM_MOUSEHOVER)
            out(" x=%d y=%d", (short)LOWORD(lp), (short)HIWORD(lp));
        // The high word is the button number and the low word the keys held: wp=0x00010020 gives
        // xbutton=1 keys=0x20.
        if (m == WM_XBUTTONDOWN || m == WM_XBUTTONUP) out(" xbutton=%d keys=0x%X", HIWORD(wp), LOWORD(wp));
        if (m == WM_MOUSEWHEEL || m == WM_MOUSEHWHEEL) {
            // Wheel messages carry screen coordinates, unlike the button and move messages above,
            // so they are converted first.
            POINT c = {(short)LOWORD(lp), (short)HIWORD(lp)};
            ScreenToClient(hwnd, &c);
            out(" delta=%d keys=0x%X client=(%ld,%ld)", (short)HIWORD(wp), LOWORD(wp), c.x, c.y);
        }
        if (m == WM_APPCOMMAND)
            out(" cmd=%d device=0x%X keys=0x%X", GET_APPCOMMAND_LPARAM(lp), GET_DEVICE_LPARAM(lp),
                GET_KEYSTATE_LPARAM(lp));
        // For WM_SETFOCUS wp is the window losing the focus, for WM_KILLFOCUS the one gaining it;
        // it may be null.
        if (m == WM_SETFOCUS || m == WM_KILLFOCUS) out(" other=%s", wp ? (HWND(wp) == hwnd ? "self" : "some") : "none");
        // GetFocus sees only this thread's windows, while GetForegroundWindow covers the whole
        // desktop, so focus=none with fg=other is normal when another program is active.
        out(" focus=%s fg=%s\n", GetFocus() == hwnd ? "self" : GetFocus() ? "other" : "none",
            GetForegroundWindow() == hwnd ? "self" : GetForegroundWindow() ? "other" : "none");
    }
    switch (m) {
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) PostQuitMessage(0);
        // Blocks the message loop, so input made meanwhile queues up and its later lines show old
        // message positions beside the current cursor.
        if (wp == 'S') Sleep(1500);
        if (wp == VK_F9) {
            POINT cur;
            GetCursorPos(&cur);
            out("%6lu F9", GetTickCount() - g_start);
            print_point(hwnd, "cursor", cur);
            out("\n");
        }
        if (wp == VK_F8) print_dpi(hwnd);
        return 0;
    case WM_KEYUP:
    // Because these stop here, DefWindowProcA does not turn Alt+F4 into a close.
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return 0;  // as the toolkit: consumed
    case WM_MOUSEMOVE:
        // A leave request is spent once WM_MOUSELEAVE has been delivered, so the flag allows one
        // request per visit of the pointer instead of one per move.
        if (g_track && !g_tracking) {
            TRACKMOUSEEVENT t = {};
            t.cbSize = sizeof t;
            t.dwFlags = TME_LEAVE;
            t.hwndTrack = hwnd;
            BOOL r = TrackMouseEvent(&t);
            g_tracking = true;
            out("%6lu TrackMouseEvent(TME_LEAVE) -> %d\n", GetTickCount() - g_start, r);
        }
        return 0;
    case WM_MOUSELEAVE:
        g_tracking = false;
        return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        // Leaving by the break instead hands the message to DefWindowProcA.
        if (!g_defx) return TRUE;
        break;
    case WM_CLOSE:
        // The count is tested after the increment: the first close gives 1 and is swallowed, the
        // second gives 2 and falls through to DestroyWindow.
        if (g_keepclose && ++g_closes == 1) return 0;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        // Marks the whole client area as valid without drawing; otherwise the system would keep
        // producing WM_PAINT.
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wp itself, so they are masked off before comparing.
        // Swallowing SC_KEYMENU keeps Alt and F10 from entering the menu loop, which would hold up
        // the main loop.
        if ((wp & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    }
    return DefWindowProcA(hwnd, m, wp, lp);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4) return 2;
    for (int i = 4; i < argc; ++i) {
        // Options may come in any order, and unknown words are ignored.
        g_track |= strcmp(argv[i], "track") == 0;
        g_keepclose |= strcmp(argv[i], "keepclose") == 0;
        g_defx |= strcmp(argv[i], "defx") == 0;
    }
    // Must be set before CreateWindowExA, since proc may already log messages during that call and
    // prints times relative to this.
    g_start = GetTickCount();
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = proc;
    wc.hInstance = inst;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "Probe";
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(0, "Probe", argv[1], WS_OVERLAPPEDWINDOW, atoi(argv[2]), atoi(argv[3]),
                                408, 327, nullptr, nullptr, inst, nullptr);
    out("layout=%p\n", (void *)GetKeyboardLayout(0));
    print_dpi(hwnd);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    out("shown\n");
    MSG msg;
    // Also stops on -1, the error result, as well as on 0 for WM_QUIT.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // What the loop itself is handed: posted input, timers, anything.
        if (msg.message != WM_PAINT)
            out("%6lu loop 0x%04X %s wp=0x%llX pt=(%ld,%ld)\n", GetTickCount() - g_start, msg.message,
                name(msg.message) ? name(msg.message) : "", (unsigned long long)msg.wParam, msg.pt.x, msg.pt.y);
        // Posts the character messages for key presses, which come back through this loop as
        // UTF-16. The class is an ANSI one, so DispatchMessageW converts them for proc: with code
        // page 1252 a euro sign shows as 0x20AC in the loop line and 0x80 in proc's.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    out("end\n");
    return 0;
}
