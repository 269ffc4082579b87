// The simulated window system, GDI, WGL, kernel and timer.
//
// Messages that the real platform sends from inside a call are delivered
// synchronously from inside the same call here, in the order observed under
// Wine (tools/event-printer/FINDINGS.md); posted messages wait in one queue,
// and WM_PAINT is synthesised while a window is invalid, as the real
// GetMessageA does.
#include <mmsystem.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <deque>
#include <iterator>
#include <set>
#include <tuple>

#include <GL/gl.h>
#include <strings.h>

#include "sim.h"

namespace sim {

// Frame of a WS_OVERLAPPEDWINDOW window as the platform reports it: 4 px
// left, right and bottom, 19 caption + 4 frame on top (FINDINGS.md k, g),
// although without a window manager nothing draws it.
static const int kFrameSide = 4;
static const int kFrameTop = 23;
static const int kFrameBottom = 4;
// A caption without the sizing frame (no WS_THICKFRAME) is a pixel thinner
// on each side: 3, 22, 3, 3 (measured under Wine, FINDINGS.md v).
static RECT frame_of(DWORD style) {
    if (style & 0x00040000L) return RECT{kFrameSide, kFrameTop, kFrameSide, kFrameBottom};
    if (style & 0x00C00000L) return RECT{kFrameSide - 1, kFrameTop - 1, kFrameSide - 1, kFrameBottom - 1};
    return RECT{0, 0, 0, 0};
}
static const DWORD kFramedStyles = 0x00C00000L | 0x00040000L;  // WS_CAPTION | WS_THICKFRAME

struct Window {
    WindowInfo info;
    WNDPROC proc = nullptr;
    HDC dc = nullptr;
    bool iconic = false;  // minimised: client 0 by 0 at (-32000, -32000)
    bool shown_before = false;  // the first ShowWindow sends WM_SIZE and WM_MOVE
    bool tracking = false;      // TrackMouseEvent(TME_LEAVE) asked, no WM_MOUSELEAVE yet
    std::set<UINT_PTR> timers;  // SetTimer's ids, until KillTimer or the window goes
};

struct Class {
    WNDPROC proc;
    HINSTANCE instance;
};

struct Context {
    HDC dc;
    bool live;
    ContextKind kind;
};

struct Platform {
    Driver driver;
    int screen_w = 1280, screen_h = 1024;
    DWORD time = 0;
    int64_t counter = 0;
    short keys[256] = {};
    std::map<std::string, std::set<int>> failing;
    std::map<std::string, int> calls;
    std::map<std::string, Class> classes;
    std::vector<Window> windows;  // HWND n is windows[n - 1]
    std::map<HDC, int> dc_format;
    std::vector<Context> contexts;  // HGLRC n is contexts[n - 1]
    HGLRC current = nullptr;
    std::deque<MSG> queue;  // text messages in UTF-16 form, narrowed on the way out
    std::deque<MSG> incoming;  // sent from other threads, not yet delivered
    POINT pointer = {0, 0};  // on the screen, as the X server knows it
    POINT known = {0, 0};    // the last place Wine saw it, over a client area
    POINT message_pos = {0, 0};  // of the message last retrieved
    int dpi = 96;
    bool dpi_for_window = true;  // user32 has GetDpiForWindow
    int ticks = 0;               // tracking timer ticks handed out
    RECT work = {};              // the work area, when a test set one
    bool work_set = false;
    std::map<int, std::u16string> layout;
    bool quit_posted = false;
    int blocked = 0;
    int swap_interval = 1;  // as Wine starts a context
    std::string out, err;
    std::vector<std::string> inside;  // platform calls now sending messages
    ATOM next_atom = 0xC000;
    bool clipped = false;
    RECT clip = {};
    HWND capture = nullptr;
    HCURSOR cursor = reinterpret_cast<HCURSOR>(static_cast<intptr_t>(0x7F00));
    DWORD refresh = 0;  // what Wine reports on Xvfb (FINDINGS.md v)
    int timer_ticks = 0;    // WM_TIMER messages handed out
    int modal_depth = 0;    // inside the move/size loop
    std::vector<DragStep> drag;  // the user's drag, while the loop runs
};

static Platform p;
// Wine's system timer message and the id of its pointer-tracking timer
// (FINDINGS.md section u): no header names them.
static const UINT kSysTimer = 0x0118;
static const WPARAM kTrackTimer = 0xFFFA;
std::function<void()> on_block;
std::vector<ApiCall> api_log;
std::vector<Delivery> msg_log;
std::vector<std::vector<int>> choose_lists;

void reset_gl();  // gl.cpp
void reset_raw_input();  // raw_input.cpp
void free_raw_input(LPARAM input);

void reset(const Driver &driver) {
    p = Platform();
    p.driver = driver;
    on_block = nullptr;
    api_log.clear();
    msg_log.clear();
    choose_lists.clear();
    reset_gl();
    reset_raw_input();
}

// The formats in the order Wine lists them (FINDINGS.md b, from
// format_printer's table): four blocks of 120, the second and fourth
// sRGB-capable; in each block 32 colour bits with 8 alpha, then 24 without;
// for each colour size eight formats per depth/stencil pair (single, its GDI
// software twin, single with accumulation, its twin, then double, double
// with accumulation, twice over), then four multisampled ones per pair
// (single, its twin, double twice). Wine counts 930 formats through
// WGL_NUMBER_PIXEL_FORMATS_ARB, but the 450 past these (10-10-10-2 and
// 5-6-5 colour) are neither described nor ever chosen, so they are left out.
Driver wine_like_driver() {
    struct DepthStencil {
        int depth, stencil;
    };
    const DepthStencil pairs[] = {{0, 0}, {16, 0}, {24, 0}, {24, 8}, {32, 0}};
    struct Variant {
        int double_buffer, accelerated, accum;
    };
    const Variant plain[] = {{0, 1, 0}, {0, 0, 0}, {0, 1, 64}, {0, 0, 64},
                             {1, 1, 0}, {1, 1, 64}, {1, 1, 0}, {1, 1, 64}};
    const Variant multisampled[] = {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}};
    Driver d;
    for (int block = 0; block < 4; ++block)
        for (int alpha : {8, 0}) {
            Format base;
            base.srgb = block % 2;
            base.alpha = alpha;
            base.color_bits = 24 + alpha;
            for (int samples : {0, 4})
                for (const DepthStencil &ds : pairs)
                    for (const Variant &v : samples ? std::vector<Variant>(std::begin(multisampled),
                                                                           std::end(multisampled))
                                                    : std::vector<Variant>(std::begin(plain), std::end(plain))) {
                        Format f = base;
                        f.depth = ds.depth;
                        f.stencil = ds.stencil;
                        f.double_buffer = v.double_buffer;
                        f.accelerated = v.accelerated;
                        f.accum = v.accum;
                        f.samples = samples;
                        f.sample_buffers = samples ? 1 : 0;
                        d.formats.push_back(f);
                    }
        }
    return d;
}

Driver classic_driver() {
    Driver d = wine_like_driver();
    d.arb_choose = d.arb_get = d.ext_choose = d.ext_get = false;
    d.create_context = d.swap_control = false;
    d.extensions.clear();
    return d;
}

const char *const wine_wgl_extensions =
    "WGL_ARB_create_context WGL_ARB_create_context_no_error WGL_ARB_create_context_profile "
    "WGL_ARB_extensions_string WGL_ARB_make_current_read WGL_ARB_multisample WGL_ARB_pbuffer "
    "WGL_ARB_pixel_format WGL_ARB_pixel_format_float WGL_ATI_pixel_format_float "
    "WGL_ARB_render_texture WGL_NV_render_texture_rectangle WGL_EXT_extensions_string "
    "WGL_EXT_swap_control WGL_EXT_framebuffer_sRGB WGL_EXT_pixel_format_packed_float "
    "WGL_WINE_pixel_format_passthrough WGL_WINE_query_renderer";

void set_screen(int width, int height) {
    p.screen_w = width;
    p.screen_h = height;
}
void set_time(DWORD ms) { p.time = ms; }
void set_counter(int64_t ticks) { p.counter = ticks; }
static bool over_client(POINT at);
void set_pointer(int screen_x, int screen_y) {
    p.pointer = POINT{screen_x, screen_y};
    if (over_client(p.pointer)) p.known = p.pointer;
}
void set_dpi(int dpi, bool per_window_call) {
    p.dpi = dpi;
    p.dpi_for_window = per_window_call;
}
int tracking_ticks() { return p.ticks; }
void set_work_area(RECT area) {
    p.work = area;
    p.work_set = true;
}
void map_key(int vk, const std::u16string &units) { p.layout[vk & 0xFF] = units; }
void set_key(int vk, bool down) {
    short &state = p.keys[vk & 0xFF];
    state = static_cast<short>((state & 1) | (down ? 0x8000 : 0));
}
void set_key_toggled(int vk, bool on) {
    short &state = p.keys[vk & 0xFF];
    state = static_cast<short>((state & ~1) | (on ? 1 : 0));
}
void fail(const std::string &call, int nth) { p.failing[call].insert(nth); }

// Counts the call and tells whether the test asked for it to fail.
static bool failing(const char *name) {
    int n = ++p.calls[name];
    auto it = p.failing.find(name);
    return it != p.failing.end() && (it->second.count(0) || it->second.count(n));
}

static void record(const char *name, std::vector<intptr_t> args = {}, std::string text = {}) {
    api_log.push_back(ApiCall{name, std::move(args), std::move(text)});
}

// While a platform call sends messages, deliveries name it.
struct Inside {
    explicit Inside(const char *name) { p.inside.push_back(name); }
    ~Inside() { p.inside.pop_back(); }
};

static Window *find(HWND hwnd) {
    intptr_t n = reinterpret_cast<intptr_t>(hwnd);
    if (n < 1 || n > static_cast<intptr_t>(p.windows.size())) return nullptr;
    Window *w = &p.windows[n - 1];
    return w->info.destroyed ? nullptr : w;
}

static bool framed(DWORD style) { return (style & kFramedStyles) != 0; }

