// Placement probe: a manual Windows program that measures what the platform
// does with a maximised window taken to fullscreen and back, with sizes at
// the ends of the int range, and with a message sent from another thread
// while the window's thread waits in GetMessageA. Every message the window
// procedure sees is logged with the call it arrived inside.
//
//   tools/event-printer/run-placement [OUTDIR]
//
// FINDINGS.md section p is what it showed. With letters (run-placement
// OUTDIR LETTERS) only those cases run: the ways back from a fullscreen
// entered maximised (Y S M P), a hidden maximised window shown again (H W).
#include <windows.h>

#include <climits>
#include <cstdio>

namespace {

// Logs window messages against the call that caused them. CALL prints a call's text, keeps it in
// g_inside while the call runs and prints the result; proc adds g_inside to each message it logs,
// so a message delivered during a call can be told from one that pump fetched later, and dump
// reads the window's state between steps. With letters, main gives each one a fresh window in
// variant or hidden_maximised; without, one window goes through all the sections, each starting
// from the state the last one left.
HWND g_hwnd;
// The label "-" means that no labelled call is running, which also covers calls made without CALL.
// Only the window's thread touches it: a message sent from another thread still runs proc on the
// thread that owns the window.
const char *g_inside = "-";

// Doubles as the filter of the log: proc prints nothing for a message that gets null here. A
// message needs a case of its own to be seen.
const char *name_of(UINT m) {
    switch (m) {
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_GETMINMAXINFO: return "WM_GETMINMAXINFO";
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_STYLECHANGING: return "WM_STYLECHANGING";
    case WM_STYLECHANGED: return "WM_STYLECHANGED";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_PAINT: return "WM_PAINT";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_USER: return "WM_USER";
    case WM_USER + 1: return "WM_USER+1";
    case WM_USER + 2: return "WM_USER+2";
    default: return nullptr;
    }
}

// Logs before DefWindowProcA runs, so the WM_WINDOWPOSCHANGING and WM_GETMINMAXINFO figures are
// those that came in, not what default handling makes of them. It works on its hwnd argument,
// since g_hwnd is still null while the first window is being created and the huge and far windows
// never become g_hwnd.
LRESULT CALLBACK proc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    const char *n = name_of(m);
    if (n) {
        printf("    %s wp=0x%llx lp=0x%llx inside %s", n, (unsigned long long)wp,
               (unsigned long long)lp, g_inside);
        // The message carries 16 bits for each side. The width is read as unsigned and the height
        // as signed: lp=0xFFFF0064 prints as 100 x -1.
        if (m == WM_SIZE) printf(" (%d x %d)", (int)(lp & 0xFFFF), (int)(short)((lp >> 16) & 0xFFFF));
        if (m == WM_WINDOWPOSCHANGED || m == WM_WINDOWPOSCHANGING) {
            const WINDOWPOS *p = (const WINDOWPOS *)lp;
            printf(" (%d,%d %dx%d flags 0x%x)", p->x, p->y, p->cx, p->cy, p->flags);
        }
        if (m == WM_GETMINMAXINFO) {
            const MINMAXINFO *i = (const MINMAXINFO *)lp;
            printf(" (maxsize %ldx%ld maxpos %ld,%ld mintrack %ldx%ld maxtrack %ldx%ld)",
                   i->ptMaxSize.x, i->ptMaxSize.y, i->ptMaxPosition.x, i->ptMaxPosition.y,
                   i->ptMinTrackSize.x, i->ptMinTrackSize.y, i->ptMaxTrackSize.x, i->ptMaxTrackSize.y);
        }
        printf("\n");
        fflush(stdout);
    }
    // Without ValidateRect the update region would stay, the system would keep producing WM_PAINT
    // and the inner loop of pump would never run dry.
    if (m == WM_PAINT) {
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    // Runs for every window of the class, so destroying any of them leaves a WM_QUIT for the
    // thread. pump takes it out without stopping.
    if (m == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, m, wp, lp);
}

// The client rectangle starts at 0,0, so its right and bottom are the size. GetWindowPlacement
// needs length set beforehand. That call can itself change the normal rectangle under Wine, as
// noted at variant, so where a dump stands among the steps matters.
void dump(const char *what) {
    RECT w = {}, c = {};
    GetWindowRect(g_hwnd, &w);
    GetClientRect(g_hwnd, &c);
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    GetWindowPlacement(g_hwnd, &p);
    printf("  [%s] style 0x%08lx zoomed %d visible %d window (%ld,%ld)-(%ld,%ld) %ldx%ld client %ldx%ld"
           " placement showCmd %u flags %u normal (%ld,%ld)-(%ld,%ld) %ldx%ld\n",
           what, (unsigned long)GetWindowLongA(g_hwnd, GWL_STYLE), IsZoomed(g_hwnd) ? 1 : 0,
           IsWindowVisible(g_hwnd) ? 1 : 0, w.left, w.top, w.right, w.bottom, w.right - w.left,
           w.bottom - w.top, c.right, c.bottom, p.showCmd, p.flags, p.rcNormalPosition.left,
           p.rcNormalPosition.top, p.rcNormalPosition.right, p.rcNormalPosition.bottom,
           p.rcNormalPosition.right - p.rcNormalPosition.left,
           p.rcNormalPosition.bottom - p.rcNormalPosition.top);
    fflush(stdout);
}

// Handles messages for at least ms milliseconds. Sent messages reach proc inside PeekMessageA and
// posted ones inside DispatchMessageA, hence the switching label. The unsigned difference survives
// a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms. The time is checked only once the
// queue is empty.
void pump(DWORD ms) {
    g_inside = "PeekMessageA";
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            g_inside = "DispatchMessageA";
            DispatchMessageA(&msg);
            g_inside = "PeekMessageA";
        }
        Sleep(10);
    }
    g_inside = "-";
}

