// Fullscreen and back. SetWindowPos delivers WM_SIZE synchronously, so the
// resize callback runs before either operation returns.
#include "internal.h"

#include <climits>

int tw_win32_saturate(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The length from start to end, with end saturated first, so that the
// platform's own start + length stays inside the int range as well.
int tw_win32_span(int start, long long end) { return tw_win32_saturate(static_cast<long long>(tw_win32_saturate(end)) - start); }

// NOTE: AdjustWindowRect adds the frame to the rectangle in place, in LONGs:
// Wine's turns (0,0)-(INT_MAX,INT_MAX) into (-4,-23)-(-2147483645,-2147483645)
// (tools/event-printer/FINDINGS.md p). So it is handed the client rectangle
// itself only while that lies well inside the int range, which keeps every
// ordinary call as it was; a larger one is pulled in to +-2^30 first, since
// the frame does not depend on where the rectangle lies. `frame` gets how far
// each outer edge lies beyond the client's.
void tw_win32_frame(long long left, long long top, long long right, long long bottom, RECT *frame) {
    auto inside = [](long long v) {
        const long long room = 1LL << 30;
        return static_cast<LONG>(v < -room ? -room : v > room ? room : v);
    };
    RECT client = {inside(left), inside(top), inside(right), inside(bottom)};
    RECT outer = client;
    AdjustWindowRect(&outer, tw_win32_style(), FALSE);
    *frame = RECT{client.left - outer.left, client.top - outer.top, outer.right - client.right,
                  outer.bottom - client.bottom};
}

void tw_win32_fullscreen() {
    // NOTE: a maximised window loses its maximised state with the style (the
    // new style has no WS_MAXIMIZE), and from then on the platform reports
    // its maximised rectangle as the normal one, so the normal placement is
    // read now or never (FINDINGS.md p). A window that is not maximised
    // needs nothing of this: its corner is all the way back uses.
    tw.win32.saved_maximised = tw.win32.maximised;
    if (tw.win32.maximised) {
        tw.win32.saved_placement.length = sizeof tw.win32.saved_placement;
        GetWindowPlacement(tw.win32.hwnd, &tw.win32.saved_placement);
    }
    RECT rect = {};
    GetWindowRect(tw.win32.hwnd, &rect);
    tw.saved_x = rect.left;
    tw.saved_y = rect.top;
    int width, height;
    tw_win32_screen_size(&width, &height);
    // NOTE: the new style also drops WS_VISIBLE and leaves both rectangles
    // framed; only the SetWindowPos recomputes the frame and sends the one
    // WM_SIZE, and SWP_SHOWWINDOW shows the window again without a
    // WM_SHOWWINDOW (Wine, tools/event-printer/FINDINGS.md g).
    SetWindowLongA(tw.win32.hwnd, GWL_STYLE, 0);
    SetWindowPos(tw.win32.hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW);
}

// The size is a client size, widened by the frame the way twOpenWindow
// widens the configured size: handing a client size to SetWindowPos as the
// outer size would shrink the window by its frame on every round trip.
static int tw_win32_back_to_maximised();

int tw_win32_resize_window(int width, int height, int leaving_fullscreen) {
    int x, y;
    UINT flags = SWP_SHOWWINDOW;
    if (leaving_fullscreen) {
        SetWindowLongA(tw.win32.hwnd, GWL_STYLE, static_cast<LONG>(tw_win32_style()));
        if (tw.win32.saved_maximised) return tw_win32_back_to_maximised();
        x = tw.saved_x;
        y = tw.saved_y;
        flags |= SWP_FRAMECHANGED;
    } else {
        RECT rect = {};
        GetWindowRect(tw.win32.hwnd, &rect);
        x = rect.left;
        y = rect.top;
    }
    RECT frame;
    tw_win32_frame(0, 0, width, height, &frame);
    int w = tw_win32_span(x, x + (frame.left + static_cast<long long>(width) + frame.right));
    int h = tw_win32_span(y, y + (frame.top + static_cast<long long>(height) + frame.bottom));
    return SetWindowPos(tw.win32.hwnd, HWND_NOTOPMOST, x, y, w, h, flags);
}

// Back to the normal placement read before fullscreen, then maximised as it
// was then: restoring it later gives the normal size back. The size asked
// for does not matter, the maximised one is the platform's.
// NOTE: the window must never stand at a size near the maximised one while
// it is not maximised. Under openbox Wine takes the manager's answers to
// its placement calls some time later, and an answer that comes after the
// maximising reads to it as the manager un-maximising the window to that
// geometry, which then becomes the normal one: the way back that first
// moved the window at the maximised size, or that only put the frame back
// at the fullscreen rectangle, was restored by a later SW_RESTORE to that
// size (2 runs of 3, FINDINGS.md section u). So the frame comes back at the
// normal rectangle itself, and only then is the window maximised. (That
// narrows the race: openbox keeps its own maximised state through the
// fullscreen, and on a loaded machine its answer may still come late.)
static int tw_win32_back_to_maximised() {
    // The normal rectangle is in workspace coordinates: the work area's
    // corner is the screen's unless a task bar stands at the top or left.
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT &normal = tw.win32.saved_placement.rcNormalPosition;
    int result = SetWindowPos(tw.win32.hwnd, HWND_NOTOPMOST, normal.left + work.left, normal.top + work.top,
                              normal.right - normal.left, normal.bottom - normal.top,
                              SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    ShowWindow(tw.win32.hwnd, SW_MAXIMIZE);
    return result;
}