// Works the frame out from the style, as WM_NCCALCSIZE does: at creation and
// whenever SetWindowPos resizes the window or is told SWP_FRAMECHANGED. A new
// style alone leaves the frame, and so both rectangles, as they were
// (FINDINGS.md g: after SetWindowLongA(GWL_STYLE, 0) GetClientRect still
// reports the framed 1024x768 until the SetWindowPos).
static void recompute_frame(Window &w) {
    bool f = framed(w.info.style);
    w.info.frame = f ? frame_of(w.info.style) : RECT{0, 0, 0, 0};
}

// The outer size the platform gives a top-level window, as measured under
// Wine on a 1280x1024 screen (FINDINGS.md p): a negative size is taken as 0,
// then the size is kept between the smallest tracking size (116x27 with a
// frame, nothing without) and the largest (the screen and 12 pixels more).
// Those are the defaults of the MINMAXINFO that WM_GETMINMAXINFO hands the
// window procedure, which may change them (info null: nobody was asked).
static MINMAXINFO minmax;
static void track(DWORD style, int *cx, int *cy, const MINMAXINFO *info = nullptr) {
    int min_w = framed(style) ? 116 : 0, min_h = framed(style) ? 27 : 0;
    int max_w = p.screen_w + 12, max_h = p.screen_h + 12;
    if (info) {
        min_w = info->ptMinTrackSize.x;
        min_h = info->ptMinTrackSize.y;
        max_w = info->ptMaxTrackSize.x;
        max_h = info->ptMaxTrackSize.y;
    }
    *cx = std::max(min_w, std::min(std::max(*cx, 0), max_w));
    *cy = std::max(min_h, std::min(std::max(*cy, 0), max_h));
}

// Asks the window for its tracking sizes, starting from the defaults.
static LRESULT deliver(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
static const MINMAXINFO *ask_minmax(HWND hwnd, DWORD style) {
    bool f = framed(style);
    minmax = MINMAXINFO{};
    minmax.ptMaxSize = POINT{p.screen_w + 8, p.screen_h + 8};
    minmax.ptMaxPosition = POINT{-4, -4};
    minmax.ptMinTrackSize = POINT{f ? 116 : 0, f ? 27 : 0};
    minmax.ptMaxTrackSize = POINT{p.screen_w + 12, p.screen_h + 12};
    deliver(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&minmax));
    return &minmax;
}

// The far edge of a rectangle from its corner and size. Wine's LONG sum would
// wrap past INT_MAX; that was not measured, and nothing the toolkit hands
// over gets there, so it stops at the edge of the range here.
static LONG far_edge(int start, int length) {
    long long end = static_cast<long long>(start) + length;
    return static_cast<LONG>(std::min<long long>(std::max<long long>(end, INT_MIN), INT_MAX));
}

static RECT client_of(const Window &w) {
    if (w.iconic) return RECT{0, 0, 0, 0};
    const RECT &f = w.info.frame;
    RECT r = {0, 0, w.info.outer.right - w.info.outer.left - f.left - f.right,
              w.info.outer.bottom - w.info.outer.top - f.top - f.bottom};
    if (r.right < 0) r.right = 0;
    if (r.bottom < 0) r.bottom = 0;
    return r;
}

LPARAM pack(int low, int high) {
    return static_cast<LPARAM>((static_cast<uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<uint32_t>(low & 0xFFFF));
}

static LRESULT deliver(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window *w = find(hwnd);
    if (!w) return 0;
    msg_log.push_back(Delivery{hwnd, message, wparam, lparam,
                               p.inside.empty() ? std::string("(test)") : p.inside.back()});
    return w->proc(hwnd, message, wparam, lparam);
}

// The one placement change in flight; DefWindowProcA trusts WM_WINDOWPOSCHANGED
// only when its lParam points here, so a stray message cannot send it reading
// through a wild pointer.
struct PosChange {
    bool sized, moved;  // the client area's size or origin changed
};
static PosChange in_flight;

static void pos_changed(HWND hwnd, bool sized, bool moved) {
    PosChange saved = in_flight;
    in_flight = PosChange{sized, moved};
    deliver(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&in_flight));
    in_flight = saved;
}

static POINT client_origin(const Window &w) {
    if (w.iconic) return POINT{-32000, -32000};  // where Wine reports a minimised window
    return POINT{far_edge(w.info.outer.left, w.info.frame.left), far_edge(w.info.outer.top, w.info.frame.top)};
}

// The kind of resize is told by the window's state (FINDINGS.md p).
static void send_size(HWND hwnd) {
    if (Window *w = find(hwnd)) {
        RECT c = client_of(*w);
        WPARAM kind = w->iconic ? SIZE_MINIMIZED : w->info.maximised ? SIZE_MAXIMIZED : SIZE_RESTORED;
        deliver(hwnd, WM_SIZE, kind, pack(c.right, c.bottom));
    }
}

static void send_move(HWND hwnd) {
    if (Window *w = find(hwnd)) {
        POINT o = client_origin(*w);
        deliver(hwnd, WM_MOVE, 0, pack(o.x, o.y));
    }
}

// DefWindowProcA's answer to WM_WINDOWPOSCHANGED: the move first, then the size.
static void send_move_and_size(HWND hwnd, bool sized, bool moved) {
    if (moved) send_move(hwnd);
    if (sized) send_size(hwnd);
}

// Whether a point of the screen lies over the client area of a shown window:
// only there does Wine see the pointer move (FINDINGS.md section u).
static bool over_client(POINT at) {
    for (const Window &w : p.windows) {
        if (w.info.destroyed || !w.info.visible) continue;
        RECT c = client_of(w);
        POINT o = client_origin(w);
        if (at.x >= o.x && at.y >= o.y && at.x < o.x + c.right && at.y < o.y + c.bottom) return true;
    }
    return false;
}

// --- Queries for tests -----------------------------------------------------

bool clip(RECT *rect) {
    if (p.clipped && rect) *rect = p.clip;
    return p.clipped;
}
HWND capture() { return p.capture; }
HCURSOR cursor() { return p.cursor; }
POINT pointer() { return p.pointer; }
void set_refresh_rate(DWORD hz) { p.refresh = hz; }

HWND window() {
    for (size_t i = p.windows.size(); i > 0; --i)
        if (p.windows[i - 1].info.class_name == "Tarnwick")
            return reinterpret_cast<HWND>(static_cast<intptr_t>(i));
    return nullptr;
}

const WindowInfo *info(HWND hwnd) {
    intptr_t n = reinterpret_cast<intptr_t>(hwnd);
    if (n < 1 || n > static_cast<intptr_t>(p.windows.size())) return nullptr;
    return &p.windows[n - 1].info;
}

bool class_registered(const std::string &name) { return p.classes.count(name) != 0; }

int live_windows() {
    int n = 0;
    for (auto &w : p.windows) n += !w.info.destroyed;
    return n;
}

int live_contexts() {
    int n = 0;
    for (auto &c : p.contexts) n += c.live;
    return n;
}

HGLRC current_context() { return p.current; }
const ContextKind *current_kind() {
    intptr_t n = reinterpret_cast<intptr_t>(p.current);
    return n ? &p.contexts[static_cast<size_t>(n - 1)].kind : nullptr;
}
int swap_interval() { return p.swap_interval; }
int blocked_waits() { return p.blocked; }
std::string out() { return p.out; }
std::string err() { return p.err; }

std::vector<std::string> api_names() {
    std::vector<std::string> names;
    for (auto &c : api_log) names.push_back(c.name);
    return names;
}

int count(const std::string &name) {
    int n = 0;
    for (auto &c : api_log) n += c.name == name;
    return n;
}

std::vector<UINT> messages_to(HWND hwnd) {
    std::vector<UINT> m;
    for (auto &d : msg_log)
        if (d.hwnd == hwnd) m.push_back(d.message);
    return m;
}

void post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    MSG m = {};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    m.time = p.time;
    m.pt = p.known;
    p.queue.push_back(m);
}

LRESULT send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return deliver(hwnd, message, wparam, lparam);
}

void send_from_outside(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    MSG m = {};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    p.incoming.push_back(m);
}

