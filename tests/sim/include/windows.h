// Simulated Win32: the declarations of exactly the window-manager, GDI, WGL
// and kernel calls the toolkit makes, with the types and constants they take.
// Values are the platform's own numbers, so the same sources build against
// this and against the real headers. The behaviour lives in tests/sim.
#ifndef TARNWICK_SIM_WINDOWS_H
#define TARNWICK_SIM_WINDOWS_H

#include <stdint.h>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Supplies the Win32 types, records, numbers and C-linkage prototypes that the toolkit compiles
// against in the simulator. A window class is registered, a window is created from it, and
// messages taken by GetMessageA or PeekMessageA go through DispatchMessageA to the class's
// WNDPROC. For drawing, a pixel format is set on the window's device context before
// wglCreateContext, and the new context is made current before GL calls. Raw input uses the same
// message path: WM_INPUT carries a handle that GetRawInputData turns into bytes.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits because a plain long is 64 bits on common 64-bit Unix hosts, which would change
// the layout of RECT, POINT and the HID records.
typedef int32_t LONG;
typedef unsigned int UINT;
typedef float FLOAT;
typedef WORD ATOM;
typedef uintptr_t WPARAM;
// As wide as a pointer, since messages carry handles in it: WM_INPUT passes its HRAWINPUT this
// way.
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef const char *LPCSTR;
typedef void *HANDLE;
typedef void *HGDIOBJ;
// Pointers to distinct incomplete structs let the compiler reject a window passed where a device
// context is expected. HANDLE and HGDIOBJ are void pointers and lack that check.
typedef struct HWND__ *HWND;
typedef struct HDC__ *HDC;
typedef struct HGLRC__ *HGLRC;
typedef struct HINSTANCE__ *HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HBRUSH__ *HBRUSH;
typedef struct HICON__ *HICON;
typedef HICON HCURSOR;
typedef struct HMENU__ *HMENU;
typedef intptr_t(WINAPI *PROC)(void);
typedef PROC FARPROC;
typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef union _LARGE_INTEGER {
    int64_t QuadPart;
} LARGE_INTEGER;

#define FALSE 0
#define TRUE 1

typedef struct tagRECT {
    LONG left, top, right, bottom;
} RECT;

typedef struct tagPOINT {
    LONG x, y;
} POINT;

typedef struct tagWINDOWPLACEMENT {
    // Set to sizeof(WINDOWPLACEMENT) before calling GetWindowPlacement, as Win32 requires.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
} WINDOWPLACEMENT;

typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;

typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA;

// The members pack into 40 bytes without padding: 8 for the first three, 20 single bytes, then
// three DWORDs. Reordering them would break the match with the platform's layout.
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR;

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Ends the message loop: GetMessageA returns 0 when it takes this message, and PostQuitMessage's
// code arrives in wParam.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
// Windows uses the low four bits of wParam itself, so mask with 0xFFF0 before comparing with an
// SC_ value: 0xF012 would become 0xF010.
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
// The signed wheel movement is in the high word of wParam, and unlike the button messages its
// position is in screen coordinates, hence ScreenToClient.
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_MOUSEHWHEEL 0x020E
// Sent once per TrackMouseEvent request, so tracking has to be asked for again when the pointer
// returns.
#define WM_MOUSELEAVE 0x02A3
#define WM_APPCOMMAND 0x0319

#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120
#define SC_KEYMENU 0xF100
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040
// Names the button in the high word of an X button message's wParam. The MK_XBUTTON values are
// held-button bits in the low word, so the second button is 2 here but 0x40 there.
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define TME_LEAVE 0x00000002
#define LOGPIXELSX 88

// Virtual keys the toolkit names.
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F12 0x7B

