// The Wayland backend on a real compositor (the sway of tools/wayland-up,
// named by the environment), driven through tools/wl-input (TW_WL_INPUT)
// and swaymsg. One case per run: the program's argument names it, and its
// exit status is the number of failed checks.
//   session_test keys|layout|repeat|focus|pointer|close|no-close|placement|control|capture|rules|cursor|scale
//   session_test format MODE RED GREEN BLUE ALPHA DEPTH STENCIL SAMPLES SRGB
//   session_test context MAJOR MINOR FLAGS GOT-MAJOR GOT-MINOR GOT-PROFILE GOT-FLAGS
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "internal.h"

namespace {

int failures = 0;
std::vector<std::string> events;

#define CHECK_EQ(a, b)                                                                         \
    do {                                                                                       \
        long long check_a = (long long)(a), check_b = (long long)(b);                          \
        if (check_a != check_b) {                                                              \
            ++failures;                                                                        \
            printf("%s:%d: check failed: %s == %s (%lld vs %lld)\n", __FILE__, __LINE__, #a, #b, \
                   check_a, check_b);                                                          \
        }                                                                                      \
    } while (0)

void note(const char *format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    events.push_back(line);
}

long long now_ms() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The input tool, as a child whose standard input takes the commands.
FILE *input_to = nullptr;
int input_from = -1;
pid_t input_pid = 0;

void input_start() {
    const char *tool = getenv("TW_WL_INPUT");
    if (!tool) {
        printf("TW_WL_INPUT is not set\n");
        exit(100);
    }
    int to[2], from[2];
    if (pipe(to) != 0 || pipe(from) != 0) exit(100);
    input_pid = fork();
    if (input_pid == 0) {
        dup2(to[0], 0);
        dup2(from[1], 1);
        close(to[1]);
        close(from[0]);
        execl(tool, tool, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(to[0]);
    close(from[1]);
    input_to = fdopen(to[1], "w");
    input_from = from[0];
    fcntl(input_from, F_SETFL, O_NONBLOCK);
}

void input_stop() {
    if (!input_to) return;
    fclose(input_to);
    input_to = nullptr;
    waitpid(input_pid, nullptr, 0);
}

void noop_idle() {}
void noop_draw() {}

// Passes of the loop (kept from blocking by an idle callback) until `done`
// holds or `limit_ms` has gone by.
template <class Done>
bool pump_until(Done done, int limit_ms = 5000) {
    TwIdleFn idle = tw.idle_cb;
    twOnIdle(noop_idle);
    long long deadline = now_ms() + limit_ms;
    bool held = false;
    while (!(held = done()) && now_ms() < deadline && tw.window_open) twPollEvents();
    twOnIdle(idle);
    return held;
}

void pump_for(int ms) {
    pump_until([] { return false; }, ms);
}

// One command, pumping the loop until the tool answers that the compositor
// has handled it, then a little more for what it sent the window.
void input(const char *command) {
    if (!input_to) input_start();
    fprintf(input_to, "%s\n", command);
    fflush(input_to);
    std::string reply;
    pump_until([&] {
        char c;
        while (read(input_from, &c, 1) == 1) {
            if (c == '\n') return true;
            reply += c;
        }
        return false;
    });
    if (reply != "ok") {
        ++failures;
        printf("wl-input: \"%s\" answered \"%s\"\n", command, reply.c_str());
    }
    pump_for(50);
}

void sway(const char *command) {
    std::string line = std::string("swaymsg '") + command + "' >/dev/null";
    if (system(line.c_str()) != 0) {
        ++failures;
        printf("swaymsg %s failed\n", command);
    }
}

void expect_events(const std::vector<std::string> &want, int line) {
    if (events == want) return;
    ++failures;
    printf("%s:%d: events differ; got:\n", __FILE__, line);
    for (const std::string &e : events) printf("  %s\n", e.c_str());
    printf("wanted:\n");
    for (const std::string &e : want) printf("  %s\n", e.c_str());
}
#define EXPECT_EVENTS(...) expect_events(__VA_ARGS__, __LINE__)

void key_event(const char *kind, int key) {
    note("%s %d phys 0x%02X mods %d%s", kind, key, twPhysicalKey(), twModifiers(),
         twKeyRepeat() ? " repeat" : "");
}
void on_key(int k, int, int) { key_event("key", k); }
void on_key_up(int k, int, int) { key_event("key up", k); }
void on_special(int k, int, int) { key_event("special", k); }
void on_special_up(int k, int, int) { key_event("special up", k); }
void on_char(unsigned int c) { note("char U+%04X", c); }
void on_focus(int f) { note("focus %d", f); }
void on_enter(int e) { note("enter %d", e); }
void on_button(int b, int s, int x, int y) { note("button %d %d %d %d", b, s, x, y); }
void on_side(int b, int s, int x, int y) { note("side %d %d %d %d", b, s, x, y); }
void on_drag(int x, int y) { note("drag %d %d", x, y); }
void on_hover(int x, int y) { note("hover %d %d", x, y); }
void on_wheel(int d, int x, int y) { note("wheel %d %d %d", d, x, y); }
void on_hwheel(int d, int x, int y) { note("hwheel %d %d %d", d, x, y); }
void on_resize(int w, int h) { note("resize %d %d", w, h); }
void on_close() { note("close"); }

// The window of every case: 400 x 300, centred by sway, its keyboard focus
// given when the tool's keyboard appears.
void open_window(const char *title) {
    int argc = 1;
    char name[] = "session_test";
    char *argv[] = {name, nullptr};
    twInit(&argc, argv);
    twSetWindowSize(400, 300);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twOpenWindow(title);
    twOnDraw(noop_draw);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    pump_for(100);
}

void key_callbacks() {
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnSpecial(on_special);
    twOnSpecialUp(on_special_up);
    twOnChar(on_char);
}

// The US layout's keys: codes, positions, modifier bits, text, and the
// characters of Ctrl and Alt.
void case_keys() {
    open_window("tarnwick session");
    key_callbacks();
    input("key a");  // the keyboard appears now, after the window
    events.clear();
    input("key a");
    input("key shift+a");
    input("key Left");
    input("key ctrl+a");
    input("key alt+a");
    input("key Delete");
    input("key KP_Enter");
    input("key Return");
    input("key shift+1");
    input("key KP_End");   // Num Lock off: the keypad's navigation
    input("key Num_Lock");
    input("key KP_End");   // the same key with Num Lock on: its digit
    input("key Num_Lock");
    EXPECT_EVENTS({
        "key 97 phys 0x04 mods 0", "char U+0061", "key up 97 phys 0x04 mods 0",
        "key 16 phys 0xE1 mods 1", "key 97 phys 0x04 mods 1", "char U+0041",
        "key up 16 phys 0xE1 mods 0", "key up 97 phys 0x04 mods 0",
        "special 65361 phys 0x50 mods 0", "special up 65361 phys 0x50 mods 0",
        "key 17 phys 0xE0 mods 4", "key 97 phys 0x04 mods 4", "char U+0001",
        "key up 17 phys 0xE0 mods 0", "key up 97 phys 0x04 mods 0",
        "key 18 phys 0xE2 mods 8", "key 97 phys 0x04 mods 8",
        "key up 18 phys 0xE2 mods 0", "key up 97 phys 0x04 mods 0",
        "key 46 phys 0x4C mods 0", "key up 46 phys 0x4C mods 0",
        "key 13 phys 0x58 mods 0", "char U+000D", "key up 13 phys 0x58 mods 0",
        "key 13 phys 0x28 mods 0", "char U+000D", "key up 13 phys 0x28 mods 0",
        "key 16 phys 0xE1 mods 1", "key 49 phys 0x1E mods 1", "char U+0021",
        "key up 16 phys 0xE1 mods 0", "key up 49 phys 0x1E mods 0",
        "special 65367 phys 0x59 mods 0", "special up 65367 phys 0x59 mods 0",
        "key 144 phys 0x53 mods 0", "key up 144 phys 0x53 mods 0",
        "key 97 phys 0x59 mods 0", "char U+0031", "key up 97 phys 0x59 mods 0",
        "key 144 phys 0x53 mods 0", "key up 144 phys 0x53 mods 0",
    });
}

// Another layout: the same positions, the layout's codes and text; a dead
// key composes with the next (the locale's compose table) and has its
// position's US code ('[', 219); the French top row gives the digit codes.
void case_layout() {
    setenv("LANG", "C.UTF-8", 1);
    open_window("tarnwick session");
    key_callbacks();
    input("layout fr");
    events.clear();
    input("key q");            // where the US 'a' is
    input("key dead_circumflex");
    input("key e");
    input("key eacute");       // the '2' key of the top row
    EXPECT_EVENTS({
        "key 113 phys 0x04 mods 0", "char U+0071", "key up 113 phys 0x04 mods 0",
        "key 219 phys 0x2F mods 0", "key up 219 phys 0x2F mods 0",
        "key 101 phys 0x08 mods 0", "char U+00EA", "key up 101 phys 0x08 mods 0",
        "key 50 phys 0x1F mods 0", "char U+00E9", "key up 50 phys 0x1F mods 0",
    });
}

// A held key repeats from the compositor's repeat_info, on the loop's own
// timer: presses marked as repeats with the first press's code, one release.
void case_repeat() {
    open_window("tarnwick session");
    key_callbacks();
    input("key b");
    events.clear();
    input("keydown a");
    pump_for(1200);  // sway's default: 600 ms, then 25 a second
    input("keyup a");
    int presses = 0, repeats = 0, releases = 0, chars = 0;
    for (const std::string &e : events) {
        if (e == "key 97 phys 0x04 mods 0") ++presses;
        if (e == "key 97 phys 0x04 mods 0 repeat") ++repeats;
        if (e == "key up 97 phys 0x04 mods 0") ++releases;
        if (e == "char U+0061") ++chars;
    }
    printf("repeat: %d repeats in 1200 ms\n", repeats);
    CHECK_EQ(presses, 1);
    CHECK_EQ(releases, 1);
    CHECK_EQ(repeats >= 5 && repeats <= 20, 1);
    CHECK_EQ(chars, presses + repeats);
    CHECK_EQ(events.back() == "key up 97 phys 0x04 mods 0", 1);
    // Released: no more presses come.
    events.clear();
    pump_for(300);
    CHECK_EQ(events.size(), 0u);
}

// The focus from the keyboard's enter and leave: another workspace takes
// it, and a key held then is released at once; the keyboard going takes
// the focus the same way.
void case_focus() {
    open_window("tarnwick session");
    key_callbacks();
    twOnFocus(on_focus);
    input("key b");
    events.clear();
    input("keydown shift");
    sway("workspace 2");
    pump_until([] { return !events.empty() && events.back() == "focus 0"; });
    input("keyup shift");  // the other workspace's: the window hears nothing
    sway("workspace 1");
    pump_until([] { return !events.empty() && events.back() == "focus 1"; });
    // The tool's keyboard goes with it: sway sends its leave before the
    // seat loses it (FINDINGS.md x), and a key held then is released too.
    input("keydown b");
    input_stop();
    pump_until([] { return !events.empty() && events.back() == "focus 0"; });
    EXPECT_EVENTS({"key 16 phys 0xE1 mods 1", "key up 16 phys 0xE1 mods 0", "focus 0", "focus 1",
                   "key 98 phys 0x05 mods 0", "char U+0062", "key up 98 phys 0x05 mods 0", "focus 0"});
}

// The pointer: enter, hover, a drag, the wheels (120 a notch, up and right
// positive; a distance without notches 12 a unit), the side buttons, and
// leaving; motion outside is dropped.
void case_pointer() {
    open_window("tarnwick session");
    twOnEnter(on_enter);
    twOnButton(on_button);
    twOnSideButton(on_side);
    twOnDrag(on_drag);
    twOnHover(on_hover);
    twOnWheel(on_wheel);
    twOnHWheel(on_hwheel);
    // The window's corner: sway centres it on the 1280 x 1024 output.
    int x0 = (1280 - 400) / 2, y0 = (1024 - 300) / 2;
    char command[64];
    auto move = [&](int x, int y) {
        snprintf(command, sizeof command, "move %d %d", x0 + x, y0 + y);
        input(command);
    };
    // Outside the window first: the pointer device appears, and wherever an
    // earlier client left the pointer, it is not over this window.
    input("move 5 5");
    events.clear();
    move(10, 10);
    move(20, 30);
    input("down 1");
    move(25, 35);
    input("up 1");
    input("wheel 4");
    input("wheel 5");
    input("wheel 6");
    input("wheel 7");
    input("scroll 0 10");  // no notches: 12 a unit
    input("scroll -5 0");
    input("down 8");
    input("up 8");
    input("down 9");
    input("up 9");
    input("down 3");
    move(-50, 35);  // held outside: neither motion nor the release
    input("up 3");
    // The leave follows the release; on a loaded machine later than the
    // tool's answer.
    pump_until([] { return !events.empty() && events.back() == "enter 0"; }, 1000);
    EXPECT_EVENTS({
        "enter 1", "hover 10 10", "hover 20 30", "button 0 1 20 30", "drag 25 35", "button 0 0 25 35",
        "wheel 120 25 35", "wheel -120 25 35", "hwheel -120 25 35", "hwheel 120 25 35",
        "wheel -120 25 35", "hwheel -60 25 35",
        "side 3 1 25 35", "side 3 0 25 35", "side 4 1 25 35", "side 4 0 25 35",
        "button 2 1 25 35", "enter 0",
    });
}

// The compositor's close: with a close callback the window stays open.
void case_close() {
    open_window("tarnwick close");
    twOnClose(on_close);
    sway("[title=\"^tarnwick close$\"] kill");
    pump_until([] { return !events.empty(); });
    EXPECT_EVENTS({"close"});
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    pump_for(200);
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
}

// Without one the window goes and twRun returns.
void case_no_close() {
    open_window("tarnwick close");
    sway("[title=\"^tarnwick close$\"] kill");
    twRun();
    CHECK_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
    CHECK_EQ(twSwapBuffers(), 0);
}

// Fullscreen and back: each size arrives nested in the call, and the way
// back is the exact size asked; a size the compositor sets reaches the
// resize callback; the position is never known.
void case_placement() {
    open_window("tarnwick session");
    twOnResize(on_resize);
    pump_for(100);
    events.clear();
    twFullscreen();
    EXPECT_EVENTS({"resize 1280 1024"});
    CHECK_EQ(twQuery(TWQ_FULLSCREEN), 1);
    CHECK_EQ(twQuery(TWQ_WIN_WIDTH), 1280);
    events.clear();
    CHECK_EQ(twResizeWindow(400, 300), 1);
    EXPECT_EVENTS({"resize 400 300"});
    CHECK_EQ(twQuery(TWQ_FULLSCREEN), 0);
    pump_for(300);
    events.clear();
    sway("[title=\"^tarnwick session$\"] resize set 500 400");
    pump_until([] { return !events.empty(); });
    EXPECT_EVENTS({"resize 500 400"});
    CHECK_EQ(twQuery(TWQ_WIN_HEIGHT), 400);
    CHECK_EQ(twQuery(TWQ_WIN_X), 0);
    CHECK_EQ(twQuery(TWQ_WIN_Y), 0);
    CHECK_EQ(twQuery(TWQ_SCREEN_WIDTH), 1280);
    CHECK_EQ(twQuery(TWQ_CONTENT_SCALE), 100);
}

// The output's scale as the queries tell it: sway's headless output at
// scale 2 is half its mode in the compositor's coordinates, and the window
// on it is told 200 (percent); back at 1, 100 again.
void case_scale() {
    open_window("tarnwick scale");
    CHECK_EQ(twQuery(TWQ_CONTENT_SCALE), 100);
    sway("output HEADLESS-1 scale 2");
    bool told = pump_until([] { return twQuery(TWQ_CONTENT_SCALE) == 200; }, 2000);
    int width = twQuery(TWQ_SCREEN_WIDTH), height = twQuery(TWQ_SCREEN_HEIGHT);
    sway("output HEADLESS-1 scale 1");
    CHECK_EQ(told, 1);
    CHECK_EQ(width, 640);
    CHECK_EQ(height, 512);
    CHECK_EQ(pump_until([] { return twQuery(TWQ_SCREEN_WIDTH) == 1280; }, 2000), 1);
    CHECK_EQ(twQuery(TWQ_CONTENT_SCALE), 100);
}

// The framebuffer a display mode gets, as twQuery tells it: the case's
// arguments are the mode and the expected red, green, blue, alpha, depth,
// stencil, samples and sRGB (those the GLX layer gets on the same Mesa).
int format_args[9];
void case_format() {
    int argc = 1;
    char name[] = "session_test";
    char *argv[] = {name, nullptr};
    twInit(&argc, argv);
    twSetWindowSize(64, 64);
    twSetDisplayMode(format_args[0]);
    twOpenWindow("tarnwick format");
    const int keys[8] = {TWQ_RED_BITS,   TWQ_GREEN_BITS,   TWQ_BLUE_BITS, TWQ_ALPHA_BITS,
                         TWQ_DEPTH_BITS, TWQ_STENCIL_BITS, TWQ_SAMPLES,   TWQ_SRGB};
    for (int i = 0; i < 8; ++i) {
        if (twQuery(keys[i]) == format_args[i + 1]) continue;
        ++failures;
        printf("mode %d: query %d is %d, expected %d\n", format_args[0], keys[i], twQuery(keys[i]),
               format_args[i + 1]);
    }
    CHECK_EQ(twQuery(TWQ_DOUBLE_BUFFERED), 1);
    CHECK_EQ(twQuery(TWQ_RGBA), 1);
}

// The GL context asked for, through EGL_KHR_create_context: the case's
// arguments are the version and flags asked, then the major and minor
// version, the profile and the flags the context must report (as GLX's on
// the same Mesa: FINDINGS.md r).
int context_args[7];
void case_context() {
    int argc = 1;
    char name[] = "session_test";
    char *argv[] = {name, nullptr};
    twInit(&argc, argv);
    twSetWindowSize(64, 64);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twSetContextVersion(context_args[0], context_args[1]);
    twSetContextFlags(context_args[2]);
    twOpenWindow("tarnwick context");
    CHECK_EQ(twQuery(TWQ_CONTEXT_MAJOR), context_args[3]);
    CHECK_EQ(twQuery(TWQ_CONTEXT_MINOR), context_args[4]);
    CHECK_EQ(twQuery(TWQ_CONTEXT_PROFILE), context_args[5]);
    CHECK_EQ(twQuery(TWQ_CONTEXT_FLAGS), context_args[6]);
    CHECK_EQ(twGetProcAddress("glGenVertexArrays") != nullptr, 1);
}

// What sway's tree holds now: its JSON, read through swaymsg.
std::string sway_tree() {
    std::string tree;
    FILE *out = popen("swaymsg -r -t get_tree", "r");
    if (!out) return tree;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, out)) > 0) tree.append(chunk, got);
    pclose(out);
    return tree;
}

