/* Counts a native program's round trips to the X server from its launch to
 * its first visible frame: loaded with LD_PRELOAD, it stands in for the
 * calls that wait for a reply and for glXSwapBuffers.
 *
 *     LD_PRELOAD=libtripcount.so TW_TRIP_FILE=PATH [TW_TRIP_EXIT=1] program ...
 *
 * A round trip is one request whose reply (or error) the client waits for.
 * Every such wait of Xlib and of Mesa's GLX passes through libxcb: Xlib's
 * _XReply (XSync, XInternAtom, XGetWindowProperty, glXQueryVersion ...)
 * calls xcb_wait_for_reply64, the generated xcb_*_reply functions of every
 * extension library (GLX, DRI3, Present, XKB) call xcb_wait_for_reply, and a
 * checked request ends in xcb_request_check. All four are wrapped; a wait
 * inside another (_XReply's own xcb_wait_for_reply64, xcb_request_check's
 * internal wait) counts once, so the figure is requests, not layers. Waiting
 * for events (XNextEvent, XPending) is no round trip and is not counted.
 *
 * The first visible frame ends when the program's first glXSwapBuffers
 * returns: the round trips of that swap are in, nothing after it is. The
 * count is then written to PATH as "round-trips N\n", followed by
 * "first-swap-us T\n", the microseconds from this library's loading (before
 * the program's main) to that return: what the program itself spends before
 * its first frame, without the process's start; and "wait-us W\n", the
 * microseconds of it spent in the counted waits. With TW_TRIP_EXIT
 * set the process ends there (status 0), so that a program that prints
 * nothing of its own (the demo) can be counted without being driven.
 *
 * With TW_TRIP_TRACE set, each counted wait also writes its call stack to
 * standard error, to tell which call made it.
 *
 * Chosen over an X protocol proxy (xtrace) because it needs no extra
 * package and no second socket between the program and the server, keeps
 * the launch's timing as it is, and gives the same count on every run (the
 * count is of calls the program makes, never of what happens to be
 * buffered). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct xcb_generic_error_t xcb_generic_error_t;
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;
typedef struct _XDisplay Display;
typedef unsigned long GLXDrawable;

typedef void *(*WaitFn)(xcb_connection_t *, unsigned int, xcb_generic_error_t **);
typedef void *(*Wait64Fn)(xcb_connection_t *, uint64_t, xcb_generic_error_t **);
typedef xcb_generic_error_t *(*CheckFn)(xcb_connection_t *, xcb_void_cookie_t);
typedef int (*XReplyFn)(Display *, void *, int, int);
typedef void (*SwapFn)(Display *, GLXDrawable);

static unsigned long tripcount_count;
static int tripcount_done;  /* the first swap has returned */
static __thread int tripcount_depth;
static long long tripcount_loaded_us;
static long long tripcount_wait_us;  /* in the counted waits, all threads */
static __thread long long tripcount_wait_from;

static long long tripcount_now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

__attribute__((constructor)) static void tripcount_load(void) { tripcount_loaded_us = tripcount_now_us(); }

static void *tripcount_real(const char *name) {
    void *real = dlsym(RTLD_NEXT, name);
    if (!real) {
        fprintf(stderr, "tripcount: no %s\n", name);
        _exit(3);
    }
    return real;
}

/* Into a wait: one more round trip unless inside another wait. */
static void tripcount_enter(void) {
    if (tripcount_depth++ != 0 || __atomic_load_n(&tripcount_done, __ATOMIC_RELAXED)) return;
    unsigned long n = __atomic_add_fetch(&tripcount_count, 1, __ATOMIC_RELAXED);
    if (getenv("TW_TRIP_TRACE")) {
        void *frames[12];
        int depth = backtrace(frames, 12);
        fprintf(stderr, "round trip %lu:\n", n);
        backtrace_symbols_fd(frames + 2, depth - 2, 2);
    }
    tripcount_wait_from = tripcount_now_us();
}

/* Out of it: the outermost wait's time counts, the trace's writing excluded. */
static void tripcount_leave(void) {
    if (--tripcount_depth != 0 || !tripcount_wait_from) return;
    __atomic_add_fetch(&tripcount_wait_us, tripcount_now_us() - tripcount_wait_from, __ATOMIC_RELAXED);
    tripcount_wait_from = 0;
}

void *xcb_wait_for_reply(xcb_connection_t *c, unsigned int request, xcb_generic_error_t **e) {
    static WaitFn real;
    if (!real) real = (WaitFn)tripcount_real("xcb_wait_for_reply");
    tripcount_enter();
    void *reply = real(c, request, e);
    tripcount_leave();
    return reply;
}

void *xcb_wait_for_reply64(xcb_connection_t *c, uint64_t request, xcb_generic_error_t **e) {
    static Wait64Fn real;
    if (!real) real = (Wait64Fn)tripcount_real("xcb_wait_for_reply64");
    tripcount_enter();
    void *reply = real(c, request, e);
    tripcount_leave();
    return reply;
}

xcb_generic_error_t *xcb_request_check(xcb_connection_t *c, xcb_void_cookie_t cookie) {
    static CheckFn real;
    if (!real) real = (CheckFn)tripcount_real("xcb_request_check");
    tripcount_enter();
    xcb_generic_error_t *error = real(c, cookie);
    tripcount_leave();
    return error;
}

int _XReply(Display *d, void *reply, int extra, int discard) {
    static XReplyFn real;
    if (!real) real = (XReplyFn)tripcount_real("_XReply");
    tripcount_enter();
    int status = real(d, reply, extra, discard);
    tripcount_leave();
    return status;
}

void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    static SwapFn real;
    if (!real) real = (SwapFn)tripcount_real("glXSwapBuffers");
    real(display, drawable);
    if (__atomic_exchange_n(&tripcount_done, 1, __ATOMIC_RELAXED)) return;
    long long spent = tripcount_now_us() - tripcount_loaded_us;
    const char *path = getenv("TW_TRIP_FILE");
    if (path) {
        char line[128];
        int n = snprintf(line, sizeof line, "round-trips %lu\nfirst-swap-us %lld\nwait-us %lld\n",
                         __atomic_load_n(&tripcount_count, __ATOMIC_RELAXED), spent,
                         __atomic_load_n(&tripcount_wait_us, __ATOMIC_RELAXED));
        int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (write(fd, line, (size_t)n) != n) fprintf(stderr, "tripcount: cannot write %s\n", path);
            close(fd);
        }
    }
    const char *exit_now = getenv("TW_TRIP_EXIT");
    if (exit_now && *exit_now) _exit(0);
}
