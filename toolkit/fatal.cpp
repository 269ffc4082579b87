// The one fatal path: a fixed message straight to standard error, status 1.
#include "internal.h"

void tw_fatal(const char *message) {
    int count = 0;
    while (message[count]) ++count;
    tw_platform_write(2, message, count);
    tw_platform_exit(1);
}