// What GetMessageA and PeekMessageA do first: every message another thread
// sent is handled, inside the call, before a posted one is looked at
// (FINDINGS.md p). A send to a window destroyed meanwhile fails.
static void deliver_incoming(const char *call) {
    Inside in(call);
    while (!p.incoming.empty()) {
        MSG m = p.incoming.front();
        p.incoming.pop_front();
        deliver(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

void invalidate(HWND hwnd) {
    Window *w = find(hwnd);
    if (w && w->info.visible) w->info.invalid = true;
}

void user_resize(HWND hwnd, int outer_width, int outer_height) {
    Window *w = find(hwnd);
    if (!w) return;
    Inside in("(user)");
    deliver(hwnd, WM_WINDOWPOSCHANGING, 0, 0);
    w = find(hwnd);
    if (!w) return;
    w->info.outer.right = w->info.outer.left + outer_width;
    w->info.outer.bottom = w->info.outer.top + outer_height;
    recompute_frame(*w);
    w->info.invalid = w->info.visible;
    pos_changed(hwnd, true, false);
}

// Measured under Wine (FINDINGS.md section o): SC_MINIMIZE takes the focus,
// then WM_WINDOWPOSCHANGED brings WM_MOVE to (-32000, -32000) and WM_SIZE
// SIZE_MINIMIZED 0 by 0; SC_RESTORE asks WM_QUERYOPEN, moves and sizes the
// window back with SIZE_RESTORED, gives the focus back and repaints. Neither
// sends WM_SHOWWINDOW, and the window stays visible throughout.
void user_minimise(HWND hwnd) {
    Inside in("(user)");
    deliver(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}
void user_restore(HWND hwnd) {
    Inside in("(user)");
    deliver(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Another window takes the focus (a click on it) and gives it back (a click
// on this one), as measured under Wine (FINDINGS.md section u): sent to the
// window inside its thread's next retrieval, as the X events that bring them
// are handled there.
void focus_elsewhere(HWND hwnd) {
    send_from_outside(hwnd, WM_NCACTIVATE, 0, 0);
    send_from_outside(hwnd, WM_ACTIVATE, 0, 0);
    send_from_outside(hwnd, WM_ACTIVATEAPP, 0, 0);
    send_from_outside(hwnd, WM_KILLFOCUS, 0, 0);
}
void focus_back(HWND hwnd) {
    const WPARAM kClickActive = 2;  // WA_CLICKACTIVE
    send_from_outside(hwnd, WM_ACTIVATEAPP, 1, 0);
    send_from_outside(hwnd, WM_NCACTIVATE, 1, 0);
    send_from_outside(hwnd, WM_ACTIVATE, kClickActive, 0);
    send_from_outside(hwnd, WM_SETFOCUS, 0, 0);
}

static void minimise(HWND hwnd, bool on) {
    Window *w = find(hwnd);
    if (!w || w->iconic == on) return;
    if (on) {
        deliver(hwnd, WM_KILLFOCUS, 0, 0);
    } else if (!deliver(hwnd, WM_QUERYOPEN, 0, 0)) {
        return;
    }
    if (!(w = find(hwnd))) return;
    w->iconic = on;
    pos_changed(hwnd, true, true);
    if (!on && (w = find(hwnd))) {
        w->info.invalid = w->info.visible;
        deliver(hwnd, WM_SETFOCUS, 0, 0);
        deliver(hwnd, WM_ACTIVATE, 1, 0);
    }
}

// The ANSI code page of Wine's default locale, 1252: Latin-1 but for the
// 0x80-0x9F row, which holds typographic marks; everything else becomes '?'.
static WPARAM narrow_1252(WPARAM unit) {
    static const uint16_t row80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    for (int i = 0; i < 32; ++i)
        if (row80[i] && row80[i] == unit) return static_cast<WPARAM>(0x80 + i);
    return '?';
}

static bool is_text(UINT message) {
    return message == WM_CHAR || message == WM_SYSCHAR || message == WM_DEADCHAR;
}

Child run_in_child(const std::function<void()> &fn) {
    int out_pipe[2], err_pipe[2];
    Child result;
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        fn();
        _exit(97);  // came back: told apart from any status the toolkit uses
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    auto drain = [](int fd, std::string &into) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) into.append(buf, static_cast<size_t>(n));
        close(fd);
    };
    drain(out_pipe[0], result.out);
    drain(err_pipe[0], result.err);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.returned = result.status == 97;
    return result;
}

}  // namespace sim

using namespace sim;

// --- Window manager ------------------------------------------------------------

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc) {
    // The remaining fields follow the first three, in declaration order.
    record("RegisterClassExA",
           {static_cast<intptr_t>(wc->style), wc->cbClsExtra, wc->cbWndExtra,
            static_cast<intptr_t>(wc->cbSize), reinterpret_cast<intptr_t>(wc->lpfnWndProc),
            reinterpret_cast<intptr_t>(wc->hInstance), reinterpret_cast<intptr_t>(wc->hIcon),
            reinterpret_cast<intptr_t>(wc->hCursor), reinterpret_cast<intptr_t>(wc->hbrBackground),
            reinterpret_cast<intptr_t>(wc->lpszMenuName), reinterpret_cast<intptr_t>(wc->hIconSm)},
           wc->lpszClassName ? wc->lpszClassName : "");
    if (failing("RegisterClassExA")) return 0;
    if (wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (p.classes.count(wc->lpszClassName)) return 0;  // already registered
    p.classes[wc->lpszClassName] = Class{wc->lpfnWndProc, wc->hInstance};
    return p.next_atom++;
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance) {
    record("UnregisterClassA", {reinterpret_cast<intptr_t>(instance)}, name);
    auto it = p.classes.find(name);
    if (it == p.classes.end()) return FALSE;
    for (auto &w : p.windows)  // a class with live windows stays
        if (!w.info.destroyed && w.info.class_name == name) return FALSE;
    p.classes.erase(it);
    return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, void *param) {
    record("CreateWindowExA",
           {static_cast<intptr_t>(ex_style), static_cast<intptr_t>(style), x, y, width, height,
            reinterpret_cast<intptr_t>(parent), reinterpret_cast<intptr_t>(menu),
            reinterpret_cast<intptr_t>(instance), reinterpret_cast<intptr_t>(param)},
           std::string(class_name) + "|" + (window_name ? window_name : ""));
    if (failing("CreateWindowExA")) return nullptr;
    auto cls = p.classes.find(class_name);
    if (cls == p.classes.end()) return nullptr;
    Window w;
    w.info.class_name = class_name;
    w.info.title = window_name ? window_name : "";
    w.info.style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w.info.outer = RECT{x, y, far_edge(x, width), far_edge(y, height)};
    recompute_frame(w);
    w.proc = cls->second.proc;
    p.windows.push_back(w);
    HWND hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(p.windows.size()));
    p.windows.back().dc = reinterpret_cast<HDC>(static_cast<intptr_t>(0x1000 + p.windows.size()));

    // Wine's order inside CreateWindowExA (FINDINGS.md a, and the probe's).
    Inside in("CreateWindowExA");
    const MINMAXINFO *info = ask_minmax(hwnd, style);
    if (Window *created = find(hwnd)) {
        track(style, &width, &height, info);
        created->info.outer = RECT{x, y, far_edge(x, width), far_edge(y, height)};
    }
    if (!deliver(hwnd, WM_NCCREATE, 0, 0)) {
        p.windows.back().info.destroyed = true;
        return nullptr;
    }
    deliver(hwnd, WM_NCCALCSIZE, 0, 0);
    deliver(hwnd, WM_CREATE, 0, 0);
    // No WM_SIZE or WM_MOVE yet: the first ShowWindow sends them (FINDINGS.md a).
    return find(hwnd) ? hwnd : nullptr;
}

// Activation as showing sends it (FINDINGS.md c) and deactivation as hiding
// and destroying a shown window send it (m, h).
static void activate(HWND hwnd, bool on) {
    if (on) {
        deliver(hwnd, WM_ACTIVATEAPP, 1, 0);
        deliver(hwnd, WM_NCACTIVATE, 1, 0);
        deliver(hwnd, WM_ACTIVATE, 1, 0);
        deliver(hwnd, WM_SETFOCUS, 0, 0);
    } else {
        deliver(hwnd, WM_NCACTIVATE, 0, 0);
        deliver(hwnd, WM_ACTIVATE, 0, 0);
        deliver(hwnd, WM_ACTIVATEAPP, 0, 0);
        deliver(hwnd, WM_KILLFOCUS, 0, 0);
    }
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    record("DestroyWindow", {reinterpret_cast<intptr_t>(hwnd)});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    // A shown window is hidden first, without WM_SHOWWINDOW(0); a never-shown
    // one goes straight to WM_DESTROY (FINDINGS.md h, probe window).
    Inside in("DestroyWindow");
    if (w->info.visible) {
        deliver(hwnd, WM_WINDOWPOSCHANGING, 0, 0);
        if (Window *v = find(hwnd)) v->info.visible = false;
        pos_changed(hwnd, false, false);
        activate(hwnd, false);
    }
    deliver(hwnd, WM_DESTROY, 0, 0);
    deliver(hwnd, WM_NCDESTROY, 0, 0);
    intptr_t n = reinterpret_cast<intptr_t>(hwnd);
    p.windows[n - 1].info.destroyed = true;
    p.windows[n - 1].info.visible = false;
    p.windows[n - 1].timers.clear();
    for (auto it = p.queue.begin(); it != p.queue.end();)
        it = it->hwnd == hwnd ? p.queue.erase(it) : it + 1;
    return TRUE;
}

static void modal_loop(HWND hwnd, bool sizing);

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    record("DefWindowProcA", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(message),
                              static_cast<intptr_t>(wparam), lparam});
    // What Wine's DefWindowProcA sends or posts for these (FINDINGS.md i, j,
    // f); the rest it answers quietly as far as the toolkit can tell.
    Inside in("DefWindowProcA");
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_INPUT:
        free_raw_input(lparam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE) deliver(hwnd, WM_CLOSE, 0, 0);
        if ((wparam & 0xFFF0) == SC_MINIMIZE) minimise(hwnd, true);
        if ((wparam & 0xFFF0) == SC_RESTORE) minimise(hwnd, false);
        if ((wparam & 0xFFF0) == SC_MOVE || (wparam & 0xFFF0) == SC_SIZE)
            modal_loop(hwnd, (wparam & 0xFFF0) == SC_SIZE);
        return 0;
    case WM_QUERYOPEN:
        return TRUE;
    case WM_SYSKEYDOWN:
        if (wparam == VK_F4 && (p.keys[VK_MENU] & 0x8000)) post(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        if (wparam == VK_MENU || wparam == VK_F10) deliver(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:  // Alt+key opens the window menu from the keyboard
        deliver(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam));
        return 0;
    case WM_PAINT:
        if (Window *w = find(hwnd)) w->info.invalid = false;
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGED:
        if (lparam == reinterpret_cast<LPARAM>(&in_flight))
            send_move_and_size(hwnd, in_flight.sized, in_flight.moved);
        return 0;
    case WM_XBUTTONUP: {
        // Back (1) or forward (2) with FAPPCOMMAND_MOUSE, and the key bits
        // of the message (FINDINGS.md section u).
        WPARAM which = (wparam >> 16) & 0xFFFF;
        deliver(hwnd, WM_APPCOMMAND, reinterpret_cast<WPARAM>(hwnd),
                pack(static_cast<int>(wparam & 0xFFFF), static_cast<int>(0x8000 | which)));
        return 0;
    }
    case kSysTimer:
        // The tracking timer's tick: the pointer gone from the client area
        // ends the tracking with a posted WM_MOUSELEAVE.
        if (Window *w = find(hwnd))
            if (wparam == kTrackTimer && w->tracking && !over_client(p.pointer)) {
                w->tracking = false;
                post(hwnd, WM_MOUSELEAVE, 0, 0);
            }
        return 0;
    }
    return 0;
}

static BOOL place(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags, const char *call);

// Maximising and restoring a shown window, as measured under Wine
// (FINDINGS.md p): maximised, the window covers the screen with its side
// frames outside it; the outer rectangle it had is kept as the normal one
// and comes back on restoring. The state changes, so WM_SIZE comes even
// when the client size does not, with SIZE_MAXIMIZED or SIZE_RESTORED.
// SW_SHOWNORMAL of a hidden maximised window restores it and shows it in one,
// without WM_SHOWWINDOW: the window is activated after WM_NCCALCSIZE and
// painted (FINDINGS.md p, "A maximised window hidden"); nothing else of a
// hidden window was measured.
static BOOL zoom(HWND hwnd, bool maximise, const char *call, bool shows_normal = false) {
    Window *w = find(hwnd);
    if (!w) return FALSE;
    bool showing = !w->info.visible;
    if (showing && (maximise || !w->info.maximised || !shows_normal)) {
        fprintf(stderr, "sim: maximising or restoring a hidden window was not measured\n");
        abort();
    }
    if (w->info.maximised == maximise) return TRUE;
    Inside in(call);
    if (maximise) deliver(hwnd, WM_GETMINMAXINFO, 0, 0);
    deliver(hwnd, WM_WINDOWPOSCHANGING, 0, 0);
    deliver(hwnd, WM_GETMINMAXINFO, 0, 0);
    deliver(hwnd, WM_NCCALCSIZE, 1, 0);
    if (!(w = find(hwnd))) return TRUE;
    RECT before = client_of(*w);
    POINT origin_before = client_origin(*w);
    if (maximise) {
        w->info.normal = w->info.outer;
        w->info.outer = RECT{-kFrameSide, -kFrameSide, p.screen_w + kFrameSide, p.screen_h + kFrameSide};
    } else {
        w->info.outer = w->info.normal;
    }
    w->info.maximised = maximise;
    RECT after = client_of(*w);
    POINT origin_after = client_origin(*w);
    if (showing) {
        w->info.visible = true;
        w->shown_before = true;
        activate(hwnd, true);
        if (!(w = find(hwnd))) return TRUE;
    }
    if (showing || after.right != before.right || after.bottom != before.bottom) {
        w->info.invalid = true;
        deliver(hwnd, WM_NCPAINT, 1, 0);
        deliver(hwnd, WM_ERASEBKGND, 0, 0);
    }
    pos_changed(hwnd, true, origin_after.x != origin_before.x || origin_after.y != origin_before.y);
    return TRUE;
}

// Showing (FINDINGS.md c) and hiding (m). Hiding waits ~2 s under Wine for
// a window manager that is not there; nothing here depends on that.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    record("ShowWindow", {reinterpret_cast<intptr_t>(hwnd), command});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    bool was = w->info.visible;
    if (command == SW_MAXIMIZE || command == SW_RESTORE || (command == SW_SHOWNORMAL && w->info.maximised)) {
        zoom(hwnd, command == SW_MAXIMIZE, "ShowWindow", command == SW_SHOWNORMAL);
        return was;
    }
    bool show = command != SW_HIDE;
    if (was == show) return was;  // nothing delivered (m: SW_SHOWNORMAL while shown)
    bool first = show && !w->shown_before;
    if (show) w->shown_before = true;
    Inside in("ShowWindow");
    deliver(hwnd, WM_SHOWWINDOW, show, 0);
    deliver(hwnd, WM_WINDOWPOSCHANGING, 0, 0);
    if (Window *v = find(hwnd)) {
        v->info.visible = show;
        v->info.invalid = show;
    }
    if (show) {
        activate(hwnd, true);
        deliver(hwnd, WM_NCPAINT, 1, 0);
        deliver(hwnd, WM_ERASEBKGND, 0, 0);
    }
    pos_changed(hwnd, false, false);
    if (!show) activate(hwnd, false);
    // Only the first showing sends the size and place, from ShowWindow itself
    // rather than from WM_WINDOWPOSCHANGED (c); showing again after SW_HIDE,
    // with SW_SHOWNORMAL or SW_SHOW, sends neither (m).
    if (first) {
        send_size(hwnd);
        send_move(hwnd);
    }
    return was;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    record("SetForegroundWindow", {reinterpret_cast<intptr_t>(hwnd)});
    return find(hwnd) != nullptr;
}

