// Event printer: a manual Windows program that walks one window through the
// life the toolkit gives its own (probe window, creation, context, showing,
// painting, resizing, fullscreen and back, keyboard and mouse, closing) and
// logs every message the platform delivers on the way, nested under the API
// call or the message it arrived inside. Run it under Wine with
// tools/event-printer/run; FINDINGS.md beside it is what it showed.
//
// Reading the log: each message line is "hwnd MESSAGE wp=.. lp=.. decoded";
// what is indented under a line arrived while that call or message was being
// handled. The window procedure passes every message to DefWindowProcA unless
// the line says otherwise, so anything nested under a message came out of
// DefWindowProcA. "-> x" is the result. Messages to windows other than the
// main one (the probe window, Wine's IME window) come from thread hooks and
// are marked "[hook]".
//
// Arguments (any order):
//   get         pump with GetMessageA instead of PeekMessageA
//   validate    answer the very first WM_PAINT with ValidateRect, as the
//               toolkit does, instead of leaving it invalid for a while to
//               see whether it comes again
//   sync=DIR    before each step that needs the outside world, log a line
//               "SYNC tag | command ; command" and pump until DIR/tag exists;
//               the driver script runs the commands (xdotool, screenshots)
//               and creates the file. Without it those steps are skipped.
//   launch=MS   wall-clock time in Unix milliseconds at which the driver
//               started wine, to report the time to the first SwapBuffers.

#include <windows.h>
#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---------------------------------------------------------------- output

HANDLE g_out;
// Both must be set before the first line is written, since emit_line stamps its lines with now_ms.
// main fills them before anything else.
LARGE_INTEGER g_freq, g_t0;
// Null until the CreateWindowExA call returns, so messages that arrive during creation are tagged
// with handle and class instead of "main" or "temp".
HWND g_main, g_temp;

// Milliseconds since main started. With a counter of 10,000,000 ticks a second, 25,000 ticks give
// 25000 * 1000 / 10000000 = 2.5.
double now_ms() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart - g_t0.QuadPart) * 1000.0 / double(g_freq.QuadPart);
}

// A FILETIME counts 100 ns steps from 1601, so dividing by 10000 gives milliseconds, and the
// constant is the span from 1601 to 1970 in milliseconds. A file time of 116444736000000000
// becomes 11644473600000 and then 0, the Unix epoch.
long long unix_ms() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return (long long)(u.QuadPart / 10000ULL) - 11644473600000LL;
}

// Goes straight to the handle without a C runtime buffer, so the log is complete up to the last
// line even if the process dies, and the driver sees a SYNC line at once.
void write_raw(const char* s) {
    DWORD n;
    WriteFile(g_out, s, DWORD(strlen(s)), &n, nullptr);
}

// Scopes are the nesting: an API call, a message being handled, a pump wait.
// A scope's opening line is held back until something nests inside it, so
// a call that delivered nothing prints as one line with its result, and a
// quiet scope (an empty PeekMessageA in a polling loop) prints nothing.
struct Scope {
    // The opening text without a result. scope_end prints it again in front of the result, and
    // hook_after looks at its first characters to recognise a scope that a hook opened.
    char text[768];
    double start;
    bool opened;  // opening line already written with " {"
    // Set for the pump's own calls, which would otherwise fill the log. Once something nests
    // inside, the scope prints like any other.
    bool quiet;
};
// Entries 0 to g_depth - 1 are open, outermost first. An entry's index is also the indentation of
// its line.
Scope g_scopes[64];
int g_depth;

void emit_line(int depth, const char* text) {
    char buf[1024];
    int n = snprintf(buf, sizeof buf, "%10.3f ", now_ms());
    // Two spaces a level. Stopping at 900 leaves at least 120 bytes of the buffer for the text,
    // however deep the nesting.
    for (int i = 0; i < depth && n < 900; i++) buf[n++] = ' ', buf[n++] = ' ';
    snprintf(buf + n, sizeof buf - n, "%s\n", text);
    write_raw(buf);
}

// Before anything is written at the current depth, the enclosing scopes
// whose openings are still held back get written, outermost first.
void open_pending() {
    // Scope i is written at depth i, so the late opening lines get the indentation they would have
    // had at once. Their time stamp is that of this moment, not of the call; the duration on the
    // closing line is counted from s.start.
    for (int i = 0; i < g_depth; i++) {
        if (!g_scopes[i].opened) {
            char buf[800];
            snprintf(buf, sizeof buf, "%s {", g_scopes[i].text);
            emit_line(i, buf);
            g_scopes[i].opened = true;
        }
    }
}

// The line belongs inside the innermost open scope, so the scopes around it are opened first. This
// is what turns a quiet scope into a printed one.
void logf(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    open_pending();
    emit_line(g_depth, buf);
}

// A heading goes to the left margin whatever the depth, after a blank line.
void phase(const char* name) {
    char buf[256];
    snprintf(buf, sizeof buf, "==== %s", name);
    open_pending();
    write_raw("\n");
    emit_line(0, buf);
}

// Must be paired with one scope_end in reverse order of opening. Nothing is written here, only the
// text and the start time are kept.
void scope_begin(bool quiet, const char* fmt, ...) {
    Scope& s = g_scopes[g_depth++];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(s.text, sizeof s.text, fmt, ap);
    va_end(ap);
    s.start = now_ms();
    s.opened = false;
    s.quiet = quiet;
}

