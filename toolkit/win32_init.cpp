// The toolkit's record, its configuration, the callback registry, the main
// loop and the one fatal path.
#include "internal.h"

TwState tw;

void twInit(int *, char **) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;  // CS_OWNDC: one DC for the window's life
    wc.lpfnWndProc = tw_window_proc;
    wc.hInstance = tw.win32.hinstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = "Tarnwick";
    if (RegisterClassExA(&wc) == 0)
        tw_fatal("Failed to register \"Tarnwick\" window class\n");

    if (tw.init_x == -1) {
        tw_screen_size(&tw.init_x, &tw.init_y);
        tw.init_x >>= 3;
        tw.init_y >>= 3;
    }
}

void twSetWindowSize(int width, int height) {
    tw.init_width = width;
    tw.init_height = height;
}

void twSetDisplayMode(int mode) { tw.display_mode = mode; }

void twOnDraw(TwDrawFn fn) { tw.draw_cb = fn; }
void twOnResize(TwResizeFn fn) { tw.resize_cb = fn; }
void twOnKey(TwKeyFn fn) { tw.key_cb = fn; }
void twOnButton(TwButtonFn fn) { tw.button_cb = fn; }
void twOnDrag(TwMotionFn fn) { tw.drag_cb = fn; }
void twOnIdle(TwIdleFn fn) { tw.idle_cb = fn; }
void twOnDofMove(TwDofFn fn) { tw.dof_move_cb = fn; }
void twOnDofTurn(TwDofFn fn) { tw.dof_turn_cb = fn; }
void twOnDofButton(TwDofButtonFn fn) { tw.dof_button_cb = fn; }
void twOnKeyUp(TwKeyFn fn) { tw.key_up_cb = fn; }
void twOnSpecial(TwKeyFn fn) { tw.special_cb = fn; }
void twOnSpecialUp(TwKeyFn fn) { tw.special_up_cb = fn; }
void twOnHover(TwMotionFn fn) { tw.hover_cb = fn; }
void twOnVisibility(TwVisibilityFn fn) { tw.visibility_cb = fn; }
void twOnWheel(TwWheelFn fn) { tw.wheel_cb = fn; }
void twOnChar(TwCharFn fn) { tw.char_cb = fn; }

void twRun(void) {
    while (!tw.quit) twPollEvents();
}

// One pass: a pending size, then every queued message, then idle, then at
// most one frame. It blocks only when nothing at all is pending, which is
// what keeps an idle window at zero CPU.
void twPollEvents(void) {
    if (!tw.draw_cb) tw_fatal("display callback not set");

    if (tw.reshape_pending && tw.resize_cb) {
        tw.reshape_pending = 0;
        tw_client_size(&tw.win_width, &tw.win_height);
        tw.resize_cb(tw.win_width, tw.win_height);
    }

    // NOTE: a message sent from another thread or process is handled inside
    // GetMessageA and PeekMessageA, before they hand back a posted one
    // (tools/event-printer/FINDINGS.md p). If that message destroyed the
    // window or set quit, the posted one is not dispatched: its callbacks
    // would run with the context gone. A quit set by the resize callback
    // above still lets this pass take its message, as it always did.
    //
    // tw_retrieve and tw_dispatch are GetMessageA/PeekMessageA and
    // TranslateMessage + DispatchMessageA, unless a char callback wants the
    // UTF-16 forms (win32_input.cpp).
    int quit_before = tw.quit;
    TwMessage m;
    if (!tw.redraw_pending && !tw.idle_cb) {
        tw_retrieve(&m, true);
        if (tw.destroyed || tw.quit != quit_before) return;
        tw_dispatch(&m);
        if (tw.quit) return;
    }
    for (;;) {
        bool got = tw_retrieve(&m, false);
        if (tw.destroyed || tw.quit != quit_before) return;
        if (!got) break;
        tw_dispatch(&m);
        if (tw.quit) return;
    }

    // Read afresh: a callback during dispatch may have set or cleared it.
    if (tw.idle_cb) tw.idle_cb();

    if (tw.redraw_pending && tw.visible) {
        tw.redraw_pending = 0;
        tw.draw_cb();
    }
}

void twQuit(void) { tw.quit = 1; }

void twRequestRedraw(void) { tw.redraw_pending = 1; }

int twSwapBuffers(void) { return SwapBuffers(tw.win32.hdc); }

void tw_fatal(const char *message) {
    int count = 0;
    while (message[count]) ++count;
    tw_write(2, message, count);
    tw_exit(1);
}

// Straight to the platform handle, unbuffered, so that a message is out
// before the process ends.
int tw_write(int descriptor, const void *bytes, int length) {
    HANDLE handle = GetStdHandle(descriptor == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, static_cast<DWORD>(length), &written, nullptr)) return -1;
    return static_cast<int>(written);
}

void tw_exit(int status) { ExitProcess(static_cast<UINT>(status)); }

void tw_client_size(int *width, int *height) {
    RECT rect = {};  // a failed call then reads as 0 by 0, not as stack garbage
    GetClientRect(tw.win32.hwnd, &rect);
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void tw_screen_size(int *width, int *height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}
