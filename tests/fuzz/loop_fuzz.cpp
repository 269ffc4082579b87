// Fuzz target: the window procedure and the main loop on the simulated
// platform, fed random sequences of messages (the ones they handle and
// others, with random wParam and lParam), platform events, and callback
// registrations and clearings, also from inside the callbacks themselves.
// After every callback and every pass it checks what the design promises:
//
//   - the loop ends only after twQuit or the destroy message;
//   - a draw happens only with a redraw asked for since the last one (a paint
//     message, twRequestRedraw, or the window's opening) and with the window
//     shown, at most once per pass (inside the platform's move and size loop,
//     which live resize keeps drawing: at most once per timer tick or
//     repaint), and never inside another callback; and a pass that runs to
//     its end with both does draw;
//   - twQuit from a callback during dispatch ends the pass: no idle, no draw;
//   - modifiers holds no bit but 1, 4 and 8;
//   - nothing is called after the context is released: no callback, no GL
//     call without a current context, no platform call on the dead window;
//   - the focus callback hears 0 only once every held key has had its
//     release, the enter callback 0 or 1, the side-button callback the back
//     or forward button with state 0 or 1; a close callback runs with the
//     window still there;
//   - the six-degree-of-freedom callbacks run only inside a WM_INPUT that
//     carries a well-formed report of a device the platform still knows,
//     with readings a 16-bit field can give, buttons 0..63 and states 0 or 1
//     (the "Multi-axis controllers" part below feeds them).
//
// A broken promise prints what happened and aborts, which libFuzzer reports
// as a crash and keeps the input.
//
// The input is read front to back as a little program: each byte picks a
// step (see the Op enum), and the bytes after it are that step's arguments.
// When a callback runs it takes the next byte as what to do. When the input
// is used up every argument reads 0, callbacks do nothing, and the run
// closes the window and lets twRun finish.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <GL/gl.h>

#include "../unit/demo_state.h"
#include "sim.h"
#include "internal.h"
#include "sim_hid.h"

namespace {

// --- Reading the input ---------------------------------------------------

const uint8_t *input;
size_t input_size, input_pos;

bool exhausted() { return input_pos >= input_size; }
uint8_t byte() { return exhausted() ? 0 : input[input_pos++]; }
uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return v;
}
uint64_t u64() {
    uint64_t high = u32();
    return high << 32 | u32();
}

// A wParam or lParam: the values where bugs live more often than a uniform
// draw would find them.
uint64_t param() {
    switch (byte() % 12) {
    case 0: return 0;
    case 1: return 1;
    case 2: return byte();
    case 3: return 0xFFFF;
    case 4: return 0x7FFF;
    case 5: return 0x8000;
    case 6: return 0xFFFFFFFFu;
    case 7: return ~uint64_t{0};
    case 8: return u32();
    case 9: return u64();
    case 10: {
        int x = static_cast<int16_t>(u32());
        return static_cast<uint64_t>(sim::pack(x, static_cast<int16_t>(u32())));
    }
    default: {
        int x = byte() * 8;  // a plausible point
        return static_cast<uint64_t>(sim::pack(x, byte() * 4));
    }
    }
}

// --- Watching the toolkit ------------------------------------------------

struct Watch {
    HWND hwnd = nullptr;
    bool quit_called = false;     // twQuit was called (by us or by the demo's key)
    bool quit_in_dispatch = false;  // ... from a callback run by the window procedure
    bool destroy_seen = false;    // WM_DESTROY reached the window procedure
    bool released = false;        // the context was deleted
    bool destroying = false;      // DestroyWindow of the window has begun
    size_t dead_from = SIZE_MAX;  // api_log index from which the window is gone
    bool redraw_asked = false;    // something asked for a redraw since the last draw
    bool shown = false;           // wParam of the last WM_SHOWWINDOW
    bool in_pass = false;
    int draws_in_pass = 0;
    size_t modal_step_drawn = SIZE_MAX;  // msg_log index of the tick or repaint last drawn from
    int idle_depth = 0, draw_depth = 0, resize_depth = 0, callback_depth = 0;
    size_t api_seen = 0, msg_seen = 0, gl_seen = 0;
};
Watch w;