// `shown` forces a quiet scope to print (it retrieved something).
void scope_end(bool shown, const char* fmt, ...) {
    // The result is formatted before the scope is popped. Its text should begin with its own
    // space, as in " -> 1", because it is joined directly to the scope's text.
    char result[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(result, sizeof result, fmt, ap);
    va_end(ap);
    // Popped before printing, so g_depth is now this scope's own level and open_pending below
    // opens only its parents. The reference stays good, since nothing pushes a new scope before
    // the last use of s.
    Scope& s = g_scopes[--g_depth];
    double took = now_ms() - s.start;
    char buf[1400];
    // Three outcomes: a scope with nested lines gets a closing "}" line, quiet or not; one without
    // them prints as a single line; a quiet one without them, and not forced, leaves no trace and
    // does not open its parents either.
    if (s.opened) {
        snprintf(buf, sizeof buf, "} %s%s [%.3f ms]", s.text, result, took);
        emit_line(g_depth, buf);
    } else if (!s.quiet || shown) {
        open_pending();
        snprintf(buf, sizeof buf, "%s%s [%.3f ms]", s.text, result, took);
        emit_line(g_depth, buf);
    }
}

// Runs one platform call as a scope; the result prints as a hex number.
template <class F>
auto call(const char* what, F f) -> decltype(f()) {
    // The text goes through "%s", so a percent sign in it is not taken as a format.
    scope_begin(false, "%s", what);
    // Messages that the platform delivers while f runs are logged one level deeper, because the
    // scope is open around it. The result must be convertible to an integer, which handles,
    // pointers, BOOL and counts are, but void is not.
    auto r = f();
    scope_end(false, " -> 0x%llx", (unsigned long long)(ULONG_PTR)r);
    return r;
}

// ---------------------------------------------------------- message names

struct Name {
    UINT id;
    const char* name;
};
// msg_name searches from the top and takes the first match, so the order is free. A message left
// out here still gets logged, by number.
const Name kMessages[] = {
    {0x0000, "WM_NULL"}, {0x0001, "WM_CREATE"}, {0x0002, "WM_DESTROY"}, {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"}, {0x0006, "WM_ACTIVATE"}, {0x0007, "WM_SETFOCUS"},
    {0x0008, "WM_KILLFOCUS"}, {0x000A, "WM_ENABLE"}, {0x000B, "WM_SETREDRAW"},
    {0x000C, "WM_SETTEXT"}, {0x000D, "WM_GETTEXT"}, {0x000E, "WM_GETTEXTLENGTH"},
    {0x000F, "WM_PAINT"}, {0x0010, "WM_CLOSE"}, {0x0011, "WM_QUERYENDSESSION"},
    {0x0012, "WM_QUIT"}, {0x0013, "WM_QUERYOPEN"}, {0x0014, "WM_ERASEBKGND"},
    {0x0015, "WM_SYSCOLORCHANGE"}, {0x0016, "WM_ENDSESSION"}, {0x0018, "WM_SHOWWINDOW"},
    {0x001A, "WM_SETTINGCHANGE"}, {0x001C, "WM_ACTIVATEAPP"}, {0x001D, "WM_FONTCHANGE"},
    {0x001F, "WM_CANCELMODE"}, {0x0020, "WM_SETCURSOR"}, {0x0021, "WM_MOUSEACTIVATE"},
    {0x0022, "WM_CHILDACTIVATE"}, {0x0024, "WM_GETMINMAXINFO"}, {0x0026, "WM_PAINTICON"},
    {0x0027, "WM_ICONERASEBKGND"}, {0x0030, "WM_SETFONT"}, {0x0031, "WM_GETFONT"},
    {0x0037, "WM_QUERYDRAGICON"}, {0x003D, "WM_GETOBJECT"}, {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"}, {0x004A, "WM_COPYDATA"},
    {0x0050, "WM_INPUTLANGCHANGEREQUEST"}, {0x0051, "WM_INPUTLANGCHANGE"},
    {0x0055, "WM_NOTIFYFORMAT"}, {0x007B, "WM_CONTEXTMENU"}, {0x007C, "WM_STYLECHANGING"},
    {0x007D, "WM_STYLECHANGED"}, {0x007E, "WM_DISPLAYCHANGE"}, {0x007F, "WM_GETICON"},
    {0x0080, "WM_SETICON"}, {0x0081, "WM_NCCREATE"}, {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"}, {0x0084, "WM_NCHITTEST"}, {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"}, {0x0087, "WM_GETDLGCODE"}, {0x0088, "WM_SYNCPAINT"},
    {0x00A0, "WM_NCMOUSEMOVE"}, {0x00A1, "WM_NCLBUTTONDOWN"}, {0x00A2, "WM_NCLBUTTONUP"},
    {0x00A4, "WM_NCRBUTTONDOWN"}, {0x00A5, "WM_NCRBUTTONUP"}, {0x00A7, "WM_NCMBUTTONDOWN"},
    {0x00A8, "WM_NCMBUTTONUP"}, {0x00FF, "WM_INPUT"}, {0x0100, "WM_KEYDOWN"},
    {0x0101, "WM_KEYUP"}, {0x0102, "WM_CHAR"}, {0x0103, "WM_DEADCHAR"},
    {0x0104, "WM_SYSKEYDOWN"}, {0x0105, "WM_SYSKEYUP"}, {0x0106, "WM_SYSCHAR"},
    {0x0107, "WM_SYSDEADCHAR"}, {0x0109, "WM_UNICHAR"}, {0x010D, "WM_IME_STARTCOMPOSITION"},
    {0x010E, "WM_IME_ENDCOMPOSITION"}, {0x010F, "WM_IME_COMPOSITION"},
    {0x0111, "WM_COMMAND"}, {0x0112, "WM_SYSCOMMAND"}, {0x0113, "WM_TIMER"},
    {0x0116, "WM_INITMENU"}, {0x0117, "WM_INITMENUPOPUP"}, {0x011F, "WM_MENUSELECT"},
    {0x0120, "WM_MENUCHAR"}, {0x0121, "WM_ENTERIDLE"}, {0x0125, "WM_UNINITMENUPOPUP"},
    {0x0127, "WM_CHANGEUISTATE"}, {0x0128, "WM_UPDATEUISTATE"}, {0x0129, "WM_QUERYUISTATE"},
    {0x0200, "WM_MOUSEMOVE"}, {0x0201, "WM_LBUTTONDOWN"}, {0x0202, "WM_LBUTTONUP"},
    {0x0203, "WM_LBUTTONDBLCLK"}, {0x0204, "WM_RBUTTONDOWN"}, {0x0205, "WM_RBUTTONUP"},
    {0x0206, "WM_RBUTTONDBLCLK"}, {0x0207, "WM_MBUTTONDOWN"}, {0x0208, "WM_MBUTTONUP"},
    {0x0209, "WM_MBUTTONDBLCLK"}, {0x020A, "WM_MOUSEWHEEL"}, {0x020B, "WM_XBUTTONDOWN"},
    {0x020C, "WM_XBUTTONUP"}, {0x020E, "WM_MOUSEHWHEEL"}, {0x0210, "WM_PARENTNOTIFY"},
    {0x0211, "WM_ENTERMENULOOP"}, {0x0212, "WM_EXITMENULOOP"}, {0x0214, "WM_SIZING"},
    {0x0215, "WM_CAPTURECHANGED"}, {0x0216, "WM_MOVING"}, {0x0218, "WM_POWERBROADCAST"},
    {0x0219, "WM_DEVICECHANGE"}, {0x0231, "WM_ENTERSIZEMOVE"}, {0x0232, "WM_EXITSIZEMOVE"},
    {0x0281, "WM_IME_SETCONTEXT"}, {0x0282, "WM_IME_NOTIFY"}, {0x0283, "WM_IME_CONTROL"},
    {0x0285, "WM_IME_SELECT"}, {0x0287, "WM_IME_SYSTEM"}, {0x0286, "WM_IME_CHAR"}, {0x0290, "WM_IME_KEYDOWN"},
    {0x0291, "WM_IME_KEYUP"}, {0x02A1, "WM_MOUSEHOVER"}, {0x02A3, "WM_MOUSELEAVE"},
    {0x02E0, "WM_DPICHANGED"}, {0x030F, "WM_QUERYNEWPALETTE"}, {0x0310, "WM_PALETTEISCHANGING"},
    {0x0311, "WM_PALETTECHANGED"}, {0x0312, "WM_HOTKEY"}, {0x0317, "WM_PRINT"},
    {0x0318, "WM_PRINTCLIENT"}, {0x0319, "WM_APPCOMMAND"}, {0x031A, "WM_THEMECHANGED"},
    {0x031D, "WM_CLIPBOARDUPDATE"}, {0x031E, "WM_DWMCOMPOSITIONCHANGED"},
    {0x031F, "WM_DWMNCRENDERINGCHANGED"},
};

// Returns either a string from the table or buf, so callers must use the return value and not read
// buf, which stays unwritten after a table hit.
const char* msg_name(UINT m, char* buf, size_t size) {
    for (const Name& n : kMessages)
        if (n.id == m) return n.name;
    if (m >= 0xC000 && m <= 0xFFFF) {
        char reg[128];
        // Registered window messages share their number range and name table with clipboard
        // formats, so this call also gives the name passed to RegisterWindowMessage. If it finds
        // none, the number is printed below.
        if (GetClipboardFormatNameA(m, reg, sizeof reg) > 0) {
            snprintf(buf, size, "registered:%s(0x%04X)", reg, m);
            return buf;
        }
    }
    // Private ranges print as an offset: 0x8003 becomes WM_APP+3 and 0x0401 becomes WM_USER+1.
    // What fits neither range, such as a system message missing from the table, prints as msg_0x
    // and four digits.
    if (m >= WM_APP && m < 0xC000)
        snprintf(buf, size, "WM_APP+%u", m - WM_APP);
    else if (m >= WM_USER && m < WM_APP)
        snprintf(buf, size, "WM_USER+%u", m - WM_USER);
    else
        snprintf(buf, size, "msg_0x%04X", m);
    return buf;
}

const Name kKeys[] = {
    {VK_BACK, "VK_BACK"}, {VK_TAB, "VK_TAB"}, {VK_RETURN, "VK_RETURN"}, {VK_SHIFT, "VK_SHIFT"},
    {VK_CONTROL, "VK_CONTROL"}, {VK_MENU, "VK_MENU"}, {VK_PAUSE, "VK_PAUSE"},
    {VK_CAPITAL, "VK_CAPITAL"}, {VK_ESCAPE, "VK_ESCAPE"}, {VK_SPACE, "VK_SPACE"},
    {VK_PRIOR, "VK_PRIOR"}, {VK_NEXT, "VK_NEXT"}, {VK_END, "VK_END"}, {VK_HOME, "VK_HOME"},
    {VK_LEFT, "VK_LEFT"}, {VK_UP, "VK_UP"}, {VK_RIGHT, "VK_RIGHT"}, {VK_DOWN, "VK_DOWN"},
    {VK_INSERT, "VK_INSERT"}, {VK_DELETE, "VK_DELETE"}, {VK_LWIN, "VK_LWIN"},
    {VK_F1, "VK_F1"}, {VK_F2, "VK_F2"}, {VK_F3, "VK_F3"}, {VK_F4, "VK_F4"}, {VK_F5, "VK_F5"},
    {VK_F6, "VK_F6"}, {VK_F7, "VK_F7"}, {VK_F8, "VK_F8"}, {VK_F9, "VK_F9"},
    {VK_F10, "VK_F10"}, {VK_F11, "VK_F11"}, {VK_F12, "VK_F12"}, {VK_NUMLOCK, "VK_NUMLOCK"},
    {VK_LSHIFT, "VK_LSHIFT"}, {VK_RSHIFT, "VK_RSHIFT"}, {VK_LCONTROL, "VK_LCONTROL"},
    {VK_RCONTROL, "VK_RCONTROL"}, {VK_LMENU, "VK_LMENU"}, {VK_RMENU, "VK_RMENU"},
};

// Unlike msg_name this always fills buf.
void key_name(WPARAM vk, char* buf, size_t size) {
    for (const Name& n : kKeys)
        if (n.id == vk) {
            snprintf(buf, size, "%s", n.name);
            return;
        }
    // The virtual-key codes of digits and letters equal their ASCII codes, so 0x51 prints as 'Q'
    // whether or not Shift is held.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        snprintf(buf, size, "'%c'", char(vk));
    else
        snprintf(buf, size, "vk_0x%02X", unsigned(vk));
}

const char* hwnd_tag(HWND h, char* buf, size_t size) {
    // This test has to stay ahead of the one for g_main: before the window exists g_main is null
    // too, and a null handle would be called "main". As an insert-after value null is HWND_TOP, so
    // "after=null" means the top of the Z order.
    if (h == nullptr) return "null";
    if (h == g_main) return "main";
    if (h == g_temp) return "temp";
    // These three are small constants in place of real handles, so they are named before
    // GetClassNameA is asked about a window.
    if (h == HWND_TOPMOST) return "HWND_TOPMOST";
    if (h == HWND_NOTOPMOST) return "HWND_NOTOPMOST";
    if (h == HWND_BOTTOM) return "HWND_BOTTOM";
    char cls[64] = "";
    GetClassNameA(h, cls, sizeof cls);
    snprintf(buf, size, "%p(%s)", (void*)h, cls);
    return buf;
}

// Names the known flags in v, joined by "|", with unknown bits as one hex number at the end. For
// the SetWindowPos flags 0x17 gives NOSIZE|NOMOVE|NOZORDER|NOACTIVATE, and a value of 0 gives 0x0.
void flag_names(unsigned v, const Name* names, size_t count, char* buf, size_t size) {
    size_t n = 0;
    buf[0] = 0;
    for (size_t i = 0; i < count; i++) {
        // A name counts only if all its bits are set, which matters for masks such as WS_CAPTION
        // that consist of two. An id of 0 would match any value and is skipped.
        if (names[i].id && (v & names[i].id) == names[i].id) {
            n += snprintf(buf + n, size - n, "%s%s", n ? "|" : "", names[i].name);
            // Named bits are taken out, so a bit is reported once, and an entry placed earlier in
            // the table wins over a later one that shares bits with it.
            v &= ~names[i].id;
        }
    }
    if (v || !n) snprintf(buf + n, size - n, "%s0x%X", n ? "|" : "", v);
}

const Name kSwp[] = {
    {SWP_NOSIZE, "NOSIZE"}, {SWP_NOMOVE, "NOMOVE"}, {SWP_NOZORDER, "NOZORDER"},
    {SWP_NOREDRAW, "NOREDRAW"}, {SWP_NOACTIVATE, "NOACTIVATE"},
    {SWP_FRAMECHANGED, "FRAMECHANGED"}, {SWP_SHOWWINDOW, "SHOWWINDOW"},
    {SWP_HIDEWINDOW, "HIDEWINDOW"}, {SWP_NOCOPYBITS, "NOCOPYBITS"},
    {SWP_NOOWNERZORDER, "NOOWNERZORDER"}, {SWP_NOSENDCHANGING, "NOSENDCHANGING"},
    {SWP_DEFERERASE, "DEFERERASE"}, {SWP_ASYNCWINDOWPOS, "ASYNCWINDOWPOS"},
};
// WS_OVERLAPPEDWINDOW, 0x00CF0000, comes out as
// CAPTION|SYSMENU|THICKFRAME|MINIMIZEBOX|MAXIMIZEBOX. WS_BORDER has no entry, so a border without
// a caption shows as a hex remainder.
const Name kStyles[] = {
    {WS_POPUP, "POPUP"}, {WS_CHILD, "CHILD"}, {WS_MINIMIZE, "MINIMIZE"},
    {WS_VISIBLE, "VISIBLE"}, {WS_DISABLED, "DISABLED"}, {WS_CLIPSIBLINGS, "CLIPSIBLINGS"},
    {WS_CLIPCHILDREN, "CLIPCHILDREN"}, {WS_MAXIMIZE, "MAXIMIZE"}, {WS_CAPTION, "CAPTION"},
    {WS_SYSMENU, "SYSMENU"}, {WS_THICKFRAME, "THICKFRAME"}, {WS_MINIMIZEBOX, "MINIMIZEBOX"},
    {WS_MAXIMIZEBOX, "MAXIMIZEBOX"},
};
const Name kMk[] = {
    {MK_LBUTTON, "MK_LBUTTON"}, {MK_RBUTTON, "MK_RBUTTON"}, {MK_SHIFT, "MK_SHIFT"},
    {MK_CONTROL, "MK_CONTROL"}, {MK_MBUTTON, "MK_MBUTTON"}, {MK_XBUTTON1, "MK_XBUTTON1"},
    {MK_XBUTTON2, "MK_XBUTTON2"},
};

void rect_text(const RECT& r, char* buf, size_t size) {
    snprintf(buf, size, "(%ld,%ld)-(%ld,%ld) %ldx%ld", r.left, r.top, r.right, r.bottom,
             r.right - r.left, r.bottom - r.top);
}

// The key state that a handler would read with GetKeyState, as the toolkit
// reads it to refresh its modifier bits.
void modifiers_text(char* buf, size_t size) {
    // The high bit means held down; the low one is the toggle state and is masked off. GetKeyState
    // follows the messages this thread has retrieved, not the physical keyboard, so the text fits
    // the message being logged.
    snprintf(buf, size, "GetKeyState: SHIFT=%s CONTROL=%s MENU=%s",
             (GetKeyState(VK_SHIFT) & 0x8000) ? "down" : "up",
             (GetKeyState(VK_CONTROL) & 0x8000) ? "down" : "up",
             (GetKeyState(VK_MENU) & 0x8000) ? "down" : "up");
}

// What the arguments of the messages that matter here mean.
void decode(UINT m, WPARAM w, LPARAM l, char* buf, size_t size) {
    char a[256], b[256], c[256], d[64];
    // An empty result means there is nothing to decode, and describe then leaves out the gap in
    // front of it.
    buf[0] = 0;
    switch (m) {
    case WM_SIZE:
        snprintf(buf, size, "%s client %ux%u",
                 w == SIZE_RESTORED    ? "SIZE_RESTORED"
                 : w == SIZE_MINIMIZED ? "SIZE_MINIMIZED"
                 : w == SIZE_MAXIMIZED ? "SIZE_MAXIMIZED"
                                       : "other",
                 unsigned(LOWORD(l)), unsigned(HIWORD(l)));
        break;
    case WM_MOVE:
        // The casts to short keep the sign, since a window can lie left of or above the screen's
        // origin: 0xFFF6 must read as -10 and not 65526.
        snprintf(buf, size, "client origin (%d,%d)", short(LOWORD(l)), short(HIWORD(l)));
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* p = (const WINDOWPOS*)l;
        flag_names(p->flags, kSwp, sizeof kSwp / sizeof *kSwp, a, sizeof a);
        snprintf(buf, size, "after=%s pos=(%d,%d) size=%dx%d flags=0x%X %s",
                 hwnd_tag(p->hwndInsertAfter, d, sizeof d), p->x, p->y, p->cx, p->cy, p->flags, a);
        break;
    }
    case WM_NCCALCSIZE:
        // With wp set, lp points to three rectangles, otherwise to a single one. The labels hold
        // only on the way in: the procedure overwrites them with its answer, and describe runs
        // before that.
        if (w) {
            const NCCALCSIZE_PARAMS* p = (const NCCALCSIZE_PARAMS*)l;
            rect_text(p->rgrc[0], a, sizeof a);
            rect_text(p->rgrc[1], b, sizeof b);
            rect_text(p->rgrc[2], c, sizeof c);
            snprintf(buf, size, "new window %s | old window %s | old client %s", a, b, c);
        } else {
            rect_text(*(const RECT*)l, a, sizeof a);
            snprintf(buf, size, "window %s", a);
        }
        break;
    case WM_GETMINMAXINFO: {
        // These are the system's proposals as they arrive; changes made while the message is
        // handled do not show here.
        const MINMAXINFO* p = (const MINMAXINFO*)l;
        snprintf(buf, size, "maxsize=%ldx%ld maxpos=(%ld,%ld) mintrack=%ldx%ld maxtrack=%ldx%ld",
                 p->ptMaxSize.x, p->ptMaxSize.y, p->ptMaxPosition.x, p->ptMaxPosition.y,
                 p->ptMinTrackSize.x, p->ptMinTrackSize.y, p->ptMaxTrackSize.x, p->ptMaxTrackSize.y);
        break;
    }
    case WM_NCCREATE:
    case WM_CREATE: {
        const CREATESTRUCTA* p = (const CREATESTRUCTA*)l;
        flag_names(unsigned(p->style), kStyles, sizeof kStyles / sizeof *kStyles, a, sizeof a);
        // Hooks are shown the creation data as Wine keeps it, in UTF-16,
        // whatever the window's character set.
        char name[64] = "";
        // A zero second byte marks the text as UTF-16: "temp" is then stored as 74 00 65 00 and so
        // on, and read as plain chars it would end after the "t".
        if (p->lpszName && p->lpszName[0] && !p->lpszName[1]) {
            const wchar_t* wide = (const wchar_t*)p->lpszName;
            size_t i = 0;
            // Stops one short of the buffer to leave room for the final 0. Characters outside
            // ASCII become "?", so the log stays plain text.
            for (; i + 1 < sizeof name && wide[i]; i++) name[i] = wide[i] < 128 ? char(wide[i]) : '?';
            name[i] = 0;
        } else if (p->lpszName) {
            snprintf(name, sizeof name, "%s", p->lpszName);
        }
        snprintf(buf, size, "pos=(%d,%d) size=%dx%d style=0x%lX %s name=\"%s\"", p->x, p->y, p->cx,
                 p->cy, p->style, a, name);
        break;
    }
    case WM_SHOWWINDOW:
        snprintf(buf, size, "%s status=%ld", w ? "shown" : "hidden", (long)l);
        break;
    case WM_ACTIVATE:
        snprintf(buf, size, "%s minimized=%u other=%s",
                 LOWORD(w) == WA_ACTIVE        ? "WA_ACTIVE"
                 : LOWORD(w) == WA_CLICKACTIVE ? "WA_CLICKACTIVE"
                                               : "WA_INACTIVE",
                 unsigned(HIWORD(w)), hwnd_tag((HWND)l, a, sizeof a));
        break;
    case WM_ACTIVATEAPP:
        snprintf(buf, size, "%s", w ? "activated" : "deactivated");
        break;
    case WM_NCACTIVATE:
        snprintf(buf, size, "%s", w ? "active" : "inactive");
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        snprintf(buf, size, "other=%s", hwnd_tag((HWND)w, a, sizeof a));
        break;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED: {
        const STYLESTRUCT* p = (const STYLESTRUCT*)l;
        if (LONG(w) == GWL_STYLE) {
            flag_names(unsigned(p->styleOld), kStyles, sizeof kStyles / sizeof *kStyles, a, sizeof a);
            flag_names(unsigned(p->styleNew), kStyles, sizeof kStyles / sizeof *kStyles, b, sizeof b);
            snprintf(buf, size, "GWL_STYLE old=0x%lX %s new=0x%lX %s", p->styleOld, a, p->styleNew, b);
        } else {
            snprintf(buf, size, "GWL_EXSTYLE old=0x%lX new=0x%lX", p->styleOld, p->styleNew);
        }
        break;
    }
    case WM_SYSCOMMAND:
        // The low four bits of the command are used by the system itself, so they are masked
        // before comparing: 0xF063 still counts as SC_CLOSE, 0xF060. window_proc applies the same
        // mask.
        snprintf(buf, size, "cmd=0x%04X%s", unsigned(w & 0xFFF0),
                 (w & 0xFFF0) == SC_CLOSE     ? " SC_CLOSE"
                 : (w & 0xFFF0) == SC_KEYMENU ? " SC_KEYMENU"
                                              : "");
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        key_name(w, a, sizeof a);
        modifiers_text(b, sizeof b);
        // The fields are cut from lp: bits 0-15 repeat count, 16-23 scan code, 24 extended key, 29
        // Alt held, 30 down before, 31 being released. For Alt+Return, lp=0x201C0001 gives rep=1
        // scan=0x1C alt=1 and zeros for the rest.
        snprintf(buf, size, "%s rep=%u scan=0x%02X ext=%u alt=%u prev=%u up=%u | %s", a,
                 unsigned(l & 0xFFFF), unsigned((l >> 16) & 0xFF), unsigned((l >> 24) & 1),
                 unsigned((l >> 29) & 1), unsigned((l >> 30) & 1), unsigned((l >> 31) & 1), b);
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        modifiers_text(b, sizeof b);
        // Only printable ASCII is shown as a character. Ctrl+A arrives as 0x01 and prints as a
        // number with a blank, so that control codes do not reach the log.
        snprintf(buf, size, "char=0x%02X%s%c%s | %s", unsigned(w), w >= 32 && w < 127 ? " '" : "",
                 w >= 32 && w < 127 ? char(w) : ' ', w >= 32 && w < 127 ? "'" : "", b);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
        flag_names(unsigned(w), kMk, sizeof kMk / sizeof *kMk, a, sizeof a);
        // The position is relative to the client area and signed, so a captured drag past the left
        // or top edge shows negative values.
        snprintf(buf, size, "client (%d,%d) keys=%s", short(LOWORD(l)), short(HIWORD(l)), a);
        break;
    case WM_MOUSEWHEEL:
        // The wheel's position is in screen coordinates, unlike that of the buttons above. The
        // turn is signed: a high word of 0xFF88 is -120, one notch towards the user.
        snprintf(buf, size, "delta=%d screen (%d,%d)", short(HIWORD(w)), short(LOWORD(l)),
                 short(HIWORD(l)));
        break;
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
        snprintf(buf, size, "screen (%d,%d)", short(LOWORD(l)), short(HIWORD(l)));
        break;
    case WM_SETCURSOR:
        msg_name(HIWORD(l), b, sizeof b);
        // The hit code is signed because error codes such as HTERROR are negative. A trigger of 0
        // means that no mouse message caused this one.
        snprintf(buf, size, "hit=%d trigger=%s", short(LOWORD(l)),
                 HIWORD(l) ? msg_name(HIWORD(l), b, sizeof b) : "none");
        break;
    case WM_MOUSEACTIVATE:
        snprintf(buf, size, "hit=%d trigger=%s", short(LOWORD(l)), msg_name(HIWORD(l), b, sizeof b));
        break;
    case WM_TIMER:
        snprintf(buf, size, "id=%u", unsigned(w));
        break;
    default:
        break;
    }
}

// Builds the line that the window procedure, the hooks and the pumps share. It must run before the
// message is handled, as some arguments point to structures that the handling changes or that are
// gone afterwards.
void describe(HWND h, UINT m, WPARAM w, LPARAM l, char* buf, size_t size) {
    char nb[160], hb[96], db[640];
    decode(m, w, l, db, sizeof db);
    snprintf(buf, size, "%s %s wp=0x%llX lp=0x%llX%s%s", hwnd_tag(h, hb, sizeof hb),
             msg_name(m, nb, sizeof nb), (unsigned long long)w, (unsigned long long)l,
             db[0] ? "  " : "", db);
}

// ------------------------------------------------------ window procedure

// How the procedure answers the messages whose handling a step varies.
enum class Paint { Ignore, Validate };
enum class Close { Keep, Destroy };
// Set to Ignore only for the first pump, in phase d.
Paint g_paint = Paint::Validate;
// Keep lets the close requests of phases i and j pass without ending the program. main switches to
// Destroy for the last phase.
Close g_close = Close::Keep;
bool g_swallow_keymenu;  // answer SC_KEYMENU with 0, as the toolkit does
// Counters that the steps reset before they pump and read afterwards.
int g_paints, g_mousemoves;

// Wraps the handling of one message in a scope, so that whatever DefWindowProcA or a platform call
// sends from here is logged beneath it. Messages recurse into this function, which is how the
// nesting builds up. The answer is 0 unless DefWindowProcA gives another.
LRESULT CALLBACK window_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    char d[1024];
    describe(h, m, w, l, d, sizeof d);
    scope_begin(false, "%s", d);
    LRESULT r = 0;
    const char* how = "";
    switch (m) {
    case WM_PAINT:
        g_paints++;
        if (g_paint == Paint::Validate) {
            call("ValidateRect(main, NULL)", [&] { return ValidateRect(h, nullptr); });
            how = " (handled: ValidateRect)";
        } else {
            // Nothing clears the update region on this path, so the queue goes on producing
            // WM_PAINT. Pumping must then be bounded by a count or a time.
            how = " (handled: left invalid)";
        }
        break;
    case WM_CLOSE:
        if (g_close == Close::Destroy) {
            // WM_DESTROY and its companions arrive while DestroyWindow runs and are therefore
            // logged inside this call.
            call("DestroyWindow(main)", [&] { return DestroyWindow(h); });
            how = " (handled: DestroyWindow)";
        } else {
            // Answered without DefWindowProcA, whose own answer to WM_CLOSE is to destroy the
            // window.
            how = " (handled: window kept)";
        }
        break;
    case WM_SYSCOMMAND:
        if (g_swallow_keymenu && (w & 0xFFF0) == SC_KEYMENU) {
            how = " (handled: SC_KEYMENU answered 0)";
            break;
        }
        // SC_CLOSE takes this way, so the WM_CLOSE that DefWindowProcA makes of it appears nested
        // under the command.
        r = DefWindowProcA(h, m, w, l);
        break;
    case WM_DESTROY:
        // Puts WM_QUIT in the queue; dispatch turns it into g_quit_seen, which ends the timed
        // pumps.
        PostQuitMessage(0);
        how = " (handled: PostQuitMessage(0))";
        break;
    default:
        if (m == WM_MOUSEMOVE) g_mousemoves++;
        r = DefWindowProcA(h, m, w, l);
        break;
    }
    scope_end(false, " -> 0x%llX%s", (unsigned long long)r, how);
    return r;
}

// Windows whose procedure is not ours (the probe window runs on
// DefWindowProcA itself, Wine adds an IME window) are watched through the
// thread's send hooks, which see every sent message before and after the
// procedure runs; posted messages show up where the pump retrieves them.
HHOOK g_hook_before, g_hook_after;

// The main window's own procedure logs its messages; before CreateWindowExA
// returns its handle is not known yet, so it is told apart by its class.
bool watched(HWND h) {
    // Starts empty, so a window whose class can't be read counts as watched. "TempTarnwick"
    // differs from "Tarnwick" and is watched as well. A new name for the main class must be
    // changed here too, or its messages are logged twice.
    char cls[32] = "";
    GetClassNameA(h, cls, sizeof cls);
    return strcmp(cls, "Tarnwick") != 0;
}

// Opens the scope that hook_after closes once the receiving procedure has returned. Messages sent
// in between nest inside it.
LRESULT CALLBACK hook_before(int code, WPARAM w, LPARAM l) {
    const CWPSTRUCT* p = (const CWPSTRUCT*)l;
    if (code == HC_ACTION && watched(p->hwnd)) {
        char d[1024];
        describe(p->hwnd, p->message, p->wParam, p->lParam, d, sizeof d);
        scope_begin(false, "[hook] %s", d);
    }
    return CallNextHookEx(g_hook_before, code, w, l);
}

LRESULT CALLBACK hook_after(int code, WPARAM w, LPARAM l) {
    const CWPRETSTRUCT* p = (const CWPRETSTRUCT*)l;
    // A scope is closed only if the innermost one was opened by a hook. Without the text test, a
    // message with no logged start would close the scope of an API call or of window_proc and
    // shift the nesting from there on.
    if (code == HC_ACTION && watched(p->hwnd) && g_depth > 0 &&
        strncmp(g_scopes[g_depth - 1].text, "[hook]", 6) == 0)
        scope_end(false, " -> 0x%llX", (unsigned long long)p->lResult);
    // Passed on in either case, so other hooks in the chain still run.
    return CallNextHookEx(g_hook_after, code, w, l);
}

// ------------------------------------------------------------------ pumps

bool g_use_get;
bool g_validate_first;
const char* g_sync_dir;
// Set by dispatch and never cleared. From then on pump_for returns at once, and the remaining
// waits cost no time.
bool g_quit_seen;

// The id SetTimer gave for the running GetMessageA pump, 0 at other times. log_retrieved and
// get_one use it to tell the pump's ticks from other timers.
UINT_PTR g_pump_timer;

void log_retrieved(const char* via, const MSG& msg) {
    // The timer that bounds GetMessageA waits is the pump's own, not news.
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == g_pump_timer) return;
    char d[1024];
    describe(msg.hwnd, msg.message, msg.wParam, msg.lParam, d, sizeof d);
    logf("%s retrieved: %s", via, d);
}

