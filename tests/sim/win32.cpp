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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

#include "sim.h"

namespace sim {

// Frame of a WS_OVERLAPPEDWINDOW window as the platform reports it.
static const int kFrameSide = 4;
static const int kFrameTop = 23;
static const int kFrameBottom = 4;
static const DWORD kFramedStyles = 0x00C00000L | 0x00040000L;  // WS_CAPTION | WS_THICKFRAME

struct Window {
    WindowInfo info;
    WNDPROC proc = nullptr;
    HDC dc = nullptr;
};

struct Class {
    WNDPROC proc;
    HINSTANCE instance;
};

struct Context {
    HDC dc;
    bool live;
};

struct Platform {
    Driver driver;
    int screen_w = 1280, screen_h = 1024;
    DWORD time = 0;
    short keys[256] = {};
    std::map<std::string, std::set<int>> failing;
    std::map<std::string, int> calls;
    std::map<std::string, Class> classes;
    std::vector<Window> windows;  // HWND n is windows[n - 1]
    std::map<HDC, int> dc_format;
    std::vector<Context> contexts;  // HGLRC n is contexts[n - 1]
    HGLRC current = nullptr;
    std::deque<MSG> queue;
    bool quit_posted = false;
    int blocked = 0;
    std::string out, err;
    std::vector<std::string> inside;  // platform calls now sending messages
    ATOM next_atom = 0xC000;
};

static Platform p;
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

Driver wine_like_driver() {
    Driver d;
    for (int srgb = 0; srgb <= 1; ++srgb)
        for (int samples : {0, 2, 4})
            for (int dbl = 1; dbl >= 0; --dbl)
                for (int depth : {24, 0}) {
                    Format f;
                    f.double_buffer = dbl;
                    f.depth = depth;
                    f.stencil = depth ? 8 : 0;
                    f.samples = samples;
                    f.sample_buffers = samples ? 1 : 0;
                    f.srgb = srgb;
                    d.formats.push_back(f);
                }
    return d;
}

Driver classic_driver() {
    Driver d = wine_like_driver();
    d.arb_choose = d.arb_get = d.ext_choose = d.ext_get = false;
    return d;
}

void set_screen(int width, int height) {
    p.screen_w = width;
    p.screen_h = height;
}
void set_time(DWORD ms) { p.time = ms; }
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

static RECT client_of(const Window &w) {
    RECT r = {0, 0, w.info.outer.right - w.info.outer.left, w.info.outer.bottom - w.info.outer.top};
    if (framed(w.info.style)) {
        r.right -= 2 * kFrameSide;
        r.bottom -= kFrameTop + kFrameBottom;
        if (r.right < 0) r.right = 0;
        if (r.bottom < 0) r.bottom = 0;
    }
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
    bool f = framed(w.info.style);
    return POINT{w.info.outer.left + (f ? kFrameSide : 0), w.info.outer.top + (f ? kFrameTop : 0)};
}

static void send_size(HWND hwnd) {
    if (Window *w = find(hwnd)) {
        RECT c = client_of(*w);
        deliver(hwnd, WM_SIZE, 0, pack(c.right, c.bottom));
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

// --- Queries for tests -----------------------------------------------------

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
    p.queue.push_back(m);
}

LRESULT send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return deliver(hwnd, message, wparam, lparam);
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
    w->info.invalid = w->info.visible;
    pos_changed(hwnd, true, false);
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
    w.info.outer = RECT{x, y, x + width, y + height};
    w.proc = cls->second.proc;
    p.windows.push_back(w);
    HWND hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(p.windows.size()));
    p.windows.back().dc = reinterpret_cast<HDC>(static_cast<intptr_t>(0x1000 + p.windows.size()));

    Inside in("CreateWindowExA");
    deliver(hwnd, WM_GETMINMAXINFO, 0, 0);
    if (!deliver(hwnd, WM_NCCREATE, 0, 0)) {
        p.windows.back().info.destroyed = true;
        return nullptr;
    }
    deliver(hwnd, WM_NCCALCSIZE, 0, 0);
    deliver(hwnd, WM_CREATE, 0, 0);
    // No WM_SIZE or WM_MOVE yet: the first ShowWindow sends them.
    return find(hwnd) ? hwnd : nullptr;
}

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
    for (auto it = p.queue.begin(); it != p.queue.end();)
        it = it->hwnd == hwnd ? p.queue.erase(it) : it + 1;
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    record("DefWindowProcA", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(message),
                              static_cast<intptr_t>(wparam), lparam});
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
        return 0;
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
    }
    return 0;
}

BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    record("ShowWindow", {reinterpret_cast<intptr_t>(hwnd), command});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    bool was = w->info.visible;
    bool show = command != SW_HIDE;
    if (was == show) return was;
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
    // Showing sends the size and place itself, the first time and every time.
    if (show) {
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
// own order of retrieval.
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

BOOL WINAPI GetMessageA(MSG *msg, HWND hwnd, UINT min, UINT max) {
    record("GetMessageA", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(min),
                           static_cast<intptr_t>(max)});
    while (!take(msg)) {
        ++p.blocked;
        size_t before = p.queue.size();
        if (on_block) on_block();
        if (p.queue.size() == before && !p.quit_posted) {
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

BOOL WINAPI PeekMessageA(MSG *msg, HWND hwnd, UINT min, UINT max, UINT remove) {
    record("PeekMessageA", {reinterpret_cast<intptr_t>(hwnd), static_cast<intptr_t>(min),
                            static_cast<intptr_t>(max), static_cast<intptr_t>(remove)});
    if (!(remove & PM_REMOVE)) abort();  // the toolkit only ever removes
    return take(msg);
}

// Character messages follow key presses into the queue, as on the platform.
BOOL WINAPI TranslateMessage(const MSG *msg) {
    record("TranslateMessage", {static_cast<intptr_t>(msg->message)});
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    WPARAM vk = msg->wParam;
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

BOOL WINAPI AdjustWindowRect(RECT *rect, DWORD style, BOOL menu) {
    record("AdjustWindowRect", {rect->left, rect->top, rect->right, rect->bottom,
                                static_cast<intptr_t>(style), menu});
    if (framed(style)) {
        rect->left -= kFrameSide;
        rect->top -= kFrameTop;
        rect->right += kFrameSide;
        rect->bottom += kFrameBottom;
    }
    return TRUE;
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    record("SetWindowLongA", {reinterpret_cast<intptr_t>(hwnd), index, value});
    Window *w = find(hwnd);
    if (!w || index != GWL_STYLE) return 0;
    LONG old = static_cast<LONG>(w->info.style | (w->info.visible ? WS_VISIBLE : 0));
    Inside in("SetWindowLongA");
    deliver(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE), 0);
    if ((w = find(hwnd))) {
        w->info.style = static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE);
        // The visibility bit is part of the style: clearing it hides the
        // window without any message.
        w->info.visible = (value & WS_VISIBLE) != 0;
    }
    deliver(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
    return old;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    record("SetWindowPos", {reinterpret_cast<intptr_t>(hwnd), reinterpret_cast<intptr_t>(insert_after),
                            x, y, cx, cy, static_cast<intptr_t>(flags)});
    Window *w = find(hwnd);
    if (!w) return FALSE;
    Inside in("SetWindowPos");
    deliver(hwnd, WM_WINDOWPOSCHANGING, 0, 0);
    deliver(hwnd, WM_GETMINMAXINFO, 0, 0);
    if (!(w = find(hwnd))) return TRUE;
    RECT before = client_of(*w);
    POINT origin_before = client_origin(*w);
    RECT outer = w->info.outer;
    if (!(flags & SWP_NOMOVE)) {
        int width = outer.right - outer.left, height = outer.bottom - outer.top;
        outer = RECT{x, y, x + width, y + height};
    }
    if (!(flags & SWP_NOSIZE)) {
        outer.right = outer.left + cx;
        outer.bottom = outer.top + cy;
    }
    bool resized = (outer.right - outer.left) != (w->info.outer.right - w->info.outer.left) ||
                   (outer.bottom - outer.top) != (w->info.outer.bottom - w->info.outer.top);
    if (resized || (flags & SWP_FRAMECHANGED)) deliver(hwnd, WM_NCCALCSIZE, 1, 0);
    if (!(w = find(hwnd))) return TRUE;
    w->info.outer = outer;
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

short WINAPI GetKeyState(int vk) {
    record("GetKeyState", {vk});
    return p.keys[vk & 0xFF];
}

int WINAPI GetSystemMetrics(int index) {
    record("GetSystemMetrics", {index});
    if (index == SM_CXSCREEN) return p.screen_w;
    if (index == SM_CYSCREEN) return p.screen_h;
    return 0;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    record("LoadCursorA", {reinterpret_cast<intptr_t>(instance), reinterpret_cast<intptr_t>(name)});
    return reinterpret_cast<HCURSOR>(static_cast<intptr_t>(0x7F00));
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    record("LoadIconA", {reinterpret_cast<intptr_t>(instance), reinterpret_cast<intptr_t>(name)});
    return reinterpret_cast<HICON>(static_cast<intptr_t>(0x7F01));
}

HDC WINAPI GetDC(HWND hwnd) {
    record("GetDC", {reinterpret_cast<intptr_t>(hwnd)});
    Window *w = find(hwnd);
    return w ? w->dc : nullptr;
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

// The closest classic format: everything asked for is present, and never a
// multisample or sRGB one, which a descriptor cannot describe.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *pfd) {
    record("ChoosePixelFormat",
           {reinterpret_cast<intptr_t>(dc), pfd->nSize, pfd->nVersion, static_cast<intptr_t>(pfd->dwFlags),
            pfd->iPixelType, pfd->cColorBits, pfd->cAlphaBits, pfd->cAccumBits, pfd->cDepthBits,
            pfd->cStencilBits, pfd->iLayerType},
           // the whole descriptor, byte for byte, for the fields not listed
           std::string(reinterpret_cast<const char *>(pfd), sizeof *pfd));
    if (failing("ChoosePixelFormat") || !dc_alive(dc)) return 0;
    for (size_t i = 0; i < p.driver.formats.size(); ++i) {
        const Format &f = p.driver.formats[i];
        bool ok = f.draw_to_window && f.support_opengl && !f.samples && !f.srgb &&
                  f.rgba == (pfd->iPixelType == PFD_TYPE_RGBA) &&
                  (!(pfd->dwFlags & PFD_DOUBLEBUFFER) || f.double_buffer) &&
                  (!(pfd->dwFlags & PFD_STEREO) || f.stereo) && f.depth >= pfd->cDepthBits &&
                  f.stencil >= pfd->cStencilBits && f.alpha >= pfd->cAlphaBits &&
                  f.accum >= pfd->cAccumBits;
        if (ok) return static_cast<int>(i + 1);
    }
    return 0;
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
    pfd->dwFlags = (f->draw_to_window ? PFD_DRAW_TO_WINDOW : 0) |
                   (f->support_opengl ? PFD_SUPPORT_OPENGL : 0) |
                   (f->double_buffer ? PFD_DOUBLEBUFFER : 0) | (f->stereo ? PFD_STEREO : 0);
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
    p.contexts.push_back(Context{dc, true});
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

// The extension chooser: every value a lower bound but for the booleans and
// the pixel type, which must match.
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
    for (size_t i = 0; i < list.size(); i += 2) {
        int a = list[i];
        if ((a == 0x2041 || a == 0x2042) && !p.driver.knows_multisample) return FALSE;
        if (a == 0x20A9 && !p.driver.knows_srgb) return FALSE;
    }
    if (p.driver.chooser_reports_none) return TRUE;
    for (size_t f = 0; f < p.driver.formats.size() && *count < max; ++f) {
        const Format &fm = p.driver.formats[f];
        bool ok = true;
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
            case 0x201D: ok = fm.accum >= v; break;
            case 0x2022: ok = fm.depth >= v; break;
            case 0x2023: ok = fm.stencil >= v; break;
            case 0x20A9: ok = fm.srgb == (v != 0); break;
            case 0x2041: ok = fm.sample_buffers >= v; break;
            case 0x2042: ok = fm.samples >= v; break;
            default: return FALSE;  // an attribute this driver does not know
            }
        }
        if (ok) formats[(*count)++] = static_cast<int>(f + 1);
    }
    // As under Wine: a list that no format meets fails the call.
    return *count > 0;
}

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

extern "C" {

// Entry points exist only while a context is current, as on the platform.
PROC WINAPI wglGetProcAddress(LPCSTR name) {
    record("wglGetProcAddress", {}, name);
    if (!p.current) return nullptr;
    std::string n = name;
    if (n == "wglChoosePixelFormatARB" && p.driver.arb_choose) return as_proc(choose_arb);
    if (n == "wglGetPixelFormatAttribivARB" && p.driver.arb_get) return as_proc(get_arb);
    if (n == "wglChoosePixelFormatEXT" && p.driver.ext_choose) return as_proc(choose_ext);
    if (n == "wglGetPixelFormatAttribivEXT" && p.driver.ext_get) return as_proc(get_ext);
    return nullptr;
}

// --- Kernel and timer -------------------------------------------------------------

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    record("GetModuleHandleA", {reinterpret_cast<intptr_t>(name)});
    return name ? nullptr : reinterpret_cast<HMODULE>(static_cast<intptr_t>(0x400000));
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

DWORD WINAPI timeGetTime(void) {
    record("timeGetTime");
    return p.time;
}

}  // extern "C"