[[noreturn]] void broken(const char *promise) {
    fprintf(stderr, "loop_fuzz: broken promise: %s\n", promise);
    fprintf(stderr, "  quit %d quit_called %d destroy_seen %d released %d visible %d redraw_pending %d\n",
            tw.quit, w.quit_called, w.destroy_seen, w.released, tw.visible, tw.redraw_pending);
    size_t from = sim::msg_log.size() > 12 ? sim::msg_log.size() - 12 : 0;
    for (size_t i = from; i < sim::msg_log.size(); ++i) {
        const sim::Delivery &d = sim::msg_log[i];
        fprintf(stderr, "  message 0x%04x wParam 0x%llx lParam 0x%llx inside %s\n", d.message,
                static_cast<unsigned long long>(d.wparam), static_cast<unsigned long long>(d.lparam),
                d.inside.c_str());
    }
    abort();
}

// The platform calls that act on a window or a device context, which they
// take as their first argument.
bool refers_to_window(const sim::ApiCall &call) {
    static const char *const acting[] = {
        "GetClientRect", "GetWindowRect", "SetWindowPos", "SetWindowLongA", "ShowWindow",
        "DestroyWindow", "DefWindowProcA", "ValidateRect", "SetForegroundWindow", "SetFocus",
        "GetDC", "SwapBuffers", "wglMakeCurrent", "ChoosePixelFormat", "SetPixelFormat",
        "DescribePixelFormat", "wglCreateContext"};
    if (call.args.empty()) return false;
    bool acts = false;
    for (const char *name : acting) acts |= call.name == name;
    if (!acts) return false;
    intptr_t first = call.args[0];
    return first == reinterpret_cast<intptr_t>(tw.win32.hwnd) || first == reinterpret_cast<intptr_t>(tw.win32.hdc);
}

// Takes in what the platform logged since the last look.
void catch_up() {
    for (; w.msg_seen < sim::msg_log.size(); ++w.msg_seen) {
        const sim::Delivery &d = sim::msg_log[w.msg_seen];
        if (d.hwnd != w.hwnd) continue;
        if (d.message == WM_PAINT) w.redraw_asked = true;
        if (d.message == WM_SHOWWINDOW) w.shown = d.wparam != 0;
        if (d.message == WM_DESTROY) w.destroy_seen = true;
    }
    for (; w.api_seen < sim::api_log.size(); ++w.api_seen) {
        const sim::ApiCall &call = sim::api_log[w.api_seen];
        if (w.api_seen >= w.dead_from && refers_to_window(call)) {
            fprintf(stderr, "loop_fuzz: %s after the window was destroyed\n", call.name.c_str());
            broken("a platform call on the destroyed window");
        }
        // (The extended path's probe deletes a context of its own first.)
        if (call.name == "wglDeleteContext" && !call.args.empty() &&
            call.args[0] == reinterpret_cast<intptr_t>(tw.win32.hglrc))
            w.released = true;
        // The destroy's last word to the window is WM_NCDESTROY, handed on to
        // DefWindowProcA; anything after it naming the window is too late. (A
        // bare WM_NCDESTROY sent by the fuzzer destroys nothing.)
        if (call.name == "DestroyWindow" && call.args[0] == reinterpret_cast<intptr_t>(w.hwnd))
            w.destroying = true;
        if (w.destroying && call.name == "DefWindowProcA" && call.args.size() > 1 &&
            call.args[0] == reinterpret_cast<intptr_t>(w.hwnd) && call.args[1] == WM_NCDESTROY) {
            w.destroying = false;
            w.dead_from = w.api_seen + 1;
            if (sim::live_contexts() != 0 || sim::current_context())
                broken("the window was destroyed but its context lives on");
        }
    }
    for (; w.gl_seen < sim::gl_log.size(); ++w.gl_seen)
        if (!sim::gl_log[w.gl_seen].had_context) broken("a GL call without a current context");
    if (tw.modifiers & ~(TW_MOD_SHIFT | TW_MOD_CTRL | TW_MOD_ALT)) broken("modifiers holds a bit but 1, 4, 8");
    // The Super bit is no field: it is read from the keys held (91, 92).
    int super = twKeyHeld(0x5B) || twKeyHeld(0x5C) ? TW_MOD_SUPER : 0;
    if (twModifiers() != (tw.modifiers | super)) broken("twModifiers differs from the record");
    if (tw.quit && !w.quit_called && !w.destroy_seen) broken("quit set without twQuit or the destroy message");
}

