// Window and context creation through the WGL pixel-format extensions, the
// only way to ask for multisampling or an sRGB-capable framebuffer.
#include "internal.h"

// The published attribute numbers; the EXT entry points take the same ones.
enum {
    WGL_DRAW_TO_WINDOW_ARB = 0x2001,
    WGL_SUPPORT_OPENGL_ARB = 0x2010,
    WGL_DOUBLE_BUFFER_ARB = 0x2011,
    WGL_STEREO_ARB = 0x2012,
    WGL_PIXEL_TYPE_ARB = 0x2013,
    WGL_COLOR_BITS_ARB = 0x2014,
    WGL_RED_BITS_ARB = 0x2015,
    WGL_GREEN_BITS_ARB = 0x2017,
    WGL_BLUE_BITS_ARB = 0x2019,
    WGL_ALPHA_BITS_ARB = 0x201B,
    WGL_ACCUM_BITS_ARB = 0x201D,
    WGL_DEPTH_BITS_ARB = 0x2022,
    WGL_STENCIL_BITS_ARB = 0x2023,
    WGL_TYPE_RGBA_ARB = 0x202B,
    WGL_TYPE_COLORINDEX_ARB = 0x202C,
    WGL_SAMPLE_BUFFERS_ARB = 0x2041,
    WGL_SAMPLES_ARB = 0x2042,
    WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB = 0x20A9,
};

// Sets the throw-away window's format and is handed to SetPixelFormat for the
// real window too, where the driver goes by the chosen index instead.
static const PIXELFORMATDESCRIPTOR tw_wgl_temp_pfd = {
    sizeof(PIXELFORMATDESCRIPTOR), 1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 32,
    0, 0, 0, 0, 0, 0, 0, 0,  // colour bits and shifts
    0, 0, 0, 0, 0,           // accumulation
    24, 8, 0,                // depth, stencil, aux
    PFD_MAIN_PLANE, 0, 0, 0, 0};

static bool tw_wgl_probe_entry_points(int w, int h);
static void tw_wgl_read_extended_format(int format);

int tw_wgl_create_with_extensions(const char *title, int w, int h) {
    if (!tw_wgl_probe_entry_points(w, h)) return -1;

    // Unlike the classic path, the outer corner goes on (init_x, init_y).
    tw.win32.hwnd = CreateWindowExA(0, "Tarnwick", title, tw_win32_style(), tw.init_x, tw.init_y, w,
                              h, nullptr, nullptr, tw.win32.hinstance, nullptr);
    if (!tw.win32.hwnd) tw_fatal("Failed to create window\n");
    tw.win32.hdc = GetDC(tw.win32.hwnd);
    int format = tw_wgl_choose_format(tw.display_mode);
    if (format == 0) tw_fatal("Failed to find suitable pixel format\n");
    if (!SetPixelFormat(tw.win32.hdc, format, &tw_wgl_temp_pfd))
        tw_fatal("Failed to set the selected pixel format\n");
    tw_wgl_create_context();
    tw_wgl_read_extended_format(format);
    return 0;
}

// Extension entry points can only be fetched with a context current, and a
// window's pixel format can be set only once, so the probe needs a window and
// context of its own that it throws away again; when a context was asked
// for, it fetches the context creation's entry point too. Whatever happens,
// nothing of it is left behind and no context is current afterwards.
static bool tw_wgl_fetch_entry_points();

static bool tw_wgl_probe_entry_points(int w, int h) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;  // no toolkit handling, no callbacks
    wc.hInstance = tw.win32.hinstance;
    wc.hIcon = wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "TempTarnwick";
    if (!RegisterClassExA(&wc)) return false;

    HWND window = CreateWindowExA(0, "TempTarnwick", "temp", WS_OVERLAPPEDWINDOW, 0, 0, w, h,
                                  nullptr, nullptr, tw.win32.hinstance, nullptr);
    bool found = false;
    if (window) {
        HDC dc = GetDC(window);  // goes with its window: CS_OWNDC
        int format = ChoosePixelFormat(dc, &tw_wgl_temp_pfd);
        HGLRC context = nullptr;
        if (format != 0 && SetPixelFormat(dc, format, &tw_wgl_temp_pfd))
            context = wglCreateContext(dc);
        if (context) {
            wglMakeCurrent(dc, context);
            found = tw_wgl_fetch_entry_points();
            // Found or not, the classic path can take a context request too.
            if (tw_context_requested()) tw_wgl_fetch_context_entry_points(dc);
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
        DestroyWindow(window);
    }
    UnregisterClassA("TempTarnwick", tw.win32.hinstance);
    return found;
}