bool tree_names(const char *title) {
    return sway_tree().find(std::string("\"name\": \"") + title + "\"") != std::string::npos;
}

// The program's control of the window: the title as sway reads it, a
// hidden window gone from the tree and back with its frames presented, the
// pointer's last place, no move, and the headless output's rate.
void case_control() {
    open_window("tarnwick control");
    twOnHover(on_hover);
    CHECK_EQ(tree_names("tarnwick control"), 1);
    twSetTitle("tarnwick renamed \xc3\xa9");
    CHECK_EQ(pump_until([] { return tree_names("tarnwick renamed \xc3\xa9"); }, 2000), 1);
    CHECK_EQ(tree_names("tarnwick control"), 0);

    twShowWindow(0);
    CHECK_EQ(tw.visible, 0);
    CHECK_EQ(pump_until([] { return !tree_names("tarnwick renamed \xc3\xa9"); }, 2000), 1);
    CHECK_EQ(twSwapBuffers(), 0);
    twShowWindow(1);
    CHECK_EQ(tw.visible, 1);
    CHECK_EQ(pump_until([] { return tree_names("tarnwick renamed \xc3\xa9"); }, 2000), 1);
    CHECK_EQ(twSwapBuffers() != 0, 1);

    // sway centres the 400 x 300 window on the 1280 x 1024 output.
    int x0 = (1280 - 400) / 2, y0 = (1024 - 300) / 2;
    char command[64];
    input("move 5 5");
    snprintf(command, sizeof command, "move %d %d", x0 + 40, y0 + 70);
    input(command);
    int x = -1, y = -1;
    twGetPointer(&x, &y);
    CHECK_EQ(x, 40);
    CHECK_EQ(y, 70);

    twMoveWindow(10, 10);
    CHECK_EQ(twQuery(TWQ_WIN_X), 0);
    CHECK_EQ(twQuery(TWQ_WIN_Y), 0);
    // wlroots' headless output runs its one mode at 60 Hz.
    CHECK_EQ(twQuery(TWQ_REFRESH_RATE), 60);
}

