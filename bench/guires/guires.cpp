// Prints the GDI and USER object counts of another Windows process, for the
// soak test: run inside the same Wine prefix as the process it looks at.
//
//   guires.exe PID         the process with that Windows process id
//   guires.exe NAME.exe    the first process whose image is NAME.exe
//
// Output: "pid P gdi G user U handles H", or a message and status 1 when the
// process cannot be found or opened. Under Wine the Unix pid of a program is
// not its Windows pid, hence the lookup by image name.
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
    DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    DWORD gdi_error = gdi ? 0 : GetLastError();
    DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    DWORD user_error = user ? 0 : GetLastError();
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    printf("pid %lu gdi %lu user %lu handles %lu", pid, gdi, user, handles);
    if (gdi_error || user_error) printf(" (errors %lu %lu)", gdi_error, user_error);
    printf("\n");
    CloseHandle(process);
    return 0;
}