HWND WINAPI SetFocus(HWND hwnd) {
    record("SetFocus", {reinterpret_cast<intptr_t>(hwnd)});
    return find(hwnd) ? hwnd : nullptr;
}

// Posted messages first, then the quit message, then paint: the platform's
// own order of retrieval. An invalid window gets WM_PAINT again and again
// until it is validated (FINDINGS.md d, e).
static bool take(MSG *msg) {
    if (!p.queue.empty()) {
        *msg = p.queue.front();
        p.queue.pop_front();
        return true;
    }
    if (p.quit_posted) {
        p.quit_posted = false;
        *msg = MSG{};
        msg->message = WM_QUIT;
        return true;
    }
    for (size_t i = 0; i < p.windows.size(); ++i) {
        const WindowInfo &w = p.windows[i].info;
        if (!w.destroyed && w.visible && w.invalid) {
            *msg = MSG{};
            msg->hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(i + 1));
            msg->message = WM_PAINT;
            return true;
        }
    }
    return false;
}

// Both retrievals hand out the same messages; the A forms narrow the
// characters of text messages to the ANSI code page, as measured under Wine
// (FINDINGS.md section o): the W forms keep the UTF-16 unit.
static void retrieved(MSG *msg, bool wide) {
    if (msg->message == WM_PAINT || msg->message == WM_QUIT) msg->pt = p.pointer;  // made on the spot
    p.message_pos = msg->pt;
    if (!wide && is_text(msg->message)) msg->wParam = narrow_1252(msg->wParam);
}

// While a window tracks the pointer, Wine's timer wakes a waiting
// GetMessage every 400 ms with WM_SYSTIMER (FINDINGS.md section u): a wait
// with nothing else to hand out hands out one tick.
static bool tick() {
    // A window timer wakes a waiting GetMessage the same way.
    for (size_t i = 0; i < p.windows.size(); ++i) {
        const Window &w = p.windows[i];
        if (w.info.destroyed || w.timers.empty()) continue;
        ++p.timer_ticks;
        post(reinterpret_cast<HWND>(static_cast<intptr_t>(i + 1)), WM_TIMER, *w.timers.begin(), 0);
        return true;
    }
    for (size_t i = 0; i < p.windows.size(); ++i) {
        const Window &w = p.windows[i];
        if (w.info.destroyed || !w.tracking) continue;
        ++p.ticks;
        post(reinterpret_cast<HWND>(static_cast<intptr_t>(i + 1)), kSysTimer, kTrackTimer, 0);
        return true;
    }
    return false;
}

static BOOL get_message(MSG *msg, const char *call) {
    deliver_incoming(call);
    while (!take(msg)) {
        ++p.blocked;
        size_t before = p.queue.size();
        if (on_block) on_block();
        bool sent = !p.incoming.empty();
        deliver_incoming(call);
        if (p.queue.size() == before && !p.quit_posted && !sent && tick()) continue;
        if (p.queue.size() == before && !p.quit_posted && !sent) {
            bool paint = false;
            for (auto &w : p.windows) paint |= !w.info.destroyed && w.info.visible && w.info.invalid;
            if (!paint) {
                fprintf(stderr, "sim: GetMessageA would block forever\n");
                abort();
            }
        }
    }
    return msg->message != WM_QUIT;
}

BOOL WINAPI GetMessageA(MSG *msg, HWND hwnd, UINT min, UINT max) {
    record("GetMessageA", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(min),
                           static_cast<intptr_t>(max)});
    BOOL r = get_message(msg, "GetMessageA");
    retrieved(msg, false);
    return r;
}

BOOL WINAPI GetMessageW(MSG *msg, HWND hwnd, UINT min, UINT max) {
    record("GetMessageW", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(min),
                           static_cast<intptr_t>(max)});
    BOOL r = get_message(msg, "GetMessageW");
    retrieved(msg, true);
    return r;
}

BOOL WINAPI PeekMessageA(MSG *msg, HWND hwnd, UINT min, UINT max, UINT remove) {
    record("PeekMessageA", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(min),
                            static_cast<intptr_t>(max), static_cast<intptr_t>(remove)});
    if (!(remove & PM_REMOVE)) abort();  // the toolkit only ever removes
    deliver_incoming("PeekMessageA");
    if (!take(msg)) return FALSE;
    retrieved(msg, false);
    return TRUE;
}

BOOL WINAPI PeekMessageW(MSG *msg, HWND hwnd, UINT min, UINT max, UINT remove) {
    record("PeekMessageW", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(min),
                            static_cast<intptr_t>(max), static_cast<intptr_t>(remove)});
    if (!(remove & PM_REMOVE)) abort();
    deliver_incoming("PeekMessageW");
    if (!take(msg)) return FALSE;
    retrieved(msg, true);
    return TRUE;
}

BOOL WINAPI GetCursorPos(POINT *point) {
    record("GetCursorPos");
    *point = p.pointer;
    return TRUE;
}

// Measured (FINDINGS.md section u): one asking, one WM_MOUSELEAVE, posted from
// a timer tick that finds the pointer gone.
BOOL WINAPI TrackMouseEvent(TRACKMOUSEEVENT *track) {
    record("TrackMouseEvent", {static_cast<intptr_t>(track->cbSize), static_cast<intptr_t>(track->dwFlags),
                               reinterpret_cast<intptr_t>(track->hwndTrack)});
    Window *w = find(track->hwndTrack);
    if (!w || track->cbSize != sizeof *track || track->dwFlags != TME_LEAVE) return FALSE;
    w->tracking = true;
    return TRUE;
}

DWORD WINAPI GetMessagePos(void) {
    record("GetMessagePos");
    return static_cast<DWORD>(pack(p.message_pos.x, p.message_pos.y));
}

