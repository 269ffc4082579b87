// What the floor programs and the clear-and-swap toolkit program share: the
// command line, the timestamp they print at their first swap, and the frame
// count they print while redrawing continuously. They are built for Windows
// (bench/floor and clearswap under Wine) and natively (bench/x11_floor and
// clearswap against the X11 backend); the benchmark script reads their
// standard output.
//
//   -exit        end the process right after the first swap
//   -fps S       redraw continuously; after 0.5 s of warm-up count frames for
//                S seconds, print the rate and end the process
//   -grey        clear to mid grey instead of black, so that the first frame
//                can be told from the window's black background on screen
//
// Without -exit or -fps the program draws only when asked (a paint message)
// and otherwise sleeps in the message wait; "q" or Esc ends it.
//
// Every ending here is bench_exit (ExitProcess, _exit), never a window
// destroy: under Wine with no window manager, hiding a shown window waits 2 s
// for an answer that never comes, which would swamp the figures; the native
// programs end the same way so that both sides time the same thing.
#ifndef TARNWICK_BENCH_STAMP_H
#define TARNWICK_BENCH_STAMP_H

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#include <unistd.h>
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct BenchOptions {
    bool exit_at_first = false;
    double fps_seconds = 0;  // 0: no continuous redrawing
    bool grey = false;
};

inline BenchOptions bench_options(int argc, char **argv) {
    BenchOptions o;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-exit") == 0)
            o.exit_at_first = true;
        else if (strcmp(argv[i], "-grey") == 0)
            o.grey = true;
        else if (strcmp(argv[i], "-fps") == 0 && i + 1 < argc)
            o.fps_seconds = atof(argv[++i]);
    }
    return o;
}

#ifdef _WIN32
// Wall-clock microseconds since 1970, the clock `date +%s%N` reads on the
// host: Wine's precise system time is the host's real-time clock.
inline long long bench_now_us() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    unsigned long long t = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<long long>(t / 10 - 11644473600000000ULL);
}

inline void bench_say(const char *text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

inline double bench_seconds() {
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

[[noreturn]] inline void bench_exit() { ExitProcess(0); }
#else
inline long long bench_now_us() {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

inline void bench_say(const char *text) {
    ssize_t written = write(STDOUT_FILENO, text, strlen(text));
    (void)written;  // nobody to tell if the script's pipe is gone
}

inline double bench_seconds() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

[[noreturn]] inline void bench_exit() { _exit(0); }
#endif

// Called right after every swap.
inline void bench_after_swap(const BenchOptions &o) {
    static long long frames = -1;  // -1: the first swap is still to come
    static double warm_until, count_from;
    char line[128];
    if (frames < 0) {
        snprintf(line, sizeof line, "first-swap-us %lld\n", bench_now_us());
        bench_say(line);
        if (o.exit_at_first) bench_exit();
        frames = 0;
        warm_until = bench_seconds() + 0.5;
        count_from = 0;
        return;
    }
    if (o.fps_seconds <= 0) return;
    double now = bench_seconds();
    if (now < warm_until) return;
    if (count_from == 0) {
        count_from = now;
        return;
    }
    ++frames;
    if (now - count_from >= o.fps_seconds) {
        snprintf(line, sizeof line, "fps %.1f frames %lld seconds %.3f\n",
                 static_cast<double>(frames) / (now - count_from), frames, now - count_from);
        bench_say(line);
        bench_exit();
    }
}

#endif