// The connection's own account of the requests sent (libwayland's
// WAYLAND_DEBUG=client, to standard error, which goes to a file here, kept
// when the case fails: a sanitizer's report goes there too).
char wire_path[] = "/tmp/tw-session-wire.XXXXXX";
void wire_start() {
    int fd = mkstemp(wire_path);
    if (fd < 0) exit(100);
    printf("standard error goes to %s\n", wire_path);
    dup2(fd, 2);
    close(fd);
    setenv("WAYLAND_DEBUG", "client", 1);
}

void wire_end() {
    if (failures == 0) unlink(wire_path);
}

// The arguments of the last request of this name, "" when none was sent.
std::string wire_last(const char *request) {
    fflush(stderr);
    std::string text, last;
    FILE *in = fopen(wire_path, "r");
    if (!in) return last;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, got);
    fclose(in);
    std::string name = std::string(".") + request + "(";
    size_t at = text.rfind(name);
    if (at == std::string::npos) return last;
    at += name.size();
    return text.substr(at, text.find(')', at) - at);
}

// Requests sent whose line holds `what` (and `also`, where given).
int wire_count(const char *what, const char *also = "") {
    fflush(stderr);
    FILE *in = fopen(wire_path, "r");
    if (!in) return 0;
    int count = 0;
    char line[1024];
    while (fgets(line, sizeof line, in))
        if (strstr(line, " -> ") && strstr(line, what) && strstr(line, also)) ++count;
    fclose(in);
    return count;
}

