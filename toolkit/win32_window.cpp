// Window and context creation on the classic pixel-format path, the
// lifecycle half of the window procedure, the loop's retrieval of messages
// and the window's geometry.
#include "internal.h"

static void tw_win32_classic_descriptor(PIXELFORMATDESCRIPTOR *pfd, int mode);
static void tw_win32_read_classic_format(PIXELFORMATDESCRIPTOR *pfd, int format);
static void tw_win32_live_step(HWND hwnd);

void tw_win32_open_window(const char *title) {
    // In 64 bits: init_x + init_width overflows an int for sizes near INT_MAX.
    long long left = tw.init_x, top = tw.init_y;
    long long right = left + tw.init_width, bottom = top + tw.init_height;
    RECT frame;
    tw_win32_frame(left, top, right, bottom, &frame);
    int x = tw_win32_saturate(left - frame.left), y = tw_win32_saturate(top - frame.top);
    int w = tw_win32_span(x, right + frame.right), h = tw_win32_span(y, bottom + frame.bottom);

    if (tw_wgl_create_with_extensions(title, w, h) != 0) {
        // The adjusted corner puts the client area's corner on (init_x, init_y).
        tw.win32.hwnd = CreateWindowExA(0, "Tarnwick", title, tw_win32_style(), x, y,
                                  w, h, nullptr, nullptr, tw.win32.hinstance, nullptr);
        if (!tw.win32.hwnd) tw_fatal("Failed to create window\n");
        tw.win32.hdc = GetDC(tw.win32.hwnd);

        PIXELFORMATDESCRIPTOR pfd;
        tw_win32_classic_descriptor(&pfd, tw.display_mode);
        int format = ChoosePixelFormat(tw.win32.hdc, &pfd);
        if (format == 0) tw_fatal("Failed to find suitable pixel format\n");
        if (!SetPixelFormat(tw.win32.hdc, format, &pfd))
            tw_fatal("Failed to set the selected pixel format\n");
        tw_wgl_create_context();
        tw_win32_read_classic_format(&pfd, format);
    }

    // Both paths have made the window by now; registered before it is shown
    // and focused, a controller's first report already finds it.
    tw_win32_dof_register();
    if (!(tw.display_mode & TW_MODE_HIDDEN)) tw_win32_show(1);
}

// Double buffering is asked for whatever the mode says; multisampling and
// sRGB cannot be expressed in a descriptor at all.
static void tw_win32_classic_descriptor(PIXELFORMATDESCRIPTOR *pfd, int mode) {
    *pfd = PIXELFORMATDESCRIPTOR{};
    pfd->nSize = sizeof *pfd;
    pfd->nVersion = 1;
    pfd->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if (mode & TW_MODE_STEREO) pfd->dwFlags |= PFD_STEREO;
    pfd->iPixelType = (mode & TW_MODE_INDEX) ? PFD_TYPE_COLORINDEX : PFD_TYPE_RGBA;
    pfd->cColorBits = 24;
    pfd->cAlphaBits = (mode & TW_MODE_ALPHA) ? 8 : 0;
    pfd->cAccumBits = (mode & TW_MODE_ACCUM) ? 24 : 0;
    pfd->cDepthBits = (mode & TW_MODE_DEPTH) ? 24 : 0;
    pfd->cStencilBits = (mode & TW_MODE_STENCIL) ? 8 : 0;
    pfd->iLayerType = PFD_MAIN_PLANE;
}

