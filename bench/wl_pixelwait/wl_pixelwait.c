/* bench/pixelwait for a Wayland compositor: waits until one pixel of the
 * first output shows a window's picture, neither black (a window's first,
 * cleared frame) nor the colour of the bare output, and prints when that
 * happened, as wall-clock microseconds since 1970 (the clock of
 * `date +%s%N`):
 *
 *     wl_pixelwait X Y [TIMEOUT_S]          ->   "pixel-us 1766400000123456 7f7f7f"
 *     wl_pixelwait X Y TIMEOUT_S bare       waits for the bare output instead (a window gone)
 *
 * The pixel is read through wlroots' screen copy of a 1 x 1 region of the
 * output, one copy after the other: each is answered with the output's
 * next frame, so what it reads is what the compositor has put on its
 * output, and the figure is late by at most one output frame (16.7 ms at
 * 60 Hz) after the frame that showed it. Exit status 1 on a timeout
 * (default 20 s), 2 when there is no compositor or no screen copy. */
#define _GNU_SOURCE
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-screencopy-unstable-v1-client-protocol.h"

static struct wl_shm *shm;
static struct wl_output *output;
static struct zwlr_screencopy_manager_v1 *manager;

/* The frame being copied and the one-pixel buffer it is copied into. */
static struct wl_buffer *buffer;
static uint32_t *pixel;
static int state; /* 0 copying, 1 ready, -1 failed */

/* NOTE: sway 1.7 without a background client fills the output where no
 * window is with 0.25 grey (a screen copy read 3f3f3f there), not black as
 * Xvfb's root window is. */
#define BARE_OUTPUT 0x3f3f3fu

static long long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, wl_output_interface.name) == 0 && !output)
        output = wl_registry_bind(registry, name, &wl_output_interface, 1);
    else if (strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1);
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

/* The buffer the compositor asks for: made once, at the first frame (the
 * region's size and format do not change). */
static void frame_buffer(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t format,
                         uint32_t width, uint32_t height, uint32_t stride) {
    (void)data;
    if (!buffer) {
        size_t size = (size_t)stride * height;
        int fd = memfd_create("wl_pixelwait", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, (off_t)size) != 0) exit(2);
        pixel = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (pixel == MAP_FAILED) exit(2);
        struct wl_shm_pool *pool = wl_shm_create_pool(shm, fd, (int32_t)size);
        buffer = wl_shm_pool_create_buffer(pool, 0, (int32_t)width, (int32_t)height,
                                           (int32_t)stride, format);
        wl_shm_pool_destroy(pool);
        close(fd);
    }
    zwlr_screencopy_frame_v1_copy(frame, buffer);
}
static void frame_flags(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t flags) {
    (void)data;
    (void)frame;
    (void)flags;
}
static void frame_ready(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t sec_hi,
                        uint32_t sec_lo, uint32_t nsec) {
    (void)data;
    (void)frame;
    (void)sec_hi;
    (void)sec_lo;
    (void)nsec;
    state = 1;
}
static void frame_failed(void *data, struct zwlr_screencopy_frame_v1 *frame) {
    (void)data;
    (void)frame;
    state = -1;
}
static const struct zwlr_screencopy_frame_v1_listener frame_listener = {frame_buffer, frame_flags,
                                                                        frame_ready, frame_failed};

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: wl_pixelwait X Y [TIMEOUT_S [bare]]\n");
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]);
    double limit = argc > 3 ? atof(argv[3]) : 20;
    int want_bare = argc > 4 && strcmp(argv[4], "bare") == 0;
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_pixelwait: no compositor\n");
        return 2;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!shm || !output || !manager) {
        fprintf(stderr, "wl_pixelwait: the compositor offers no screen copy\n");
        return 2;
    }
    long long deadline = now_us() + (long long)(limit * 1e6);
    for (;;) {
        state = 0;
        struct zwlr_screencopy_frame_v1 *frame =
            zwlr_screencopy_manager_v1_capture_output_region(manager, 0, output, x, y, 1, 1);
        zwlr_screencopy_frame_v1_add_listener(frame, &frame_listener, NULL);
        while (state == 0)
            if (wl_display_dispatch(display) < 0) return 2;
        zwlr_screencopy_frame_v1_destroy(frame);
        long long seen = now_us();
        if (state < 0) {
            fprintf(stderr, "wl_pixelwait: the copy failed\n");
            return 2;
        }
        /* XRGB8888 and ARGB8888 (the formats wl_shm always has) keep red,
         * green and blue in the low 24 bits of a little-endian word. */
        uint32_t rgb = pixel[0] & 0xffffff;
        int shown = rgb != 0 && rgb != BARE_OUTPUT;
        if (want_bare ? rgb == BARE_OUTPUT : shown) {
            printf("pixel-us %lld %06x\n", seen, rgb);
            return 0;
        }
        if (seen > deadline) return 1;
    }
}
