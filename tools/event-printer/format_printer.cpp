// Format printer: a manual Windows program that asks the driver the pixel-
// format questions the toolkit asks, on a window made the way the toolkit
// makes its own, and prints every answer. Run it under Wine with
// tools/event-printer/run-formats; FINDINGS.md section b records what it
// showed.
//
// What it prints, one line per fact:
//   probe ...      the throw-away window's classic choice and entry points
//   arb N: ...     every format as wglGetPixelFormatAttribivARB reads it
//   pfd N: ...     every format as DescribePixelFormat describes it
//                  (these two only with the argument "tables")
//   mode M ...     the extension choice for display mode M, attempt by
//                  attempt as the toolkit makes it, and the read-back
//   order ...      the first formats the extension chooser lists for a
//                  request, best first
//   classic ...    ChoosePixelFormat for a descriptor, and the description
//                  of the format it returned

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The toolkit's display-mode bits (toolkit/tarnwick.h).
enum : int {
    MODE_INDEX = 0x001,
    MODE_DOUBLE = 0x002,
    MODE_ACCUM = 0x004,
    MODE_ALPHA = 0x008,
    MODE_DEPTH = 0x010,
    MODE_STENCIL = 0x020,
    MODE_STEREO = 0x040,
    MODE_MULTISAMPLE = 0x100,
    MODE_SRGB = 0x200,
};

enum : int {
    WGL_NUMBER_PIXEL_FORMATS_ARB = 0x2000,
    WGL_DRAW_TO_WINDOW_ARB = 0x2001,
    WGL_DRAW_TO_BITMAP_ARB = 0x2002,
    WGL_ACCELERATION_ARB = 0x2003,
    WGL_SUPPORT_GDI_ARB = 0x200F,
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
    WGL_AUX_BUFFERS_ARB = 0x2024,
    WGL_TYPE_RGBA_ARB = 0x202B,
    WGL_TYPE_COLORINDEX_ARB = 0x202C,
    WGL_SAMPLE_BUFFERS_ARB = 0x2041,
    WGL_SAMPLES_ARB = 0x2042,
    WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB = 0x20A9,
};

typedef BOOL(WINAPI *ChooseFn)(HDC, const int *, const FLOAT *, UINT, int *, UINT *);
typedef BOOL(WINAPI *GetAttribFn)(HDC, int, int, UINT, const int *, int *);
ChooseFn g_choose;
GetAttribFn g_get;