BOOL WINAPI ScreenToClient(HWND hwnd, POINT *point) {
    record("ScreenToClient", {reinterpret_cast<intptr_t>(hwnd), point->x, point->y});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    POINT o = client_origin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Character messages follow key presses into the queue, as on the platform
// (FINDINGS.md j), in UTF-16 form whichever function retrieved the key.
BOOL WINAPI TranslateMessage(const MSG *msg) {
    record("TranslateMessage", {static_cast<intptr_t>(msg->message)});
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    WPARAM vk = msg->wParam;
    UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    auto mapped = p.layout.find(static_cast<int>(vk & 0xFF));
    if (mapped != p.layout.end()) {
        for (char16_t unit : mapped->second) post(msg->hwnd, char_message, unit, msg->lParam);
        return !mapped->second.empty();
    }
    int ch = 0;
    if (vk >= 'A' && vk <= 'Z') ch = (p.keys[VK_SHIFT] & 0x8000) ? static_cast<int>(vk) : static_cast<int>(vk + 0x20);
    else if ((vk >= '0' && vk <= '9') || vk == ' ' || vk == 13 || vk == 27 || vk == 8 || vk == 9)
        ch = static_cast<int>(vk);
    if (!ch) return FALSE;
    post(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch),
         msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg) {
    record("DispatchMessageA", {static_cast<intptr_t>(msg->message)});
    if (!msg->hwnd) return 0;
    Inside in("DispatchMessageA");
    return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Every window here is ANSI (only RegisterClassExA exists), so the platform
// narrows a text message for its procedure, as under Wine.
LRESULT WINAPI DispatchMessageW(const MSG *msg) {
    record("DispatchMessageW", {static_cast<intptr_t>(msg->message)});
    if (!msg->hwnd) return 0;
    Inside in("DispatchMessageW");
    WPARAM wparam = is_text(msg->message) ? narrow_1252(msg->wParam) : msg->wParam;
    return deliver(msg->hwnd, msg->message, wparam, msg->lParam);
}

void WINAPI PostQuitMessage(int code) {
    record("PostQuitMessage", {code});
    p.quit_posted = true;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT *rect) {
    record("ValidateRect", {reinterpret_cast<intptr_t>(hwnd), reinterpret_cast<intptr_t>(rect)});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    if (!rect) w->info.invalid = false;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, RECT *rect) {
    record("GetClientRect", {reinterpret_cast<intptr_t>(hwnd)});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    *rect = client_of(*w);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, RECT *rect) {
    record("GetWindowRect", {reinterpret_cast<intptr_t>(hwnd)});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    *rect = w->info.outer;
    return TRUE;
}

// FINDINGS.md k: the overlapped frame on every side; style 0 changes nothing.
BOOL WINAPI AdjustWindowRect(RECT *rect, DWORD style, BOOL menu) {
    record("AdjustWindowRect", {rect->left, rect->top, rect->right, rect->bottom,
                                static_cast<intptr_t>(style), menu});
    if (framed(style)) {
        RECT f = frame_of(style);
        rect->left -= f.left;
        rect->top -= f.top;
        rect->right += f.right;
        rect->bottom += f.bottom;
    }
    return TRUE;
}

// FINDINGS.md g and n: WM_STYLECHANGING and WM_STYLECHANGED around the new
// style, which never keeps WS_VISIBLE; the rectangles stay as they were (see
// recompute_frame). Wine also adds WS_CLIPSIBLINGS to the stored style;
// nothing the toolkit does depends on it, so the style is kept as given.
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    record("SetWindowLongA", {reinterpret_cast<intptr_t>(hwnd), index, value});
    Window *w = find(hwnd);
    if (!w || index != GWL_STYLE) return 0;
    LONG old = static_cast<LONG>(w->info.style | (w->info.visible ? WS_VISIBLE : 0));
    Inside in("SetWindowLongA");
    deliver(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE), 0);
    if ((w = find(hwnd))) {
        w->info.style = static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);
        // The maximised state is a style bit too: a new style without it
        // leaves the window no longer maximised (FINDINGS.md p).
        w->info.maximised = (value & WS_MAXIMIZE) != 0;
        // The visibility bit is part of the style: clearing it hides the
        // window without any message.
        w->info.visible = (value & WS_VISIBLE) != 0;
    }
    deliver(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
    return old;
}

// FINDINGS.md f, g and n: the size is the outer size; WM_NCCALCSIZE comes
// with a new size or SWP_FRAMECHANGED, and only then is the frame worked out
// again from the style; DefWindowProcA(WM_WINDOWPOSCHANGED) sends WM_MOVE
// and then WM_SIZE as the client area moved or changed size; SWP_SHOWWINDOW
// shows the window without WM_SHOWWINDOW.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    record("SetWindowPos", {reinterpret_cast<intptr_t>(hwnd), reinterpret_cast<intptr_t>(insert_after),
                            x, y, cx, cy, static_cast<intptr_t>(flags)});
    return place(hwnd, insert_after, x, y, cx, cy, flags, "SetWindowPos");
}

// GetWindowPlacement reports the kept normal rectangle only while the window
// is maximised; otherwise the current one (FINDINGS.md p).
BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT *placement) {
    record("GetWindowPlacement", {reinterpret_cast<intptr_t>(hwnd)});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    *placement = WINDOWPLACEMENT{};
    placement->length = sizeof *placement;
    placement->showCmd = w->info.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = w->info.maximised ? w->info.normal : w->info.outer;
    // In workspace coordinates, as the platform's documentation has them
    // for a top-level window.
    if (p.work_set) {
        RECT &r = placement->rcNormalPosition;
        r = RECT{r.left - p.work.left, r.top - p.work.top, r.right - p.work.left, r.bottom - p.work.top};
    }
    return TRUE;
}

static BOOL place(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags, const char *call) {
    Window *w = find(hwnd);
    if (!w) return FALSE;
    Inside in(call);
    deliver(hwnd, WM_WINDOWPOSCHANGING, 0, 0);
    if (!(w = find(hwnd))) return TRUE;
    const MINMAXINFO *info = ask_minmax(hwnd, w->info.style);
    if (!(w = find(hwnd))) return TRUE;
    RECT before = client_of(*w);
    POINT origin_before = client_origin(*w);
    RECT outer = w->info.outer;
    if (!(flags & SWP_NOMOVE)) {
        int width = outer.right - outer.left, height = outer.bottom - outer.top;
        outer = RECT{x, y, far_edge(x, width), far_edge(y, height)};
    }
    if (!(flags & SWP_NOSIZE)) {
        track(w->info.style, &cx, &cy, info);
        outer.right = far_edge(outer.left, cx);
        outer.bottom = far_edge(outer.top, cy);
    }
    bool resized = (outer.right - outer.left) != (w->info.outer.right - w->info.outer.left) ||
                   (outer.bottom - outer.top) != (w->info.outer.bottom - w->info.outer.top);
    bool recalc = resized || (flags & SWP_FRAMECHANGED);
    if (recalc) deliver(hwnd, WM_NCCALCSIZE, 1, 0);
    if (!(w = find(hwnd))) return TRUE;
    w->info.outer = outer;
    if (recalc) recompute_frame(*w);
    if (!(flags & SWP_NOZORDER)) {
        if (insert_after == HWND_TOPMOST) w->info.topmost = true;
        if (insert_after == HWND_NOTOPMOST) w->info.topmost = false;
    }
    bool shown = (flags & SWP_SHOWWINDOW) && !w->info.visible;
    if (flags & SWP_SHOWWINDOW) w->info.visible = true;
    if (flags & SWP_HIDEWINDOW) w->info.visible = false;
    RECT after = client_of(*w);
    POINT origin_after = client_origin(*w);
    bool client_sized = after.right != before.right || after.bottom != before.bottom;
    bool client_moved = origin_after.x != origin_before.x || origin_after.y != origin_before.y;
    bool repaint = w->info.visible && (client_sized || shown || (flags & SWP_FRAMECHANGED));
    if (repaint) {
        w->info.invalid = true;
        deliver(hwnd, WM_NCPAINT, 1, 0);
        deliver(hwnd, WM_ERASEBKGND, 0, 0);
    }
    pos_changed(hwnd, client_sized, client_moved);
    return TRUE;
}

// The pointer stays inside the clip, as the platform keeps it.
static POINT clipped_point(POINT at) {
    if (!p.clipped) return at;
    at.x = std::max(p.clip.left, std::min(at.x, p.clip.right - 1));
    at.y = std::max(p.clip.top, std::min(at.y, p.clip.bottom - 1));
    return at;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    record("SetCursorPos", {x, y});
    p.pointer = clipped_point(POINT{x, y});
    return TRUE;
}

BOOL WINAPI ClipCursor(const RECT *rect) {
    record("ClipCursor", rect ? std::vector<intptr_t>{rect->left, rect->top, rect->right, rect->bottom}
                              : std::vector<intptr_t>{});
    p.clipped = rect != nullptr;
    if (rect) p.clip = *rect;
    p.pointer = clipped_point(p.pointer);
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    record("SetCursor", {reinterpret_cast<intptr_t>(cursor)});
    HCURSOR before = p.cursor;
    p.cursor = cursor;
    return before;
}

