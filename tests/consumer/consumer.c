/* Someone else's program, which knows Tarnwick only as an installed package:
 * tarnwick.h and the library through find_package(Tarnwick) or pkg-config.
 * It opens a window, draws a white teapot on black, reads the middle and a
 * corner of the back buffer, and quits after that first frame: status 0
 * when the teapot covers the middle and not the corner and the header's
 * version is the one the package announced (TW_EXPECT_VERSION), 1 if not. */
#include <GL/gl.h>

#include <stdio.h>
#include <string.h>

#include <tarnwick.h>

#define CONSUMER_STR2(x) #x
#define CONSUMER_STR(x) CONSUMER_STR2(x)
#define CONSUMER_VERSION \
    CONSUMER_STR(TW_VERSION_MAJOR) "." CONSUMER_STR(TW_VERSION_MINOR) "." CONSUMER_STR(TW_VERSION_PATCH)

static int consumer_status = 1;

static void consumer_draw(void) {
    unsigned char middle[4], corner[4];
    int w = twQuery(TWQ_WIN_WIDTH), h = twQuery(TWQ_WIN_HEIGHT);

    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    twTeapot(1.0f);

    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    twSwapBuffers();

    printf("tarnwick %s (package %s): middle %d %d %d, corner %d %d %d\n", CONSUMER_VERSION, TW_EXPECT_VERSION,
           middle[0], middle[1], middle[2], corner[0], corner[1], corner[2]);
    if (strcmp(CONSUMER_VERSION, TW_EXPECT_VERSION) == 0 && middle[0] == 255 && middle[1] == 255 &&
        middle[2] == 255 && corner[0] == 0 && corner[1] == 0 && corner[2] == 0)
        consumer_status = 0;
    twQuit();
}

int main(int argc, char **argv) {
    twInit(&argc, argv);
    twSetWindowSize(200, 200);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twOpenWindow("tarnwick consumer");
    twOnDraw(consumer_draw);
    twRun();
    fflush(stdout);
    return consumer_status;
}
