// The window's focus, close requests, the pointer entering and leaving, the
// side buttons, the horizontal wheel, key repeats and key positions, and the
// content scale, on the real platform: input made by the platform's own
// SendInput and SetCursorPos (real X input drives the same callbacks in
// window_input.sh), what the callbacks saw, and the window left as it was.
#include <windows.h>
#include <GL/gl.h>

#include <stdio.h>
#include <string.h>

#include "check.h"
#include "tarnwick.h"
#include "internal.h"

namespace {

struct Seen {
    int focus[8];
    int focus_keys[8];  // key callbacks heard by the time of each focus change
    int focus_count;
    int entered;  // -1: never told
    int closes;
    int side[8][4];
    int side_count;
    int hwheel[3];
    int hwheels;
    int keys[16][4];  // code, repeat, physical, down
    int key_count;
};
Seen seen;

void draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    twSwapBuffers();
}
void on_focus(int f) {
    if (seen.focus_count < 8) {
        seen.focus_keys[seen.focus_count] = seen.key_count;
        seen.focus[seen.focus_count++] = f;
    }
}
void on_enter(int e) { seen.entered = e; }
void on_close() { ++seen.closes; }
void on_side(int b, int s, int x, int y) {
    if (seen.side_count < 8) {
        int *row = seen.side[seen.side_count++];
        row[0] = b, row[1] = s, row[2] = x, row[3] = y;
    }
}
void on_hwheel(int d, int x, int y) {
    ++seen.hwheels;
    seen.hwheel[0] = d, seen.hwheel[1] = x, seen.hwheel[2] = y;
}
void note_key(int code, int down) {
    if (seen.key_count < 16) {
        int *row = seen.keys[seen.key_count++];
        row[0] = code, row[1] = twKeyRepeat(), row[2] = twPhysicalKey(), row[3] = down;
    }
}
void on_key(int k, int, int) { note_key(k, 1); }
void on_key_up(int k, int, int) { note_key(k, 0); }
void idle() {}

// Passes of the loop, never waiting, until `done` holds or `ms` pass.
template <typename Done>
bool pump_until(Done done, DWORD ms) {
    twOnIdle(idle);
    DWORD start = GetTickCount();
    bool held = false;
    while (!(held = done()) && GetTickCount() - start < ms) {
        twPollEvents();
        Sleep(5);
    }
    twOnIdle(nullptr);
    return held;
}
void pump(DWORD ms) {
    pump_until([] { return false; }, ms);
}

// NOTE: Wine's SendInput makes a key message of virtual key 0 from a scan
// code alone (nothing reached the window), so the virtual key goes with it.
void send_key(WORD scan, bool up, bool extended = false) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(MapVirtualKeyA(scan | (extended ? 0xE000 : 0), MAPVK_VSC_TO_VK_EX));
    in.ki.wScan = scan;
    in.ki.dwFlags = KEYEVENTF_SCANCODE | (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &in, sizeof in);
}

void send_mouse(DWORD flags, DWORD data) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    SendInput(1, &in, sizeof in);
}

// Opens a window at the DPI of the prefix's LogPixels and exits with its
// content scale: a process reads LogPixels when it starts.
int report_scale(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(64, 64);
    twOpenWindow("tarnwick scale");
    return twQuery(TWQ_CONTENT_SCALE);
}

int scale_at(DWORD log_pixels) {
    HKEY desktop;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &desktop) != ERROR_SUCCESS)
        return -1;
    RegSetValueExA(desktop, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&log_pixels),
                   sizeof log_pixels);
    char self[MAX_PATH], command[MAX_PATH + 16];
    GetModuleFileNameA(nullptr, self, sizeof self);
    snprintf(command, sizeof command, "\"%s\" --scale", self);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION child;
    DWORD status = 0;
    if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child)) {
        WaitForSingleObject(child.hProcess, 60000);
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    // Back as the prefix had it, for the tests after this one.
    RegDeleteValueA(desktop, "LogPixels");
    RegCloseKey(desktop);
    return static_cast<int>(status);
}