// What was set, not what was asked for: the description overwrites the
// request in place.
// NOTE: ChoosePixelFormat returns the closest format, not one that has what
// the descriptor asked for: under Wine 8 alpha bits get none, stereo gets
// mono and 8 stencil bits bring 24 depth bits along (measured with
// tools/event-printer/format_printer.cpp, FINDINGS.md b), and by its
// documented contract a driver without a double-buffered format answers
// with a single-buffered one. So every field, double buffering included,
// comes from the description.
static void tw_win32_read_classic_format(PIXELFORMATDESCRIPTOR *pfd, int format) {
    DescribePixelFormat(tw.win32.hdc, format, sizeof *pfd, pfd);
    tw.red_bits = pfd->cRedBits;
    tw.green_bits = pfd->cGreenBits;
    tw.blue_bits = pfd->cBlueBits;
    tw.alpha_bits = pfd->cAlphaBits;
    tw.depth_bits = pfd->cDepthBits;
    tw.stencil_bits = pfd->cStencilBits;
    tw.double_buffered = (pfd->dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0;
    tw.samples = 0;
    tw.srgb = 0;
    tw.rgba = pfd->iPixelType == PFD_TYPE_RGBA ? 1 : 0;
}

// NOTE: Minimising and restoring send no WM_SHOWWINDOW: Wine delivers
// WM_SYSCOMMAND SC_MINIMIZE, then WM_SIZE with SIZE_MINIMIZED and 0 by 0, and
// on the way back SC_RESTORE and WM_SIZE with SIZE_RESTORED (FINDINGS.md
// section o). So WM_SIZE tells the visibility callback about both. `visible`
// is left alone: it follows WM_SHOWWINDOW only, as drawing always has.
static void tw_win32_size_visibility(WPARAM kind) {
    int minimised = kind == SIZE_MINIMIZED ? 1 : 0;
    if (minimised == tw.win32.minimised) return;
    tw.win32.minimised = minimised;
    tw_event_iconified(minimised);
}

// While the user moves or sizes the window, DefWindowProcA runs the
// platform's own loop until the button is released, and the toolkit's loop
// gets nothing meanwhile. With live resize the toolkit keeps its steps going
// from there: a timer lives for the loop's duration only, so a window at
// rest never wakes, and each tick and each repaint runs the pass's steps.
// NOTE: under Wine's virtual desktop a title-bar drag sends
// WM_ENTERSIZEMOVE, WM_MOVING and WM_MOVE per step and WM_EXITSIZEMOVE after
// the release; a border drag WM_SIZING, WM_SIZE and WM_PAINT per step; and a
// timer of the window's reaches it only through that loop (FINDINGS.md
// section w). Under a window manager a title-bar drag is the manager's: no
// such loop, no timer.
constexpr UINT_PTR TW_LIVE_TIMER = 1;
constexpr UINT TW_LIVE_TIMER_MS = 10;  // USER_TIMER_MINIMUM: the platform's shortest

// True when the message was the live resize's own and is answered.
static bool tw_win32_live_message(HWND hwnd, UINT message, WPARAM wparam) {
    switch (message) {
    case WM_ENTERSIZEMOVE:
        if (tw.live_resize && tw.win32.in_loop && !tw.quit && !tw.win32.live_timer)
            tw.win32.live_timer = SetTimer(hwnd, TW_LIVE_TIMER, TW_LIVE_TIMER_MS, nullptr) != 0;
        return false;
    case WM_EXITSIZEMOVE:
        if (tw.win32.live_timer) {
            tw.win32.live_timer = 0;
            KillTimer(hwnd, TW_LIVE_TIMER);
        }
        return false;
    case WM_TIMER:
        if (wparam != TW_LIVE_TIMER || !tw.win32.live_timer) return false;
        tw_win32_live_step(hwnd);
        return true;
    }
    return false;
}

// One pass's steps from inside the platform's loop. A quit ends the drag's
// work: the timer goes at once, and the toolkit's loop sees the quit when
// the platform's loop returns.
static void tw_win32_live_step(HWND hwnd) {
    tw_pass_steps();
    if (tw.quit && tw.win32.live_timer) {
        tw.win32.live_timer = 0;
        KillTimer(hwnd, TW_LIVE_TIMER);
    }
}

// Runs inside DispatchMessageA and nested inside the platform calls that send
// messages synchronously; it calls callbacks but never draws, except for the
// live resize's steps, which run only from a dispatched WM_TIMER or WM_PAINT.
LRESULT CALLBACK tw_win32_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Once WM_DESTROY has released the context no callback may run. Another
    // process can send WM_DESTROY alone and more messages after it, which
    // the platform delivers in the same GetMessageA (found by the main-loop
    // fuzz target); from then on everything is the platform's.
    if (tw.destroyed) return DefWindowProcA(hwnd, message, wparam, lparam);
    // The program's control of the pointer and the window's size rules see
    // the messages first (win32_pointer.cpp, win32_control.cpp).
    if (tw_win32_pointer_message(message, wparam, lparam)) return TRUE;
    if (tw_win32_control_message(hwnd, message, wparam, lparam)) return 0;
    if (tw_win32_live_message(hwnd, message, wparam)) return 0;
    switch (message) {
    case WM_DESTROY:
        tw_win32_release_context();
        tw_event_destroyed();
        PostQuitMessage(0);
        return 0;

    case WM_SIZE: {
        // Both halves unsigned: they are lengths.
        int width = static_cast<int>(lparam & 0xFFFF);
        int height = static_cast<int>((lparam >> 16) & 0xFFFF);
        // Whether the window is maximised, for the way back from fullscreen;
        // a minimised window keeps what it was.
        if (wparam == SIZE_MAXIMIZED) tw.win32.maximised = 1;
        if (wparam == SIZE_RESTORED) tw.win32.maximised = 0;
        tw_event_size(width, height);
        tw_win32_size_visibility(wparam);
        return 0;
    }

    case WM_PAINT:
        // NOTE: a window left invalid gets WM_PAINT from every GetMessageA
        // and PeekMessageA, back to back, until it is validated (Wine,
        // tools/event-printer/FINDINGS.md d); drawing waits for the loop.
        tw_event_paint();
        ValidateRect(hwnd, nullptr);
        // Inside the sizing loop the frame at the new size is drawn now,
        // or the platform would show the old one stretched until the release.
        if (tw.win32.live_timer) tw_win32_live_step(hwnd);
        return 0;

    case WM_CLOSE:
        // The close box, Alt+F4 under a window manager, another process:
        // a close callback may keep the window.
        if (!tw_event_close_request()) DestroyWindow(hwnd);
        return 0;

    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // NOTE: the focus goes when another window is clicked, when the
        // window is minimised and when it is destroyed, and a key held then
        // is released in the window that has the focus by then: this one
        // never hears it (Wine, FINDINGS.md section u), so the core releases
        // held keys here. The platform's own handling goes on as before.
        tw_event_focus(message == WM_SETFOCUS);
        return DefWindowProcA(hwnd, message, wparam, lparam);

    case WM_SHOWWINDOW:
        // NOTE: only ShowWindow sends this: neither SWP_SHOWWINDOW nor the
        // hiding inside DestroyWindow does (Wine, FINDINGS.md g and h).
        tw_event_visibility(static_cast<int>(wparam));
        return 0;

    case WM_SYSCOMMAND:
        // NOTE: DefWindowProcA turns Alt+key, a lone Alt and F10 into
        // SC_KEYMENU, and Alt+Return then runs a menu loop nested in the
        // key's dispatch (Wine, tools/event-printer/FINDINGS.md j).
        // Keep the keyboard menu, the screen saver and monitor power-down away
        // from a GL window; the low four bits carry the platform's own
        // move/size detail and must reach DefWindowProcA intact.
        switch (wparam & 0xFFF0) {
        case SC_KEYMENU:
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
            return 0;
        }
        return DefWindowProcA(hwnd, message, wparam, lparam);

    case WM_INPUT:
        // The platform frees the input's buffer in DefWindowProcA.
        tw_win32_raw_input(wparam, lparam);
        return DefWindowProcA(hwnd, message, wparam, lparam);

    case WM_INPUT_DEVICE_CHANGE:
        tw_win32_dof_device_change(wparam, lparam);
        return 0;
    }

    // The side buttons' messages are answered TRUE, as the platform's
    // documentation asks of a window that handles them.
    if (tw_win32_input_message(message, wparam, lparam))
        return message == WM_XBUTTONDOWN || message == WM_XBUTTONUP ? TRUE : 0;
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

void tw_win32_release_context() {
    if (!tw.win32.hwnd) return;
    tw_wgl_release_context();
    UnregisterClassA("Tarnwick", tw.win32.hinstance);
}

// NOTE: a message sent from another thread or process is handled inside
// GetMessageA and PeekMessageA, before they hand back a posted one
// (tools/event-printer/FINDINGS.md p). If that message destroyed the window
// or changed quit, the posted one is not dispatched (tw_retrieval_live): its
// callbacks would run with the context gone.
//
// tw_win32_retrieve and tw_win32_dispatch are GetMessageA/PeekMessageA and
// TranslateMessage + DispatchMessageA, unless a char callback wants the
// UTF-16 forms (win32_input.cpp). GetMessageA's result is not examined.
//
// `in_loop` marks the retrieval and the dispatch, the only places the
// platform's move and size loop may run the pass's steps from.
void tw_win32_wait_event() {
    int outer = tw.win32.in_loop;
    tw.win32.in_loop = 1;
    TwWin32Message m;
    tw_win32_retrieve(&m, true);
    if (tw_retrieval_live()) tw_win32_dispatch(&m);
    tw.win32.in_loop = outer;
}

bool tw_win32_poll_event() {
    int outer = tw.win32.in_loop;
    tw.win32.in_loop = 1;
    TwWin32Message m;
    bool got = tw_win32_retrieve(&m, false) != 0;
    if (got && tw_retrieval_live()) tw_win32_dispatch(&m);
    tw.win32.in_loop = outer;
    return got;
}

void tw_win32_client_size(int *width, int *height) {
    RECT rect = {};  // a failed call then reads as 0 by 0, not as stack garbage
    GetClientRect(tw.win32.hwnd, &rect);
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void tw_win32_window_pos(int *x, int *y) {
    RECT rect = {};
    GetWindowRect(tw.win32.hwnd, &rect);
    *x = rect.left;
    *y = rect.top;
}

// The window's DPI, 96 being 100 percent, rounded to the nearest percent.
// GetDpiForWindow is looked up at run time, so that the program still starts
// where user32 lacks it; there, and while there is no window, the screen's
// LOGPIXELSX stands for it.
// NOTE: Wine reads both from LogPixels in HKCU\Control Panel\Desktop when
// the process starts (144 gives 144 from each: FINDINGS.md section u).
int tw_win32_content_scale() {
    if (!tw.win32.dpi_looked_up) {
        tw.win32.dpi_looked_up = 1;
        HMODULE user32 = GetModuleHandleA("user32.dll");
        if (user32)
            tw.win32.dpi_for_window_fn = reinterpret_cast<TwDpiForWindowFn>(
                reinterpret_cast<void *>(GetProcAddress(user32, "GetDpiForWindow")));
    }
    int dpi = 0;
    if (tw.win32.dpi_for_window_fn && tw.win32.hwnd) dpi = static_cast<int>(tw.win32.dpi_for_window_fn(tw.win32.hwnd));
    if (dpi <= 0) {
        HDC dc = tw.win32.hdc ? tw.win32.hdc : GetDC(nullptr);
        dpi = GetDeviceCaps(dc, LOGPIXELSX);
        if (dc != tw.win32.hdc) ReleaseDC(nullptr, dc);
    }
    if (dpi <= 0) return 100;
    return (dpi * 100 + 48) / 96;
}
