// The record, the configuration before the window opens, and the callback
// registry.
#include "internal.h"

TwState tw_state;

// The table is read after the connect: in the build with both Linux window
// systems the connect is what chooses it.
void twInit(int *, char **) {
    if (!tw_platform_connect()) tw_fatal(tw_platform_table().unreachable);
    if (tw.init_x == -1) {
        tw_platform_screen_size(&tw.init_x, &tw.init_y);
        tw.init_x >>= 3;
        tw.init_y >>= 3;
    }
}

void twSetWindowSize(int width, int height) {
    tw.init_width = width;
    tw.init_height = height;
}

void twSetDisplayMode(int mode) { tw.display_mode = mode; }

// The first pass of the loop tells the resize callback the client size and
// draws the first frame, whenever the callbacks were registered.
void twOpenWindow(const char *title) {
    tw_platform_open_window(title);
    if (!tw.destroyed) tw.window_open = 1;
    tw_control_opened();
    tw.redraw_pending = 1;
    tw.reshape_pending = 1;
}

void twOnDraw(TwDrawFn fn) { tw.draw_cb = fn; }
void twOnResize(TwResizeFn fn) { tw.resize_cb = fn; }
void twOnKey(TwKeyFn fn) { tw.key_cb = fn; }
void twOnKeyUp(TwKeyFn fn) { tw.key_up_cb = fn; }
void twOnSpecial(TwKeyFn fn) { tw.special_cb = fn; }
void twOnSpecialUp(TwKeyFn fn) { tw.special_up_cb = fn; }
void twOnButton(TwButtonFn fn) { tw.button_cb = fn; }
void twOnDrag(TwMotionFn fn) { tw.drag_cb = fn; }
void twOnHover(TwMotionFn fn) { tw.hover_cb = fn; }
void twOnVisibility(TwVisibilityFn fn) { tw.visibility_cb = fn; }
void twOnIdle(TwIdleFn fn) { tw.idle_cb = fn; }
void twOnDofMove(TwDofFn fn) { tw.dof_move_cb = fn; }
void twOnDofTurn(TwDofFn fn) { tw.dof_turn_cb = fn; }
void twOnDofButton(TwDofButtonFn fn) { tw.dof_button_cb = fn; }
void twOnWheel(TwWheelFn fn) { tw.wheel_cb = fn; }
void twOnChar(TwCharFn fn) { tw.char_cb = fn; }
void twOnFocus(TwFocusFn fn) { tw.focus_cb = fn; }
void twOnEnter(TwEnterFn fn) { tw.enter_cb = fn; }
void twOnClose(TwCloseFn fn) { tw.close_cb = fn; }
void twOnHWheel(TwWheelFn fn) { tw.hwheel_cb = fn; }
void twOnSideButton(TwButtonFn fn) { tw.side_button_cb = fn; }
