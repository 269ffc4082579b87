// What the native test programs share: checks that count failures, a child
// process whose standard error and status are caught, a pump of the
// toolkit's loop with a time limit, a process's processor time, and xdotool.
#ifndef TARNWICK_TESTS_X11_HARNESS_H
#define TARNWICK_TESTS_X11_HARNESS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "internal.h"

static int check_failures = 0;

// What a program (or a case's child) exits with: 0 when every check held, 1
// otherwise. Not the number of failures: an exit status keeps only its low
// 8 bits, and 256 failures would read as none.
inline int check_status() { return check_failures ? 1 : 0; }

#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            ++check_failures;                                                \
            printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);  \
            fflush(stdout);                                                  \
        }                                                                    \
    } while (0)

#define CHECK_EQ(a, b)                                                                  \
    do {                                                                                \
        long long check_a = (long long)(a), check_b = (long long)(b);                   \
        if (check_a != check_b) {                                                       \
            ++check_failures;                                                           \
            printf("%s:%d: check failed: %s == %s (%lld vs %lld)\n", __FILE__, __LINE__, \
                   #a, #b, check_a, check_b);                                           \
            fflush(stdout);                                                             \
        }                                                                               \
    } while (0)

inline long long now_ms() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// How a child ended: its exit status (-signal when a signal ended it) and
// everything it wrote to standard error.
struct ChildResult {
    int status;
    std::string err;
};

inline ChildResult run_child(void (*body)()) {
    fflush(stdout);
    fflush(stderr);
    char path[] = "/tmp/tarnwick-x11-err.XXXXXX";
    int err = mkstemp(path);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(err, 2);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    lseek(err, 0, SEEK_SET);
    char buffer[512];
    ssize_t n;
    while ((n = read(err, buffer, sizeof buffer)) > 0) result.err.append(buffer, static_cast<size_t>(n));
    close(err);
    unlink(path);
    return result;
}

// Processor time (user and system) of a process in clock ticks, from /proc:
// a count that a process blocked in a wait does not add to.
inline long cpu_ticks(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    char buffer[1024] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    buffer[n] = 0;
    const char *after = strrchr(buffer, ')');  // the command name may hold spaces
    if (!after) return -1;
    long utime = 0, stime = 0;
    // Fields after the name: state, then 10 more, then utime and stime.
    if (sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2)
        return -1;
    return utime + stime;
}

// Passes of the loop until `done` holds or `limit_ms` has gone by; an idle
// callback keeps each pass from blocking. True when `done` held.
template <class Done>
static bool pump_until(Done done, int limit_ms) {
    TwIdleFn before = tw.idle_cb;
    twOnIdle([] { usleep(2000); });
    long long end = now_ms() + limit_ms;
    bool held = done();
    while (!held && now_ms() < end && !tw.quit) {
        twPollEvents();
        held = done();
    }
    twOnIdle(before);
    return held;
}

inline void pump_for(int ms) {
    pump_until([] { return false; }, ms);
}

// xdotool with the arguments given, on the session's display; its status.
inline int xdo(const std::string &arguments) {
    std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return system(command.c_str());
}

inline bool under_wm() { return getenv("TW_TEST_WM") != nullptr; }

#endif
