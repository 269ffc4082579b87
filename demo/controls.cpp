// Keyboard and mouse: quit, animation, fullscreen, orbit and zoom.
#include "demo.h"
#include "tarnwick.h"

int mouse_down[8];
int mouse_x, mouse_y;
int is_fullscreen;
int restore_width, restore_height;

static void demo_toggle_animation();
static void demo_toggle_fullscreen();

void demo_key(int key, int, int) {
    switch (key & 0xFF) {
    case 13:
    case 10:
        if (twModifiers() & TW_MOD_ALT) demo_toggle_fullscreen();
        break;
    case 27:
    case 'q':
        twQuit();
        break;
    case ' ':
        demo_toggle_animation();
        break;
    case 'f':
        demo_toggle_fullscreen();
        break;
    }
}

static void demo_toggle_animation() {
    anim ^= 1;
    twOnIdle(anim ? demo_idle : nullptr);
    twRequestRedraw();
}

// No redraw of its own: the placement change brings a size and a paint
// message, and with them the new projection and the frame.
static void demo_toggle_fullscreen() {
    is_fullscreen ^= 1;
    if (is_fullscreen) {
        restore_width = twQuery(TWQ_WIN_WIDTH);
        restore_height = twQuery(TWQ_WIN_HEIGHT);
        twFullscreen();
    } else {
        twResizeWindow(restore_width, restore_height);
    }
}

void demo_button(int button, int state, int x, int y) {
    mouse_x = x;
    mouse_y = y;
    mouse_down[button] = state == 1 ? 1 : 0;
}

// Motion with none of the three buttons held: whatever the flags say, every
// button is up. The toolkit reports no release outside the window, so a
// drag released out there leaves its flag set, and the next drag with
// another button would also act as that one (a right drag orbiting); the
// pointer cannot come back to press again without moving over the window.
// The position is left alone: a drag measures from its press.
void demo_hover(int, int) {
    for (int &down : mouse_down) down = 0;
}

// Half a degree of orbit per pixel with the left button, a tenth of a unit of
// distance per pixel with the right; both at once do both.
void demo_drag(int x, int y) {
    int dx = x - mouse_x;
    int dy = y - mouse_y;
    mouse_x = x;
    mouse_y = y;
    if (dx == 0 && dy == 0) return;
    if (mouse_down[TW_LEFT_BUTTON]) {
        cam_theta = static_cast<float>(cam_theta + dx * 0.5);
        cam_phi = static_cast<float>(cam_phi + dy * 0.5);
        if (cam_phi < -90)
            cam_phi = -90;
        else if (cam_phi > 90)
            cam_phi = 90;
        twRequestRedraw();
    }
    if (mouse_down[TW_RIGHT_BUTTON]) {
        cam_dist = static_cast<float>(cam_dist + dy * 0.1);
        if (cam_dist < 0) cam_dist = 0;
        twRequestRedraw();
    }
}
