// The window's rules and the program's control of it, for the Win32
// backend: the frame's style by the rules, the tracking sizes the platform
// asks for while the user sizes the window, the aspect ratio during the
// sizing, the title, showing and hiding, moving, and the screen's rate.
#include "internal.h"

// A window the user may not resize has a thin frame and no maximise box;
// the frame's metrics follow the style wherever they are computed.
DWORD tw_win32_style() {
    if (tw.resizable) return WS_OVERLAPPEDWINDOW;
    return WS_OVERLAPPEDWINDOW & ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
}

// The frame's width (left + right) and height (top + bottom) around a client area.
static void tw_win32_frame_size(int *width, int *height) {
    RECT frame;
    tw_win32_frame(0, 0, 0, 0, &frame);
    *width = frame.left + frame.right;
    *height = frame.top + frame.bottom;
}

static bool tw_win32_framed(HWND hwnd) {
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_CAPTION) == WS_CAPTION;
}

// NOTE: the platform holds SetWindowPos, and so the fullscreen window (style
// 0, neither popup nor child), to these sizes as well: they are given only
// to a framed window. A fixed window's frame offers no sizing, but a
// WM_SYSCOMMAND SC_SIZE posted from elsewhere still runs the sizing loop on
// it (Wine); within that loop alone (WM_ENTERSIZEMOVE to WM_EXITSIZEMOVE)
// its tracking sizes are its size, so that twResizeWindow stays free.
static void tw_win32_min_max_info(HWND hwnd, MINMAXINFO *info) {
    if (!tw.resizable) {
        if (!tw.win32.user_sizing) return;
        RECT outer = {};
        GetWindowRect(hwnd, &outer);
        info->ptMinTrackSize = info->ptMaxTrackSize = POINT{outer.right - outer.left, outer.bottom - outer.top};
        return;
    }
    int fw, fh;
    tw_win32_frame_size(&fw, &fh);
    if (tw.min_width > 0) info->ptMinTrackSize.x = tw.min_width + fw;
    if (tw.min_height > 0) info->ptMinTrackSize.y = tw.min_height + fh;
    if (tw.max_width > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = tw.max_width + fw;
    if (tw.max_height > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = tw.max_height + fh;
}

// While the user drags an edge, the edge's own length decides the other;
// dragging a corner, the width does. The rectangle is the outer one; the
// limits follow from WM_GETMINMAXINFO afterwards, as the platform applies
// them, and the aspect is held to them in the core's way.
static void tw_win32_sizing(WPARAM edge, RECT *outer) {
    int fw, fh;
    tw_win32_frame_size(&fw, &fh);
    int w = outer->right - outer->left - fw, h = outer->bottom - outer->top - fh;
    bool by_height = edge == WMSZ_TOP || edge == WMSZ_BOTTOM;
    long long num = tw.aspect_numerator, den = tw.aspect_denominator;
    if (by_height) w = static_cast<int>((h * num + den / 2) / den);
    tw_size_rules_clamp(&w, &h);
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        outer->left = outer->right - (w + fw);
    else
        outer->right = outer->left + w + fw;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        outer->top = outer->bottom - (h + fh);
    else
        outer->bottom = outer->top + h + fh;
}

// NOTE: under a window manager, Wine hands the manager a fixed window's size
// alone (minimum = maximum) and no other limit or aspect, and applies the
// size the manager gives with SetWindowPos, whose WM_WINDOWPOSCHANGING comes
// here (openbox, Alt and right-button drag: FINDINGS.md v). So the rules are
// applied to every new size a framed window is given: the client area the
// program is told of keeps them, though the manager's X window may be
// larger. The toolkit's own sizes already keep them, and stay as they are.
static void tw_win32_placing(WINDOWPOS *pos) {
    if ((pos->flags & SWP_NOSIZE) || !tw.resizable) return;
    if (pos->x == -32000 && pos->y == -32000) return;  // minimised: the platform's own place and size
    int fw, fh;
    tw_win32_frame_size(&fw, &fh);
    int w = pos->cx - fw, h = pos->cy - fh;
    if (w <= 0 || h <= 0) return;
    tw_size_rules_clamp(&w, &h);
    pos->cx = w + fw;
    pos->cy = h + fh;
}

// Asked inside CreateWindowExA too, before the record has the window's handle.
bool tw_win32_control_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        tw.win32.user_sizing = message == WM_ENTERSIZEMOVE;
        return false;
    case WM_GETMINMAXINFO:
        if (!tw_size_rules_set() || !lparam || !tw_win32_framed(hwnd)) return false;
        tw_win32_min_max_info(hwnd, reinterpret_cast<MINMAXINFO *>(lparam));
        return true;
    case WM_WINDOWPOSCHANGING:
        if (!lparam || !tw_size_rules_set() || !tw_win32_framed(hwnd)) return false;
        tw_win32_placing(reinterpret_cast<WINDOWPOS *>(lparam));
        return false;  // the default procedure still applies the tracking sizes
    case WM_SIZING:
        if (tw.aspect_numerator <= 0 || !lparam) return false;
        tw_win32_sizing(wparam, reinterpret_cast<RECT *>(lparam));
        return false;  // the default procedure answers TRUE for it as well
    }
    return false;
}

