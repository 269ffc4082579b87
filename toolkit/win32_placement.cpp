// Fullscreen and back. SetWindowPos delivers WM_SIZE synchronously, so the
// resize callback runs before either operation returns.
#include "win32_platform.h"

void twFullscreen(void) {
    if (tw.fullscreen) return;
    RECT rect = {};
    GetWindowRect(tw.hwnd, &rect);
    tw.saved_x = rect.left;
    tw.saved_y = rect.top;
    int width, height;
    tw_screen_size(&width, &height);
    // NOTE: the new style also drops WS_VISIBLE and leaves both rectangles
    // framed; only the SetWindowPos recomputes the frame and sends the one
    // WM_SIZE, and SWP_SHOWWINDOW shows the window again without a
    // WM_SHOWWINDOW (Wine, tools/event-printer/FINDINGS.md g).
    SetWindowLongA(tw.hwnd, GWL_STYLE, 0);
    SetWindowPos(tw.hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW);
    tw.fullscreen = 1;
}

// The size is a client size, widened by the frame the way twOpenWindow
// widens the configured size: handing a client size to SetWindowPos as the
// outer size would shrink the window by its frame on every round trip.
int twResizeWindow(int width, int height) {
    int x, y;
    UINT flags = SWP_SHOWWINDOW;
    if (tw.fullscreen) {
        SetWindowLongA(tw.hwnd, GWL_STYLE, WS_OVERLAPPEDWINDOW);
        tw.fullscreen = 0;
        x = tw.saved_x;
        y = tw.saved_y;
        flags |= SWP_FRAMECHANGED;
    } else {
        RECT rect = {};
        GetWindowRect(tw.hwnd, &rect);
        x = rect.left;
        y = rect.top;
    }
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return SetWindowPos(tw.hwnd, HWND_NOTOPMOST, x, y, frame.right - frame.left,
                        frame.bottom - frame.top, flags);
}
