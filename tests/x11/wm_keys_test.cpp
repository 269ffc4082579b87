// Keys under openbox (its default key bindings). A key pressed while another
// window has the focus and released once the manager has given the focus
// to this one: the window hears a release it never saw pressed, which must
// reach no callback. Print is the manager's, which runs a screenshot
// program and, where that is missing, shows a prompt that takes the focus
// until Esc: none of it reaches the window, and the keys after it work.
#include "keyboard.h"

static void draw() {}

static Window active_window() {
    Display *d = xtest_display();
    Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    Window w = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), active, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        w = static_cast<Window>(*reinterpret_cast<unsigned long *>(data));
    if (data) XFree(data);
    return w;
}

// Polls (without pumping the toolkit's loop, so that nothing it hears is
// handled yet) until the manager names a window as active for which `want`
// holds, for 5 s at most.
template <class Want>
static bool until_active(Want want) {
    for (int i = 0; i < 500; ++i) {
        if (want(active_window())) return true;
        usleep(10000);
    }
    return false;
}

int main() {
    if (!under_wm()) {
        printf("runs under openbox only (tests/x11/session --wm)\n");
        return 1;
    }
    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick wm keys");
    twOnDraw(draw);
    listen_to_keys();
    Window self = tw.x11.window;
    xdo("windowactivate --sync " + std::to_string(self));
    CHECK(until_active([&](Window w) { return w == self; }));
    set_layout("us");
    expect_lines("a before", play("=38"), "key 97;char 97;up 97");

    // Another client's window takes the focus; 'a' goes down there and comes
    // up here.
    Display *d = xtest_display();
    Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 300, 300, 100, 100, 0, 0, 0);
    XStoreName(d, other, "another window");
    XMapWindow(d, other);
    XSync(d, False);
    xdo("windowactivate --sync " + std::to_string(other));
    CHECK(until_active([&](Window w) { return w == other; }));
    XTestFakeKeyEvent(d, 38, True, 0);
    XSync(d, False);
    xdo("windowactivate --sync " + std::to_string(self));
    CHECK(until_active([&](Window w) { return w == self; }));
    expect_lines("a released here after its press went elsewhere", play("-38"), "");
    expect_lines("a again", play("=38"), "key 97;char 97;up 97");

    XTestFakeKeyEvent(d, 107, True, 0);  // Print: the manager's binding
    XTestFakeKeyEvent(d, 107, False, 0);
    XSync(d, False);
    bool prompt = until_active([&](Window w) { return w != 0 && w != self; });
    CHECK(prompt);
    // Esc's press goes to the prompt, which closes; its release comes here.
    // (Released at once: a key held past the repeat delay would repeat into
    // the window as presses.)
    XTestFakeKeyEvent(d, 9, True, 0);
    XSync(d, False);
    CHECK(until_active([&](Window w) { return w == self; }));
    expect_lines("Print, and Esc released after the prompt closed", play("-9"), "");
    expect_lines("a after", play("=38"), "key 97;char 97;up 97");
    printf("%d failures\n", check_failures);
    return check_failures != 0;
}
