/* Waits until one pixel of the X screen stops being black and prints when
 * that happened, as wall-clock microseconds since 1970 (the clock of
 * `date +%s%N`):
 *
 *     pixelwait X Y [TIMEOUT_S]          ->   "pixel-us 1766400000123456 7f7f7f"
 *     pixelwait X Y TIMEOUT_S black      waits for black instead (a window gone)
 *
 * It polls about every 0.5 ms, so the figure is late by at most that plus one
 * round trip to the X server. libX11 is opened at run time, so no X headers
 * are needed to build it. Exit status 1 on a timeout (default 20 s), 2 when
 * the display cannot be opened. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void *(*OpenDisplayFn)(const char *);
typedef unsigned long (*RootFn)(void *);
typedef void *(*GetImageFn)(void *, unsigned long, int, int, unsigned, unsigned, unsigned long, int);
typedef unsigned long (*GetPixelFn)(void *, int, int);
typedef int (*DestroyImageFn)(void *);

static long long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: pixelwait X Y [TIMEOUT_S]\n");
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]);
    double limit = argc > 3 ? atof(argv[3]) : 20;
    int want_black = argc > 4 && argv[4][0] == 'b';
    void *lib = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib) {
        fprintf(stderr, "pixelwait: %s\n", dlerror());
        return 2;
    }
    OpenDisplayFn open_display = (OpenDisplayFn)dlsym(lib, "XOpenDisplay");
    RootFn root_of = (RootFn)dlsym(lib, "XDefaultRootWindow");
    GetImageFn get_image = (GetImageFn)dlsym(lib, "XGetImage");
    GetPixelFn get_pixel = (GetPixelFn)dlsym(lib, "XGetPixel");
    DestroyImageFn destroy_image = (DestroyImageFn)dlsym(lib, "XDestroyImage");
    void *display = open_display ? open_display(NULL) : NULL;
    if (!display || !root_of || !get_image || !get_pixel || !destroy_image) {
        fprintf(stderr, "pixelwait: cannot open the display\n");
        return 2;
    }
    unsigned long root = root_of(display);
    long long deadline = now_us() + (long long)(limit * 1e6);
    struct timespec pause = {0, 500000};
    for (;;) {
        void *image = get_image(display, root, x, y, 1, 1, ~0UL, 2 /* ZPixmap */);
        long long t = now_us();
        unsigned long pixel = image ? get_pixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image) destroy_image(image);
        if ((pixel != 0) != want_black) {
            printf("pixel-us %lld %06lx\n", t, pixel);
            return 0;
        }
        if (t > deadline) {
            fprintf(stderr, "pixelwait: (%d, %d) stayed %s for %g s\n", x, y,
                    want_black ? "lit" : "black", limit);
            return 1;
        }
        nanosleep(&pause, NULL);
    }
}