// A macro because #expr needs the source text, in which names such as SW_HIDE stay unexpanded. The
// first flush gets the call into the log even if it never returns. expr is evaluated once, and r_
// is named so that an expr using the caller's r, as AdjustWindowRect does in main, still finds it.
// The do/while makes it one statement, which the unbraced if/else in hidden_maximised needs.
#define CALL(expr)                                             \
    do {                                                       \
        printf("%s\n", #expr);                                 \
        fflush(stdout);                                        \
        g_inside = #expr;                                      \
        long long r_ = (long long)(expr);                      \
        g_inside = "-";                                        \
        printf("  -> %lld (0x%llx)\n", r_, (unsigned long long)r_); \
        fflush(stdout);                                        \
    } while (0)

// Fills both outputs before touching the style, as afterwards they would describe the fullscreen
// window. Style 0 drops the frame, WS_MAXIMIZE and WS_VISIBLE together, and SWP_SHOWWINDOW makes
// the window visible again.
void fullscreen(RECT *saved, WINDOWPLACEMENT *placement) {
    placement->length = sizeof *placement;
    CALL(GetWindowPlacement(g_hwnd, placement));
    CALL(GetWindowRect(g_hwnd, saved));
    CALL(SetWindowLongA(g_hwnd, GWL_STYLE, 0));
    dump("style 0");
    CALL(SetWindowPos(g_hwnd, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN), SWP_SHOWWINDOW));
    dump("fullscreen");
    pump(200);
}

