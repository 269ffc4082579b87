/* The smallest complete Tarnwick program: a window, a lit teapot, Esc quits. */
#include <GL/gl.h>

#include "tarnwick.h"

static void draw(void) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -4.0f);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
    twTeapot(1.0f);
    twSwapBuffers();
}

/* Also called with 0 by 0 while the window is minimised on Windows. */
static void resize(int width, int height) {
    double aspect = height > 0 ? (double)width / height : 1.0;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

static void key(int code, int x, int y) {
    (void)x;
    (void)y;
    if (code == 27) twQuit(); /* Esc */
}

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(640, 480);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twOpenWindow("tarnwick hello"); /* from here on the GL context is current */
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    twSetLiveResize(1);  /* keeps drawing while the user moves or sizes the window */
    twRun();
    return 0;
}