// The cursor's modes as the compositor is asked for them, step by step: a
// hidden cursor is no image (set_cursor with none) at once and at each
// enter, normal asks nothing (the compositor's own comes back at the
// enter), captured hides it and asks for the pointer's lock, which is
// given up when the focus goes, asked again when it comes back, and given
// up when the mode is normal again. Each step names the requests it must
// have sent: cursor images, locks, locks given up.
void case_cursor() {
    wire_start();
    open_window("tarnwick cursor");
    unsetenv("WAYLAND_DEBUG");
    twOnFocus(on_focus);
    int x0 = (1280 - 400) / 2, y0 = (1024 - 300) / 2;
    char inside[64];
    snprintf(inside, sizeof inside, "move %d %d", x0 + 200, y0 + 150);
    auto counts = [] {
        return std::vector<int>{wire_count("wl_pointer@", ".set_cursor("), wire_count(".lock_pointer("),
                                wire_count("zwp_locked_pointer_v1@", ".destroy(")};
    };
    struct Step {
        const char *name;
        void (*act)(const char *inside);
        int images, locks, unlocks;
    };
    const Step steps[] = {
        {"in, normal", [](const char *in) { input("move 5 5"); input(in); }, 0, 0, 0},
        {"hidden", [](const char *) { twSetCursorMode(TW_CURSOR_HIDDEN); }, 1, 0, 0},
        {"hidden, out and in", [](const char *in) { input("move 5 5"); input(in); }, 1, 0, 0},
        {"normal", [](const char *) { twSetCursorMode(TW_CURSOR_NORMAL); }, 0, 0, 0},
        {"normal, out and in", [](const char *in) { input("move 5 5"); input(in); }, 0, 0, 0},
        {"captured", [](const char *) { twSetCursorMode(TW_CURSOR_CAPTURED); }, 1, 1, 0},
        {"captured, focus away",
         [](const char *) {
             sway("workspace 2");
             pump_until([] { return !events.empty() && events.back() == "focus 0"; });
         },
         0, 0, 1},
        {"captured, focus back",
         [](const char *) {
             sway("workspace 1");
             pump_until([] { return !events.empty() && events.back() == "focus 1"; });
         },
         -1, 1, 0},
        {"normal again", [](const char *) { twSetCursorMode(TW_CURSOR_NORMAL); }, 0, 0, 1},
    };
    input("key b");  // the keyboard, for the focus
    pump_for(100);
    std::vector<int> before = counts();
    for (const Step &step : steps) {
        step.act(inside);
        pump_for(100);
        std::vector<int> after = counts();
        int images = after[0] - before[0], locks = after[1] - before[1], unlocks = after[2] - before[2];
        // -1: any number of images (the enters the workspace switch brings).
        if ((step.images >= 0 && images != step.images) || locks != step.locks || unlocks != step.unlocks) {
            ++failures;
            printf("cursor step \"%s\": %d images, %d locks, %d given up; wanted %d, %d, %d\n", step.name,
                   images, locks, unlocks, step.images, step.locks, step.unlocks);
        }
        before = after;
    }
    wire_end();
}

