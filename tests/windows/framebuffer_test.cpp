// The framebuffer and window that the real driver gives for each of the
// demo's four display modes, read through the toolkit's queries.
//
// The toolkit opens one window per process, so without arguments the program
// runs itself once per mode and exits with the sum of the failures; with
// "--one" and then "-ms" and/or "-srgb" (as the demo takes them) it checks
// that one mode.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "tarnwick.h"

namespace {

typedef BOOL(WINAPI *GetAttribsFn)(HDC, int, int, UINT, const int *, int *);

// One line about the format the driver chose, for the record.
void print_format(const char *switches) {
    HDC dc = wglGetCurrentDC();
    int format = GetPixelFormat(dc);
    GetAttribsFn get = reinterpret_cast<GetAttribsFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    CHECK(get != nullptr);
    if (!get) return;
    static const struct {
        const char *name;
        int attribute;
    } rows[] = {{"colour", 0x2014},  {"red", 0x2015},     {"green", 0x2017},   {"blue", 0x2019},
                {"alpha", 0x201B},   {"depth", 0x2022},   {"stencil", 0x2023}, {"accum", 0x201D},
                {"double", 0x2011},  {"stereo", 0x2012},  {"rgba", 0x2013},    {"accel", 0x2003},
                {"buffers", 0x2041}, {"samples", 0x2042}, {"srgb", 0x20A9}};
    printf("[%s] format %d:", switches, format);
    for (auto &row : rows) {
        int value = -1;
        get(dc, format, 0, 1, &row.attribute, &value);
        printf(" %s=%#x", row.name, value);
    }
    printf("\n");
    fflush(stdout);
}

// The linear grey 0.5 as the back buffer stores it with sRGB encoding on.
int stored_grey() {
    glEnable(GL_FRAMEBUFFER_SRGB);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(512, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glDisable(GL_FRAMEBUFFER_SRGB);
    return pixel[0];
}

int check_one_mode(bool ms, bool srgb) {
    int mode = TW_MODE_DOUBLE | TW_MODE_DEPTH | (ms ? TW_MODE_MULTISAMPLE : 0) | (srgb ? TW_MODE_SRGB : 0);
    twInit(nullptr, nullptr);
    twSetWindowSize(1024, 768);
    twSetDisplayMode(mode);
    twOpenWindow("tarnwick framebuffer test");
    char switches[16];
    snprintf(switches, sizeof switches, "%s%s%s", ms ? "-ms" : "", ms && srgb ? " " : "", srgb ? "-srgb" : "");
    print_format(switches);

    CHECK_EQ(twQuery(TWQ_RED_BITS), 8);
    CHECK_EQ(twQuery(TWQ_GREEN_BITS), 8);
    CHECK_EQ(twQuery(TWQ_BLUE_BITS), 8);
    CHECK(twQuery(TWQ_DEPTH_BITS) >= 16);
    CHECK_EQ(twQuery(TWQ_DOUBLE_BUFFERED), 1);
    CHECK_EQ(twQuery(TWQ_SAMPLES), ms ? 4 : 0);
    CHECK_EQ(twQuery(TWQ_SRGB), srgb ? 1 : 0);
    CHECK_EQ(twQuery(TWQ_RGBA), 1);
    CHECK_EQ(twQuery(TWQ_DISPLAY_MODE), mode);

    // What GL itself reports for the context agrees.
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    CHECK_EQ(samples, ms ? 4 : 0);
    // An sRGB-capable framebuffer encodes linear 0.5 as 188 once the
    // capability is enabled. NOTE: llvmpipe under Wine encodes on the formats
    // that report no sRGB capability as well, so only this side is checked.
    if (srgb) {
        int grey = stored_grey();
        CHECK(grey >= 187 && grey <= 189);
    }
    CHECK_EQ(glGetError(), GL_NO_ERROR);

    // The screen is whatever the X server under Wine was started with.
    const int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
    CHECK_EQ(twQuery(TWQ_SCREEN_WIDTH), screen_width);
    CHECK_EQ(twQuery(TWQ_SCREEN_HEIGHT), screen_height);
    // The default position is one eighth of the screen, and on this path the
    // outer corner is placed there; the client area inside it is the size
    // asked for.
    CHECK_EQ(twQuery(TWQ_INIT_X), screen_width / 8);
    CHECK_EQ(twQuery(TWQ_INIT_Y), screen_height / 8);
    CHECK_EQ(twQuery(TWQ_WIN_X), twQuery(TWQ_INIT_X));
    CHECK_EQ(twQuery(TWQ_WIN_Y), twQuery(TWQ_INIT_Y));
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 1024);
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), 768);
    CHECK_EQ(twQuery(TWQ_INIT_WIDTH), 1024);
    CHECK_EQ(twQuery(TWQ_INIT_HEIGHT), 768);

    // Leaving without destroying the window: under Wine with no window
    // manager every destroy of a shown window waits 2 s for an answer.
    twQuit();
    return check_status();
}

// Runs this program once per mode, each in a process of its own.
int check_every_mode() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    static const char *const modes[] = {"", "-ms", "-srgb", "-ms -srgb"};
    for (const char *switches : modes) {
        char command[MAX_PATH + 32];
        snprintf(command, sizeof command, "\"%s\" --one %s", self, switches);
        PROCESS_INFORMATION child;
        fflush(stdout);
        if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) {
            printf("[%s] could not be started\n", switches);
            ++check_failures;
            continue;
        }
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD status = 1;
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        if (status != 0) {
            printf("[%s] exit status %lu\n", switches, static_cast<unsigned long>(status));
            ++check_failures;
        }
    }
    return check_status();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || strcmp(argv[1], "--one") != 0) return check_every_mode();
    bool ms = false, srgb = false;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "-ms") == 0) ms = true;
        if (strcmp(argv[i], "-srgb") == 0) srgb = true;
    }
    return check_one_mode(ms, srgb);
}
