/*
 * A first-person camera: the pointer is captured, so moving the mouse turns
 * the view however far it goes, and W A S D (held, as twKeyHeld tells) walk
 * over a field of cubes at the same speed at any frame rate (twTime). Tab
 * lets the pointer go and takes it again; Esc quits.
 */
#include <math.h>

#include <GL/gl.h>

#include "tarnwick.h"

static double yaw = 0.0, pitch = 0.0; /* degrees */
static double eye_x = 0.0, eye_z = 6.0;
static double last_time = 0.0;
static int captured = 1;

static void turn(int dx, int dy) {
    if (!captured) return;
    yaw += dx * 0.15;
    pitch += dy * 0.15;
    if (pitch > 89.0) pitch = 89.0;
    if (pitch < -89.0) pitch = -89.0;
}

static void key(int code, int x, int y) {
    (void)x;
    (void)y;
    if (code == 27) twQuit();
    if (code == 9) {
        captured = !captured;
        twSetCursorMode(captured ? TW_CURSOR_CAPTURED : TW_CURSOR_NORMAL);
    }
}

/* Walks by the keys held, in the direction the camera faces on the ground. */
static void walk(double seconds) {
    const double speed = 4.0, to_radians = 3.14159265358979 / 180.0;
    double forward = (twKeyHeld('w') ? 1.0 : 0.0) - (twKeyHeld('s') ? 1.0 : 0.0);
    double right = (twKeyHeld('d') ? 1.0 : 0.0) - (twKeyHeld('a') ? 1.0 : 0.0);
    double s = sin(yaw * to_radians), c = cos(yaw * to_radians);
    eye_x += (forward * s + right * c) * speed * seconds;
    eye_z += (-forward * c + right * s) * speed * seconds;
}

static void draw(void) {
    double now = twTime();
    int i, j;
    walk(now - last_time);
    last_time = now;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glRotatef((float)pitch, 1.0f, 0.0f, 0.0f);
    glRotatef((float)yaw, 0.0f, 1.0f, 0.0f);
    glTranslatef((float)-eye_x, -1.6f, (float)-eye_z);
    for (i = -5; i <= 5; ++i)
        for (j = -5; j <= 5; ++j) {
            glPushMatrix();
            glTranslatef(i * 3.0f, 0.5f, j * 3.0f);
            glColor3f(0.4f + 0.05f * (i + 5), 0.5f, 0.4f + 0.05f * (j + 5));
            twCube(1.0f);
            glPopMatrix();
        }
    twSwapBuffers();
    twRequestRedraw(); /* the keys are read every frame */
}

static void resize(int width, int height) {
    double aspect = height > 0 ? (double)width / height : 1.0;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1 * aspect, 0.1 * aspect, -0.1, 0.1, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
}

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(800, 600);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick fps");
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    twOnHover(turn);
    twOnDrag(turn);
    twSetCursorMode(TW_CURSOR_CAPTURED);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    last_time = twTime();
    twSetLiveResize(1);  /* keeps drawing while the user moves or sizes the window */
    twRun();
    return 0;
}
