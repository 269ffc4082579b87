// GL contexts on the real platform under Wine: every request of
// tests/context_cases.h in a child process of this program, whose answers
// are read back inside it, and the refused requests, which must end their
// child with status 1 and the message byte for byte.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "check.h"
#include "../context_cases.h"

// WGL tells an unknown name; WGL_EXT_swap_control takes 0 and up, and
// without WGL_EXT_swap_control_tear no negative interval (FINDINGS.md r).
static const int wine_swaps[][2] = {{0, 1}, {1, 1}, {2, 1}, {-1, 0}};
static const BackendFacts wine_facts = {true, wine_swaps, 4};

typedef int(WINAPI *GetSwapIntervalFn)(void);

// Beyond the shared checks: the 1.1 function is opengl32's own export, and
// the interval last taken is the driver's.
static int wgl_run(const ContextCase &c) {
    context_run(c, wine_facts);
    HMODULE gl = GetModuleHandleA("opengl32.dll");
    CHECK(reinterpret_cast<void *>(twGetProcAddress("glClear")) ==
          reinterpret_cast<void *>(GetProcAddress(gl, "glClear")));
    CHECK(twSwapInterval(2) != 0);
    auto get_interval = reinterpret_cast<GetSwapIntervalFn>(twGetProcAddress("wglGetSwapIntervalEXT"));
    CHECK(get_interval != nullptr);
    if (get_interval) CHECK_EQ(get_interval(), 2);
    return check_failures;
}

// The child's standard error goes to a file whose contents come back in
// `err`; its status is returned.
static DWORD run_child(const char *self, const char *name, char *err, DWORD err_size) {
    char err_path[MAX_PATH];
    snprintf(err_path, sizeof err_path, "context_test.%s.stderr", name);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(err_path, GENERIC_WRITE | GENERIC_READ, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = file;
    PROCESS_INFORMATION child;
    char command[2 * MAX_PATH];
    snprintf(command, sizeof command, "\"%s\" %s", self, name);
    DWORD status = 98;
    if (CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) {
        WaitForSingleObject(child.hProcess, INFINITE);
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    DWORD n = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    ReadFile(file, err, err_size - 1, &n, nullptr);
    err[n] = 0;
    CloseHandle(file);
    DeleteFileA(err_path);
    return status;
}

int main(int argc, char **argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 2) {
        for (const ContextCase &c : context_cases)
            if (strcmp(argv[1], c.name) == 0) return wgl_run(c);
        for (const RefusedCase &c : refused_cases)
            if (strcmp(argv[1], c.name) == 0) return context_refused_run(c);
        return 99;
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char err[512];
    for (const ContextCase &c : context_cases) {
        DWORD status = run_child(self, c.name, err, sizeof err);
        if (status != 0) printf("[%s] status %lu, stderr \"%s\"\n", c.name, status, err);
        CHECK_EQ(status, 0);
    }
    for (const RefusedCase &c : refused_cases) {
        DWORD status = run_child(self, c.name, err, sizeof err);
        CHECK_EQ(status, 1);
        CHECK(strcmp(err, refused_message) == 0);
        if (status != 1 || strcmp(err, refused_message) != 0)
            printf("[%s] status %lu, stderr \"%s\"\n", c.name, status, err);
    }
    return check_failures;
}