// The toolkit's way back, asked for the client size read before fullscreen.
void back(const RECT &saved, int client_w, int client_h) {
    // WS_OVERLAPPEDWINDOW does not contain WS_MAXIMIZE, so a window that was maximised comes back
    // as a normal one, only with the maximised size.
    CALL(SetWindowLongA(g_hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW));
    dump("style back");
    RECT f = {0, 0, client_w, client_h};
    // Turns the client size into an outer size. The left and top edges go negative, so the size is
    // a difference: if the result is (-4,-23)-(1028,772), the window is 1032 x 795.
    AdjustWindowRect(&f, WS_OVERLAPPEDWINDOW, FALSE);
    // HWND_NOTOPMOST undoes the topmost state set by fullscreen, and SWP_FRAMECHANGED makes the
    // system work out the frame again for the new style.
    CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, saved.left, saved.top, f.right - f.left, f.bottom - f.top,
                      SWP_SHOWWINDOW | SWP_FRAMECHANGED));
    dump("back");
    pump(200);
}

// The 300 ms let main get into its 600 ms Sleep first. SendMessageA then blocks until the window's
// thread fetches messages, so the second line shows when the call was answered.
DWORD WINAPI sender(void *) {
    Sleep(300);
    printf("  (other thread: SendMessageA WM_USER+1)\n");
    fflush(stdout);
    SendMessageA(g_hwnd, WM_USER + 1, 7, 0);
    printf("  (other thread: SendMessageA returned)\n");
    fflush(stdout);
    return 0;
}

// One way back from a fullscreen entered from the maximised state, tried on
// a window fresh from SW_MAXIMIZE; no GetWindowPlacement in between, since
// Wine's answer to it rewrites the normal rectangle of a window that is not
// maximised at that moment.
void variant(char which) {
    // Sets a known normal rectangle before maximising. The steps up to the switch run without
    // CALL, so their messages are logged as inside "-" or inside pump's calls.
    SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, 1032, 795, SWP_SHOWWINDOW);
    pump(300);
    ShowWindow(g_hwnd, SW_MAXIMIZE);
    pump(300);
    RECT c = {};
    GetClientRect(g_hwnd, &c);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    // Read while the window is still maximised, so it holds both the maximised show command and
    // the normal rectangle that the ways back try to recover.
    GetWindowPlacement(g_hwnd, &placement);
    printf("\n== variant %c: saved placement showCmd %u flags %u min (%ld,%ld) max (%ld,%ld)\n", which,
           placement.showCmd, placement.flags, placement.ptMinPosition.x, placement.ptMinPosition.y,
           placement.ptMaxPosition.x, placement.ptMaxPosition.y);
    RECT saved;
    GetWindowRect(g_hwnd, &saved);
    SetWindowLongA(g_hwnd, GWL_STYLE, 0);
    SetWindowPos(g_hwnd, HWND_TOPMOST, 0, 0, 1280, 1024, SWP_SHOWWINDOW);
    pump(300);
    RECT f = {0, 0, c.right, c.bottom};
    AdjustWindowRect(&f, WS_OVERLAPPEDWINDOW, FALSE);
    // The four ways share the same SetWindowPos and differ in the style bit and in what follows
    // it. A letter without a case of its own runs as 'P', though the heading prints the letter
    // given.
    switch (which) {
    case 'Y':  // the plain way back, then maximise, then the normal rectangle
        CALL(SetWindowLongA(g_hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW));
        CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, saved.left, saved.top, f.right - f.left, f.bottom - f.top,
                          SWP_SHOWWINDOW | SWP_FRAMECHANGED));
        CALL(ShowWindow(g_hwnd, SW_MAXIMIZE));
        // This also asks for the maximised state again, since the saved showCmd was read from a
        // maximised window.
        CALL(SetWindowPlacement(g_hwnd, &placement));
        break;
    case 'S':  // the maximised bit in the style, the plain SetWindowPos, the normal rectangle
        // The only way that puts WS_MAXIMIZE in the style directly, the bit that IsZoomed reports,
        // rather than leaving it to ShowWindow or SetWindowPlacement.
        CALL(SetWindowLongA(g_hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE));
        CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, saved.left, saved.top, f.right - f.left, f.bottom - f.top,
                          SWP_SHOWWINDOW | SWP_FRAMECHANGED));
        CALL(SetWindowPlacement(g_hwnd, &placement));
        break;
    case 'M':  // the plain way back, then only SW_MAXIMIZE
        CALL(SetWindowLongA(g_hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW));
        CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, saved.left, saved.top, f.right - f.left, f.bottom - f.top,
                          SWP_SHOWWINDOW | SWP_FRAMECHANGED));
        CALL(ShowWindow(g_hwnd, SW_MAXIMIZE));
        break;
    default:  // 'P': the plain way back, then SetWindowPlacement alone
        CALL(SetWindowLongA(g_hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW));
        CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, saved.left, saved.top, f.right - f.left, f.bottom - f.top,
                          SWP_SHOWWINDOW | SWP_FRAMECHANGED));
        CALL(SetWindowPlacement(g_hwnd, &placement));
        break;
    }
    // Asked before and after pumping, so a state that changes only once messages are handled shows
    // up as a difference.
    printf("  zoomed right after: %d\n", IsZoomed(g_hwnd) ? 1 : 0);
    pump(600);
    printf("  zoomed after 600 ms of pumping: %d\n", IsZoomed(g_hwnd) ? 1 : 0);
    dump("after the way back");
    // Restoring reveals the normal rectangle. If it survived, the dump shows the window at
    // (128,128)-(1160,923), that is 128+1032 and 128+795.
    CALL(ShowWindow(g_hwnd, SW_RESTORE));
    pump(300);
    dump("restored");
}