void dispatch(const MSG& msg) {
    // WM_QUIT belongs to no window, so it is noted here and not dispatched.
    if (msg.message == WM_QUIT) {
        g_quit_seen = true;
        return;
    }
    // Posts WM_CHAR or WM_SYSCHAR for key messages that yield a character, so those are retrieved
    // on a later turn and are not nested under the key.
    TranslateMessage(&msg);
    // Quiet, so the call shows only if the message reached a procedure that logs. A timer tick of
    // the pump prints nothing.
    scope_begin(true, "DispatchMessageA");
    DispatchMessageA(&msg);
    scope_end(false, "");
}

// One PeekMessageA(PM_REMOVE); messages the call delivered itself are logged
// under it, the one it retrieved after it, then dispatched.
bool peek_one() {
    MSG msg;
    scope_begin(true, "PeekMessageA(PM_REMOVE)");
    BOOL got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    // Closed before the retrieved message is logged and dispatched; otherwise its handling would
    // seem to happen inside PeekMessageA.
    scope_end(false, got ? " -> 1" : " -> 0");
    if (!got) return false;
    log_retrieved("PeekMessageA", msg);
    dispatch(msg);
    return true;
}

void get_one() {
    MSG msg;
    scope_begin(true, "GetMessageA");
    // Blocks until a message comes, so the caller must make sure that one will: pump_for runs a
    // timer, and phase d leaves the window invalid. For WM_QUIT the result is 0, but msg is filled
    // all the same and dispatch sees it.
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    bool ours = msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == g_pump_timer;
    // A wait that ended with the pump's own tick stays quiet; one that brought a real message is
    // printed even if nothing nested in it.
    scope_end(!ours, " -> %d", got);
    log_retrieved("GetMessageA", msg);
    dispatch(msg);
}