// The size rules against the sizes sway gives the window: each row sets
// rules on the 400 x 300 window, checks what the compositor was told, has
// sway give the window a size (a floating resize, tiling it across the
// output, or fullscreen, which no rule holds), and names the size the
// resize callback must hear (none: the size stays). Between rows the rules
// go and the window is floating at 400 x 300 again.
struct RulesCase {
    const char *name;
    int min_width, min_height, max_width, max_height;
    int aspect_numerator, aspect_denominator;
    int resizable;
    const char *command;  // for the window's criteria
    int width, height;    // 0, 0: no resize
};
const RulesCase rules_cases[] = {
    {"maximum", 0, 0, 500, 400, 0, 0, 1, "resize set 800 700", 500, 400},
    {"minimum", 300, 250, 0, 0, 0, 0, 1, "resize set 100 100", 300, 250},
    {"aspect", 0, 0, 0, 0, 2, 1, 1, "resize set 600 500", 600, 300},
    {"aspect within limits", 0, 0, 700, 300, 4, 1, 1, "resize set 900 700", 700, 175},
    {"fixed", 0, 0, 0, 0, 0, 0, 0, "resize set 600 500", 0, 0},
    {"tiled beyond the maximum", 0, 0, 500, 400, 0, 0, 1, "floating disable", 500, 400},
    {"fullscreen beyond the maximum", 0, 0, 500, 400, 0, 0, 1, "fullscreen enable", 1280, 1024},
    {"minimum above the maximum", 500, 400, 300, 200, 0, 0, 1, "resize set 800 700", 0, 0},
};