// A maximised window hidden and shown again: 'H' with SW_SHOWNORMAL (what
// twShowWindow(1) calls), 'W' with SW_SHOW.
void hidden_maximised(char which) {
    // SW_SHOWNORMAL asks for the normal state as well as for visibility, SW_SHOW for visibility
    // alone. The zoomed value printed before and after the second ShowWindow tells whether the
    // maximised state outlived the hiding and the showing.
    SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, 1032, 795, SWP_SHOWWINDOW);
    pump(300);
    ShowWindow(g_hwnd, SW_MAXIMIZE);
    pump(300);
    printf("\n== variant %c: maximised, hidden, shown with %s\n", which, which == 'H' ? "SW_SHOWNORMAL" : "SW_SHOW");
    CALL(ShowWindow(g_hwnd, SW_HIDE));
    pump(300);
    printf("  zoomed %d visible %d\n", IsZoomed(g_hwnd) ? 1 : 0, IsWindowVisible(g_hwnd) ? 1 : 0);
    if (which == 'H')
        CALL(ShowWindow(g_hwnd, SW_SHOWNORMAL));
    else
        CALL(ShowWindow(g_hwnd, SW_SHOW));
    pump(300);
    printf("  zoomed %d visible %d\n", IsZoomed(g_hwnd) ? 1 : 0, IsWindowVisible(g_hwnd) ? 1 : 0);
    dump("shown again");
}

}  // namespace