// The toolkit's constant descriptor for the probe window.
PIXELFORMATDESCRIPTOR temp_pfd() {
    PIXELFORMATDESCRIPTOR pfd;
    memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// The toolkit's classic descriptor for a display mode.
PIXELFORMATDESCRIPTOR classic_pfd(int mode) {
    PIXELFORMATDESCRIPTOR pfd;
    memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if (mode & MODE_STEREO) pfd.dwFlags |= PFD_STEREO;
    pfd.iPixelType = (mode & MODE_INDEX) ? PFD_TYPE_COLORINDEX : PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cAlphaBits = (mode & MODE_ALPHA) ? 8 : 0;
    pfd.cAccumBits = (mode & MODE_ACCUM) ? 24 : 0;
    pfd.cDepthBits = (mode & MODE_DEPTH) ? 24 : 0;
    pfd.cStencilBits = (mode & MODE_STENCIL) ? 8 : 0;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

void print_pfd(const char *prefix, HDC dc, int format) {
    PIXELFORMATDESCRIPTOR d;
    memset(&d, 0, sizeof d);
    int n = DescribePixelFormat(dc, format, sizeof d, &d);
    printf("%s format=%d of=%d flags=0x%lX type=%d color=%d r=%d g=%d b=%d a=%d "
           "rshift=%d gshift=%d bshift=%d ashift=%d accum=%d depth=%d stencil=%d aux=%d layer=%d\n",
           prefix, format, n, d.dwFlags, d.iPixelType, d.cColorBits, d.cRedBits, d.cGreenBits,
           d.cBlueBits, d.cAlphaBits, d.cRedShift, d.cGreenShift, d.cBlueShift, d.cAlphaShift,
           d.cAccumBits, d.cDepthBits, d.cStencilBits, d.cAuxBuffers, d.iLayerType);
}

// The toolkit's nine read-back attributes in its order, then the pixel type
// and the rest that tells formats apart; a failed read prints as "?".
void print_readback(const char *prefix, HDC dc, int format) {
    const int ids[] = {WGL_RED_BITS_ARB,   WGL_GREEN_BITS_ARB,     WGL_BLUE_BITS_ARB,
                       WGL_ALPHA_BITS_ARB, WGL_DEPTH_BITS_ARB,     WGL_STENCIL_BITS_ARB,
                       WGL_DOUBLE_BUFFER_ARB, WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, WGL_SAMPLES_ARB,
                       WGL_PIXEL_TYPE_ARB, WGL_COLOR_BITS_ARB,     WGL_SAMPLE_BUFFERS_ARB,
                       WGL_ACCUM_BITS_ARB, WGL_STEREO_ARB,         WGL_ACCELERATION_ARB};
    const char *names[] = {"r", "g", "b", "a", "depth", "stencil", "double", "srgb", "samples",
                           "type", "color", "sample_buffers", "accum", "stereo", "accel"};
    char line[1024];
    int n = snprintf(line, sizeof line, "%s format=%d", prefix, format);
    for (size_t i = 0; i < sizeof ids / sizeof *ids; i++) {
        int v = -12345;
        BOOL ok = g_get(dc, format, 0, 1, &ids[i], &v);
        if (!ok)
            n += snprintf(line + n, sizeof line - n, " %s=?", names[i]);
        else if (ids[i] == WGL_PIXEL_TYPE_ARB || ids[i] == WGL_ACCELERATION_ARB)
            n += snprintf(line + n, sizeof line - n, " %s=0x%X", names[i], v);
        else
            n += snprintf(line + n, sizeof line - n, " %s=%d", names[i], v);
    }
    printf("%s\n", line);
}

// The toolkit's attribute list for a display mode; returns the index of the
// WGL_SAMPLES_ARB attribute, or -1.
int build_list(int mode, int *list) {
    int n = 0;
    auto add = [&](int a, int v) {
        list[n++] = a;
        list[n++] = v;
    };
    add(WGL_DRAW_TO_WINDOW_ARB, 1);
    add(WGL_SUPPORT_OPENGL_ARB, 1);
    if (mode & MODE_DOUBLE) add(WGL_DOUBLE_BUFFER_ARB, 1);
    add(WGL_PIXEL_TYPE_ARB, (mode & MODE_INDEX) ? WGL_TYPE_COLORINDEX_ARB : WGL_TYPE_RGBA_ARB);
    add(WGL_COLOR_BITS_ARB, 8);
    if (mode & MODE_ALPHA) add(WGL_ALPHA_BITS_ARB, 4);
    if (mode & MODE_DEPTH) add(WGL_DEPTH_BITS_ARB, 16);
    if (mode & MODE_STENCIL) add(WGL_STENCIL_BITS_ARB, 1);
    if (mode & MODE_ACCUM) add(WGL_ACCUM_BITS_ARB, 1);
    if (mode & MODE_STEREO) add(WGL_STEREO_ARB, 1);
    if (mode & MODE_SRGB) add(WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, 1);
    int at = -1;
    if (mode & MODE_MULTISAMPLE) {
        add(WGL_SAMPLE_BUFFERS_ARB, 1);
        at = n;
        add(WGL_SAMPLES_ARB, 32);
    }
    list[n] = 0;
    return at;
}

// The toolkit's choice loop, attempt by attempt, then the read-back.
void choose_mode(HDC dc, const char *what, int mode) {
    int list[32] = {0};
    int at = build_list(mode, list);
    int format = 0;
    for (;;) {
        int f = 0;
        UINT count = 0;
        BOOL ok = g_choose(dc, list, nullptr, 1, &f, &count);
        printf("mode 0x%X %s attempt samples=%d: ok=%d count=%u format=%d\n", mode, what,
               at < 0 ? -1 : (list[at] ? list[at + 1] : -1), ok, count, f);
        if (ok && count >= 1) {
            format = f;
            break;
        }
        if (at < 0 || list[at + 1] == 0 || list[at] == 0) break;
        list[at + 1] /= 2;
        if (list[at + 1] == 0) list[at] = 0;
    }
    char prefix[128];
    snprintf(prefix, sizeof prefix, "mode 0x%X %s chosen", mode, what);
    if (format) {
        print_readback(prefix, dc, format);
    } else {
        printf("%s none\n", prefix);
    }
    // The order the chooser lists candidates in, for the first attempt.
    build_list(mode, list);
    static int formats[1024];
    UINT count = 0;
    BOOL ok = g_choose(dc, list, nullptr, 1024, formats, &count);
    static char line[8192];
    int n = snprintf(line, sizeof line, "order 0x%X %s ok=%d count=%u:", mode, what, ok, count);
    for (UINT i = 0; i < count && i < 1024; i++) n += snprintf(line + n, sizeof line - n, " %d", formats[i]);
    printf("%s\n", line);
}

void classic(HDC dc, const char *what, const PIXELFORMATDESCRIPTOR &pfd) {
    int f = ChoosePixelFormat(dc, &pfd);
    char prefix[256];
    snprintf(prefix, sizeof prefix,
             "classic %s (flags=0x%lX type=%d color=%d a=%d accum=%d depth=%d stencil=%d) ->", what,
             pfd.dwFlags, pfd.iPixelType, pfd.cColorBits, pfd.cAlphaBits, pfd.cAccumBits, pfd.cDepthBits,
             pfd.cStencilBits);
    if (f)
        print_pfd(prefix, dc, f);
    else
        printf("%s format=0\n", prefix);
}

}  // namespace

int main(int argc, char **argv) {
    bool tables = argc > 1 && !strcmp(argv[1], "tables");
    setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    HINSTANCE inst = GetModuleHandleA(nullptr);

    // The probe, as the toolkit makes it.
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "TempTarnwick";
    RegisterClassExA(&wc);
    HWND temp = CreateWindowExA(0, "TempTarnwick", "temp", WS_OVERLAPPEDWINDOW, 0, 0, 1032, 795, nullptr,
                                nullptr, inst, nullptr);
    HDC tdc = GetDC(temp);
    PIXELFORMATDESCRIPTOR tp = temp_pfd();
    int tf = ChoosePixelFormat(tdc, &tp);
    print_pfd("probe classic choice for the probe descriptor ->", tdc, tf);
    SetPixelFormat(tdc, tf, &tp);
    HGLRC rc = wglCreateContext(tdc);
    wglMakeCurrent(tdc, rc);
    g_choose = (ChooseFn)(void *)wglGetProcAddress("wglChoosePixelFormatARB");
    g_get = (GetAttribFn)(void *)wglGetProcAddress("wglGetPixelFormatAttribivARB");
    printf("probe entry points: choose=%s get=%s\n", g_choose ? "yes" : "no", g_get ? "yes" : "no");
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    DestroyWindow(temp);
    UnregisterClassA("TempTarnwick", inst);
    if (!g_choose || !g_get) return 1;

    // The real window, as the toolkit makes it, never shown.
    wc.lpszClassName = "Tarnwick";
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(0, "Tarnwick", "tarnwick test", WS_OVERLAPPEDWINDOW, 128, 128, 1032, 795,
                                nullptr, nullptr, inst, nullptr);
    HDC dc = GetDC(hwnd);

    int key = WGL_NUMBER_PIXEL_FORMATS_ARB, total = 0;
    g_get(dc, 0, 0, 1, &key, &total);
    PIXELFORMATDESCRIPTOR any;
    int described = DescribePixelFormat(dc, 1, sizeof any, &any);
    printf("counts: arb=%d describe=%d\n", total, described);

    const struct {
        const char *what;
        int mode;
    } modes[] = {
        {"demo", MODE_DOUBLE | MODE_DEPTH},
        {"demo-ms", MODE_DOUBLE | MODE_DEPTH | MODE_MULTISAMPLE},
        {"demo-srgb", MODE_DOUBLE | MODE_DEPTH | MODE_SRGB},
        {"demo-ms-srgb", MODE_DOUBLE | MODE_DEPTH | MODE_MULTISAMPLE | MODE_SRGB},
        {"none", 0},
        {"double", MODE_DOUBLE},
        {"index", MODE_INDEX},
        {"double-index-depth", MODE_DOUBLE | MODE_INDEX | MODE_DEPTH},
        {"alpha", MODE_DOUBLE | MODE_ALPHA},
        {"stencil", MODE_DOUBLE | MODE_DEPTH | MODE_STENCIL},
        {"accum", MODE_DOUBLE | MODE_ACCUM},
        {"stereo", MODE_DOUBLE | MODE_STEREO},
        {"alpha-depth-stencil-ms", MODE_DOUBLE | MODE_ALPHA | MODE_DEPTH | MODE_STENCIL | MODE_MULTISAMPLE},
    };
    for (auto &m : modes) choose_mode(dc, m.what, m.mode);

    const struct {
        const char *what;
        int mode;
    } cmodes[] = {
        {"demo", MODE_DOUBLE | MODE_DEPTH},
        {"no-depth", MODE_DOUBLE},
        {"index", MODE_INDEX},
        {"index-depth", MODE_INDEX | MODE_DEPTH},
        {"alpha", MODE_ALPHA},
        {"alpha-depth", MODE_ALPHA | MODE_DEPTH},
        {"stencil", MODE_DEPTH | MODE_STENCIL},
        {"stencil-no-depth", MODE_STENCIL},
        {"accum", MODE_ACCUM | MODE_DEPTH},
        {"stereo", MODE_STEREO | MODE_DEPTH},
        {"all", MODE_ALPHA | MODE_DEPTH | MODE_STENCIL | MODE_ACCUM},
    };
    for (auto &m : cmodes) classic(dc, m.what, classic_pfd(m.mode));
    classic(dc, "probe", temp_pfd());
    // Descriptors the toolkit does not build, to see how the chooser treats
    // what it cannot give exactly.
    PIXELFORMATDESCRIPTOR p = classic_pfd(MODE_DEPTH);
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    classic(dc, "single-buffered-depth", p);
    p = classic_pfd(0);
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    classic(dc, "single-buffered", p);
    p = classic_pfd(MODE_DEPTH);
    p.dwFlags |= PFD_DOUBLEBUFFER_DONTCARE;
    classic(dc, "double-dontcare-depth", p);
    p = classic_pfd(MODE_DEPTH);
    p.cDepthBits = 16;
    classic(dc, "depth16", p);
    p = classic_pfd(MODE_DEPTH);
    p.cDepthBits = 32;
    classic(dc, "depth32", p);
    p = classic_pfd(MODE_DEPTH);
    p.cColorBits = 32;
    classic(dc, "color32-depth", p);
    p = classic_pfd(MODE_DEPTH);
    p.cColorBits = 16;
    classic(dc, "color16-depth", p);
    p = classic_pfd(MODE_DEPTH);
    p.cColorBits = 8;
    classic(dc, "color8-depth", p);
    p = classic_pfd(MODE_DEPTH);
    p.cColorBits = 0;
    classic(dc, "color0-depth", p);

    if (tables) {
        for (int f = 1; f <= total; f++) {
            char prefix[32];
            snprintf(prefix, sizeof prefix, "arb %d:", f);
            print_readback(prefix, dc, f);
        }
        for (int f = 1; f <= described; f++) {
            char prefix[32];
            snprintf(prefix, sizeof prefix, "pfd %d:", f);
            print_pfd(prefix, dc, f);
        }
    }
    fflush(stdout);
    DestroyWindow(hwnd);
    UnregisterClassA("Tarnwick", inst);
    return 0;
}