void case_rules() {
    wire_start();
    open_window("tarnwick rules");
    unsetenv("WAYLAND_DEBUG");
    twOnResize(on_resize);
    for (const RulesCase &c : rules_cases) {
        twSetSizeLimits(c.min_width, c.min_height, c.max_width, c.max_height);
        twSetAspectRatio(c.aspect_numerator, c.aspect_denominator);
        twSetResizable(c.resizable);
        pump_for(100);
        // What the compositor was told: a fixed window's size as both, and
        // never a maximum below the minimum (a protocol error).
        auto pair = [](int a, int b) { return std::to_string(a) + ", " + std::to_string(b); };
        auto at_least = [](int max, int min) { return max > 0 && max < min ? min : max; };
        std::string min = c.resizable ? pair(c.min_width, c.min_height) : pair(400, 300);
        std::string max = c.resizable ? pair(at_least(c.max_width, c.min_width),
                                             at_least(c.max_height, c.min_height))
                                      : pair(400, 300);
        if (wire_last("set_min_size") != min || wire_last("set_max_size") != max) {
            ++failures;
            printf("rules case \"%s\": told min %s max %s, not %s and %s\n", c.name,
                   wire_last("set_min_size").c_str(), wire_last("set_max_size").c_str(), min.c_str(),
                   max.c_str());
        }
        events.clear();
        sway((std::string("[title=\"^tarnwick rules$\"] ") + c.command).c_str());
        pump_until([] { return !events.empty(); }, 500);
        pump_for(100);
        std::vector<std::string> want;
        if (c.width) want.push_back("resize " + std::to_string(c.width) + " " + std::to_string(c.height));
        if (events != want) printf("rules case \"%s\":\n", c.name);
        EXPECT_EVENTS(want);
        twSetResizable(1);
        twSetSizeLimits(0, 0, 0, 0);
        twSetAspectRatio(0, 0);
        CHECK_EQ(wire_last("set_min_size") == "0, 0" && wire_last("set_max_size") == "0, 0", 1);
        sway("[title=\"^tarnwick rules$\"] fullscreen disable, floating enable, resize set 400 300");
        pump_until([] { return tw.win_width == 400 && tw.win_height == 300; }, 1000);
        CHECK_EQ(tw.win_width * 10000 + tw.win_height, 400 * 10000 + 300);
    }
    wire_end();
}