// Every callback starts here.
void enter() {
    catch_up();
    if (w.released || w.destroy_seen) broken("a callback after the context was released");
}

void quit_now() {
    w.quit_called = true;
    if (w.idle_depth == 0 && w.draw_depth == 0 && w.resize_depth == 0 && w.in_pass) w.quit_in_dispatch = true;
    twQuit();
}

// --- What callbacks do ---------------------------------------------------

void set_slot(int slot, int variant);
void watched_demo_idle();
void message(bool posted, bool in_wait = false);

void act() {
    switch (byte() % 12) {
    case 0: break;
    case 1: twRequestRedraw(); w.redraw_asked = true; break;
    case 2: quit_now(); break;
    case 3: { int slot = byte(); set_slot(slot, byte()); break; }
    case 4: set_slot(byte(), 0); break;
    case 5: glClear(GL_COLOR_BUFFER_BIT); twSwapBuffers(); break;
    case 6: twFullscreen(); break;
    case 7: {
        int width = byte() * 8 - 16;
        twResizeWindow(width, byte() * 8 - 16);
        break;
    }
    case 8: twQuery(static_cast<int>(u32() % 40) - 4); break;
    case 9: {
        UINT msg = 0x0400 + byte();
        WPARAM wparam = param();
        sim::post(tw.win32.hwnd, msg, wparam, static_cast<LPARAM>(param()));
        break;
    }
    case 10: sim::invalidate(tw.win32.hwnd); break;
    default: twOnIdle(byte() & 1 ? watched_demo_idle : nullptr); break;
    }
}

// Nesting bookkeeping around a callback body.
struct Scope {
    int &depth;
    explicit Scope(int &d) : depth(d) { ++depth, ++w.callback_depth; }
    ~Scope() { --depth, --w.callback_depth; catch_up(); }
};
int no_depth;

