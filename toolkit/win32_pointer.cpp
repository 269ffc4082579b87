// The pointer: where it is, the cursor's modes and a drag's capture, for
// the Win32 backend. Nothing here makes a platform call for a program that
// never sets a mode or drag capture: the window procedure's messages only
// update the record until then.
//
// A captured pointer is hidden, held inside the client area by ClipCursor
// and read as raw mouse motion (WM_INPUT from the mouse, registered while
// captured), which is the device's own movement: unbounded, without the
// pointer's acceleration or its stop at the screen's edge.
#include "internal.h"

static const int tw_win32_mouse_buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

void tw_win32_pointer(int *x, int *y) {
    POINT point = {};
    GetCursorPos(&point);
    ScreenToClient(tw.win32.hwnd, &point);
    *x = point.x;
    *y = point.y;
}

// The client area on the screen.
static RECT tw_win32_client_on_screen() {
    RECT rect = {};
    GetClientRect(tw.win32.hwnd, &rect);
    POINT corner = {0, 0};
    ClientToScreen(tw.win32.hwnd, &corner);
    OffsetRect(&rect, corner.x, corner.y);
    return rect;
}

static bool tw_win32_pointer_over_client() {
    POINT point = {};
    GetCursorPos(&point);
    RECT client = tw_win32_client_on_screen();
    return PtInRect(&client, point) != 0;
}

static void tw_win32_raw_mouse(bool on) {
    if ((tw.win32.raw_mouse != 0) == on) return;
    RAWINPUTDEVICE rid = {};
    rid.usUsagePage = 0x01;  // Generic Desktop
    rid.usUsage = 0x02;      // Mouse
    rid.dwFlags = on ? 0 : RIDEV_REMOVE;
    rid.hwndTarget = on ? tw.win32.hwnd : nullptr;
    RegisterRawInputDevices(&rid, 1, sizeof rid);
    tw.win32.raw_mouse = on;
    tw.win32.raw_absolute = 0;
}

// The middle of the client area, where a captured pointer waits, so that a
// click lands inside and the clip starts around it.
static void tw_win32_hold_pointer() {
    RECT client = tw_win32_client_on_screen();
    SetCursorPos((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    ClipCursor(&client);
}

// The cursor changes at once where the pointer is over the client area; the
// window's WM_SETCURSOR keeps it so (tw_win32_pointer_message).
void tw_win32_cursor(int mode) {
    int before = tw.win32.cursor_applied;
    tw.win32.cursor_applied = mode;
    if (before == TW_CURSOR_CAPTURED && mode != TW_CURSOR_CAPTURED) {
        ClipCursor(nullptr);
        tw_win32_raw_mouse(false);
    }
    if (mode == TW_CURSOR_CAPTURED && before != TW_CURSOR_CAPTURED) {
        tw_win32_raw_mouse(true);
        tw_win32_hold_pointer();
    }
    if ((mode == TW_CURSOR_NORMAL) != (before == TW_CURSOR_NORMAL) && tw_win32_pointer_over_client())
        SetCursor(mode == TW_CURSOR_NORMAL ? LoadCursorA(nullptr, IDC_ARROW) : nullptr);
}

// NOTE: a raw packet says by its flags whether it carries movement or a
// position (MOUSE_MOVE_ABSOLUTE, 0 to 65535 across the screen, as a tablet
// or a remote session gives); a position is turned into movement against
// the one before, the first after the capture giving none.
void tw_win32_pointer_raw(const RAWMOUSE &mouse) {
    if (tw_cursor_effective() != TW_CURSOR_CAPTURED) return;
    long dx = mouse.lLastX, dy = mouse.lLastY;
    if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) {
        bool virtual_desktop = (mouse.usFlags & MOUSE_VIRTUAL_DESKTOP) != 0;
        long width = GetSystemMetrics(virtual_desktop ? SM_CXVIRTUALSCREEN : SM_CXSCREEN);
        long height = GetSystemMetrics(virtual_desktop ? SM_CYVIRTUALSCREEN : SM_CYSCREEN);
        long x = static_cast<long>(static_cast<long long>(mouse.lLastX) * width / 65535);
        long y = static_cast<long>(static_cast<long long>(mouse.lLastY) * height / 65535);
        dx = tw.win32.raw_absolute ? x - tw.win32.raw_x : 0;
        dy = tw.win32.raw_absolute ? y - tw.win32.raw_y : 0;
        tw.win32.raw_absolute = 1;
        tw.win32.raw_x = x;
        tw.win32.raw_y = y;
    }
    tw_event_relative_motion((tw.win32.buttons & tw_win32_mouse_buttons) != 0, static_cast<int>(dx),
                             static_cast<int>(dy));
}

static bool tw_win32_button_message(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN ||
           message == WM_RBUTTONUP || message == WM_MBUTTONDOWN || message == WM_MBUTTONUP;
}

// A drag holds the capture from its first button down to its last button
// up, so that motion and the release beyond the client area reach the
// window; the platform ends it itself when another window takes it.
static void tw_win32_drag_capture(WPARAM wparam) {
    bool held = (wparam & tw_win32_mouse_buttons) != 0;
    if (held && tw.drag_capture && !tw.win32.drag_captured) {
        tw.win32.drag_captured = 1;
        SetCapture(tw.win32.hwnd);
    } else if (!held && tw.win32.drag_captured) {
        tw.win32.drag_captured = 0;
        ReleaseCapture();
    }
}

bool tw_win32_pointer_message(UINT message, WPARAM wparam, LPARAM lparam) {
    if (tw_win32_button_message(message) || message == WM_MOUSEMOVE) {
        tw.win32.buttons = static_cast<int>(wparam) & tw_win32_mouse_buttons;
        if (tw_win32_button_message(message)) tw_win32_drag_capture(wparam);
        return false;
    }
    switch (message) {
    case WM_CAPTURECHANGED:
        tw.win32.drag_captured = 0;
        return false;
    case WM_SETCURSOR:
        if (tw.win32.cursor_applied == TW_CURSOR_NORMAL || (lparam & 0xFFFF) != HTCLIENT) return false;
        SetCursor(nullptr);
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // What tw_event_focus does for the pointer, also where focus
        // changes reach no other part of the backend.
        tw_cursor_focus(message == WM_SETFOCUS);
        return false;
    case WM_MOVE:
    case WM_SIZE:
        // The clip follows the client area.
        if (tw.win32.cursor_applied == TW_CURSOR_CAPTURED) {
            RECT client = tw_win32_client_on_screen();
            ClipCursor(&client);
        }
        return false;
    }
    return false;
}