// Takes every message that is already there, the way the toolkit's main loop
// does before it draws. A window left invalid makes PeekMessageA hand out
// WM_PAINT for ever, so this stops after `limit` messages.
int drain(int limit = 200) {
    // Uses PeekMessageA in both pump modes, since GetMessageA would block on an empty queue.
    int n = 0;
    while (n < limit && peek_one()) n++;
    if (n == limit) logf("(drain stopped after %d messages)", limit);
    return n;
}

// Keeps pumping for `ms` milliseconds, sleeping in MsgWaitForMultipleObjects
// (which may itself deliver messages: Wine reads X events there) while the
// queue is empty. With `get`, GetMessageA blocks and a timer bounds the wait.
void pump_for(double ms, bool (*until)() = nullptr) {
    double end = now_ms() + ms;
    if (g_use_get) {
        // Without the timer GetMessageA could sleep past the end time. A tick each 20 ms wakes the
        // loop to test the time, the quit flag and `until`, so the wait may overrun by about one
        // tick.
        g_pump_timer = SetTimer(nullptr, 0, 20, nullptr);
        while (now_ms() < end && !g_quit_seen && !(until && until())) get_one();
        KillTimer(nullptr, g_pump_timer);
        g_pump_timer = 0;
        return;
    }
    while (now_ms() < end && !g_quit_seen && !(until && until())) {
        // Going back to the loop test after each message keeps the time limit in force even when
        // an invalid window supplies WM_PAINT without end.
        if (peek_one()) continue;
        double left = end - now_ms();
        if (left <= 0) break;
        // Adding 1 makes up for the cut-off fraction: with 0.4 ms left the wait is 1 ms and not 0,
        // which would spin. With a condition to watch, the wait is 20 ms, because a new file does
        // not wake the call.
        DWORD wait = until ? 20 : DWORD(left) + 1;
        scope_begin(true, "MsgWaitForMultipleObjects(QS_ALLINPUT)");
        DWORD r = MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
        scope_end(false, " -> 0x%lX", r);
    }
}

