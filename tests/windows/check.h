// Checks for the Windows test programs: each failed check prints where and
// what, and the program returns check_status(): 0 when every check held, 1
// otherwise. Not the number of failures: a process's exit status keeps only
// its low 8 bits on the way to the test runner, and 256 failures would read
// as none.
#ifndef TARNWICK_TESTS_WINDOWS_CHECK_H
#define TARNWICK_TESTS_WINDOWS_CHECK_H

#include <stdio.h>

static int check_failures = 0;

static inline int check_status(void) { return check_failures ? 1 : 0; }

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

#endif
