// The display connection, the screen, the backend's clock and the
// trapping of X errors.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <math.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>

#include "internal.h"

static void tw_x11_intern_atoms();
static int tw_x11_error_handler(Display *display, XErrorEvent *error);
static int tw_x11_io_error_handler(Display *display);

bool tw_x11_connect() {
    TwX11 &p = tw.x11;
    p.display = XOpenDisplay(nullptr);
    if (!p.display) return false;
    // NOTE: Xlib's default error handler prints "X Error of failed request"
    // and ends the process (status 1) for any request the server refuses:
    // twFullscreen before twOpenWindow did so with BadWindow, where Windows'
    // calls on a null window simply fail. The toolkit's platform calls are
    // not examined, so their errors are ignored for the life of the
    // connection; where a failure matters (creating the window and the
    // context) the caller traps and reads the code.
    XSetErrorHandler(tw_x11_error_handler);
    XSetIOErrorHandler(tw_x11_io_error_handler);
    p.screen = DefaultScreen(p.display);
    p.root = RootWindow(p.display, p.screen);

    tw_x11_intern_atoms();
    return true;
}

// All of them in one round trip, not one each: XInternAtoms sends the
// requests together and waits once.
static void tw_x11_intern_atoms() {
    TwX11 &p = tw.x11;
    struct {
        const char *name;
        Atom *atom;
    } const atoms[] = {
        {"WM_PROTOCOLS", &p.wm_protocols},
        {"WM_DELETE_WINDOW", &p.wm_delete_window},
        {"_NET_WM_NAME", &p.net_wm_name},
        {"UTF8_STRING", &p.utf8_string},
        {"_NET_WM_STATE", &p.net_wm_state},
        {"_NET_WM_STATE_FULLSCREEN", &p.net_wm_state_fullscreen},
        {"_NET_WM_STATE_ABOVE", &p.net_wm_state_above},
        {"_NET_SUPPORTING_WM_CHECK", &p.net_supporting_wm_check},
        {"_NET_FRAME_EXTENTS", &p.net_frame_extents},
        {"WM_STATE", &p.wm_state},
    };
    const int count = static_cast<int>(sizeof atoms / sizeof atoms[0]);
    char *names[count];
    Atom values[count] = {};
    for (int i = 0; i < count; ++i) names[i] = const_cast<char *>(atoms[i].name);
    XInternAtoms(p.display, names, count, False, values);
    for (int i = 0; i < count; ++i) *atoms[i].atom = values[i];
}

// The screen, not the whole root of a multi-monitor desktop: without a
// display there is no screen to report.
void tw_x11_screen_size(int *width, int *height) {
    Display *d = tw.x11.display;
    *width = d ? DisplayWidth(d, tw.x11.screen) : 0;
    *height = d ? DisplayHeight(d, tw.x11.screen) : 0;
}

// NOTE: Xlib's own handler for a lost connection (the server ended, or
// another client's XKillClient) prints "X connection to :N broken" or
// "XIO: fatal IO error" with its own details and exits 1. The toolkit says
// it in its own one fixed message instead. Xlib exits if an IO error handler
// returns; this one never does.
static int tw_x11_io_error_handler(Display *) { tw_fatal("Lost the connection to the X display\n"); }

// The content scale: what the desktop's font settings say the screen's
// resolution is (Xft.dpi, which desktop settings daemons and xrdb set in the
// resource string), else the core screen's size in millimetres, in percent
// of 96 dpi. Without a display, or a screen that reports no size, 100.
static double tw_x11_resource_dpi();

int tw_x11_content_scale() {
    Display *d = tw.x11.display;
    if (!d) return 100;
    double dpi = tw_x11_resource_dpi();
    int width_mm = DisplayWidthMM(d, tw.x11.screen);
    if (dpi == 0 && width_mm > 0) dpi = DisplayWidth(d, tw.x11.screen) * 25.4 / width_mm;
    if (dpi == 0) return 100;
    return static_cast<int>(lround(dpi * 100 / 96));
}

// Xft.dpi as the resource string at the connection's opening had it, 0 when
// it is absent or not a resolution: any client can write the string, so a
// value outside 1..9600 dpi (100 times 96) counts as none.
static double tw_x11_resource_dpi() {
    const char *resources = XResourceManagerString(tw.x11.display);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char *type = nullptr;
    XrmValue value = {};
    double dpi = 0;
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char *end = nullptr;
        dpi = strtod(value.addr, &end);
        if (end == value.addr || !(dpi >= 1 && dpi <= 9600)) dpi = 0;
    }
    if (database) XrmDestroyDatabase(database);
    return dpi;
}

long long tw_x11_now_ms() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Whatever Xlib has already read counts as readable: the poll sees only
// the socket.
bool tw_x11_wait_readable(long long deadline_ms) {
    for (;;) {
        if (XPending(tw.x11.display) > 0) return true;
        long long left = deadline_ms - tw_x11_now_ms();
        if (left <= 0) return false;
        pollfd connection = {ConnectionNumber(tw.x11.display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

// Xlib calls its error handler with no user data, so the code goes into the
// record. Outside a trap nothing reads it. An error of a request sent before
// the trap began is not the trapped requests', and is not counted.
static int tw_x11_error_handler(Display *, XErrorEvent *error) {
    if (tw.x11.error_code == 0 && error->serial >= tw.x11.trap_serial) tw.x11.error_code = error->error_code;
    return 0;
}

// The first request of the trap, by its serial, rather than a sync: telling
// the earlier requests' errors apart needs no round trip.
void tw_x11_trap_errors() {
    tw.x11.trap_serial = NextRequest(tw.x11.display);
    tw.x11.error_code = 0;
}

// Once Xlib has read the answer to the last request sent, the server has
// done every trapped request and their errors have reached the handler: a
// call that waited for a reply after them (creating a GL context does) has
// made the sync already. Only otherwise is one needed.
int tw_x11_untrap_errors() {
    Display *d = tw.x11.display;
    if (LastKnownRequestProcessed(d) + 1 < NextRequest(d)) XSync(d, False);
    int code = tw.x11.error_code;
    tw.x11.error_code = 0;
    return code;
}

// A window manager that follows the desktop conventions names a check window
// on the root, and that window names itself.
bool tw_x11_window_manager_running() {
    TwX11 &p = tw.x11;
    auto check_window = [&](Window w, Window *out) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        *out = 0;
        tw_x11_trap_errors();
        int status = XGetWindowProperty(p.display, w, p.net_supporting_wm_check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
        int error = tw_x11_untrap_errors();
        if (status == Success && error == 0 && type == XA_WINDOW && format == 32 && count == 1)
            *out = static_cast<Window>(*reinterpret_cast<unsigned long *>(data));
        if (data) XFree(data);
        return *out != 0;
    };
    Window child = 0, self = 0;
    return check_window(p.root, &child) && check_window(child, &self) && self == child;
}
