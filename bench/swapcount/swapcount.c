/* Counts a native program's buffer swaps from outside it, for the programs
 * that print no count of their own (the demo): loaded with LD_PRELOAD, it
 * stands in for glXSwapBuffers, adds one to a counter and calls the real one.
 *
 *     LD_PRELOAD=libswapcount.so TW_SWAP_COUNT_FILE=PATH program ...
 *
 * The counter is the first 8 bytes of PATH (created if need be), mapped
 * shared, so that the benchmark script reads it while the program runs
 * (`od -An -t u8 -N8 PATH`) at the cost of one memory add per frame. It is
 * the native counterpart of the trace of swaps that Wine writes for the
 * Windows build (WINEDEBUG=+wgl), without that trace's cost. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <X11/Xlib.h>
#define GLX_GLXEXT_LEGACY
#include <GL/glx.h>

typedef void (*SwapFn)(Display *, GLXDrawable);

static SwapFn swapcount_real;
static volatile uint64_t *swapcount_counter;

__attribute__((constructor)) static void swapcount_open(void) {
    swapcount_real = (SwapFn)dlsym(RTLD_NEXT, "glXSwapBuffers");
    const char *path = getenv("TW_SWAP_COUNT_FILE");
    if (!path) return;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(uint64_t)) == 0) {
        void *map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) swapcount_counter = (volatile uint64_t *)map;
    }
    close(fd);
}

void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    if (swapcount_real) swapcount_real(display, drawable);
    if (swapcount_counter) __atomic_add_fetch(swapcount_counter, 1, __ATOMIC_RELAXED);
}
