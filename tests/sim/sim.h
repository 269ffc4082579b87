// The simulated platform's control panel: what a test sets up before it
// calls the toolkit, and what it reads back afterwards.
//
// The platform is a whole in-memory window system: classes, windows with
// outer and client rectangles, one message queue, pixel-format drivers given
// as data, WGL contexts, a clock, the standard handles, and an OpenGL 1.1
// state machine that records every call with its exact arguments.
#ifndef TARNWICK_SIM_H
#define TARNWICK_SIM_H

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sim {

// --- Drivers -------------------------------------------------------------

// Wine's WGL extension string on these machines.
extern const char *const wine_wgl_extensions;

// One pixel format a driver offers, as both the classic descriptor and the
// extension attributes describe it.
struct Format {
    int rgba = 1;  // 0: colour-index
    int draw_to_window = 1;
    int support_opengl = 1;
    int accelerated = 1;  // 0: the GDI software format (WGL_NO_ACCELERATION_ARB)
    int double_buffer = 1;
    int stereo = 0;
    int color_bits = 32;
    int red = 8, green = 8, blue = 8, alpha = 8;
    int accum = 0;
    int depth = 24;
    int stencil = 8;
    int sample_buffers = 0;
    int samples = 0;
    int srgb = 0;
};

struct Driver {
    std::vector<Format> formats;
    // Which extension entry points wglGetProcAddress hands out.
    bool arb_choose = true;
    bool arb_get = true;
    bool ext_choose = false;
    bool ext_get = false;
    // A chooser that does not know these attributes fails any list naming them.
    bool knows_multisample = true;
    bool knows_srgb = true;
    // A chooser that succeeds but reports no formats.
    bool chooser_reports_none = false;
    // Context creation, loading and swap control, as Wine's WGL over Mesa
    // llvmpipe has them (tools/event-printer/FINDINGS.md r).
    bool create_context = true;  // wglCreateContextAttribsARB
    // What wglGetExtensionsStringARB answers; empty: no such entry point.
    std::string extensions = wine_wgl_extensions;
    bool swap_control = true;  // wglSwapIntervalEXT and wglGetSwapIntervalEXT
    // wglGetProcAddress of a GL 1.1 name gives null, as under Wine, or with
    // this the small values 1, 2, 3 and -1 that drivers on Windows give.
    bool proc_sentinels = false;
};

// The driver Wine with llvmpipe shows on these machines: its 480 described
// formats, in its order (tools/event-printer/FINDINGS.md section b): RGBA
// only, 32 colour bits with alpha then 24 without, depth 0/16/24/32 and 24
// with 8 stencil bits, single and double buffered, with and without 64
// accumulation bits, up to 4 samples, sRGB-capable copies; no stereo and no
// colour-index format.
Driver wine_like_driver();
// No extension entry points at all: only the classic path works.
Driver classic_driver();

// --- Set-up --------------------------------------------------------------

// Everything back to a fresh platform with the given driver.
void reset(const Driver &driver = wine_like_driver());

void set_screen(int width, int height);
void set_time(DWORD ms);       // what timeGetTime returns
void set_counter(int64_t ticks);  // what QueryPerformanceCounter returns, at 10 MHz
void set_key(int vk, bool down);  // what GetKeyState reports
void set_key_toggled(int vk, bool on);  // GetKeyState's low bit: Caps Lock, Num Lock on
// The pointer's place on the screen, as GetCursorPos reports it. Each
// message posted from now on carries the last place Wine saw the pointer,
// which is this one only over the client area of a shown window: elsewhere
// Wine sees no motion and keeps the place it saw last (FINDINGS.md section
// q). GetMessagePos reports it for the message last retrieved.
void set_pointer(int screen_x, int screen_y);
// What the window's DPI reads (96 by default), and whether user32 has
// GetDpiForWindow, reached through GetProcAddress; LOGPIXELSX reads the same.
void set_dpi(int dpi, bool per_window_call = true);
// The work area (SPI_GETWORKAREA), the whole screen by default: a task bar
// at the top or left moves its corner. Workspace coordinates count from it.
void set_work_area(RECT area);
// The keyboard layout: what TranslateMessage posts for a key press, as UTF-16
// units, one WM_CHAR each (two for a character beyond the BMP; none for a
// key that types nothing). Keys not mapped keep the built-in US rule: letters
// (upper case with Shift), digits, space, Enter, Esc, Backspace and Tab.
void map_key(int vk, const std::u16string &units);
// Calls named here fail: nth = 0 fails every call, nth = k only the k-th
// (counting from 1 since reset). Known names: RegisterClassExA,
// CreateWindowExA, ChoosePixelFormat, SetPixelFormat, wglCreateContext,
// WriteFile, SwapBuffers.
void fail(const std::string &call, int nth = 0);

// Called when GetMessageA finds nothing to return, before it gives up. A
// test posts the input it wants here; with no hook, or a hook that posts
// nothing, the wait would block forever and the simulation aborts the test.
extern std::function<void()> on_block;

// --- Driving the window --------------------------------------------------

HWND window();  // the most recently created window of class "Tarnwick", or null
void post(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
LRESULT send(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
// As SendMessageA from another thread or process: the message waits until
// the window's thread next calls GetMessageA or PeekMessageA, which hand it
// to the window procedure before they look at the posted messages
// (FINDINGS.md p).
void send_from_outside(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
void invalidate(HWND hwnd);       // as InvalidateRect(hwnd, NULL, ...)
void user_resize(HWND hwnd, int outer_width, int outer_height);  // as SetWindowPos by the user
// Minimising and restoring from outside, as Wine does when the window
// manager changes the window's state: WM_SYSCOMMAND SC_MINIMIZE or SC_RESTORE
// sent to the window, whose DefWindowProcA does the rest.
void user_minimise(HWND hwnd);
void user_restore(HWND hwnd);
// Another window takes the keyboard focus (deactivation, WM_KILLFOCUS), or
// this one gets it back by a click (activation, WM_SETFOCUS): delivered
// inside the window's next GetMessage or PeekMessage, as under Wine.
void focus_elsewhere(HWND hwnd);
void focus_back(HWND hwnd);
LPARAM pack(int low, int high);   // MAKELPARAM

// --- Inspection ----------------------------------------------------------

// One platform call, with its integer-like arguments; strings in `text`.
struct ApiCall {
    std::string name;
    std::vector<intptr_t> args;
    std::string text;
};
extern std::vector<ApiCall> api_log;
std::vector<std::string> api_names();  // just the names, in order
int count(const std::string &name);

// One message delivered to a window procedure.
struct Delivery {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    std::string inside;  // the platform call that sent it ("DispatchMessageA" when dispatched)
};
extern std::vector<Delivery> msg_log;
std::vector<UINT> messages_to(HWND hwnd);

struct WindowInfo {
    std::string class_name, title;
    DWORD style = 0;
    RECT outer = {};
    // How far the client area lies inside the outer rectangle on each side:
    // worked out from the style only when the frame is recomputed.
    RECT frame = {};
    bool visible = false, topmost = false, destroyed = false, invalid = false;
    bool maximised = false;  // WS_MAXIMIZE, which the style field leaves out
    RECT normal = {};        // the outer rectangle to restore to, while maximised
    int pixel_format = 0;
};
const WindowInfo *info(HWND hwnd);
bool class_registered(const std::string &name);
int live_windows();            // created and not destroyed
int live_contexts();           // created and not deleted
HGLRC current_context();
int blocked_waits();           // GetMessageA calls that found the queue empty
// WM_SYSTIMER ticks of the pointer-tracking timer handed to a waiting
// GetMessage: each is a wake-up of the loop.
int tracking_ticks();
std::string out();             // bytes written to standard output
std::string err();             // bytes written to standard error
// The attribute lists handed to the chooser, up to their terminating 0.
extern std::vector<std::vector<int>> choose_lists;

// The GL context an HGLRC stands for, as glGetString and glGetIntegerv
// report it: Mesa llvmpipe's 4.5 (compatibility for the classic context),
// OpenGL ES 3.2 or ES-CM 1.1.
struct ContextKind {
    bool es = false;
    int major = 4, minor = 5;
    bool core = false;
    int flags = 0;  // GL_CONTEXT_FLAGS: 0x1 forward, 0x2 debug, 0x8 no-error
};
const ContextKind *current_kind();  // null while no context is current
int swap_interval();                // as wglGetSwapIntervalEXT answers

// Runs fn in a child process with its standard output and error captured:
// for the paths that end the process. `returned` is true when fn came back.
struct Child {
    int status = -1;
    bool returned = false;
    std::string out, err;
};
Child run_in_child(const std::function<void()> &fn);

// --- OpenGL --------------------------------------------------------------

struct GlCall {
    std::string name;
    std::vector<double> args;  // exact: floats and ints widen without loss
    bool had_context;
};
extern std::vector<GlCall> gl_log;
std::vector<GlCall> gl_calls(const std::string &name);

// Every vertex issued, with the attributes current at the time.
struct Vertex {
    float obj[3];
    float eye[3];     // transformed by the modelview matrix
    float normal[3];  // as issued
    float eye_normal[3];  // transformed by the modelview matrix's linear part
    float tex[2];
    float color[4];
    int primitive;    // index into primitives
};
struct Primitive {
    unsigned mode;
    int first, count;
};
extern std::vector<Vertex> vertices;
extern std::vector<Primitive> primitives;

typedef float Matrix[16];  // column-major
struct GlState {
    float color[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float tex[2] = {0, 0};
    unsigned matrix_mode = 0x1700;
    std::vector<std::vector<float>> modelview, projection;  // stacks, top last
    std::map<unsigned, bool> enabled;
    unsigned front_face = 0x0901;
    int viewport[4] = {0, 0, 0, 0};
    float light_position[4] = {0, 0, 1, 0};  // in eye coordinates, as GL keeps it
    bool inside_begin = false;
    int errors = 0;           // calls GL would reject
    int errors_reported = 0;  // of them, those before the last glGetError
    int non_finite = 0;       // calls that carried a NaN or an infinity
    int swaps = 0;
};
extern GlState gl;
std::vector<float> modelview();
std::vector<float> projection();

}  // namespace sim

#endif
