// Asks a window to close as its close button would: posts WM_CLOSE to the
// top-level window of a class and title (default "Tarnwick", "tarnwick
// test"). Exits 0 when the window was found and the message posted, 1 if not.
//   post_close.exe [CLASS TITLE]
// Under Wine without a window manager this is the way to close a window from
// a script: there is no frame to click, and X-side closing tools do not reach
// the Windows message queue the same way.
#include <windows.h>

#include <stdio.h>

int main(int argc, char **argv) {
    const char *class_name = argc > 2 ? argv[1] : "Tarnwick";
    const char *title = argc > 2 ? argv[2] : "tarnwick test";
    HWND window = FindWindowA(class_name, title);
    if (!window) {
        fprintf(stderr, "post_close: no window \"%s\" of class \"%s\"\n", title, class_name);
        return 1;
    }
    if (!PostMessageA(window, WM_CLOSE, 0, 0)) {
        fprintf(stderr, "post_close: PostMessageA failed (%lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