void fuzz_draw() {
    enter();
    if (!w.in_pass || w.callback_depth != 0) broken("a draw outside the loop's own step or inside another callback");
    if (!w.redraw_asked) broken("a draw with no redraw asked for");
    if (!tw.visible || !w.shown) broken("a draw while the window is hidden");
    if (sim::in_modal_loop()) {
        size_t at = sim::msg_log.size();
        while (at > 0 && !(sim::msg_log[at - 1].hwnd == w.hwnd && sim::msg_log[at - 1].inside == "(modal loop)" &&
                           (sim::msg_log[at - 1].message == WM_TIMER || sim::msg_log[at - 1].message == WM_PAINT)))
            --at;
        if (at == 0) broken("a draw in the move loop outside a tick or a repaint");
        if (at == w.modal_step_drawn) broken("two draws in one step of the move loop");
        w.modal_step_drawn = at;
    } else if (++w.draws_in_pass > 1) {
        broken("two draws in one pass");
    }
    if (w.quit_in_dispatch) broken("a draw after twQuit during dispatch");
    w.redraw_asked = false;
    Scope s(w.draw_depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    twSwapBuffers();
    act();
}

// The demo's frame is too slow to fuzz with (thousands of GL calls), so the
// second draw variant redraws continuously instead.
void fuzz_draw_again() {
    fuzz_draw();
    twRequestRedraw();
    w.redraw_asked = true;
}

void fuzz_idle() {
    enter();
    if (!w.in_pass || w.callback_depth != 0) broken("idle outside the loop's own step");
    if (w.quit_in_dispatch) broken("idle after twQuit during dispatch");
    Scope s(w.idle_depth);
    act();
}

void fuzz_resize(int, int) { enter(); Scope s(w.resize_depth); act(); }
void fuzz_key(int, int, int) { enter(); Scope s(no_depth); act(); }
void fuzz_button(int button, int state, int, int) {
    enter();
    if (button < 0 || button > 2 || (state != 0 && state != 1)) broken("a button or state out of range");
    Scope s(no_depth);
    act();
}
void fuzz_motion(int, int) { enter(); Scope s(no_depth); act(); }
void fuzz_focus(int focused) {
    enter();
    if (focused != 0 && focused != 1) broken("a focus other than 0 or 1");
    if (!focused && tw.held_count != 0) broken("the focus went with keys still held");
    Scope s(no_depth);
    act();
}
void fuzz_enter(int entered) {
    enter();
    if (entered != 0 && entered != 1) broken("an enter other than 0 or 1");
    Scope s(no_depth);
    act();
}
void fuzz_close() {
    enter();
    if (!tw.window_open) broken("a close request without a window");
    Scope s(no_depth);
    act();
}
void fuzz_wheel(int, int, int) { enter(); Scope s(no_depth); act(); }
void fuzz_side_button(int button, int state, int, int) {
    enter();
    if ((button != TW_BACK_BUTTON && button != TW_FORWARD_BUTTON) || (state != 0 && state != 1))
        broken("a side button or state out of range");
    Scope s(no_depth);
    act();
}
void fuzz_visibility(int visible) {
    enter();
    if (visible != 0 && visible != 1) broken("a visibility other than 0 or 1");
    Scope s(no_depth);
    act();
}
void dof_check();  // with the multi-axis controllers below
extern bool tracing;
void fuzz_dof(int x, int y, int z) {
    enter();
    dof_check();
    if (tracing) fprintf(stderr, "    device reading %d %d %d\n", x, y, z);
    for (int v : {x, y, z})
        if (v < -32768 || v > 32768) broken("a device reading no 16-bit field gives");
    Scope s(no_depth);
    act();
}
void fuzz_dof_button(int button, int state) {
    enter();
    dof_check();
    if (tracing) fprintf(stderr, "    device button %d %d\n", button, state);
    if (button < 0 || button > 63 || (state != 0 && state != 1)) broken("a device button or state out of range");
    Scope s(no_depth);
    act();
}

// The demo's own handlers, watched the same way. What they do to the
// toolkit's flags is taken from the flags themselves: Esc and "q" quit, and
// a redraw they ask for shows as the pending flag.
void watched_demo_key(int key, int x, int y) {
    enter();
    Scope s(no_depth);
    if ((key & 0xFF) == 27 || (key & 0xFF) == 'q') quit_now();
    demo_key(key, x, y);
    if (tw.redraw_pending) w.redraw_asked = true;
    // The space key registers the demo's idle callback itself.
    if (tw.idle_cb == demo_idle) tw.idle_cb = watched_demo_idle;
}
void watched_demo_button(int b, int st, int x, int y) { enter(); Scope s(no_depth); demo_button(b, st, x, y); }
void watched_demo_drag(int x, int y) {
    enter();
    Scope s(no_depth);
    demo_drag(x, y);
    if (tw.redraw_pending) w.redraw_asked = true;
}
void watched_demo_reshape(int width, int height) { enter(); Scope s(w.resize_depth); demo_reshape(width, height); }
void watched_demo_idle() {
    enter();
    if (w.quit_in_dispatch) broken("idle after twQuit during dispatch");
    Scope s(w.idle_depth);
    demo_idle();
    w.redraw_asked = true;
}

// Slot numbers in the record's order; variant 0 empties the slot (but for
// the draw slot, whose emptiness is fatal by design), 1 is the fuzz
// callback, 2 the demo's where it has one.
void set_slot(int slot, int variant) {
    variant %= 3;
    switch (slot % 19) {
    case 0: twOnDraw(variant == 2 ? fuzz_draw_again : fuzz_draw); break;
    case 1: twOnResize(variant == 0 ? nullptr : variant == 1 ? fuzz_resize : watched_demo_reshape); break;
    case 2: twOnKey(variant == 0 ? nullptr : variant == 1 ? fuzz_key : watched_demo_key); break;
    case 3: tw.key_up_cb = variant ? fuzz_key : nullptr; break;
    case 4: tw.special_cb = variant ? fuzz_key : nullptr; break;
    case 5: tw.special_up_cb = variant ? fuzz_key : nullptr; break;
    case 6: twOnButton(variant == 0 ? nullptr : variant == 1 ? fuzz_button : watched_demo_button); break;
    case 7: twOnDrag(variant == 0 ? nullptr : variant == 1 ? fuzz_motion : watched_demo_drag); break;
    case 8: tw.hover_cb = variant ? fuzz_motion : nullptr; break;
    case 9: tw.visibility_cb = variant ? fuzz_visibility : nullptr; break;
    case 10: twOnIdle(variant == 0 ? nullptr : variant == 1 ? fuzz_idle : watched_demo_idle); break;
    case 11: twOnDofMove(variant ? fuzz_dof : nullptr); break;
    case 12: twOnDofTurn(variant ? fuzz_dof : nullptr); break;
    case 13: twOnDofButton(variant ? fuzz_dof_button : nullptr); break;
    case 14: twOnFocus(variant ? fuzz_focus : nullptr); break;
    case 15: twOnEnter(variant ? fuzz_enter : nullptr); break;
    case 16: twOnClose(variant ? fuzz_close : nullptr); break;
    case 17: twOnHWheel(variant ? fuzz_wheel : nullptr); break;
    default: twOnSideButton(variant ? fuzz_side_button : nullptr); break;
    }
}

// --- Messages ------------------------------------------------------------

// The messages the procedure handles, then some it passes on: character and
// wheel messages, double clicks, timers, activation and the like.
const UINT kMessages[] = {
    WM_DESTROY, WM_SIZE, WM_PAINT, WM_CLOSE, WM_SHOWWINDOW, WM_SYSCOMMAND,
    WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_MOUSEMOVE,
    WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
    WM_CHAR, WM_SYSCHAR, 0x0203 /* WM_LBUTTONDBLCLK */, 0x020A /* WM_MOUSEWHEEL */,
    0x020B /* WM_XBUTTONDOWN */, 0x02A3 /* WM_MOUSELEAVE */, 0x0113 /* WM_TIMER */,
    WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ERASEBKGND, WM_NCPAINT, WM_MOVE,
    WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_GETMINMAXINFO, WM_QUIT, 0x0400 /* WM_USER */,
    WM_XBUTTONUP, WM_MOUSEHWHEEL, WM_APPCOMMAND, 0x0118 /* WM_SYSTIMER */, WM_NCACTIVATE, WM_ACTIVATEAPP,
};

// Key codes worth more than a uniform draw: letters, the demo's keys,
// modifiers, navigation and function keys, and the edges of the range.
int key_code() {
    static const int keys[] = {'A', 'Q', 'F', 'Z', ' ', 13, 27, VK_SHIFT, VK_CONTROL, VK_MENU,
                               VK_PRIOR, VK_DOWN, VK_HOME, VK_F1, VK_F10, VK_F12, VK_F4, 0, 0xFF};
    uint8_t b = byte();
    return b < 128 ? keys[b % (sizeof keys / sizeof keys[0])] : b;
}

void drag_steps();

void message(bool posted, bool in_wait) {
    uint8_t pick = byte();
    UINT msg = kMessages[pick % (sizeof kMessages / sizeof kMessages[0])];
    if (pick >= 200) {
        msg = byte();
        msg = msg << 8 | byte();
    }
    uint64_t wparam, lparam = param();
    switch (msg) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
        wparam = byte() & 1 ? static_cast<uint64_t>(key_code()) : param();
        break;
    case WM_SYSCOMMAND: {
        static const uint64_t commands[] = {SC_KEYMENU, SC_SCREENSAVE, SC_MONITORPOWER, SC_CLOSE,
                                            0xF010 /* SC_MOVE */, 0xF000 /* SC_SIZE */, 0xF020 /* SC_MINIMIZE */};
        if (byte() & 1) {
            wparam = commands[byte() % 7];
            wparam |= byte() & 0xF;
        } else {
            wparam = param();
        }
        break;
    }
    case WM_SHOWWINDOW: wparam = byte() & 1 ? byte() & 1 : param(); break;
    default: wparam = param(); break;
    }
    if (msg == WM_SYSCOMMAND && (wparam & 0xFFE0) == 0xF000 && !sim::in_modal_loop()) drag_steps();
    HWND target = byte() & 0x80 ? nullptr : tw.win32.hwnd;  // a thread message now and then
    // Sent during the wait, a message comes from another thread or process:
    // GetMessageA hands it to the procedure before it returns a posted one.
    // A bare WM_DESTROY among them releases the context there, and nothing
    // may be dispatched after it.
    if (posted)
        sim::post(target, msg, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
    else if (target && in_wait)
        sim::send_from_outside(target, msg, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
    else if (target)
        sim::send(target, msg, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

// The user's drag for a move or size command: a few steps of the pointer,
// each of which may bring messages posted or sent from elsewhere first.
void drag_steps() {
    std::vector<sim::DragStep> steps(byte() % 5);
    for (auto &s : steps) {
        s.dx = static_cast<int8_t>(byte()) / 4;
        s.dy = static_cast<int8_t>(byte()) / 4;
        s.before = [] {
            if (byte() & 1) message(byte() & 1, true);
        };
    }
    sim::next_drag(steps);
}

// When the loop waits and the input has more, the next steps arrive during
// the wait as messages, posted or sent from outside; once it is used up the window is closed, as a user
// would, so that the wait always ends.
void while_waiting() {
    if (exhausted()) {
        twOnClose(nullptr);  // a close callback would keep the window
        sim::post(tw.win32.hwnd, WM_CLOSE);
        return;
    }
    int n = 1 + byte() % 4;
    for (int i = 0; i < n; ++i) message(byte() & 1, true);
    // A post guarantees the wait returns, whatever was sent.
    sim::post(tw.win32.hwnd, 0x0400);
}

// --- One pass, checked ---------------------------------------------------

void pass() {
    w.in_pass = true;
    w.draws_in_pass = 0;
    w.quit_in_dispatch = false;
    twPollEvents();
    w.in_pass = false;
    catch_up();
    // The other half of the drawing promise: a pass that runs to its end with
    // a redraw asked for and the window shown draws it. (Asks made during
    // the draw are for the next pass.)
    if (!tw.quit && w.draws_in_pass == 0 && w.redraw_asked && w.shown && tw.visible)
        broken("a redraw asked for, the window shown, and no draw");
}

// --- Multi-axis controllers ------------------------------------------------
//
// Devices of the modelled layouts plugged in, pulled out and plugged in again
// under the same handle, their reports well-formed, malformed or random,
// also from devices already gone. Every input the fuzzer makes is kept with
// what it is, so that a device callback can tell which input it runs in.

struct FuzzDevice {
    HANDLE handle;
    sim::HidDevice desc;
    bool present;
};
std::vector<FuzzDevice> devices;

enum InputKind { kWellFormed, kMalformed, kRandom };
std::map<LPARAM, InputKind> made_inputs;
std::map<LPARAM, HANDLE> input_device;

sim::HidDevice fuzz_layout(uint8_t pick) {
    switch (pick % 5) {
    case 0: return sim::wired_3d_mouse();
    case 1: return sim::one_report_3d_mouse();
    case 2: return sim::unsigned_controller();
    case 3: return sim::axisless_controller();
    default: {
        sim::HidDevice big = sim::wired_3d_mouse();
        big.preparsed_extra = TW_DOF_PREPARSED_BYTES;  // does not fit
        return big;
    }
    }
}

bool platform_knows(HANDLE h) {
    for (auto &d : devices)
        if (d.handle == h && d.present) return true;
    return false;
}

// Inside a device callback: the WM_INPUT being handled must be a
// well-formed or random one, and not from a device whose removal the window
// has heard of while the platform no longer knows it.
void dof_check() {
    size_t at = sim::msg_log.size();
    while (at > 0 && !(sim::msg_log[at - 1].message == WM_INPUT && sim::msg_log[at - 1].hwnd == w.hwnd)) --at;
    if (at == 0) broken("a device callback outside WM_INPUT");
    const sim::Delivery &input = sim::msg_log[at - 1];
    auto kind = made_inputs.find(input.lparam);
    if (kind == made_inputs.end()) broken("a device callback for an input the fuzzer did not make");
    if (kind->second == kMalformed) broken("a malformed input reached a device callback");
    HANDLE device = input_device[input.lparam];
    for (size_t i = at - 1; i > 0; --i) {
        const sim::Delivery &d = sim::msg_log[i - 1];
        if (d.hwnd != w.hwnd || d.message != WM_INPUT_DEVICE_CHANGE ||
            d.lparam != reinterpret_cast<LPARAM>(device))
            continue;
        if (d.wparam == GIDC_REMOVAL && !platform_knows(device))
            broken("a removed device's late report reached a device callback");
        break;
    }
}

std::vector<BYTE> fuzz_report(const sim::HidDevice &d) {
    static const UCHAR ids[] = {1, 2, 3, 0};
    std::vector<BYTE> r = sim::report(d, ids[byte() % 4]);
    for (USAGE u = 0x30; u <= 0x35; ++u) sim::put(d, r, 0x01, u, static_cast<int16_t>(u32()));
    uint32_t buttons = u32();
    for (USAGE b = 1; b <= 16; ++b)
        if (buttons >> b & 1) sim::press(d, r, b);
    return r;
}

void device_step() {
    uint8_t op = byte();
    FuzzDevice *d = devices.empty() ? nullptr : &devices[byte() % devices.size()];
    switch (op % 6) {
    case 0:
        if (devices.size() < 8) {
            sim::HidDevice desc = fuzz_layout(byte());
            devices.push_back(FuzzDevice{sim::plug(desc), desc, true});
        }
        break;
    case 1:
        if (d && d->present) {
            sim::unplug(d->handle);
            d->present = false;
        }
        break;
    case 2:  // the same handle again, as a platform may hand it out
        if (d && !d->present) {
            sim::plug(d->desc, d->handle);
            d->present = true;
        }
        break;
    case 3:
    case 4: {
        if (!d) break;
        sim::RawInput in;
        in.device = d->handle;
        int reports = 1 + byte() % 3;
        for (int i = 0; i < reports; ++i) in.reports.push_back(fuzz_report(d->desc));
        InputKind kind = kWellFormed;
        if (op % 6 == 4) {
            kind = kMalformed;
            switch (byte() % 12) {
            case 0: in.reports[0].resize(in.reports[0].size() - 1 - byte() % in.reports[0].size()); in.reports.resize(1); break;
            case 1: in.reports[0].resize(in.reports[0].size() + 1 + byte() % 8); in.reports.resize(1); break;
            case 2: for (auto &r : in.reports) r[0] = static_cast<BYTE>(4 + byte() % 250); break;
            case 3: in.size_hid = 0; break;
            case 4: in.count = static_cast<long long>(in.reports.size()) + 1 + byte(); break;
            case 5: in.header_size = 32 + static_cast<long long>(in.reports.size() * in.reports[0].size()) + 1 + byte(); break;
            case 6: in.header_size = byte() % 32; break;
            case 7: in.read_result = 32 + static_cast<long long>(in.reports.size() * in.reports[0].size()) + 1 + byte(); break;
            case 8: in.query_size = 1025 + u32() % 100000; break;
            case 9: in.type = RIM_TYPEMOUSE + byte() % 2; break;
            case 10: in.code = RIM_INPUTSINK; break;
            default:  // far past the packet, whatever the product
                in.size_hid = static_cast<long long>(u32() | 0x100);
                in.count = static_cast<long long>(u32() | 1);
                break;
            }
        }
        if (HRAWINPUT h = sim::post_input(in)) {
            made_inputs[reinterpret_cast<LPARAM>(h)] = kind;
            input_device[reinterpret_cast<LPARAM>(h)] = d->handle;
        }
        break;
    }
    default: {  // bytes as they come, of any length
        if (!d) break;
        std::vector<BYTE> r(byte() % 24);
        for (auto &b : r) b = byte();
        if (HRAWINPUT h = sim::post_reports(d->handle, {r})) {
            made_inputs[reinterpret_cast<LPARAM>(h)] = kRandom;
            input_device[reinterpret_cast<LPARAM>(h)] = d->handle;
        }
        break;
    }
    }
}

void run_step(int op);

enum Op {
    kPass, kPost, kSend, kSlot, kInvalidate, kUserResize, kModifierKey, kShowHide, kClock,
    kRedraw, kPasses, kFailSwap, kDevice, kFocus, kPointer, kOps
};

// LOOP_FUZZ_TRACE=1 in the environment prints each step, which is how a
// seed is checked to do what it was written for.
const char *const kOpNames[] = {"pass", "post", "send", "slot", "invalidate", "user-resize",
                                "modifier-key", "show-hide", "clock", "redraw", "passes", "fail-swap", "device",
                                "focus", "pointer"};
bool tracing = getenv("LOOP_FUZZ_TRACE") != nullptr;

void step() {
    int op = byte() % kOps;
    if (tracing) {
        size_t deliveries = sim::msg_log.size();
        fprintf(stderr, "step %s\n", kOpNames[op]);
        run_step(op);
        for (size_t i = deliveries; i < sim::msg_log.size(); ++i)
            fprintf(stderr, "    0x%04x wParam 0x%llx lParam 0x%llx inside %s\n", sim::msg_log[i].message,
                    static_cast<unsigned long long>(sim::msg_log[i].wparam),
                    static_cast<unsigned long long>(sim::msg_log[i].lparam), sim::msg_log[i].inside.c_str());
    } else {
        run_step(op);
    }
}

void run_step(int op) {
    switch (op) {
    case kPass: pass(); break;
    case kPost: message(true); break;
    case kSend: message(false); break;
    case kSlot: { int slot = byte(); set_slot(slot, byte()); break; }
    case kInvalidate: sim::invalidate(tw.win32.hwnd); break;
    case kUserResize: {
        int width = byte() * 8;
        sim::user_resize(tw.win32.hwnd, width, byte() * 8);
        break;
    }
    case kModifierKey: {
        static const int vks[] = {VK_SHIFT, VK_CONTROL, VK_MENU, 0x14 /* VK_CAPITAL */, 'A', 0};
        int vk = vks[byte() % 6];
        uint8_t how = byte();
        if (how & 2)
            sim::set_key_toggled(vk, how & 1);
        else
            sim::set_key(vk, how & 1);
        break;
    }
    case kShowHide: ShowWindow(tw.win32.hwnd, byte() & 1 ? SW_HIDE : SW_SHOWNORMAL); break;
    case kClock: sim::set_time(u32()); break;
    case kRedraw: twRequestRedraw(); w.redraw_asked = true; break;
    case kPasses: for (int n = byte() % 8; n >= 0 && !tw.quit; --n) pass(); break;
    case kDevice: device_step(); break;
    case kFocus:  // another window clicked, or this one again
        if (byte() & 1)
            sim::focus_elsewhere(tw.win32.hwnd);
        else
            sim::focus_back(tw.win32.hwnd);
        break;
    case kPointer: {  // anywhere on the screen and a little beyond, in or out of the window
        int x = byte() * 6 - 100;
        sim::set_pointer(x, byte() * 5 - 100);
        break;
    }
    case kFailSwap: sim::fail("SwapBuffers", byte() % 4); break;
    }
    catch_up();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    input = data;
    input_size = size;
    input_pos = 0;
    sim::reset(byte() & 1 ? sim::wine_like_driver() : sim::classic_driver());
    tw = TwState();
    reset_demo_state();
    w = Watch();
    devices.clear();
    made_inputs.clear();
    input_device.clear();

    twInit(nullptr, nullptr);
    twSetWindowSize(1024, 768);
    // The set-up byte: bit 0x10 live resize, bits 0x20 and 0x40 the
    // multisample and sRGB modes (0x100, 0x200), which no seed written before
    // they were read has set.
    uint8_t setup = byte();
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH | ((setup & 0x60) << 3));
    twSetLiveResize(setup & 0x10);
    twOpenWindow("tarnwick test");
    w.hwnd = tw.win32.hwnd;
    w.redraw_asked = true;  // the opening leaves a redraw pending
    twOnDraw(fuzz_draw);
    sim::on_block = while_waiting;
    catch_up();

    // The steps, each pass of the loop as twRun would make it: none after
    // quit is set.
    while (!exhausted() && !tw.quit) step();

    // Then twRun itself, to its end: the input is used up, so the window is
    // closed at the latest when the loop next waits; close it now as well in
    // case the loop never waits (continuous redrawing, a hidden window with
    // a frame pending).
    if (!tw.quit) {
        twOnClose(nullptr);
        sim::post(tw.win32.hwnd, WM_CLOSE);
        w.in_pass = true;  // every pass of twRun; the per-pass draw count is not kept here
        w.draws_in_pass = -1000000;
        twRun();
        w.in_pass = false;
    }
    catch_up();
    if (!tw.quit) broken("twRun returned without quit");
    return 0;
}