// A captured pointer, locked by the compositor's pointer constraints: asked
// for while the pointer is outside the window, the lock brings it in (sway
// puts it at the window's centre: FINDINGS.md x); a mouse's movement then
// reaches the hover and drag callbacks as distances, and the pointer stays
// where it is however far the mouse goes (no leave, buttons at the same
// place, twGetPointer unchanged). Back to normal the lock is gone and the
// same movement moves the pointer.
void case_capture() {
    open_window("tarnwick capture");
    twOnEnter(on_enter);
    twOnButton(on_button);
    twOnDrag(on_drag);
    twOnHover(on_hover);
    input("move 5 5");
    events.clear();
    twSetCursorMode(TW_CURSOR_CAPTURED);
    pump_until([] { return !events.empty(); }, 1000);
    int x = -1, y = -1;
    twGetPointer(&x, &y);
    CHECK_EQ(x, 200);
    CHECK_EQ(y, 150);
    input("rmove 30 -20");
    input("rmove 1000 0");  // far beyond the window's right edge
    input("down 1");
    input("rmove -5 7");
    input("up 1");
    twGetPointer(&x, &y);
    CHECK_EQ(x, 200);
    CHECK_EQ(y, 150);
    twSetCursorMode(TW_CURSOR_NORMAL);
    pump_for(100);
    input("rmove 10 0");
    EXPECT_EVENTS({"enter 1", "hover 30 -20", "hover 1000 0", "button 0 1 200 150", "drag -5 7",
                   "button 0 0 200 150", "hover 210 150"});
}

}  // namespace

