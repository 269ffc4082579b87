// The fatal path on the real platform: each case runs in a child process of
// this program, whose standard error is a file, and must end with status 1
// and exactly its message, byte for byte, with nothing buffered away.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "check.h"
#include "tarnwick.h"

static void draw() {}

// Opens the window but registers no draw callback: the loop's first pass
// refuses to run.
static void no_draw_callback() {
    twInit(nullptr, nullptr);
    twOpenWindow("tarnwick fatal");
    twRun();
}

// The class name is taken already, so the toolkit cannot register it.
static void class_taken() {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Tarnwick";
    RegisterClassExA(&wc);
    twInit(nullptr, nullptr);
    twOnDraw(draw);
}

struct Case {
    const char *name;
    void (*run)();
    const char *message;
};

static const Case cases[] = {
    {"no-draw-callback", no_draw_callback, "display callback not set"},
    {"class-taken", class_taken, "Failed to register \"Tarnwick\" window class\n"},
};

static void run_child(const Case &c, const char *self) {
    char err_path[MAX_PATH];
    snprintf(err_path, sizeof err_path, "fatal_test.%s.stderr", c.name);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE err = CreateFileA(err_path, GENERIC_WRITE | GENERIC_READ, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = err;
    PROCESS_INFORMATION child;
    char command[2 * MAX_PATH];
    snprintf(command, sizeof command, "\"%s\" %s", self, c.name);
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) {
        ++check_failures;
        printf("[%s] could not be started\n", c.name);
        CloseHandle(err);
        return;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    char got[256] = {};
    DWORD n = 0;
    SetFilePointer(err, 0, nullptr, FILE_BEGIN);
    ReadFile(err, got, sizeof got - 1, &n, nullptr);
    CloseHandle(err);
    DeleteFileA(err_path);

    int before = check_failures;
    CHECK_EQ(status, 1);
    CHECK_EQ(n, strlen(c.message));
    CHECK(memcmp(got, c.message, n) == 0);
    if (check_failures != before) printf("[%s] stderr was \"%s\"\n", c.name, got);
}

int main(int argc, char **argv) {
    if (argc == 2) {
        for (const Case &c : cases)
            if (strcmp(argv[1], c.name) == 0) c.run();
        return 97;  // a fatal case that came back
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    for (const Case &c : cases) run_child(c, self);
    return check_status();
}