// Kept at file level because pump_for takes a plain function pointer without arguments, so
// sync_file_exists has no other way to learn the path.
char g_sync_file[MAX_PATH];
bool sync_file_exists() { return GetFileAttributesA(g_sync_file) != INVALID_FILE_ATTRIBUTES; }

// Hands the driver the commands for one step and pumps until it says done.
bool sync_step(const char* tag, const char* commands) {
    // Does nothing in a run without a driver. The result says only that the step was handed out;
    // it is also true when the driver did not answer.
    if (!g_sync_dir) return false;
    // A file of this name left from an earlier run counts as an answer and ends the step at once,
    // so the directory has to start without them, and tags must not repeat within a run.
    snprintf(g_sync_file, sizeof g_sync_file, "%s\\%s", g_sync_dir, tag);
    logf("SYNC %s | %s", tag, commands);
    long long t = unix_ms();
    logf("(unix time %lld ms; pumping until the driver is done)", t);
    // At most 20 seconds, so a driver that has stopped delays the run but does not hang it.
    pump_for(20000, sync_file_exists);
    if (!sync_file_exists()) logf("(driver did not answer %s)", tag);
    return true;
}

// ------------------------------------------------------------- reporting

void report_rects(const char* when) {
    RECT w, c;
    POINT origin = {0, 0};
    GetWindowRect(g_main, &w);
    GetClientRect(g_main, &c);
    // The client rectangle starts at (0,0) by definition, so its place on the screen has to be
    // asked for separately.
    ClientToScreen(g_main, &origin);
    char a[128], b[128], s[256];
    rect_text(w, a, sizeof a);
    rect_text(c, b, sizeof b);
    LONG style = GetWindowLongA(g_main, GWL_STYLE);
    flag_names(unsigned(style), kStyles, sizeof kStyles / sizeof *kStyles, s, sizeof s);
    // The frame widths are the gaps between the two rectangles in screen coordinates. For a window
    // (100,100)-(500,400) with its client origin at (104,123) and a client size of 392x273: left
    // 4, top 23, right 500 - (104 + 392) = 4, bottom 400 - (123 + 273) = 4.
    logf("rects %s: GetWindowRect %s, GetClientRect %s, client origin on screen (%ld,%ld), "
         "frame left=%ld top=%ld right=%ld bottom=%ld",
         when, a, b, origin.x, origin.y, origin.x - w.left, origin.y - w.top,
         w.right - (origin.x + c.right), w.bottom - (origin.y + c.bottom));
    logf("state %s: style=0x%lX %s exstyle=0x%lX visible=%d foreground=%s active=%s focus=%s", when,
         style, s, GetWindowLongA(g_main, GWL_EXSTYLE), IsWindowVisible(g_main),
         GetForegroundWindow() == g_main ? "main" : "other",
         GetActiveWindow() == g_main ? "main" : "other", GetFocus() == g_main ? "main" : "other");
}

void report_queue(const char* when) {
    DWORD s = GetQueueStatus(QS_ALLINPUT);
    logf("queue %s: GetQueueStatus(QS_ALLINPUT)=0x%08lX (pending kinds 0x%04lX)", when, s, s & 0xFFFF);
}

// Where a client point lies on the screen, for the xdotool commands.
POINT screen_point(int x, int y) {
    // Good only while the window stays where it is, so it has to be worked out after the last
    // move.
    POINT p = {x, y};
    ClientToScreen(g_main, &p);
    return p;
}

// ----------------------------------------------------------------- WGL

// The WGL_ARB_pixel_format and related values, as the extensions define them.
enum : int {
    WGL_NUMBER_PIXEL_FORMATS_ARB = 0x2000,
    WGL_DRAW_TO_WINDOW_ARB = 0x2001,
    WGL_ACCELERATION_ARB = 0x2003,
    WGL_SUPPORT_OPENGL_ARB = 0x2010,
    WGL_DOUBLE_BUFFER_ARB = 0x2011,
    WGL_PIXEL_TYPE_ARB = 0x2013,
    WGL_COLOR_BITS_ARB = 0x2014,
    WGL_RED_BITS_ARB = 0x2015,
    WGL_GREEN_BITS_ARB = 0x2017,
    WGL_BLUE_BITS_ARB = 0x2019,
    WGL_ALPHA_BITS_ARB = 0x201B,
    WGL_DEPTH_BITS_ARB = 0x2022,
    WGL_STENCIL_BITS_ARB = 0x2023,
    WGL_TYPE_RGBA_ARB = 0x202B,
    WGL_SAMPLE_BUFFERS_ARB = 0x2041,
    WGL_SAMPLES_ARB = 0x2042,
    WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB = 0x20A9,
};
typedef BOOL(WINAPI* ChooseFn)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
typedef BOOL(WINAPI* GetAttribFn)(HDC, int, int, UINT, const int*, int*);
// Filled by probe_extensions while its context is current, and used by choose_extended when that
// context is gone and the main one is not made yet.
ChooseFn g_choose;
GetAttribFn g_get_attrib;

