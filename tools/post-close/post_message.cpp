// Posts one message to the top-level window of a class and title, as
// another process would: for the end-to-end scripts, which reach the
// platform's own handling this way where X input cannot (a WM_SYSCOMMAND
// SC_SIZE starts the sizing loop that a frame's corner starts, on a bare X
// server where no frame is drawn). Numbers in C notation (0x... for hex).
// Exits 0 when the window was found and the message posted, 1 if not.
//   post_message.exe CLASS TITLE MESSAGE WPARAM LPARAM
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: post_message.exe CLASS TITLE MESSAGE WPARAM LPARAM\n");
        return 2;
    }
    HWND window = FindWindowA(argv[1], argv[2]);
    if (!window) {
        fprintf(stderr, "post_message: no window \"%s\" of class \"%s\"\n", argv[2], argv[1]);
        return 1;
    }
    UINT message = static_cast<UINT>(strtoul(argv[3], nullptr, 0));
    WPARAM wparam = static_cast<WPARAM>(strtoull(argv[4], nullptr, 0));
    LPARAM lparam = static_cast<LPARAM>(strtoll(argv[5], nullptr, 0));
    if (!PostMessageA(window, message, wparam, lparam)) {
        fprintf(stderr, "post_message: PostMessageA failed (%lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