// Classes, styles, placement.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020
#define WS_VISIBLE 0x10000000L
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define WS_MAXIMIZE 0x01000000L
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_RESTORE 9
// Repeats the definition given with the SC_ values. The preprocessor accepts this as long as both
// are identical, so change the two places together.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define PM_REMOVE 0x0001
#define GWL_STYLE (-16)
// The cast through intptr_t sign-extends -1 to pointer width, giving a marker value and not a real
// window.
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
// Needed after a style change through SetWindowLongA, so that the frame is computed again from the
// new style.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SPI_GETWORKAREA 0x0030
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// Packs a 16-bit number into a pointer: 32512 becomes address 0x7F00. The result names a resource
// and must not be read as a string.
#define MAKEINTRESOURCEA(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define BLACK_BRUSH 4

// Pixel formats.
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

// Standard handles.
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

#ifdef __cplusplus
extern "C" {
#endif

// Window manager.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc);
BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance);
HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, void *param);
BOOL WINAPI DestroyWindow(HWND hwnd);
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
BOOL WINAPI ShowWindow(HWND hwnd, int command);
BOOL WINAPI SetForegroundWindow(HWND hwnd);
HWND WINAPI SetFocus(HWND hwnd);
// Returns -1 on failure, which also counts as true, so test for a result above 0 rather than for
// nonzero.
BOOL WINAPI GetMessageA(MSG *msg, HWND hwnd, UINT min, UINT max);
BOOL WINAPI PeekMessageA(MSG *msg, HWND hwnd, UINT min, UINT max, UINT remove);
BOOL WINAPI TranslateMessage(const MSG *msg);
LRESULT WINAPI DispatchMessageA(const MSG *msg);
BOOL WINAPI GetMessageW(MSG *msg, HWND hwnd, UINT min, UINT max);
BOOL WINAPI PeekMessageW(MSG *msg, HWND hwnd, UINT min, UINT max, UINT remove);
LRESULT WINAPI DispatchMessageW(const MSG *msg);
DWORD WINAPI GetMessagePos(void);
BOOL WINAPI ScreenToClient(HWND hwnd, POINT *point);
void WINAPI PostQuitMessage(int code);
BOOL WINAPI ValidateRect(HWND hwnd, const RECT *rect);
BOOL WINAPI GetClientRect(HWND hwnd, RECT *rect);
BOOL WINAPI GetWindowRect(HWND hwnd, RECT *rect);
// Grows a wanted client rectangle to the outer window rectangle in place, so left and top can
// become negative.
BOOL WINAPI AdjustWindowRect(RECT *rect, DWORD style, BOOL menu);
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT *placement);
// A negative result means the key is down; the lowest bit holds the toggle state.
short WINAPI GetKeyState(int vk);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI SystemParametersInfoA(UINT action, UINT param, void *data, UINT win_ini);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);
BOOL WINAPI TrackMouseEvent(TRACKMOUSEEVENT *track);
BOOL WINAPI GetCursorPos(POINT *point);

// GDI.
HGDIOBJ WINAPI GetStockObject(int object);
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *pfd);
// Windows lets a window's pixel format be set once, so a different format needs a new window.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *pfd);
int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR *pfd);
BOOL WINAPI SwapBuffers(HDC dc);
int WINAPI GetDeviceCaps(HDC dc, int index);

// WGL.
HGLRC WINAPI wglCreateContext(HDC dc);
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
BOOL WINAPI wglDeleteContext(HGLRC context);
// Needs a current context on Windows, and gives null for GL 1.1 functions, which are found with
// GetProcAddress on the GL module.
PROC WINAPI wglGetProcAddress(LPCSTR name);

// Kernel.
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
HANDLE WINAPI GetStdHandle(DWORD which);
BOOL WINAPI WriteFile(HANDLE file, const void *bytes, DWORD length, DWORD *written, void *overlapped);
[[noreturn]] void WINAPI ExitProcess(UINT status);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER *count);
// Counts per second: 5000 elapsed counts at a frequency of 10000000 are 0.5 ms.
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER *frequency);