BOOL WINAPI ClientToScreen(HWND hwnd, POINT *point) {
    record("ClientToScreen", {reinterpret_cast<intptr_t>(hwnd), point->x, point->y});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    POINT o = client_origin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL WINAPI OffsetRect(RECT *rect, int dx, int dy) {
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI PtInRect(const RECT *rect, POINT point) {
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

// The window losing the capture hears of it (WM_CAPTURECHANGED, lParam the
// new owner), as on the platform.
static void change_capture(HWND to, const char *call) {
    HWND from = p.capture;
    p.capture = to;
    if (from && from != to) {
        Inside in(call);
        deliver(from, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(to));
    }
}

HWND WINAPI SetCapture(HWND hwnd) {
    record("SetCapture", {reinterpret_cast<intptr_t>(hwnd)});
    HWND before = p.capture;
    change_capture(find(hwnd) ? hwnd : nullptr, "SetCapture");
    return before;
}

BOOL WINAPI ReleaseCapture(void) {
    record("ReleaseCapture");
    change_capture(nullptr, "ReleaseCapture");
    return TRUE;
}

// DefWindowProcW(WM_SETTEXT) keeps the UTF-16 text; the simulation stores it
// as UTF-8, as the X window's _NET_WM_NAME shows it under Wine (FINDINGS.md v).
static std::string utf8_of(const WCHAR *text) {
    std::string out;
    for (size_t i = 0; text[i]; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Only WM_SETTEXT is modelled: the toolkit hands the wide procedure nothing
// else.
LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_SETTEXT) {
        fprintf(stderr, "sim: DefWindowProcW of message %u was not modelled\n", message);
        abort();
    }
    std::string title = utf8_of(reinterpret_cast<const WCHAR *>(lparam));
    record("DefWindowProcW", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(message),
                              static_cast<intptr_t>(wparam)}, title);
    Window *w = find(hwnd);
    if (!w) return FALSE;
    w->info.title = title;
    return TRUE;
}

// The style as stored, with the visibility and maximised bits it carries.
LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    record("GetWindowLongA", {reinterpret_cast<intptr_t>(hwnd), index});
    Window *w = find(hwnd);
    if (!w || index != GWL_STYLE) return 0;
    return static_cast<LONG>(w->info.style | (w->info.visible ? WS_VISIBLE : 0) |
                             (w->info.maximised ? WS_MAXIMIZE : 0));
}

BOOL WINAPI EnumDisplaySettingsA(LPCSTR device, DWORD mode, DEVMODEA *devmode) {
    record("EnumDisplaySettingsA", {reinterpret_cast<intptr_t>(device), static_cast<intptr_t>(static_cast<int32_t>(mode))});
    if (device || mode != ENUM_CURRENT_SETTINGS || devmode->dmSize < sizeof(DEVMODEA)) return FALSE;
    devmode->dmPelsWidth = static_cast<DWORD>(p.screen_w);
    devmode->dmPelsHeight = static_cast<DWORD>(p.screen_h);
    devmode->dmBitsPerPel = 32;
    devmode->dmDisplayFrequency = p.refresh;
    return TRUE;
}

short WINAPI GetKeyState(int vk) {
    record("GetKeyState", {vk});
    return p.keys[vk & 0xFF];
}

// The screen as Wine reports Xvfb's 1280x1024 (FINDINGS.md k) unless a test
// sets another.
int WINAPI GetSystemMetrics(int index) {
    record("GetSystemMetrics", {index});
    if (index == SM_CXSCREEN) return p.screen_w;
    if (index == SM_CYSCREEN) return p.screen_h;
    return 0;
}

// The work area is the whole screen unless a test puts a task bar on it:
// neither Xvfb under Wine nor openbox has one. No other parameter is asked
// for.
BOOL WINAPI SystemParametersInfoA(UINT action, UINT param, void *data, UINT win_ini) {
    record("SystemParametersInfoA", {static_cast<intptr_t>(action), static_cast<intptr_t>(param),
                                     static_cast<intptr_t>(win_ini)});
    if (action != SPI_GETWORKAREA || !data) return FALSE;
    *static_cast<RECT *>(data) = p.work_set ? p.work : RECT{0, 0, p.screen_w, p.screen_h};
    return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    record("LoadCursorA", {reinterpret_cast<intptr_t>(instance), reinterpret_cast<intptr_t>(name)});
    return reinterpret_cast<HCURSOR>(static_cast<intptr_t>(0x7F00));
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    record("LoadIconA", {reinterpret_cast<intptr_t>(instance), reinterpret_cast<intptr_t>(name)});
    return reinterpret_cast<HICON>(static_cast<intptr_t>(0x7F01));
}

static HDC const kScreenDc = reinterpret_cast<HDC>(static_cast<intptr_t>(0x2000));

HDC WINAPI GetDC(HWND hwnd) {
    record("GetDC", {reinterpret_cast<intptr_t>(hwnd)});
    if (!hwnd) return kScreenDc;
    Window *w = find(hwnd);
    return w ? w->dc : nullptr;
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc) {
    record("ReleaseDC", {reinterpret_cast<intptr_t>(hwnd), reinterpret_cast<intptr_t>(dc)});
    return dc == kScreenDc ? 1 : 0;
}

// --- GDI -------------------------------------------------------------------------

HGDIOBJ WINAPI GetStockObject(int object) {
    record("GetStockObject", {object});
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(0x5000 + object));
}

static bool dc_alive(HDC dc) {
    for (auto &w : p.windows)
        if (w.dc == dc && !w.info.destroyed) return true;
    return false;
}

static const Format *format_at(int index) {
    if (index < 1 || index > static_cast<int>(p.driver.formats.size())) return nullptr;
    return &p.driver.formats[static_cast<size_t>(index - 1)];
}

// The closest classic format, ranked the way Wine's chooser was measured to
// rank them (FINDINGS.md b, "Classic ChoosePixelFormat"): the pixel type must
// match; then double buffering as asked (unless PFD_DOUBLEBUFFER_DONTCARE),
// then stereo as asked, then the colour size nearest the request from above
// (0: any), then enough alpha, depth and stencil bits; the first format in
// the driver's order wins a tie. The accumulation size is not looked at.
// So the answer can differ from the request: no stereo format gives a mono
// one, 8 alpha bits with 24 colour bits give none, 8 stencil bits without
// depth bring 24 depth bits along, and a driver without a double-buffered
// format gives a single-buffered one rather than none.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *pfd) {
    record("ChoosePixelFormat",
           {reinterpret_cast<intptr_t>(dc), pfd->nSize, pfd->nVersion, static_cast<intptr_t>(pfd->dwFlags),
            pfd->iPixelType, pfd->cColorBits, pfd->cAlphaBits, pfd->cAccumBits, pfd->cDepthBits,
            pfd->cStencilBits, pfd->iLayerType},
           // the whole descriptor, byte for byte, for the fields not listed
           std::string(reinterpret_cast<const char *>(pfd), sizeof *pfd));
    if (failing("ChoosePixelFormat") || !dc_alive(dc)) return 0;
    bool any_buffering = (pfd->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
    bool want_double = (pfd->dwFlags & PFD_DOUBLEBUFFER) != 0;
    bool want_stereo = (pfd->dwFlags & PFD_STEREO) != 0;
    int want_color = pfd->cColorBits;
    typedef std::tuple<int, int, int, int, int, int, int, int> Rank;
    int best = 0;
    Rank best_rank;
    for (size_t i = 0; i < p.driver.formats.size(); ++i) {
        const Format &f = p.driver.formats[i];
        if (f.rgba != (pfd->iPixelType == PFD_TYPE_RGBA)) continue;
        if (((pfd->dwFlags & PFD_DRAW_TO_WINDOW) && !f.draw_to_window) ||
            ((pfd->dwFlags & PFD_SUPPORT_OPENGL) && !f.support_opengl))
            continue;
        bool short_of_color = want_color && f.color_bits < want_color;
        int color_distance = !want_color ? 0 : short_of_color ? want_color - f.color_bits : f.color_bits - want_color;
        Rank rank{!any_buffering && (f.double_buffer != 0) != want_double,
                  (f.stereo != 0) != want_stereo,
                  short_of_color,
                  color_distance,
                  f.alpha < pfd->cAlphaBits,
                  f.depth < pfd->cDepthBits,
                  f.stencil < pfd->cStencilBits,
                  static_cast<int>(i)};
        if (!best || rank < best_rank) {
            best = static_cast<int>(i + 1);
            best_rank = rank;
        }
    }
    return best;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *pfd) {
    record("SetPixelFormat", {reinterpret_cast<intptr_t>(dc), format, reinterpret_cast<intptr_t>(pfd)});
    if (failing("SetPixelFormat") || !dc_alive(dc) || !format_at(format)) return FALSE;
    if (p.dc_format.count(dc)) return FALSE;  // a window's format is set once
    p.dc_format[dc] = format;
    for (auto &w : p.windows)
        if (w.dc == dc) w.info.pixel_format = format;
    return TRUE;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR *pfd) {
    record("DescribePixelFormat", {reinterpret_cast<intptr_t>(dc), format, static_cast<intptr_t>(size)});
    const Format *f = format_at(format);
    if (!f || !pfd || size < sizeof *pfd) return 0;
    *pfd = PIXELFORMATDESCRIPTOR{};
    pfd->nSize = sizeof *pfd;
    pfd->nVersion = 1;
    // The GDI software formats also draw to bitmaps through GDI (Wine
    // describes them with flags 0x7C, FINDINGS.md b).
    pfd->dwFlags = (f->draw_to_window ? PFD_DRAW_TO_WINDOW : 0) |
                   (f->support_opengl ? PFD_SUPPORT_OPENGL : 0) |
                   (f->double_buffer ? PFD_DOUBLEBUFFER : 0) | (f->stereo ? PFD_STEREO : 0) |
                   (f->accelerated ? 0 : PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_GENERIC_FORMAT);
    pfd->iPixelType = f->rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    pfd->cColorBits = static_cast<BYTE>(f->color_bits);
    pfd->cRedBits = static_cast<BYTE>(f->red);
    pfd->cGreenBits = static_cast<BYTE>(f->green);
    pfd->cBlueBits = static_cast<BYTE>(f->blue);
    pfd->cAlphaBits = static_cast<BYTE>(f->alpha);
    pfd->cAccumBits = static_cast<BYTE>(f->accum);
    pfd->cDepthBits = static_cast<BYTE>(f->depth);
    pfd->cStencilBits = static_cast<BYTE>(f->stencil);
    return static_cast<int>(p.driver.formats.size());
}

// The screen's DPI, for a window's DC and the screen's alike; Wine reads it
// from LogPixels when the process starts (FINDINGS.md section u).
int WINAPI GetDeviceCaps(HDC dc, int index) {
    record("GetDeviceCaps", {reinterpret_cast<intptr_t>(dc), index});
    if (index != LOGPIXELSX || (dc != kScreenDc && !dc_alive(dc))) return 0;
    return p.dpi;
}

// Neither this nor any other GDI or WGL call delivers a message (FINDINGS.md b).
BOOL WINAPI SwapBuffers(HDC dc) {
    record("SwapBuffers", {reinterpret_cast<intptr_t>(dc)});
    if (failing("SwapBuffers") || !dc_alive(dc) || !p.dc_format.count(dc)) return FALSE;
    ++gl.swaps;
    return TRUE;
}

// --- WGL -------------------------------------------------------------------------

HGLRC WINAPI wglCreateContext(HDC dc) {
    record("wglCreateContext", {reinterpret_cast<intptr_t>(dc)});
    if (failing("wglCreateContext") || !dc_alive(dc) || !p.dc_format.count(dc)) return nullptr;
    p.contexts.push_back(Context{dc, true, ContextKind{}});
    return reinterpret_cast<HGLRC>(static_cast<intptr_t>(p.contexts.size()));
}

static Context *context_of(HGLRC context) {
    intptr_t n = reinterpret_cast<intptr_t>(context);
    if (n < 1 || n > static_cast<intptr_t>(p.contexts.size())) return nullptr;
    Context *c = &p.contexts[static_cast<size_t>(n - 1)];
    return c->live ? c : nullptr;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
    record("wglMakeCurrent", {reinterpret_cast<intptr_t>(dc), reinterpret_cast<intptr_t>(context)});
    if (!context) {
        p.current = nullptr;
        return TRUE;
    }
    if (!context_of(context) || !dc_alive(dc)) return FALSE;
    p.current = context;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    record("wglDeleteContext", {reinterpret_cast<intptr_t>(context)});
    Context *c = context_of(context);
    if (!c) return FALSE;
    c->live = false;
    if (p.current == context) p.current = nullptr;
    return TRUE;
}

}  // extern "C"

