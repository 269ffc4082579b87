// Prints the GDI and USER object counts of another Windows process, for the
// soak test: run inside the same Wine prefix as the process it looks at.
//
//   guires.exe PID         the process with that Windows process id
//   guires.exe NAME.exe    the first process whose image is NAME.exe
//
// Output: "pid P gdi G user U windows W handles H", or a message and status
// 1 when the process cannot be found or opened. Under Wine the Unix pid of a
// program is not its Windows pid, hence the lookup by image name.
//
// NOTE: Wine 8 does not implement GetGuiResources: it returns 0 and sets
// ERROR_CALL_NOT_IMPLEMENTED, which is then printed as "gdi - user -". So
// that a soak still sees USER objects pile up there, the line also counts
// the windows the process owns (top-level, their children, and message-only
// windows), and its kernel handles ("-" when the count cannot be had).
#include <windows.h>
#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static DWORD find_by_name(const char *name) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    DWORD pid = 0;
    for (BOOL more = Process32First(snap, &entry); more && !pid; more = Process32Next(snap, &entry))
        if (_stricmp(entry.szExeFile, name) == 0) pid = entry.th32ProcessID;
    CloseHandle(snap);
    return pid;
}

static DWORD owner_pid;
static int owned_windows;

static BOOL CALLBACK count_child(HWND hwnd, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == owner_pid) ++owned_windows;
    return TRUE;
}

static BOOL CALLBACK count_top(HWND hwnd, LPARAM) {
    count_child(hwnd, 0);
    EnumChildWindows(hwnd, count_child, 0);
    return TRUE;
}

static int count_windows(DWORD pid) {
    owner_pid = pid;
    owned_windows = 0;
    EnumWindows(count_top, 0);
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        count_child(w, 0);
    return owned_windows;
}

static void print_count(const char *name, DWORD count, bool known) {
    if (known)
        printf(" %s %lu", name, count);
    else
        printf(" %s -", name);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: guires PID | guires NAME.exe\n");
        return 2;
    }
    char *end = nullptr;
    DWORD pid = static_cast<DWORD>(strtoul(argv[1], &end, 10));
    if (*end != '\0') pid = find_by_name(argv[1]);
    if (!pid) {
        fprintf(stderr, "guires: no process %s\n", argv[1]);
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process) process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        fprintf(stderr, "guires: cannot open process %lu (error %lu)\n", pid, GetLastError());
        return 1;
    }
    SetLastError(0);
    DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    bool gdi_known = gdi || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
    SetLastError(0);
    DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    bool user_known = user || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
    DWORD handles = 0;
    // Wine answers the handle count of another process with 0 and success;
    // a live process always holds some handles, so 0 means "not known".
    bool handles_known = GetProcessHandleCount(process, &handles) && handles > 0;
    printf("pid %lu", pid);
    print_count("gdi", gdi, gdi_known);
    print_count("user", user, user_known);
    printf(" windows %d", count_windows(pid));
    print_count("handles", handles, handles_known);
    printf("\n");
    CloseHandle(process);
    return 0;
}
