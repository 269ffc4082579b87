// The build with both Linux window systems before twInit has chosen one:
// every platform operation does what both backends do without a connection,
// and opening a window is fatal with their message. No display is needed;
// each case that ends the process runs in a child.
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "internal.h"

static int failures = 0;
#define CHECK_EQ(a, b)                                                                     \
    do {                                                                                   \
        if (!((a) == (b))) {                                                               \
            fprintf(stderr, "%s:%d: %s == %s failed\n", __FILE__, __LINE__, #a, #b);     \
            ++failures;                                                                    \
        }                                                                                  \
    } while (0)

// The status and standard error of `body` run in a child.
static int in_child(void (*body)(), std::string *err) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        body();
        _exit(0);
    }
    close(pipe_fds[1]);
    char buffer[256];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) err->append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static void open_window() { tw_platform_open_window("tarnwick unchosen"); }

int main() {
    CHECK_EQ(tw.platform, &tw_linux_unchosen_platform);

    int a = 7, b = 7;
    tw_platform_client_size(&a, &b);
    CHECK_EQ(a, 0);
    CHECK_EQ(b, 0);
    a = b = 7;
    tw_platform_screen_size(&a, &b);
    CHECK_EQ(a, 0);
    CHECK_EQ(b, 0);
    a = b = 7;
    tw_platform_window_pos(&a, &b);
    CHECK_EQ(a, 0);
    CHECK_EQ(b, 0);
    a = b = 7;
    tw_platform_pointer(&a, &b);
    CHECK_EQ(a, 0);
    CHECK_EQ(b, 0);
    CHECK_EQ(tw_platform_content_scale(), 100);
    CHECK_EQ(tw_platform_refresh_rate(), 0);
    CHECK_EQ(tw_platform_swap_buffers(), 0);
    CHECK_EQ(tw_platform_swap_interval(1), 0);
    CHECK_EQ(tw_platform_get_proc("glClear"), nullptr);
    CHECK_EQ(tw_platform_resize_window(300, 200, 1), 0);
    CHECK_EQ(tw_platform_poll_event(), false);
    tw_platform_wait_event();  // returns: nothing to wait for
    tw.saved_x = tw.saved_y = 9;
    tw_platform_fullscreen();
    CHECK_EQ(tw.saved_x, 0);
    CHECK_EQ(tw.saved_y, 0);
    tw_platform_cursor(TW_CURSOR_HIDDEN);
    tw_platform_set_title("ignored");
    tw_platform_show(1);
    tw_platform_move_window(10, 20);
    tw_platform_size_rules();
    CHECK_EQ(tw.platform, &tw_linux_unchosen_platform);  // nothing above chose

    std::string err;
    CHECK_EQ(in_child(open_window, &err), 1);
    CHECK_EQ(err, "Failed to create window\n");

    // And through the public calls, as a program makes them.
    twFullscreen();
    CHECK_EQ(twResizeWindow(300, 200), 0);
    CHECK_EQ(twSwapBuffers(), 0);
    for (int key : {TWQ_WIN_X, TWQ_WIN_WIDTH, TWQ_SCREEN_WIDTH}) CHECK_EQ(twQuery(key), 0);
    CHECK_EQ(twQuery(TWQ_CONTENT_SCALE), 100);

    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
