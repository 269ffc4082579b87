// A program that runs its own loop, `while (twQuery(TWQ_WINDOW_OPEN))
// twPollEvents();`, with no idle callback, so that every pass that has
// nothing to do blocks in the platform's wait; another process (this program
// started again as "--from-outside") hides the window, posts it one
// WM_PAINT, waits a second and then closes it as its close box would. The
// loop must rest while the window is hidden, a frame owed and nothing else
// to do (it spun at 42% of a core before), and end once the window is gone,
// after which a pass makes no wait at all.
#include <windows.h>
#include <GL/gl.h>

#include <stdio.h>
#include <string.h>

#include "check.h"
#include "tarnwick.h"
#include "internal.h"

namespace {

const char *const kTitle = "tarnwick own loop test";
int draws = 0;

void draw() {
    ++draws;
    glClear(GL_COLOR_BUFFER_BIT);
    twSwapBuffers();
}

// The other process: what a user's tools would do to the window.
int from_outside() {
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
        window = FindWindowA("Tarnwick", kTitle);
        if (!window) Sleep(25);
    }
    if (!window) return 2;
    ShowWindow(window, SW_HIDE);
    PostMessageA(window, WM_PAINT, 0, 0);
    Sleep(1000);
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

long long cpu_ms() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto ms = [](FILETIME t) {
        return ((static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000;
    };
    return ms(kernel) + ms(user);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "--from-outside") == 0) return from_outside();

    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 0);  // before the window
    twInit(&argc, argv);
    twSetWindowSize(320, 240);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twOpenWindow(kTitle);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    twOnDraw(draw);
    twPollEvents();  // the first frame
    CHECK_EQ(draws, 1);

    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char command[MAX_PATH + 32];
    snprintf(command, sizeof command, "\"%s\" --from-outside", self);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION other;
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &other)) {
        printf("own_loop_test: the other process could not be started\n");
        return 1;
    }

    // The program's own loop. A limit only keeps a broken loop from running
    // for ever; passes are counted, and so is the CPU time they took.
    long long cpu_before = cpu_ms();
    DWORD started = GetTickCount();
    int passes = 0;
    while (twQuery(TWQ_WINDOW_OPEN) && passes < 1000000 && GetTickCount() - started < 30000) {
        twPollEvents();
        ++passes;
    }
    long long cpu_used = cpu_ms() - cpu_before;
    WaitForSingleObject(other.hProcess, 30000);
    DWORD status = 1;
    GetExitCodeProcess(other.hProcess, &status);
    CloseHandle(other.hThread);
    CloseHandle(other.hProcess);

    CHECK_EQ(status, 0);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
    CHECK(!IsWindow(tw.win32.hwnd));
    // The hide and its paint, the close and its destruction: a handful of
    // passes in all, however long the hidden second lasted. Spinning makes
    // them hundreds of thousands.
    CHECK(passes <= 10);
    CHECK_EQ(draws, 1);  // the owed frame was never drawn: the window stayed hidden
    CHECK_EQ(tw.redraw_pending, 1);

    // Gone: a pass returns at once, without the platform's wait.
    DWORD before = GetTickCount();
    for (int i = 0; i < 1000; ++i) twPollEvents();
    twRun();
    CHECK_EQ(draws, 1);

    printf("own_loop_test: %d passes, %lld ms of CPU over the hidden second, 1000 passes after the close in %lu ms, "
           "%s\n",
           passes, cpu_used, static_cast<unsigned long>(GetTickCount() - before),
           check_failures ? "FAILED" : "ok");
    return check_status();
}
