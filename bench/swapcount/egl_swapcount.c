/* The Wayland build's swap counter: bench/swapcount/swapcount.c's, standing
 * in for eglSwapBuffers instead of glXSwapBuffers, so that it needs no X
 * header.
 *
 *     LD_PRELOAD=libswapcount.so TW_SWAP_COUNT_FILE=PATH program ...
 *
 * The counter is the first 8 bytes of PATH (created if need be), mapped
 * shared: `od -An -t u8 -N8 PATH` reads it while the program runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef unsigned int (*SwapFn)(void *display, void *surface);

static SwapFn swapcount_real;
static volatile uint64_t *swapcount_counter;

__attribute__((constructor)) static void swapcount_open(void) {
    swapcount_real = (SwapFn)dlsym(RTLD_NEXT, "eglSwapBuffers");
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

unsigned int eglSwapBuffers(void *display, void *surface) {
    unsigned int done = swapcount_real ? swapcount_real(display, surface) : 0;
    if (swapcount_counter) __atomic_add_fetch(swapcount_counter, 1, __ATOMIC_RELAXED);
    return done;
}