// The entry points alone decide; no extension string is consulted. An ARB
// chooser without the ARB reader declines outright rather than mixing pairs.
static bool tw_wgl_fetch_entry_points() {
    tw.win32.choose_pixel_format_fn = reinterpret_cast<TwChoosePixelFormatFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglChoosePixelFormatARB")));
    if (tw.win32.choose_pixel_format_fn) {
        tw.win32.get_pixel_format_attrib_fn = reinterpret_cast<TwGetPixelFormatAttribFn>(
            reinterpret_cast<void *>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
        return tw.win32.get_pixel_format_attrib_fn != nullptr;
    }
    tw.win32.choose_pixel_format_fn = reinterpret_cast<TwChoosePixelFormatFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglChoosePixelFormatEXT")));
    if (!tw.win32.choose_pixel_format_fn) return false;
    tw.win32.get_pixel_format_attrib_fn = reinterpret_cast<TwGetPixelFormatAttribFn>(
        reinterpret_cast<void *>(wglGetProcAddress("wglGetPixelFormatAttribivEXT")));
    return tw.win32.get_pixel_format_attrib_fn != nullptr;
}

// Every value is a lower bound. Only the sample count is ever relaxed:
// halved from 32 down to 1, then one try with sample buffers and no count.
int tw_wgl_choose_format(int mode) {
    int list[32] = {};
    int n = 0;
    auto add = [&](int attribute, int value) {
        list[n++] = attribute;
        list[n++] = value;
    };
    add(WGL_DRAW_TO_WINDOW_ARB, 1);
    add(WGL_SUPPORT_OPENGL_ARB, 1);
    if (mode & TW_MODE_DOUBLE) add(WGL_DOUBLE_BUFFER_ARB, 1);
    add(WGL_PIXEL_TYPE_ARB, (mode & TW_MODE_INDEX) ? WGL_TYPE_COLORINDEX_ARB : WGL_TYPE_RGBA_ARB);
    add(WGL_COLOR_BITS_ARB, 8);
    if (mode & TW_MODE_ALPHA) add(WGL_ALPHA_BITS_ARB, 4);
    if (mode & TW_MODE_DEPTH) add(WGL_DEPTH_BITS_ARB, 16);
    if (mode & TW_MODE_STENCIL) add(WGL_STENCIL_BITS_ARB, 1);
    if (mode & TW_MODE_ACCUM) add(WGL_ACCUM_BITS_ARB, 1);
    if (mode & TW_MODE_STEREO) add(WGL_STEREO_ARB, 1);
    if (mode & TW_MODE_SRGB) add(WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, 1);
    int samples_at = -1;  // index of the WGL_SAMPLES_ARB attribute
    if (mode & TW_MODE_MULTISAMPLE) {
        add(WGL_SAMPLE_BUFFERS_ARB, 1);
        samples_at = n;
        add(WGL_SAMPLES_ARB, 32);
    }

    int format = 0;
    UINT count = 0;
    for (;;) {
        if (tw.win32.choose_pixel_format_fn(tw.win32.hdc, list, nullptr, 1, &format, &count) && count >= 1)
            return format;
        if (samples_at < 0 || list[samples_at + 1] == 0) return 0;
        list[samples_at + 1] /= 2;
        // Past 1 sample: end the list after the sample-buffer pair.
        if (list[samples_at + 1] == 0) list[samples_at] = 0;
    }
}

// NOTE: the counts asked for are lower bounds and Wine's chooser ranks more
// depth bits first: a request for 16 depth bits gets a format with 32 and
// no stencil, and one for 1 accumulation bit may get none at all (measured
// with tools/event-printer/format_printer.cpp, FINDINGS.md b). So the
// framebuffer fields come from the chosen format, never from the request.
static void tw_wgl_read_extended_format(int format) {
    static const int attributes[] = {
        WGL_RED_BITS_ARB,   WGL_GREEN_BITS_ARB,   WGL_BLUE_BITS_ARB,
        WGL_ALPHA_BITS_ARB, WGL_DEPTH_BITS_ARB,   WGL_STENCIL_BITS_ARB,
        WGL_DOUBLE_BUFFER_ARB, WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, WGL_SAMPLES_ARB};
    int *fields[] = {&tw.red_bits,   &tw.green_bits,   &tw.blue_bits,
                     &tw.alpha_bits, &tw.depth_bits,   &tw.stencil_bits,
                     &tw.double_buffered, &tw.srgb, &tw.samples};
    for (int i = 0; i < 9; ++i)
        tw.win32.get_pixel_format_attrib_fn(tw.win32.hdc, format, 0, 1, &attributes[i], fields[i]);
    static const int pixel_type = WGL_PIXEL_TYPE_ARB;
    int type = 0;
    tw.win32.get_pixel_format_attrib_fn(tw.win32.hdc, format, 0, 1, &pixel_type, &type);
    tw.rgba = type == WGL_TYPE_RGBA_ARB ? 1 : 0;
}
