// Key input no keyboard makes, from other clients of the same server: key
// events made up and sent to the window (XSendEvent) with keycode 0, with
// keycodes outside the server's range and with real ones, also while the
// window is still opening; keysyms that are no characters (a surrogate,
// beyond Unicode) bound to a key; a key's symbol taken away between its
// press and its release. None of it may crash the toolkit, reach a callback
// it should not, or stop real keys from working. Built and run under
// AddressSanitizer too (the linux-asan preset).
#include <fcntl.h>

#include "keyboard.h"

static void draw() {}

// A key event made up by another client: send_event is set on arrival.
static void send_key(Display *d, Window w, int type, unsigned int keycode) {
    XEvent e = {};
    e.xkey.type = type;
    e.xkey.display = d;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.keycode = keycode;
    e.xkey.same_screen = True;
    e.xkey.x = e.xkey.y = 10;
    XSendEvent(d, w, True, KeyPressMask | KeyReleaseMask, &e);
}

static void send_all_kinds(Display *d, Window w) {
    const unsigned int keycodes[] = {0, 1, 7, 38, 255};
    for (unsigned int keycode : keycodes) {
        send_key(d, w, KeyPress, keycode);
        send_key(d, w, KeyRelease, keycode);
    }
    XSync(d, False);
}

// Another client that watches the root for the window's creation and sends
// made-up keys to it at once, before the window is mapped and so while
// twOpenWindow waits for the map, then again until it is told to stop.
static pid_t start_sender() {
    Display *d = XOpenDisplay(nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != CreateNotify) continue;
        for (int i = 0; i < 200; ++i) {
            send_all_kinds(d, e.xcreatewindow.window);
            usleep(5000);
        }
        _exit(0);
    }
}

static void opening_under_fire() {
    pid_t sender = start_sender();
    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick hostile keys");
    printf("twOpenWindow returned\n");
    fflush(stdout);
    twOnDraw(draw);
    // No char callback: the text path ran without one as well.
    int status = 0;
    while (waitpid(sender, &status, WNOHANG) == 0) pump_for(50);
    pump_for(100);
    _exit(tw.quit ? 2 : 0);
}

// A keycode with no symbols at all, to bind symbols to.
static unsigned int spare_keycode(Display *d) {
    int min = 0, max = 0, per = 0;
    XDisplayKeycodes(d, &min, &max);
    KeySym *map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
    unsigned int found = 0;
    for (int k = max; k >= min && !found; --k) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(k - min) * per + i] == NoSymbol;
        if (empty) found = static_cast<unsigned int>(k);
    }
    XFree(map);
    return found;
}

static void bind(Display *d, unsigned int keycode, KeySym sym) {
    XChangeKeyboardMapping(d, static_cast<int>(keycode), 1, &sym, 1);
    XSync(d, False);
}

int main() {
    ChildResult opening = run_child(opening_under_fire);
    CHECK_EQ(opening.status, 0);
    if (opening.status != 0) printf("opening under fire: status %d, %s\n", opening.status, opening.err.c_str());

    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick hostile keys");
    twOnDraw(draw);
    listen_to_keys();
    xdo("mousemove --window " + std::to_string(tw.x11.window) + " 50 50");
    set_layout("us");
    Display *d = xtest_display();

    // Made-up keys reach nothing, a real key after them works.
    send_all_kinds(d, tw.x11.window);
    expect_lines("sent keys, then a real one", play("=38"), "key 97;char 97;up 97");

    // Unicode keysyms that are no Unicode scalar values are neither keys nor
    // text: nothing. A character beyond the BMP types once, as itself, on a
    // key with no position (223, as every such key).
    unsigned int spare = spare_keycode(d);
    CHECK(spare != 0);
    const struct {
        KeySym sym;
        const char *want;
    } rows[] = {
        {0x100D800, ""},
        {0x100DFFF, ""},
        {0x1110000, ""},
        {0x1000000, ""},
        {0x101F600, "key 223;char 128512;up 223"},
        {0x10000E9, "key 223;char 233;up 223"},
    };
    for (const auto &row : rows) {
        bind(d, spare, row.sym);
        char what[64];
        snprintf(what, sizeof what, "keysym 0x%lX bound", row.sym);
        expect_lines(what, play("=" + std::to_string(spare)), row.want);
    }

    // The key's symbol goes between its press and its release: the release
    // still comes, with the press's code.
    bind(d, spare, XK_x);
    expect_lines("press", play("+" + std::to_string(spare)), "key 120;char 120");
    bind(d, spare, NoSymbol);
    expect_lines("release with no symbol left", play("-" + std::to_string(spare)), "up 120");

    // A key with neither code nor character calls nothing, nor does its release.
    expect_lines("no symbol at all", play("=" + std::to_string(spare)), "");
    printf("%d failures\n", check_failures);
    return check_failures != 0;
}
