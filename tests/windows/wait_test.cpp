// The loop's blocking wait on the real platform. The other Windows tests
// pump the loop with an idle callback, which keeps each pass from waiting;
// here the main thread runs the loop bare, with nothing pending and no idle
// callback, counting its passes and frames, while a second thread watches
// it. At rest the loop makes no pass, draws nothing and takes no processor
// time; a message from another process, and a repaint and a close asked for
// from the second thread, each wake it for exactly one pass that dispatches
// the message, and it rests again.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "check.h"
#include "internal.h"
#include "tarnwick.h"

namespace {

const char kTitle[] = "tarnwick wait";
const int kKey = 'A';  // what the other process posts; the toolkit's code is 'a'

volatile LONG passes = 0;
volatile LONG draws = 0;
volatile LONG keys = 0;
HANDLE loop_thread = nullptr;

void draw() {
    twSwapBuffers();
    InterlockedIncrement(&draws);
}

void key(int code, int, int) {
    if (code == 'a') InterlockedIncrement(&keys);
}

// The loop thread's processor time (user and system) in 100 ns units.
long long loop_cpu() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(loop_thread, &created, &exited, &kernel, &user)) return -1;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return static_cast<long long>(k.QuadPart + u.QuadPart);
}

// Waits up to `ms` for the loop to have made more than `than` passes.
bool passes_beyond(LONG than, DWORD ms) {
    DWORD start = GetTickCount();
    while (passes <= than) {
        if (GetTickCount() - start > ms) return false;
        Sleep(5);
    }
    return true;
}

// The loop has started to rest once no pass returned for half a second.
// (Under Wine an exposure of the new window may reach it a moment after the
// first frame.) The rest itself is then counted by expect_rest.
bool settled(DWORD limit_ms) {
    DWORD start = GetTickCount();
    for (;;) {
        LONG before = passes;
        Sleep(500);
        if (passes == before) return true;
        if (GetTickCount() - start > limit_ms) return false;
    }
}

// A second of rest: no pass returns, no frame is drawn, and the loop
// thread's processor time grows by at most one tick of the clock that Wine
// reads it from (10 ms), for the last instructions before the wait. A loop
// that does not block makes thousands of passes in that second, or spins
// inside one and takes a whole core.
void expect_rest(const char *after) {
    LONG p = passes, d = draws;
    long long cpu = loop_cpu();
    Sleep(1000);
    long long used = loop_cpu() - cpu;
    printf("  at rest after %s: %ld passes, %ld frames, %lld ms of processor time in 1 s\n", after,
           static_cast<long>(passes - p), static_cast<long>(draws - d), used / 10000);
    CHECK_EQ(passes - p, 0);
    CHECK_EQ(draws - d, 0);
    CHECK(cpu >= 0);
    CHECK(used >= 0 && used <= 100000);
}

// After a message: exactly one pass, with `frames` frames drawn in it. (A
// second pass later on is the rest's to count.)
void expect_one_pass(const char *message, LONG p, LONG d, LONG frames) {
    CHECK(passes_beyond(p, 10000));
    printf("  %s: %ld passes, %ld frames\n", message, static_cast<long>(passes - p),
           static_cast<long>(draws - d));
    CHECK_EQ(passes - p, 1);
    CHECK_EQ(draws - d, frames);
}

// Starts this program again with --post, which posts the key to the window
// from a process of its own, and waits for it to end.
bool post_from_another_process() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char command[MAX_PATH + 16];
    snprintf(command, sizeof command, "\"%s\" --post", self);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION child;
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child))
        return false;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return status == 0;
}

DWORD WINAPI watch(void *) {
    HWND hwnd = tw.win32.hwnd;
    CHECK(settled(10000));
    expect_rest("the start");

    LONG p = passes, d = draws;
    CHECK(post_from_another_process());
    expect_one_pass("a key posted by another process", p, d, 0);
    CHECK_EQ(keys, 1);
    expect_rest("the key");

    p = passes;
    d = draws;
    InvalidateRect(hwnd, nullptr, FALSE);
    expect_one_pass("a repaint asked for by another thread", p, d, 1);
    expect_rest("the repaint");

    // The close ends the loop. A loop that never takes it would leave the
    // program running until the test runner's limit: it ends here instead.
    p = passes;
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    bool ended = passes_beyond(p, 10000) && *static_cast<volatile int *>(&tw.quit);
    CHECK(ended);
    if (!ended) ExitProcess(check_status());
    return 0;
}

// The other process: the key to the window, as a program may post it.
int post_key() {
    HWND hwnd = FindWindowA("Tarnwick", kTitle);
    if (!hwnd) return 1;
    return PostMessageA(hwnd, WM_KEYDOWN, kKey, 0x001E0001) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "--post") == 0) return post_key();

    twInit(&argc, argv);
    twSetWindowSize(200, 150);
    twOpenWindow(kTitle);
    twOnDraw(draw);
    twOnKey(key);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &loop_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    HANDLE watcher = CreateThread(nullptr, 0, watch, nullptr, 0, nullptr);
    CHECK(watcher != nullptr);
    while (!tw.quit) {
        twPollEvents();
        InterlockedIncrement(&passes);
    }
    if (watcher) WaitForSingleObject(watcher, INFINITE);
    printf("wait_test: %ld passes, %ld frames, %d failures\n", static_cast<long>(passes),
           static_cast<long>(draws), check_failures);
    return check_status();
}