int main(int argc, char **argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGPIPE, SIG_IGN);
    const struct {
        const char *name;
        void (*run)();
    } cases[] = {
        {"keys", case_keys},       {"layout", case_layout},     {"repeat", case_repeat},
        {"focus", case_focus},     {"pointer", case_pointer},   {"close", case_close},
        {"no-close", case_no_close}, {"placement", case_placement}, {"control", case_control},
        {"capture", case_capture},   {"rules", case_rules},       {"cursor", case_cursor},
        {"scale", case_scale},
    };
    if (argc == 11 && strcmp(argv[1], "format") == 0) {
        for (int i = 0; i < 9; ++i) format_args[i] = atoi(argv[i + 2]);
        case_format();
        printf("format: %d failures\n", failures);
        return failures > 255 ? 255 : failures;
    }
    if (argc == 9 && strcmp(argv[1], "context") == 0) {
        for (int i = 0; i < 7; ++i) context_args[i] = atoi(argv[i + 2]);
        case_context();
        printf("context: %d failures\n", failures);
        return failures > 255 ? 255 : failures;
    }
    for (const auto &c : cases) {
        if (argc != 2 || strcmp(argv[1], c.name) != 0) continue;
        c.run();
        input_stop();
        printf("%s: %d failures\n", c.name, failures);
        return failures > 255 ? 255 : failures;
    }
    printf("usage: session_test CASE\n");
    return 100;
}