POINT client_centre() {
    POINT p = {tw.win_width / 2, tw.win_height / 2};
    ClientToScreen(tw.win32.hwnd, &p);
    return p;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "--scale") == 0) return report_scale(argc, argv);

    seen.entered = -1;
    twInit(&argc, argv);
    twSetWindowSize(320, 240);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twOnFocus(on_focus);  // before the window, so that its first focus is heard
    twOpenWindow("tarnwick window input test");
    twOnDraw(draw);
    twOnEnter(on_enter);
    twOnClose(on_close);
    twOnSideButton(on_side);
    twOnHWheel(on_hwheel);
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    pump(300);
    HWND hwnd = tw.win32.hwnd;

    // Focus: given with the first showing.
    CHECK_EQ(seen.focus_count, 1);
    CHECK_EQ(seen.focus[0], 1);

    // Content scale: the prefix's 96 dpi, and 144 in a process started with
    // LogPixels at 144.
    CHECK_EQ(twQuery(TWQ_CONTENT_SCALE), 100);
    CHECK_EQ(scale_at(144), 150);
    CHECK_EQ(scale_at(120), 125);

    // The pointer enters and leaves the client area.
    POINT centre = client_centre();
    SetCursorPos(centre.x, centre.y);
    CHECK(pump_until([] { return seen.entered == 1; }, 3000));
    SetCursorPos(centre.x + 2000, centre.y + 2000);
    CHECK(pump_until([] { return seen.entered == 0; }, 3000));
    SetCursorPos(centre.x, centre.y);
    CHECK(pump_until([] { return seen.entered == 1; }, 3000));

    // Side buttons and the horizontal wheel, at the pointer.
    POINT at = {centre.x + 7, centre.y - 5};
    SetCursorPos(at.x, at.y);
    ScreenToClient(hwnd, &at);
    pump(200);
    send_mouse(MOUSEEVENTF_XDOWN, XBUTTON1);
    send_mouse(MOUSEEVENTF_XUP, XBUTTON1);
    send_mouse(MOUSEEVENTF_XDOWN, XBUTTON2);
    send_mouse(MOUSEEVENTF_XUP, XBUTTON2);
    send_mouse(MOUSEEVENTF_HWHEEL, static_cast<DWORD>(-120));
    CHECK(pump_until([] { return seen.side_count == 4 && seen.hwheels == 1; }, 3000));
    const int want_side[4][2] = {{TW_BACK_BUTTON, 1}, {TW_BACK_BUTTON, 0}, {TW_FORWARD_BUTTON, 1}, {TW_FORWARD_BUTTON, 0}};
    for (int i = 0; i < 4 && i < seen.side_count; ++i) {
        CHECK_EQ(seen.side[i][0], want_side[i][0]);
        CHECK_EQ(seen.side[i][1], want_side[i][1]);
        CHECK_EQ(seen.side[i][2], at.x);
        CHECK_EQ(seen.side[i][3], at.y);
    }
    CHECK_EQ(seen.hwheel[0], -120);
    CHECK_EQ(seen.hwheel[1], at.x);
    CHECK_EQ(seen.hwheel[2], at.y);

    // Keys by scan code: 'a' pressed, repeated, released; the right Ctrl.
    send_key(0x1E, false);
    send_key(0x1E, false);
    send_key(0x1E, true);
    send_key(0x1D, false, true);
    send_key(0x1D, true, true);
    CHECK(pump_until([] { return seen.key_count == 5; }, 3000));
    const int want_keys[5][4] = {{'a', 0, 0x04, 1}, {'a', 1, 0x04, 1}, {'a', 0, 0x04, 0}, {17, 0, 0xE4, 1}, {17, 0, 0xE4, 0}};
    for (int i = 0; i < 5 && i < seen.key_count; ++i)
        for (int j = 0; j < 4; ++j) CHECK_EQ(seen.keys[i][j], want_keys[i][j]);

    // A key held while another window takes the focus is released then, and
    // its real release, which that window gets, never reaches this one. The
    // pointer goes over the other window first: without a window manager
    // the X focus follows it, and Wine follows the X focus.
    seen.key_count = 0;
    seen.focus_count = 0;
    send_key(0x2A, false);  // left Shift
    CHECK(pump_until([] { return seen.key_count == 1; }, 3000));
    CHECK_EQ(twModifiers() & TW_MOD_SHIFT, TW_MOD_SHIFT);
    SetCursorPos(700, 150);
    HWND other = CreateWindowExA(0, "STATIC", "tarnwick other window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100,
                                 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    SetFocus(other);
    CHECK(pump_until([] { return seen.focus_count >= 1; }, 3000));
    pump(300);
    CHECK_EQ(seen.focus[0], 0);
    CHECK_EQ(seen.focus_keys[0], 2);  // the release came first
    CHECK_EQ(seen.key_count, 2);
    CHECK_EQ(seen.keys[1][0], 16);
    CHECK_EQ(seen.keys[1][3], 0);
    CHECK_EQ(twModifiers() & TW_MOD_SHIFT, 0);
    CHECK_EQ(tw.focused, 0);
    send_key(0x2A, true);
    pump(200);
    SetCursorPos(centre.x, centre.y);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    CHECK(pump_until([] { return tw.focused == 1; }, 3000));
    pump(300);
    CHECK_EQ(seen.focus[seen.focus_count - 1], 1);
    CHECK_EQ(seen.key_count, 2);  // no second release of Shift
    DestroyWindow(other);

    // A close request with a close callback leaves the window open; the
    // loop goes on.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    CHECK(pump_until([] { return seen.closes == 1; }, 3000));
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK_EQ(seen.closes, 2);
    CHECK(IsWindow(hwnd));
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    CHECK_EQ(tw.quit, 0);

    // Without one the window goes, and the loop with it.
    twOnClose(nullptr);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    twRun();
    CHECK(!IsWindow(hwnd));
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
    printf("window_input_test: %d failures\n", check_failures);
    return check_status();
}