// The style changes only on a framed window (fullscreen takes its own way
// back, with tw_win32_style); the frame is recomputed around the same
// client area, which gets a thinner or thicker frame around it.
void tw_win32_size_rules() {
    if (!tw_win32_framed(tw.win32.hwnd)) return;
    LONG style = GetWindowLongA(tw.win32.hwnd, GWL_STYLE);
    const DWORD sizing = WS_THICKFRAME | WS_MAXIMIZEBOX;
    DWORD wanted = (static_cast<DWORD>(style) & ~sizing) | (tw_win32_style() & sizing);
    RECT client = {};
    GetClientRect(tw.win32.hwnd, &client);
    if (wanted != static_cast<DWORD>(style)) SetWindowLongA(tw.win32.hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    int fw, fh;
    tw_win32_frame_size(&fw, &fh);
    // Also with the style unchanged: the platform (Wine: the window
    // manager's size hints) reads the new tracking sizes then.
    SetWindowPos(tw.win32.hwnd, nullptr, 0, 0, client.right + fw, client.bottom + fh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// UTF-8 to UTF-16, as much as fits; a byte that starts no valid sequence
// becomes U+FFFD.
static void tw_win32_utf16(const char *text, WCHAR *out, int room) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    int n = 0;
    while (*s && n < room - 2) {
        unsigned int c = *s;
        unsigned int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        bool ok = c < 0x80 || extra > 0;
        unsigned int code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
        if (c < 0x80) code = c;
        ++s;
        // A byte that continues nothing starts the next character.
        for (unsigned int k = 0; ok && k < extra; ++k) {
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (*s++ & 0x3F);
        }
        if (ok && ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
                   (code >= 0xD800 && code <= 0xDFFF)))
            ok = false;
        if (!ok) code = 0xFFFD;
        if (code >= 0x10000) {
            out[n++] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
            out[n++] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<WCHAR>(code);
        }
    }
    out[n] = 0;
}

// The title is UTF-8 here, unlike twOpenWindow's, which is in the ANSI code
// page.
// NOTE: SetWindowTextW sends WM_SETTEXT to the window's procedure, which is
// an ANSI one, so the platform narrows the text to the code page on the
// way: "Zürich жλ 😀" became "Zürich ?? ??" in the X window's _NET_WM_NAME
// under Wine. The wide default procedure, handed the message directly,
// stores the UTF-16 text as it is and shows all of it (FINDINGS.md v).
// The toolkit's procedure has nothing to do with WM_SETTEXT.
void tw_win32_set_title(const char *title) {
    WCHAR wide[512];
    tw_win32_utf16(title, wide, 512);
    DefWindowProcW(tw.win32.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide));
}

// Shown as twOpenWindow shows it: in front, with the keyboard focus.
// NOTE: SW_SHOWNORMAL of a hidden maximised window restores it and shows it
// without WM_SHOWWINDOW, so drawing would wait for a showing that never
// comes; SW_SHOW keeps it maximised and sends it (Wine, FINDINGS.md p, found
// by the main-loop fuzz target).
void tw_win32_show(int shown) {
    if (!shown) {
        ShowWindow(tw.win32.hwnd, SW_HIDE);
        return;
    }
    ShowWindow(tw.win32.hwnd, tw.win32.maximised ? SW_SHOW : SW_SHOWNORMAL);
    SetForegroundWindow(tw.win32.hwnd);
    SetFocus(tw.win32.hwnd);
}

void tw_win32_move_window(int x, int y) {
    SetWindowPos(tw.win32.hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// 0 and 1 stand for the hardware's default rate, which says nothing.
int tw_win32_refresh_rate() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}
