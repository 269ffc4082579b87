// Holds the Wine desktop open while the benchmarks and the soak run.
//
// NOTE: found while timing launches: once no program with a window is left
// in a prefix, Wine's desktop process (explorer.exe /desktop) ends after a
// few seconds, and the next program to open a window waits about 10 s for a
// new one. A process that merely owns a message-only window keeps the desktop
// alive, so every launch costs what a launch costs. It shows nothing and
// waits until it is killed.
#include <windows.h>

int main() {
    CreateWindowExA(0, "STATIC", "keeper", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    Sleep(INFINITE);
    return 0;
}