// Serves three uses: the probe's format, the classic choice logged for comparison, and the
// descriptor that SetPixelFormat wants besides the format number. The memset leaves the fields not
// named here at 0.
PIXELFORMATDESCRIPTOR classic_descriptor() {
    PIXELFORMATDESCRIPTOR pfd;
    memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

void log_descriptor(HDC dc, int format) {
    PIXELFORMATDESCRIPTOR pfd;
    // The result is the highest format number of the device context, which is why it can be
    // printed as a total.
    int count = call("DescribePixelFormat", [&] {
        return DescribePixelFormat(dc, format, sizeof pfd, &pfd);
    });
    logf("format %d of %d: flags=0x%lX type=%d color=%d r=%d g=%d b=%d a=%d depth=%d stencil=%d "
         "accum=%d",
         format, count, pfd.dwFlags, pfd.iPixelType, pfd.cColorBits, pfd.cRedBits, pfd.cGreenBits,
         pfd.cBlueBits, pfd.cAlphaBits, pfd.cDepthBits, pfd.cStencilBits, pfd.cAccumBits);
}

// The probe: a never-shown window on DefWindowProcA, a context on it, the two
// extension entry points read, and everything taken down again.
void probe_extensions(HINSTANCE inst, int w, int h) {
    phase("probe window (class on DefWindowProcA, never shown)");
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = inst;
    wc.hIcon = wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "TempTarnwick";
    call("RegisterClassExA(TempTarnwick)", [&] { return RegisterClassExA(&wc); });
    char what[128];
    snprintf(what, sizeof what, "CreateWindowExA(TempTarnwick, \"temp\", WS_OVERLAPPEDWINDOW, 0,0, %dx%d)", w, h);
    // g_temp is assigned only when creation is over, so the messages of the creation itself show
    // handle and class in the log.
    g_temp = call(what, [&] {
        return CreateWindowExA(0, "TempTarnwick", "temp", WS_OVERLAPPEDWINDOW, 0, 0, w, h, nullptr,
                               nullptr, inst, nullptr);
    });
    report_queue("after the probe window's creation");
    HDC dc = call("GetDC(temp)", [&] { return GetDC(g_temp); });
    PIXELFORMATDESCRIPTOR pfd = classic_descriptor();
    int format = call("ChoosePixelFormat(temp dc)", [&] { return ChoosePixelFormat(dc, &pfd); });
    // A window's pixel format can be set only once, and the extended chooser can be looked up only
    // with a context current, which needs a format first. That is the reason for a separate
    // window: the main one is still free to take the format chosen later.
    call("SetPixelFormat(temp dc)", [&] { return SetPixelFormat(dc, format, &pfd); });
    HGLRC rc = call("wglCreateContext(temp dc)", [&] { return wglCreateContext(dc); });
    call("wglMakeCurrent(temp dc, rc)", [&] { return wglMakeCurrent(dc, rc); });
    // Must stay between wglMakeCurrent above and the release below, as wglGetProcAddress answers
    // only with a context current.
    g_choose = call("wglGetProcAddress(wglChoosePixelFormatARB)", [&] {
        return (ChooseFn)(void*)wglGetProcAddress("wglChoosePixelFormatARB");
    });
    g_get_attrib = call("wglGetProcAddress(wglGetPixelFormatAttribivARB)", [&] {
        return (GetAttribFn)(void*)wglGetProcAddress("wglGetPixelFormatAttribivARB");
    });
    call("wglGetProcAddress(wglChoosePixelFormatEXT)",
         [&] { return (void*)wglGetProcAddress("wglChoosePixelFormatEXT"); });
    call("wglGetProcAddress(wglGetPixelFormatAttribivEXT)",
         [&] { return (void*)wglGetProcAddress("wglGetPixelFormatAttribivEXT"); });
    // Also needs the current context, so it comes before the probe is taken down.
    logf("GL_RENDERER=%s GL_VERSION=%s", (const char*)glGetString(GL_RENDERER),
         (const char*)glGetString(GL_VERSION));
    report_queue("before the probe is taken down");
    // The order of taking down matters: release the context, delete it, destroy the window, and
    // only then remove the class, which Windows refuses while a window of it exists. The private
    // device context goes with the window.
    call("wglMakeCurrent(NULL, NULL)", [&] { return wglMakeCurrent(nullptr, nullptr); });
    call("wglDeleteContext(temp rc)", [&] { return wglDeleteContext(rc); });
    call("DestroyWindow(temp)", [&] { return DestroyWindow(g_temp); });
    call("UnregisterClassA(TempTarnwick)", [&] { return UnregisterClassA("TempTarnwick", inst); });
}

// The extended choice the toolkit makes (double buffer, RGBA, at least 8
// colour and 16 depth bits), and what the driver offers beyond it.
int choose_extended(HDC dc) {
    // Six pairs fill entries 0 to 11, followed by five zeros. The copies below write one or two
    // more pairs from entry 12 on, and entry 16 remains as the end mark. A pair added here means
    // moving those indices and adding zeros.
    int attribs[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_SUPPORT_OPENGL_ARB, 1, WGL_DOUBLE_BUFFER_ARB, 1,
                     WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB, WGL_COLOR_BITS_ARB, 8,
                     WGL_DEPTH_BITS_ARB, 16, 0, 0, 0, 0, 0};
    int format = 0;
    UINT count = 0;
    call("wglChoosePixelFormatARB(double, rgba, color>=8, depth>=16)",
         [&] { return g_choose(dc, attribs, nullptr, 1, &format, &count); });
    logf("chosen format %d (count %u)", format, count);
    // Tries 32, 16, 8, 4, 2, 1 and 0 samples. These requests only report what is on offer and do
    // not change `format`.
    for (int samples = 32; samples >= 0; samples /= 2) {
        int ms[sizeof attribs / sizeof *attribs];
        memcpy(ms, attribs, sizeof attribs);
        ms[12] = WGL_SAMPLE_BUFFERS_ARB, ms[13] = 1;
        if (samples) ms[14] = WGL_SAMPLES_ARB, ms[15] = samples;
        int f = 0;
        UINT n = 0;
        BOOL ok = g_choose(dc, ms, nullptr, 1, &f, &n);
        logf("  with sample buffers, samples>=%d: ok=%d count=%u format=%d", samples, ok, n, f);
        // The loop has to be left here: 0 / 2 is 0 again, so its own condition would never end it.
        if (!samples) break;
    }
    int srgb[sizeof attribs / sizeof *attribs];
    memcpy(srgb, attribs, sizeof attribs);
    // Takes the place of the sample pair in a fresh copy, so sRGB is tested without multisampling.
    srgb[12] = WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, srgb[13] = 1;
    int f = 0;
    UINT n = 0;
    BOOL ok = g_choose(dc, srgb, nullptr, 1, &f, &n);
    logf("  with sRGB capable: ok=%d count=%u format=%d", ok, n, f);
    const int query[] = {WGL_RED_BITS_ARB, WGL_GREEN_BITS_ARB, WGL_BLUE_BITS_ARB,
                         WGL_ALPHA_BITS_ARB, WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB,
                         WGL_DOUBLE_BUFFER_ARB, WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, WGL_SAMPLES_ARB,
                         WGL_NUMBER_PIXEL_FORMATS_ARB, WGL_ACCELERATION_ARB};
    // Filled with 0 first, so an attribute that the driver refuses and does not write prints as 0.
    // Asking for one at a time keeps a refused one from spoiling the others.
    int values[sizeof query / sizeof *query] = {0};
    for (size_t i = 0; i < sizeof query / sizeof *query; i++)
        g_get_attrib(dc, format, 0, 1, &query[i], &values[i]);
    logf("read back format %d: r=%d g=%d b=%d a=%d depth=%d stencil=%d double=%d srgb=%d "
         "samples=%d formats=%d accel=0x%X",
         format, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
         values[7], values[8], values[9], values[10]);
    // 0 if nothing matched, since that is what `format` started with; real format numbers begin at
    // 1.
    return format;
}

// --------------------------------------------------------------- program

bool g_first_swap_done;
long long g_launch_unix_ms;

void first_swap(HDC dc) {
    glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear and swap run on the context main made current. The swap is logged as a call, so
    // messages that it delivers show beneath it.
    call("SwapBuffers(main dc)", [&] { return SwapBuffers(dc); });
    if (g_first_swap_done) return;
    g_first_swap_done = true;
    FILETIME created, e, k, u;
    GetProcessTimes(GetCurrentProcess(), &created, &e, &k, &u);
    ULARGE_INTEGER c;
    c.LowPart = created.dwLowDateTime;
    c.HighPart = created.dwHighDateTime;
    // Process creation time is a FILETIME like the one in unix_ms and gets the same conversion, so
    // the two can be subtracted.
    long long created_ms = (long long)(c.QuadPart / 10000ULL) - 11644473600000LL;
    long long t = unix_ms();
    // Three starting points: the creation of the process, the start of main through now_ms, and
    // the driver's launch time if it was given.
    logf("first SwapBuffers: %lld ms after process creation, %.1f ms after main(), %s%lld%s", t - created_ms,
         now_ms(), g_launch_unix_ms ? "" : "(no launch time given) ",
         g_launch_unix_ms ? t - g_launch_unix_ms : 0, g_launch_unix_ms ? " ms after wine was started" : "");
}

void parse_args(int argc, char** argv) {
    // Static because g_sync_dir goes on pointing into it after the function returns.
    static char sync_dir[MAX_PATH];
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "get")) {
            g_use_get = true;
        } else if (!strcmp(argv[i], "validate")) {
            g_validate_first = true;
        } else if (!strncmp(argv[i], "sync=", 5)) {
            // A Unix path reaches the program through Wine's Z: drive.
            const char* p = argv[i] + 5;
            // "/tmp/run" becomes "Z:/tmp/run" and, after the loop, "Z:\tmp\run". A path that does
            // not begin with a slash gets no drive.
            snprintf(sync_dir, sizeof sync_dir, "%s%s", p[0] == '/' ? "Z:" : "", p);
            for (char* q = sync_dir; *q; q++)
                if (*q == '/') *q = '\\';
            g_sync_dir = sync_dir;
        } else if (!strncmp(argv[i], "launch=", 7)) {
            // Text that is not a number gives 0, which counts as no launch time. Arguments that
            // match none of the forms are ignored.
            g_launch_unix_ms = atoll(argv[i] + 7);
        }
    }
}