// The extension chooser as Wine's was measured (FINDINGS.md b, "Extension
// chooser"): the booleans and the pixel type must match, every count is a
// lower bound, WGL_ACCUM_BITS_ARB is accepted but not looked at, and
// only accelerated formats qualify. The matches come best first: fewer
// accumulation bits, fewer colour bits, single before double buffering; then,
// when depth bits were asked for, fewer samples, more depth bits and fewer
// stencil bits, and otherwise fewer depth bits, fewer stencil bits and fewer
// samples; the driver's order breaks a tie.
static BOOL choose(const char *name, HDC dc, const int *ints, const FLOAT *, UINT max, int *formats,
                   UINT *count) {
    std::vector<int> list;
    for (int i = 0; ints && ints[i]; i += 2) {
        list.push_back(ints[i]);
        list.push_back(ints[i + 1]);
    }
    choose_lists.push_back(list);
    record(name, {reinterpret_cast<intptr_t>(dc), static_cast<intptr_t>(max)});
    *count = 0;
    if (!dc_alive(dc)) return FALSE;
    bool depth_asked = false;
    for (size_t i = 0; i < list.size(); i += 2) {
        int a = list[i];
        if ((a == 0x2041 || a == 0x2042) && !p.driver.knows_multisample) return FALSE;
        if (a == 0x20A9 && !p.driver.knows_srgb) return FALSE;
        if (a == 0x2022 && list[i + 1] > 0) depth_asked = true;
    }
    if (p.driver.chooser_reports_none) return TRUE;
    std::vector<size_t> found;
    for (size_t f = 0; f < p.driver.formats.size(); ++f) {
        const Format &fm = p.driver.formats[f];
        bool ok = fm.accelerated != 0;
        for (size_t i = 0; i < list.size() && ok; i += 2) {
            int v = list[i + 1];
            switch (list[i]) {
            case 0x2001: ok = fm.draw_to_window == (v != 0); break;
            case 0x2010: ok = fm.support_opengl == (v != 0); break;
            case 0x2011: ok = fm.double_buffer == (v != 0); break;
            case 0x2012: ok = fm.stereo == (v != 0); break;
            case 0x2013: ok = (v == 0x202B && fm.rgba) || (v == 0x202C && !fm.rgba); break;
            case 0x2014: ok = fm.color_bits >= v; break;
            case 0x201B: ok = fm.alpha >= v; break;
            case 0x201D: break;  // accepted, not looked at
            case 0x2022: ok = fm.depth >= v; break;
            case 0x2023: ok = fm.stencil >= v; break;
            case 0x20A9: ok = fm.srgb == (v != 0); break;
            case 0x2041: ok = fm.sample_buffers >= v; break;
            case 0x2042: ok = fm.samples >= v; break;
            default: return FALSE;  // an attribute this driver does not know
            }
        }
        if (ok) found.push_back(f);
    }
    auto rank = [&](size_t f) {
        const Format &fm = p.driver.formats[f];
        return depth_asked ? std::make_tuple(fm.accum, fm.color_bits, fm.double_buffer, fm.samples, -fm.depth,
                                             fm.stencil, f)
                           : std::make_tuple(fm.accum, fm.color_bits, fm.double_buffer, fm.depth, fm.stencil,
                                             fm.samples, f);
    };
    std::sort(found.begin(), found.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    for (size_t f : found) {
        if (*count >= max) break;
        formats[(*count)++] = static_cast<int>(f + 1);
    }
    // As under Wine: a list that no format meets fails the call.
    return *count > 0;
}

// One value per attribute, as Wine's reader answers them (FINDINGS.md b).
static BOOL get_attribs(const char *name, HDC dc, int format, int layer, UINT n, const int *attribs,
                        int *values) {
    record(name, {reinterpret_cast<intptr_t>(dc), format, layer, static_cast<intptr_t>(n),
                  n ? attribs[0] : 0});
    const Format *f = format_at(format);
    if (!f) return FALSE;
    for (UINT i = 0; i < n; ++i) {
        switch (attribs[i]) {
        case 0x2015: values[i] = f->red; break;
        case 0x2017: values[i] = f->green; break;
        case 0x2019: values[i] = f->blue; break;
        case 0x201B: values[i] = f->alpha; break;
        case 0x2022: values[i] = f->depth; break;
        case 0x2023: values[i] = f->stencil; break;
        case 0x2011: values[i] = f->double_buffer; break;
        case 0x2013: values[i] = f->rgba ? 0x202B : 0x202C; break;
        case 0x20A9:
            if (!p.driver.knows_srgb) return FALSE;
            values[i] = f->srgb;
            break;
        case 0x2042:
            if (!p.driver.knows_multisample) return FALSE;
            values[i] = f->samples;
            break;
        default: return FALSE;
        }
    }
    return TRUE;
}

static BOOL WINAPI choose_arb(HDC dc, const int *i, const FLOAT *f, UINT max, int *fm, UINT *n) {
    return choose("wglChoosePixelFormatARB", dc, i, f, max, fm, n);
}
static BOOL WINAPI choose_ext(HDC dc, const int *i, const FLOAT *f, UINT max, int *fm, UINT *n) {
    return choose("wglChoosePixelFormatEXT", dc, i, f, max, fm, n);
}
static BOOL WINAPI get_arb(HDC dc, int fm, int layer, UINT n, const int *a, int *v) {
    return get_attribs("wglGetPixelFormatAttribivARB", dc, fm, layer, n, a, v);
}
static BOOL WINAPI get_ext(HDC dc, int fm, int layer, UINT n, const int *a, int *v) {
    return get_attribs("wglGetPixelFormatAttribivEXT", dc, fm, layer, n, a, v);
}

template <typename F>
static PROC as_proc(F fn) {
    return reinterpret_cast<PROC>(reinterpret_cast<void *>(fn));
}

// What Wine over Mesa llvmpipe makes of an attribute list (FINDINGS.md r):
// every desktop context is 4.5, core from 3.2 with the core profile (the
// default) and whenever it is forward-compatible, compatibility otherwise;
// the ES profile gives ES 3.2 from version 2.0 on and ES-CM 1.1 below;
// later versions, two profiles at once, forward-compatibility below 3.0 and
// no-error with debug are refused. Attributes it does not know are ignored.
static bool make_kind(const std::vector<int> &list, ContextKind *kind) {
    int major = 1, minor = 0, flags = 0, profile = 1, no_error = 0;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        switch (list[i]) {
        case 0x2091: major = list[i + 1]; break;
        case 0x2092: minor = list[i + 1]; break;
        case 0x2094: flags = list[i + 1]; break;
        case 0x9126: profile = list[i + 1]; break;
        case 0x31B3: no_error = list[i + 1]; break;
        }
    }
    int version = major * 10 + minor;
    bool debug = flags & 0x1, forward = flags & 0x2;
    if ((no_error && debug) || (profile != 1 && profile != 2 && profile != 4)) return false;
    *kind = ContextKind{};
    kind->flags = (forward ? 0x1 : 0) | (debug ? 0x2 : 0) | (no_error ? 0x8 : 0);
    if (profile == 4) {
        if (version > 32) return false;
        kind->es = true;
        kind->major = major >= 2 ? 3 : 1;
        kind->minor = major >= 2 ? 2 : 1;
        kind->flags &= ~0x1;
        return true;
    }
    if (version > 45 || (forward && version < 30)) return false;
    kind->core = forward || (version >= 32 && profile == 1);
    return true;
}

static HGLRC WINAPI create_context_attribs(HDC dc, HGLRC share, const int *attribs) {
    std::vector<intptr_t> args = {reinterpret_cast<intptr_t>(dc), reinterpret_cast<intptr_t>(share)};
    std::vector<int> list;
    for (int i = 0; attribs && attribs[i]; i += 2) {
        list.push_back(attribs[i]);
        list.push_back(attribs[i + 1]);
        args.push_back(attribs[i]);
        args.push_back(attribs[i + 1]);
    }
    record("wglCreateContextAttribsARB", args);
    ContextKind kind;
    if (failing("wglCreateContextAttribsARB") || !dc_alive(dc) || !p.dc_format.count(dc) ||
        !make_kind(list, &kind))
        return nullptr;
    p.contexts.push_back(Context{dc, true, kind});
    return reinterpret_cast<HGLRC>(static_cast<intptr_t>(p.contexts.size()));
}

// Wine answers without looking at a current context (FINDINGS.md r).
static const char *WINAPI extensions_string(HDC dc) {
    record("wglGetExtensionsStringARB", {reinterpret_cast<intptr_t>(dc)});
    return p.driver.extensions.c_str();
}

// Any interval from 0 up is taken and read back; a negative one fails
// without WGL_EXT_swap_control_tear. Nothing is ever throttled.
static BOOL WINAPI swap_interval_ext(int interval) {
    record("wglSwapIntervalEXT", {interval});
    bool tear = p.driver.extensions.find("WGL_EXT_swap_control_tear") != std::string::npos;
    if (!p.current || (interval < 0 && !tear)) return FALSE;
    p.swap_interval = interval;
    return TRUE;
}
static int WINAPI get_swap_interval_ext() {
    record("wglGetSwapIntervalEXT");
    return p.swap_interval;
}

// A function of GL 2.0 and later that the driver has; the simulation
// records its calls and does nothing else.
static void WINAPI modern_gl_function() { record("modern GL function"); }
static const char *const kModernGl[] = {"glCreateShader", "glShaderSource", "glCompileShader",
                                        "glCreateProgram", "glAttachShader", "glLinkProgram",
                                        "glUseProgram", "glGenBuffers", "glBindBuffer", "glBufferData",
                                        "glGenVertexArrays", "glBindVertexArray",
                                        "glVertexAttribPointer", "glEnableVertexAttribArray",
                                        "glDebugMessageCallback", "glDebugMessageInsert", "glGetShaderiv",
                                        "glGetShaderInfoLog", "glBindAttribLocation", "glGetProgramiv"};

