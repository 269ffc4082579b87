// The process services of a POSIX system: the clocks, unbuffered writes and
// the immediate exit. Whatever the window system, they are the same calls.
#include <time.h>
#include <unistd.h>

#include "internal.h"

// Truncated to 32 bits like the Windows timer, so that the clock's modulo
// arithmetic is the same everywhere.
unsigned int tw_platform_ticks_ms() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000u +
                            static_cast<unsigned long long>(now.tv_nsec) / 1000000u;
    return static_cast<unsigned int>(ms);
}

unsigned long long tw_platform_counter(unsigned long long *frequency) {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    *frequency = 1000000000ull;
    return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
           static_cast<unsigned long long>(now.tv_nsec);
}

int tw_platform_write(int descriptor, const void *bytes, int length) {
    ssize_t written = write(descriptor == 1 ? 1 : 2, bytes, static_cast<size_t>(length));
    return written < 0 ? -1 : static_cast<int>(written);
}

void tw_platform_exit(int status) { _exit(status); }