void input_steps() {
    phase("j: keyboard and mouse through xdotool");
    // The client area is 1024x768 here, so the first point is its centre. The second lies 100
    // right and 50 down from it, the third another 50 and 50 further.
    POINT c = screen_point(512, 384);
    POINT d = screen_point(612, 434);
    POINT e = screen_point(662, 484);
    char cmd[256];
    snprintf(cmd, sizeof cmd, "xdotool mousemove %ld %ld ; sleep 0.3 ; xdotool click 1 ; sleep 0.5", c.x, c.y);
    // The click comes first so that the key steps after it have a focused window to go to;
    // report_rects then shows whether it took the focus.
    sync_step("j-focus", cmd);
    report_rects("after the focusing click");
    struct Step {
        const char* tag;
        const char* commands;
    };
    // The pause at the end of a command line keeps the step open, so late messages are still
    // logged under their own tag before the driver creates the file. Alt+F4 may stand in this list
    // because g_close is Keep: the WM_CLOSE it leads to leaves the window in place.
    const Step keys[] = {
        {"j-q", "xdotool key q ; sleep 0.4"},
        {"j-shift-q", "xdotool key shift+q ; sleep 0.4"},
        {"j-ctrl-a", "xdotool key ctrl+a ; sleep 0.4"},
        {"j-alt-return", "xdotool key alt+Return ; sleep 0.4"},
        {"j-alt-f4", "xdotool key alt+F4 ; sleep 0.4"},
        {"j-alt", "xdotool key alt ; sleep 0.4"},
        {"j-f10-escape", "xdotool key F10 ; sleep 0.5 ; xdotool key Escape ; sleep 0.5"},
        {"j-escape", "xdotool key Escape ; sleep 0.4"},
        {"j-left", "xdotool key Left ; sleep 0.4"},
        {"j-space", "xdotool key space ; sleep 0.4"},
        {"j-hold-a", "xdotool keydown a ; sleep 1.0 ; xdotool keyup a ; sleep 0.4"},
    };
    for (const Step& s : keys) {
        // Set back for each step. Keys alone should move no pointer, so a count above 0 shows
        // moves made up by the system.
        g_mousemoves = 0;
        sync_step(s.tag, s.commands);
        logf("(%d WM_MOUSEMOVE during %s)", g_mousemoves, s.tag);
    }
    // The same keys again with SC_KEYMENU answered 0 instead of reaching
    // DefWindowProcA, as the toolkit's procedure does.
    g_swallow_keymenu = true;
    const Step swallowed[] = {
        {"j-keymenu-alt-return", "xdotool key alt+Return ; sleep 0.4"},
        {"j-keymenu-alt", "xdotool key alt ; sleep 0.4"},
        {"j-keymenu-f10", "xdotool key F10 ; sleep 0.4"},
        {"j-keymenu-alt-f4", "xdotool key alt+F4 ; sleep 0.4"},
    };
    for (const Step& s : swallowed) sync_step(s.tag, s.commands);
    // Switched off again so that the mouse steps run with the normal answer.
    g_swallow_keymenu = false;
    snprintf(cmd, sizeof cmd, "xdotool mousemove %ld %ld ; sleep 0.4", d.x, d.y);
    sync_step("j-move", cmd);
    // Reset only after the move has been pumped, so that the count covers nothing but the time at
    // rest.
    g_mousemoves = 0;
    sync_step("j-rest", "sleep 1.5");
    logf("(%d WM_MOUSEMOVE in 1.5 s with the pointer at rest)", g_mousemoves);
    sync_step("j-click-1", "xdotool click 1 ; sleep 0.4");
    snprintf(cmd, sizeof cmd,
             "xdotool mousedown 1 ; sleep 0.2 ; xdotool mousemove %ld %ld ; sleep 0.2 ; xdotool mouseup 1 ; sleep 0.4",
             e.x, e.y);
    // Starts at the second point, where j-move left the pointer, and ends at the third. The
    // right-button drag below goes back the same way, so the clicks after it are again at the
    // second point.
    sync_step("j-drag-1", cmd);
    snprintf(cmd, sizeof cmd,
             "xdotool mousedown 3 ; sleep 0.2 ; xdotool mousemove %ld %ld ; sleep 0.2 ; xdotool mouseup 3 ; sleep 0.4",
             d.x, d.y);
    sync_step("j-drag-3", cmd);
    sync_step("j-click-2", "xdotool click 2 ; sleep 0.4");
    // X reports wheel turns as clicks of buttons 4 and 5, up and down.
    sync_step("j-wheel", "xdotool click 4 ; sleep 0.2 ; xdotool click 5 ; sleep 0.4");
    sync_step("j-double-click", "xdotool click --repeat 2 --delay 80 1 ; sleep 0.4");
    sync_step("j-shift-click", "xdotool keydown shift ; xdotool click 1 ; xdotool keyup shift ; sleep 0.4");
    // A point near the screen's corner, outside the window, which stands at (128,128) by now.
    snprintf(cmd, sizeof cmd, "xdotool mousemove 5 5 ; sleep 0.4");
    sync_step("j-leave", cmd);
}

}  // namespace