#ifdef __cplusplus
}
#endif

// --- Raw input -------------------------------------------------------------
// The calls, records and numbers of the Raw Input API that the toolkit's
// multi-axis controller source uses (WinUser.h in the platform's
// documentation). Of the RAWINPUT union only the HID member is declared: the
// toolkit reads no raw mouse or keyboard input. The HID record starts 8 bytes
// after the header either way, at offset 32 on 64-bit Windows.

typedef unsigned short USHORT;
typedef unsigned char UCHAR;
typedef unsigned char BOOLEAN;
typedef char CHAR;
typedef CHAR *PCHAR;
typedef uint32_t ULONG;
typedef ULONG *PULONG;
typedef LONG *PLONG;
typedef USHORT *PUSHORT;
typedef struct HRAWINPUT__ *HRAWINPUT;

typedef struct tagRAWINPUTDEVICE {
    USHORT usUsagePage;
    USHORT usUsage;
    // With RIDEV_REMOVE, hwndTarget must be null or the whole registration call returns FALSE.
    DWORD dwFlags;
    HWND hwndTarget;
} RAWINPUTDEVICE;

typedef struct tagRAWINPUTHEADER {
    DWORD dwType;
    DWORD dwSize;
    HANDLE hDevice;
    WPARAM wParam;
} RAWINPUTHEADER;

typedef struct tagRAWHID {
    DWORD dwSizeHid;
    DWORD dwCount;
    // Start of dwCount reports laid end to end, each dwSizeHid bytes. Two 7-byte reports on 64-bit
    // Windows make a packet of 32 + 14 = 46 bytes, more than sizeof(RAWINPUT), so allocate by the
    // queried size.
    BYTE bRawData[1];
} RAWHID;

typedef struct tagRAWINPUT {
    RAWINPUTHEADER header;
    union {
        RAWHID hid;
    } data;
} RAWINPUT;

#define WM_INPUT_DEVICE_CHANGE 0x00FE
// lParam holds the HRAWINPUT. Read the data before passing the message to DefWindowProcA, which
// releases the buffer.
#define WM_INPUT 0x00FF
#define RIM_INPUT 0
#define RIM_INPUTSINK 1
#define GET_RAWINPUT_CODE_WPARAM(wParam) ((wParam) & 0xff)
#define RIM_TYPEMOUSE 0
#define RIM_TYPEKEYBOARD 1
#define RIM_TYPEHID 2
#define RID_INPUT 0x10000003
#define RID_HEADER 0x10000005
#define RIDI_PREPARSEDDATA 0x20000005
#define RIDEV_REMOVE 0x00000001
#define RIDEV_INPUTSINK 0x00000100
// Asks for arrival and removal messages. Devices already present are announced at registration
// too, so a caller needs no separate first scan.
#define RIDEV_DEVNOTIFY 0x00002000
#define GIDC_ARRIVAL 1
#define GIDC_REMOVAL 2

#ifdef __cplusplus
extern "C" {
#endif
// Checks every entry before changing anything, so one bad entry leaves earlier registrations
// untouched. A new entry replaces the one with the same page and usage.
BOOL WINAPI RegisterRawInputDevices(const RAWINPUTDEVICE *devices, UINT count, UINT size);
UINT WINAPI GetRegisteredRawInputDevices(RAWINPUTDEVICE *devices, UINT *count, UINT size);
// A null data pointer stores the needed size and returns 0; otherwise the result is a byte count,
// or (UINT)-1 on failure. A buffer that is too small leaves *size as it was.
UINT WINAPI GetRawInputData(HRAWINPUT input, UINT command, void *data, UINT *size, UINT header_size);
// Follows the same two-step pattern, but a buffer that is too small also gets the needed size
// written to *size.
UINT WINAPI GetRawInputDeviceInfoA(HANDLE device, UINT command, void *data, UINT *size);
#ifdef __cplusplus
}
#endif

#endif