// What opengl32 exports of GL 1.1, by name: those the simulated GL has.
struct Export {
    const char *name;
    void *address;
};
static const Export kOpengl32[] = {
    {"glBegin", reinterpret_cast<void *>(glBegin)},
    {"glEnd", reinterpret_cast<void *>(glEnd)},
    {"glClear", reinterpret_cast<void *>(glClear)},
    {"glEnable", reinterpret_cast<void *>(glEnable)},
    {"glGetError", reinterpret_cast<void *>(glGetError)},
    {"glGetIntegerv", reinterpret_cast<void *>(glGetIntegerv)},
    {"glGetString", reinterpret_cast<void *>(glGetString)},
    {"glViewport", reinterpret_cast<void *>(glViewport)},
    {"glVertex3f", reinterpret_cast<void *>(glVertex3f)},
    {"wglGetProcAddress", reinterpret_cast<void *>(wglGetProcAddress)},
};
static HMODULE const kOpengl32Module = reinterpret_cast<HMODULE>(static_cast<intptr_t>(0x7A800000));

extern "C" {

// Entry points exist only while a context is current, as on the platform;
// Wine's llvmpipe offers the ARB pair and no EXT names (FINDINGS.md, probe
// window).
//
// GL 1.1's own functions are opengl32's exports and come back null, or with
// proc_sentinels as the values some Windows drivers give: 1, 2, 3 and -1 in
// turn by their place in the export table.
PROC WINAPI wglGetProcAddress(LPCSTR name) {
    record("wglGetProcAddress", {}, name);
    if (!p.current) return nullptr;
    std::string n = name;
    if (n == "wglChoosePixelFormatARB" && p.driver.arb_choose) return as_proc(choose_arb);
    if (n == "wglGetPixelFormatAttribivARB" && p.driver.arb_get) return as_proc(get_arb);
    if (n == "wglChoosePixelFormatEXT" && p.driver.ext_choose) return as_proc(choose_ext);
    if (n == "wglGetPixelFormatAttribivEXT" && p.driver.ext_get) return as_proc(get_ext);
    if (n == "wglCreateContextAttribsARB" && p.driver.create_context) return as_proc(create_context_attribs);
    if (n == "wglGetExtensionsStringARB" && !p.driver.extensions.empty()) return as_proc(extensions_string);
    if (n == "wglSwapIntervalEXT" && p.driver.swap_control) return as_proc(swap_interval_ext);
    if (n == "wglGetSwapIntervalEXT" && p.driver.swap_control) return as_proc(get_swap_interval_ext);
    for (const char *modern : kModernGl)
        if (n == modern) return as_proc(modern_gl_function);
    static const intptr_t sentinels[] = {1, 2, 3, -1};
    for (size_t i = 0; i < std::size(kOpengl32); ++i)
        if (n == kOpengl32[i].name && p.driver.proc_sentinels)
            return reinterpret_cast<PROC>(sentinels[i % 4]);
    return nullptr;
}

// --- Kernel and timer -------------------------------------------------------------

static HMODULE const kProgram = reinterpret_cast<HMODULE>(static_cast<intptr_t>(0x400000));
static HMODULE const kUser32 = reinterpret_cast<HMODULE>(static_cast<intptr_t>(0x7A000000));

// The program itself, and the system's modules every GL program has loaded.
HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    record("GetModuleHandleA", {reinterpret_cast<intptr_t>(name)}, name ? name : "");
    if (!name) return kProgram;
    if (strcasecmp(name, "opengl32.dll") == 0) return kOpengl32Module;
    return strcasecmp(name, "user32.dll") == 0 ? kUser32 : nullptr;
}

}  // extern "C"

// GetDpiForWindow is reached through GetProcAddress only, as the toolkit
// does, so that a direct call would not build here either.
static UINT WINAPI dpi_for_window(HWND hwnd) {
    record("GetDpiForWindow", {reinterpret_cast<intptr_t>(hwnd)});
    return find(hwnd) ? static_cast<UINT>(p.dpi) : 0;
}

extern "C" {

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    record("GetProcAddress", {reinterpret_cast<intptr_t>(module)}, name);
    if (module == kUser32 && std::string(name) == "GetDpiForWindow" && p.dpi_for_window)
        return as_proc(dpi_for_window);
    if (module != kOpengl32Module) return nullptr;
    for (const Export &e : kOpengl32)
        if (strcmp(e.name, name) == 0) return reinterpret_cast<FARPROC>(e.address);
    return nullptr;
}

static HANDLE const kStdout = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x11));
static HANDLE const kStderr = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x12));

HANDLE WINAPI GetStdHandle(DWORD which) {
    record("GetStdHandle", {static_cast<intptr_t>(static_cast<int32_t>(which))});
    if (which == STD_OUTPUT_HANDLE) return kStdout;
    if (which == STD_ERROR_HANDLE) return kStderr;
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

// Kept for the test and passed on to the real descriptor, so that a child
// process's output can be read byte for byte.
BOOL WINAPI WriteFile(HANDLE file, const void *bytes, DWORD length, DWORD *written, void *overlapped) {
    record("WriteFile", {reinterpret_cast<intptr_t>(file), static_cast<intptr_t>(length),
                         reinterpret_cast<intptr_t>(overlapped)},
           std::string(static_cast<const char *>(bytes), length));
    if (failing("WriteFile") || (file != kStdout && file != kStderr)) return FALSE;
    (file == kStdout ? p.out : p.err).append(static_cast<const char *>(bytes), length);
    ssize_t n = write(file == kStdout ? 1 : 2, bytes, length);
    if (written) *written = n < 0 ? 0 : static_cast<DWORD>(n);
    return n >= 0;
}

void WINAPI ExitProcess(UINT status) {
    record("ExitProcess", {static_cast<intptr_t>(status)});
    _exit(static_cast<int>(status));
}

// NOTE: Windows 10 and Wine report 10 MHz on every machine.
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER *frequency) {
    record("QueryPerformanceFrequency");
    frequency->QuadPart = 10000000;
    return TRUE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER *count) {
    record("QueryPerformanceCounter");
    count->QuadPart = p.counter;
    return TRUE;
}

DWORD WINAPI timeGetTime(void) {
    record("timeGetTime");
    return p.time;
}

}  // extern "C"

// --- The move and size loop ---------------------------------------------------

namespace sim {
// What DefWindowProcA of the press on the frame sends, inside the press's
// dispatch; posted here, it is dispatched by the loop the same way.
void next_drag(const std::vector<DragStep> &steps) { p.drag = steps; }
void user_drag(HWND hwnd, bool sizing, const std::vector<DragStep> &steps) {
    p.drag = steps;
    const WPARAM kCaption = 2, kBottomRight = 8;  // HTCAPTION, and WMSZ_BOTTOMRIGHT in SC_SIZE's low bits
    post(hwnd, WM_SYSCOMMAND, sizing ? SC_SIZE | kBottomRight : SC_MOVE | kCaption, 0);
}

int timers() {
    int n = 0;
    for (auto &w : p.windows) n += static_cast<int>(w.timers.size());
    return n;
}
int timer_ticks() { return p.timer_ticks; }
bool in_modal_loop() { return p.modal_depth > 0; }
}  // namespace sim

// One mouse step of the drag: the title bar's moves the window (WM_MOVING,
// then WM_MOVE), a border's sizes it from the bottom-right corner
// (WM_SIZING, then WM_SIZE, and the window is invalid: WM_PAINT follows).
static void drag_step(HWND hwnd, bool sizing, int dx, int dy) {
    Window *w = find(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    RECT r = w->info.outer;
    if (sizing) {
        r.right += dx;
        r.bottom += dy;
        const WPARAM kBottomRight = 8;  // WMSZ_BOTTOMRIGHT
        deliver(hwnd, WM_SIZING, kBottomRight, reinterpret_cast<LPARAM>(&r));
    } else {
        OffsetRect(&r, dx, dy);
        deliver(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    }
    if (!(w = find(hwnd))) return;
    w->info.outer = r;
    recompute_frame(*w);
    if (sizing) w->info.invalid = w->info.visible;
    pos_changed(hwnd, sizing, !sizing);
}

// What the platform's loop dispatches in one turn: every message sent from
// elsewhere and every posted one, the paint, then one tick of each of the
// window's timers, which reach the window only through this loop
// (FINDINGS.md w). A retrieved WM_QUIT ends the loop and is posted again.
static bool modal_turn(HWND hwnd) {
    deliver_incoming("(modal loop)");
    Inside in("(modal loop)");
    MSG m;
    while (take(&m)) {
        if (m.message == WM_QUIT) {
            p.quit_posted = true;
            return false;
        }
        retrieved(&m, true);
        if (m.hwnd) deliver(m.hwnd, m.message, m.wParam, m.lParam);
    }
    Window *w = find(hwnd);
    if (!w) return false;
    std::set<UINT_PTR> ids = w->timers;
    for (UINT_PTR id : ids) {
        if (!(w = find(hwnd)) || !w->timers.count(id)) continue;
        ++p.timer_ticks;
        deliver(hwnd, WM_TIMER, id, 0);
    }
    return find(hwnd) != nullptr;
}

// As Wine's virtual desktop runs it (FINDINGS.md w): WM_ENTERSIZEMOVE, the
// steps with a turn of the loop after each, WM_EXITSIZEMOVE after the
// release. The loop ends early when the window goes.
static void modal_loop(HWND hwnd, bool sizing) {
    std::vector<DragStep> steps;
    steps.swap(p.drag);
    ++p.modal_depth;
    deliver(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    bool going = find(hwnd) != nullptr;
    for (const DragStep &step : steps) {
        if (!going) break;
        if (step.before) step.before();
        drag_step(hwnd, sizing, step.dx, step.dy);
        going = modal_turn(hwnd);
    }
    if (find(hwnd)) deliver(hwnd, WM_EXITSIZEMOVE, 0, 0);
    --p.modal_depth;
}

extern "C" {

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT ms, void *proc) {
    record("SetTimer", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(id), static_cast<intptr_t>(ms),
                        reinterpret_cast<intptr_t>(proc)});
    Window *w = find(hwnd);
    if (!w || proc || id == 0) return 0;
    w->timers.insert(id);
    return id;
}

// A tick already queued goes with its timer.
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    record("KillTimer", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(id)});
    Window *w = find(hwnd);
    if (!w || !w->timers.erase(id)) return FALSE;
    for (auto it = p.queue.begin(); it != p.queue.end();)
        it = it->hwnd == hwnd && it->message == WM_TIMER && it->wParam == id ? p.queue.erase(it) : it + 1;
    return TRUE;
}

}  // extern "C"