int main(int argc, char** argv) {
    // The clock comes first, then the output handle, then the arguments: logf needs the first two,
    // and the opening line reports the pump mode.
    QueryPerformanceFrequency(&g_freq);
    QueryPerformanceCounter(&g_t0);
    g_out = GetStdHandle(STD_OUTPUT_HANDLE);
    parse_args(argc, argv);
    logf("event printer: pumping with %s; unix time %lld ms", g_use_get ? "GetMessageA" : "PeekMessageA",
         unix_ms());
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // Installed before the first window is made, or the messages of the probe's creation would be
    // missed. Limited to this thread, so no module handle is needed.
    g_hook_before = SetWindowsHookExA(WH_CALLWNDPROC, hook_before, nullptr, GetCurrentThreadId());
    g_hook_after = SetWindowsHookExA(WH_CALLWNDPROCRET, hook_after, nullptr, GetCurrentThreadId());

    phase("k: screen and frame metrics");
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    logf("SM_CXSCREEN=%d SM_CYSCREEN=%d SM_CXFULLSCREEN=%d SM_CYFULLSCREEN=%d", sw, sh,
         GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    logf("SM_CXFRAME=%d SM_CYFRAME=%d SM_CXPADDEDBORDER=%d SM_CYCAPTION=%d SM_CXBORDER=%d "
         "SM_CXMINTRACK=%d SM_CYMINTRACK=%d SM_CMONITORS=%d",
         GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME),
         GetSystemMetrics(SM_CXPADDEDBORDER), GetSystemMetrics(SM_CYCAPTION),
         GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CXMINTRACK),
         GetSystemMetrics(SM_CYMINTRACK), GetSystemMetrics(SM_CMONITORS));
    // A 1024x768 client area at (128,128). AdjustWindowRect widens it by the frame, and the outer
    // size that results, ow by oh, is used for creating and restoring the window.
    RECT adj = {128, 128, 128 + 1024, 128 + 768};
    AdjustWindowRect(&adj, WS_OVERLAPPEDWINDOW, FALSE);
    char a[128];
    rect_text(adj, a, sizeof a);
    logf("AdjustWindowRect((128,128)-(1152,896), WS_OVERLAPPEDWINDOW, FALSE) = %s", a);
    RECT none = {0, 0, 100, 100};
    AdjustWindowRect(&none, 0, FALSE);
    rect_text(none, a, sizeof a);
    logf("AdjustWindowRect((0,0)-(100,100), style 0, FALSE) = %s", a);
    int ow = adj.right - adj.left, oh = adj.bottom - adj.top;

    probe_extensions(inst, ow, oh);

    phase("a: main window class and CreateWindowExA");
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    // The main window has its own logging procedure, unlike the probe, so the hooks leave its
    // messages out.
    wc.lpfnWndProc = window_proc;
    wc.hInstance = inst;
    wc.hIcon = wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "Tarnwick";
    call("RegisterClassExA(Tarnwick)", [&] { return RegisterClassExA(&wc); });
    char what[160];
    snprintf(what, sizeof what, "CreateWindowExA(Tarnwick, \"tarnwick test\", WS_OVERLAPPEDWINDOW, 128,128, %dx%d)",
             ow, oh);
    // The procedure compares against g_main; until CreateWindowExA returns it
    // is null, so the first messages are tagged by handle, which is fine.
    g_main = call(what, [&] {
        return CreateWindowExA(0, "Tarnwick", "tarnwick test", WS_OVERLAPPEDWINDOW, 128, 128, ow, oh,
                               nullptr, nullptr, inst, nullptr);
    });
    logf("main window handle %p", (void*)g_main);
    report_rects("after CreateWindowExA");
    report_queue("after CreateWindowExA");

    phase("b: device context, pixel format, context");
    HDC dc = call("GetDC(main)", [&] { return GetDC(g_main); });
    // Has to follow the probe, which fetched the entry points this uses.
    int format = choose_extended(dc);
    PIXELFORMATDESCRIPTOR pfd = classic_descriptor();
    // Only for comparison with the extended choice; the number is logged and not set.
    int classic = call("ChoosePixelFormat(main dc, classic descriptor)", [&] { return ChoosePixelFormat(dc, &pfd); });
    logf("classic choice for rgba/24 color/24 depth/double: format %d", classic);
    log_descriptor(dc, format);
    // The format number decides what is set. The descriptor goes along because the call requires
    // one, though it comes from the classic request.
    call("SetPixelFormat(main dc)", [&] { return SetPixelFormat(dc, format, &pfd); });
    HGLRC rc = call("wglCreateContext(main dc)", [&] { return wglCreateContext(dc); });
    call("wglMakeCurrent(main dc, rc)", [&] { return wglMakeCurrent(dc, rc); });
    report_queue("after the context is current");

    phase("c: ShowWindow, SetForegroundWindow, SetFocus");
    // The window was created without WS_VISIBLE, so it first appears here, when the context is
    // already current.
    call("ShowWindow(main, SW_SHOWNORMAL)", [&] { return ShowWindow(g_main, SW_SHOWNORMAL); });
    call("SetForegroundWindow(main)", [&] { return SetForegroundWindow(g_main); });
    call("SetFocus(main)", [&] { return SetFocus(g_main); });
    report_rects("after showing");
    report_queue("after showing");

    if (g_validate_first) {
        phase("d: first pump, WM_PAINT validated by the procedure");
        drain();
    } else {
        phase("d: first pump, WM_PAINT left invalid");
        // Both lines must come before the pump: the first stops the procedure from validating, the
        // second drops paints counted while the window was being shown.
        g_paint = Paint::Ignore;
        g_paints = 0;
        if (g_use_get) {
            // Ends after 5 paints or 12 messages, whichever comes first. The invalid window keeps
            // GetMessageA supplied, so the loop does not block.
            for (int i = 0; i < 12 && g_paints < 5; i++) get_one();
        } else {
            drain(12);
        }
        logf("(%d WM_PAINT so far, none validated)", g_paints);
        // Clears the update region from outside the procedure, so that the drain below can reach
        // an empty queue.
        call("ValidateRect(main, NULL)", [&] { return ValidateRect(g_main, nullptr); });
        // From here on paints are validated again. Left at Ignore, the later drain calls would run
        // to their limit of 200 messages.
        g_paint = Paint::Validate;
        report_queue("after ValidateRect");
        drain();
    }
    first_swap(dc);
    phase("d: pumping 500 ms more (late X events)");
    pump_for(500);
    report_rects("after the first pump");
    sync_step("shown", "xtree shown ; shot shown");

    phase("e: InvalidateRect(main, NULL, FALSE), then pumping");
    // The two runs differ only in the erase flag; the procedure answers the paints of both with
    // ValidateRect.
    call("InvalidateRect(main, NULL, FALSE)", [&] { return InvalidateRect(g_main, nullptr, FALSE); });
    report_queue("after InvalidateRect FALSE");
    drain();
    pump_for(100);
    phase("e: InvalidateRect(main, NULL, TRUE), then pumping");
    call("InvalidateRect(main, NULL, TRUE)", [&] { return InvalidateRect(g_main, nullptr, TRUE); });
    drain();
    pump_for(100);

    phase("f: SetWindowPos(main, NULL, 200,150, 800x600, SWP_NOZORDER)");
    // The size is that of the whole window with its frame, so the client area comes out smaller
    // than 800x600. The null insert-after handle is ignored because of SWP_NOZORDER.
    call("SetWindowPos(main, NULL, 200, 150, 800, 600, SWP_NOZORDER)",
         [&] { return SetWindowPos(g_main, nullptr, 200, 150, 800, 600, SWP_NOZORDER); });
    // Taken before the queue is pumped, so it shows what the call alone has changed; the report
    // after pumping shows what came later.
    report_rects("after the resize");
    report_queue("after the resize");
    drain();
    pump_for(300);
    report_rects("after pumping");
    sync_step("resized", "xtree resized");
    phase("f: SetWindowPos(main, HWND_NOTOPMOST, same corner, 1024x768, SWP_SHOWWINDOW) (the toolkit's resize)");
    call("SetWindowPos(main, HWND_NOTOPMOST, 200, 150, 1024, 768, SWP_SHOWWINDOW)",
         [&] { return SetWindowPos(g_main, HWND_NOTOPMOST, 200, 150, 1024, 768, SWP_SHOWWINDOW); });
    report_rects("after the toolkit's resize");
    drain();
    pump_for(300);
    phase("f: SetWindowPos(main, NULL, 150,140, same size, SWP_NOZORDER) (a move alone)");
    // The size equals the one set just before, so only the position changes.
    call("SetWindowPos(main, NULL, 150, 140, 1024, 768, SWP_NOZORDER)",
         [&] { return SetWindowPos(g_main, nullptr, 150, 140, 1024, 768, SWP_NOZORDER); });
    drain();
    pump_for(300);
    phase("f: SetWindowPos(main, NULL, 128,128, outer size, SWP_NOZORDER) back");
    snprintf(what, sizeof what, "SetWindowPos(main, NULL, 128, 128, %d, %d, SWP_NOZORDER)", ow, oh);
    // Brings the client area back to 1024x768, which the fullscreen steps return to and
    // input_steps counts on.
    call(what, [&] { return SetWindowPos(g_main, nullptr, 128, 128, ow, oh, SWP_NOZORDER); });
    drain();
    pump_for(300);

    phase("g: fullscreen: SetWindowLongA(GWL_STYLE, 0)");
    RECT saved;
    // Taken before the style changes. Only the corner is used later; the size comes from ow and
    // oh.
    GetWindowRect(g_main, &saved);
    // Writes the style alone. The new value lacks WS_VISIBLE too, so the SetWindowPos that follows
    // carries SWP_SHOWWINDOW.
    call("SetWindowLongA(main, GWL_STYLE, 0)", [&] { return SetWindowLongA(g_main, GWL_STYLE, 0); });
    report_rects("after SetWindowLongA 0");
    phase("g: SetWindowPos(main, HWND_TOPMOST, 0,0, screen, SWP_SHOWWINDOW)");
    snprintf(what, sizeof what, "SetWindowPos(main, HWND_TOPMOST, 0, 0, %d, %d, SWP_SHOWWINDOW)", sw, sh);
    call(what, [&] { return SetWindowPos(g_main, HWND_TOPMOST, 0, 0, sw, sh, SWP_SHOWWINDOW); });
    report_rects("in fullscreen");
    report_queue("in fullscreen");
    drain();
    pump_for(500);
    report_rects("in fullscreen after pumping");
    sync_step("fullscreen", "xtree fullscreen ; shot fullscreen");
    phase("g: back: SetWindowLongA(GWL_STYLE, WS_OVERLAPPEDWINDOW)");
    call("SetWindowLongA(main, GWL_STYLE, WS_OVERLAPPEDWINDOW)",
         [&] { return SetWindowLongA(g_main, GWL_STYLE, WS_OVERLAPPEDWINDOW); });
    report_rects("after SetWindowLongA WS_OVERLAPPEDWINDOW");
    phase("g: SetWindowPos(main, HWND_NOTOPMOST, saved corner, outer size, SWP_SHOWWINDOW|SWP_FRAMECHANGED)");
    snprintf(what, sizeof what, "SetWindowPos(main, HWND_NOTOPMOST, %ld, %ld, %d, %d, SWP_SHOWWINDOW|SWP_FRAMECHANGED)",
             saved.left, saved.top, ow, oh);
    // WS_OVERLAPPEDWINDOW does not contain WS_VISIBLE either, hence SWP_SHOWWINDOW again.
    // SWP_FRAMECHANGED makes the system work out the frame anew for the changed style, and
    // HWND_NOTOPMOST undoes the topmost state of fullscreen.
    call(what, [&] {
        return SetWindowPos(g_main, HWND_NOTOPMOST, saved.left, saved.top, ow, oh,
                            SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    });
    report_rects("back from fullscreen");
    report_queue("back from fullscreen");
    drain();
    pump_for(500);
    report_rects("back from fullscreen after pumping");
    sync_step("restored", "xtree restored ; shot restored");

    phase("m: ShowWindow(SW_HIDE) of the shown window");
    call("ShowWindow(main, SW_HIDE)", [&] { return ShowWindow(g_main, SW_HIDE); });
    report_rects("after hiding");
    report_queue("after hiding");
    drain();
    pump_for(300);
    phase("m: ShowWindow(SW_SHOWNORMAL) again");
    call("ShowWindow(main, SW_SHOWNORMAL)", [&] { return ShowWindow(g_main, SW_SHOWNORMAL); });
    report_rects("shown again");
    report_queue("shown again");
    drain();
    pump_for(300);
    phase("m: ShowWindow(SW_SHOWNORMAL) while shown");
    // The window is visible already, so what is logged here is the cost of a repeated call.
    call("ShowWindow(main, SW_SHOWNORMAL)", [&] { return ShowWindow(g_main, SW_SHOWNORMAL); });
    drain();
    phase("m: ShowWindow(SW_HIDE), then ShowWindow(SW_SHOW)");
    call("ShowWindow(main, SW_HIDE)", [&] { return ShowWindow(g_main, SW_HIDE); });
    drain();
    pump_for(300);
    call("ShowWindow(main, SW_SHOW)", [&] { return ShowWindow(g_main, SW_SHOW); });
    report_rects("after SW_SHOW");
    report_queue("after SW_SHOW");
    drain();
    pump_for(300);

    phase("n: style changes and SetWindowPos without a new size");
    call("SetWindowLongA(main, GWL_STYLE, 0)", [&] { return SetWindowLongA(g_main, GWL_STYLE, 0); });
    report_rects("after SetWindowLongA 0");
    // Without SWP_FRAMECHANGED on purpose. The report after it can be compared with the one after
    // the next call, which has the flag, to see when the client area takes on the new style.
    call("SetWindowPos(main, NULL, 0, 0, 0, 0, SWP_NOMOVE|SWP_NOSIZE|SWP_NOZORDER)",
         [&] { return SetWindowPos(g_main, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER); });
    report_rects("after SetWindowPos without SWP_FRAMECHANGED");
    call("SetWindowPos(main, NULL, 0, 0, 0, 0, SWP_NOMOVE|SWP_NOSIZE|SWP_NOZORDER|SWP_FRAMECHANGED|SWP_SHOWWINDOW)", [&] {
        return SetWindowPos(g_main, nullptr, 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    });
    report_rects("after SetWindowPos with SWP_FRAMECHANGED");
    drain();
    pump_for(300);
    call("SetWindowLongA(main, GWL_STYLE, WS_OVERLAPPEDWINDOW)",
         [&] { return SetWindowLongA(g_main, GWL_STYLE, WS_OVERLAPPEDWINDOW); });
    report_rects("after SetWindowLongA WS_OVERLAPPEDWINDOW");
    // Puts the frame back, so that input_steps finds the client area at the size its points are
    // based on.
    call("SetWindowPos(main, NULL, 0, 0, 0, 0, SWP_NOMOVE|SWP_NOSIZE|SWP_NOZORDER|SWP_FRAMECHANGED|SWP_SHOWWINDOW)", [&] {
        return SetWindowPos(g_main, nullptr, 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    });
    report_rects("framed again");
    drain();
    pump_for(300);

    phase("i: SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0), WM_CLOSE kept");
    g_close = Close::Keep;
    // Sent and not posted, so the whole chain from SC_CLOSE to WM_CLOSE runs before the call
    // returns and is logged inside it.
    call("SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0)",
         [&] { return SendMessageA(g_main, WM_SYSCOMMAND, SC_CLOSE, 0); });
    report_queue("after WM_SYSCOMMAND");
    drain();

    // The steps would skip themselves without a directory, but the reports and counts between them
    // would still be printed.
    if (g_sync_dir) input_steps();
    drain();
    pump_for(200);

    phase("h: PostMessageA(main, WM_CLOSE), procedure destroys the window");
    // Must be set before the message is pumped, or the procedure would keep the window and no
    // WM_QUIT would come.
    g_close = Close::Destroy;
    call("PostMessageA(main, WM_CLOSE, 0, 0)", [&] { return PostMessageA(g_main, WM_CLOSE, 0, 0); });
    // Normally ends long before the 10 seconds: WM_CLOSE leads to DestroyWindow, that to
    // WM_DESTROY and PostQuitMessage, and the WM_QUIT retrieved then sets g_quit_seen.
    pump_for(10000);
    logf("WM_QUIT %s; IsWindow(main)=%d", g_quit_seen ? "retrieved" : "not retrieved", IsWindow(g_main));
    // Comes after the window is gone, as a class can't be removed while one of its windows exists.
    call("UnregisterClassA(Tarnwick)", [&] { return UnregisterClassA("Tarnwick", inst); });
    logf("done after %.1f ms", now_ms());
    return 0;
}