int main(int argc, char **argv) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "Tarnwick";
    RegisterClassExA(&wc);
    printf("screen %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (argc > 1) {  // the ways back only, one fresh window each
        for (const char *v = argv[1]; *v; ++v) {
            g_hwnd = CreateWindowExA(0, "Tarnwick", "tarnwick test", WS_OVERLAPPEDWINDOW, 128, 128, 1032,
                                     795, nullptr, nullptr, wc.hInstance, nullptr);
            ShowWindow(g_hwnd, SW_SHOWNORMAL);
            pump(300);
            if (*v == 'H' || *v == 'W')
                hidden_maximised(*v);
            else
                variant(*v);
            DestroyWindow(g_hwnd);
            // Also removes the WM_QUIT that proc posted for the destroyed window, so it does not
            // wait in the queue for the next letter.
            pump(100);
        }
        return 0;
    }

    // Labelled by hand, because CALL would keep the returned handle in a variable of its own and
    // g_hwnd needs it.
    g_inside = "CreateWindowExA";
    g_hwnd = CreateWindowExA(0, "Tarnwick", "tarnwick test", WS_OVERLAPPEDWINDOW, 128, 128, 1032, 795,
                             nullptr, nullptr, wc.hInstance, nullptr);
    CALL(ShowWindow(g_hwnd, SW_SHOWNORMAL));
    pump(300);
    dump("shown");

    printf("\n== maximise\n");
    CALL(ShowWindow(g_hwnd, SW_MAXIMIZE));
    // Dumped before and after pumping, which separates what ShowWindow does at once from what
    // comes only with later messages.
    dump("maximised");
    pump(300);
    dump("maximised, pumped");

    printf("\n== fullscreen from maximised, and back the plain way\n");
    RECT c = {};
    // Taken while maximised; back gives the window this client size again.
    GetClientRect(g_hwnd, &c);
    RECT saved;
    WINDOWPLACEMENT placement;
    fullscreen(&saved, &placement);
    back(saved, c.right, c.bottom);
    printf("\n== then SetWindowPlacement with what was read before fullscreen\n");
    // Comes after the plain way back, so the two dumps that follow show what the saved placement
    // adds to it.
    CALL(SetWindowPlacement(g_hwnd, &placement));
    dump("placement set");
    pump(300);
    dump("placement set, pumped");
    printf("\n== restore\n");
    CALL(ShowWindow(g_hwnd, SW_RESTORE));
    dump("restored");
    pump(300);

    printf("\n== the plain way alone: maximise, fullscreen, back, restore\n");
    // The same trip without SetWindowPlacement: SW_RESTORE now meets a window that back left with
    // a style lacking WS_MAXIMIZE.
    CALL(ShowWindow(g_hwnd, SW_MAXIMIZE));
    GetClientRect(g_hwnd, &c);
    fullscreen(&saved, &placement);
    back(saved, c.right, c.bottom);
    CALL(ShowWindow(g_hwnd, SW_RESTORE));
    dump("restored after the plain way");
    CALL(ShowWindow(g_hwnd, SW_SHOWNORMAL));
    dump("SW_SHOWNORMAL after the plain way");
    // Put the original normal size back for what follows.
    CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, 1032, 795, SWP_SHOWWINDOW));

    printf("\n== a normal round trip, for comparison\n");
    GetClientRect(g_hwnd, &c);
    fullscreen(&saved, &placement);
    back(saved, c.right, c.bottom);
    dump("normal round trip");

    printf("\n== sizes at the ends of the int range\n");
    // The right and bottom edges are already the largest value a LONG holds, so there is no room
    // for a frame to be added to them.
    RECT r = {0, 0, INT_MAX, INT_MAX};
    CALL(AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE));
    printf("  AdjustWindowRect(0,0,INT_MAX,INT_MAX) -> (%ld,%ld)-(%ld,%ld)\n", r.left, r.top, r.right, r.bottom);
    // The right edge lands exactly on the limit: 128 + (INT_MAX - 128) = INT_MAX. The negative
    // width in the next call is 8 above INT_MIN.
    CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, INT_MAX - 128, 100, SWP_SHOWWINDOW));
    dump("SetWindowPos INT_MAX-128 wide");
    CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, -2147483640, 100, SWP_SHOWWINDOW));
    dump("SetWindowPos negative width");
    CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, 0, 0, SWP_SHOWWINDOW));
    dump("SetWindowPos 0x0");
    SetWindowLongA(g_hwnd, GWL_STYLE, 0);
    CALL(SetWindowPos(g_hwnd, HWND_TOPMOST, 0, 0, INT_MAX, INT_MAX, SWP_SHOWWINDOW));
    dump("style 0, SetWindowPos INT_MAX x INT_MAX");
    // Gives the window its frame and usual rectangle back, as the thread tests below go on using
    // it.
    SetWindowLongA(g_hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW);
    CALL(SetWindowPos(g_hwnd, HWND_NOTOPMOST, 128, 128, 1032, 795, SWP_SHOWWINDOW | SWP_FRAMECHANGED));
    {
        g_inside = "CreateWindowExA(huge)";
        // Position plus size again comes to INT_MAX on both axes, and the far window below reaches
        // it with INT_MAX - 5 + 5. Both use the same class, so proc logs their messages too.
        HWND huge = CreateWindowExA(0, "Tarnwick", "huge", WS_OVERLAPPEDWINDOW, 100, 100, INT_MAX - 100,
                                    INT_MAX - 100, nullptr, nullptr, wc.hInstance, nullptr);
        g_inside = "-";
        RECT hw = {};
        GetWindowRect(huge, &hw);
        printf("  CreateWindowExA(100,100, INT_MAX-100 x INT_MAX-100) -> %p window (%ld,%ld)-(%ld,%ld)\n",
               (void *)huge, hw.left, hw.top, hw.right, hw.bottom);
        DestroyWindow(huge);
        g_inside = "CreateWindowExA(far)";
        HWND far_ = CreateWindowExA(0, "Tarnwick", "far", WS_OVERLAPPEDWINDOW, INT_MAX - 5, 100, 5, 795,
                                    nullptr, nullptr, wc.hInstance, nullptr);
        g_inside = "-";
        GetWindowRect(far_, &hw);
        printf("  CreateWindowExA(INT_MAX-5,100, 5 x 795) -> %p window (%ld,%ld)-(%ld,%ld)\n", (void *)far_,
               hw.left, hw.top, hw.right, hw.bottom);
        DestroyWindow(far_);
    }
    // Clears out what the two destroyed windows left, their WM_QUIT included, before the queue is
    // used for the next test.
    pump(100);

    printf("\n== a message sent from another thread while a posted one waits\n");
    // Posted before the thread starts, so both kinds of message are waiting when GetMessageA is
    // called. Sent messages are handled first: WM_USER+1 should be logged inside GetMessageA,
    // which then returns the posted one, 0x402.
    PostMessageA(g_hwnd, WM_USER + 2, 0, 0);
    HANDLE t = CreateThread(nullptr, 0, sender, nullptr, 0, nullptr);
    // Sleep does not deliver sent messages, so the one sent after about 300 ms stays pending for
    // the rest of the 600.
    Sleep(600);  // the other thread's send is pending now
    MSG msg;
    g_inside = "GetMessageA";
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    g_inside = "-";
    printf("  GetMessageA -> %d message 0x%x\n", got, msg.message);
    DispatchMessageA(&msg);
    // Gives the sender up to two seconds to print its last line before the next section starts.
    WaitForSingleObject(t, 2000);

    printf("\n== a destroy sent from another thread while a posted one waits\n");
    PostMessageA(g_hwnd, WM_USER, 0, 0);
    // A local struct, because a function cannot be defined inside main but a static member can. It
    // sends WM_DESTROY itself, since DestroyWindow does not work on another thread's window; proc
    // answers with PostQuitMessage while the window goes on existing.
    struct Destroyer {
        static DWORD WINAPI run(void *) {
            Sleep(300);
            SendMessageA(g_hwnd, WM_DESTROY, 0, 0);
            return 0;
        }
    };
    t = CreateThread(nullptr, 0, Destroyer::run, nullptr, 0, nullptr);
    Sleep(600);
    g_inside = "GetMessageA";
    // Shows which comes out first when a quit is requested during the wait: the posted WM_USER
    // gives 1 and message 0x400, WM_QUIT would give 0 and 0x12.
    got = GetMessageA(&msg, nullptr, 0, 0);
    g_inside = "-";
    printf("  GetMessageA -> %d message 0x%x\n", got, msg.message);
    WaitForSingleObject(t, 2000);
    printf("done\n");
    return 0;
}
