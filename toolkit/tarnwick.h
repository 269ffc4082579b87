/*
 * Tarnwick: one OpenGL window, its callbacks, a few queries, and solid shapes.
 *
 * Usage, in this order:
 *   twInit(&argc, argv);                    registers the window class, or opens the display
 *   twSetWindowSize(w, h);                  optional: client size (default 256 x 256)
 *   twSetDisplayMode(TW_MODE_DOUBLE | ...); optional: framebuffer features
 *   twSetContextVersion(3, 3); ...          optional: a GL version, profile and flags
 *   twOpenWindow("title");                  window shown, GL context current
 *   twOnDraw(draw); twOnResize(resize); ... register callbacks; draw is mandatory
 *   twRun();                                returns after twQuit() or window destruction
 *
 * Callbacks are plain function pointers with integer arguments and no user data.
 * A null slot drops its event. They run on the thread that calls twRun, inside
 * event dispatch or nested inside twOpenWindow, twFullscreen and
 * twResizeWindow, which deliver the window's new size before they return (on
 * X11 within a bounded wait for the window manager). Drawing happens only in
 * the main loop, never while an event is handled; a redraw request is
 * coalesced into one call of the draw callback. docs/api.md is the reference.
 *
 * Errors: nothing returns an error code. A condition the toolkit cannot go on
 * from writes one fixed message to standard error and ends the process with
 * status 1.
 *
 * Shapes draw into the current context as immediate-mode GL_QUADS with
 * normals and texture coordinates; they must be called outside glBegin/glEnd.
 * In a core, forward-compatible or ES context, which has no immediate mode,
 * they draw nothing.
 *
 * This header is platform-neutral: it names no window-system or GL type. The
 * same program builds for Windows (Win32 and WGL) and for X11 with GLX.
 */
#ifndef TARNWICK_H
#define TARNWICK_H

/* The library's version; the build refuses to configure when it differs from
 * the project's. */
#define TW_VERSION_MAJOR 0
#define TW_VERSION_MINOR 2
#define TW_VERSION_PATCH 0

#ifdef __cplusplus
extern "C" {
#endif

/* Display-mode bits for twSetDisplayMode. */
#define TW_MODE_INDEX       0x001
#define TW_MODE_DOUBLE      0x002
#define TW_MODE_ACCUM       0x004
#define TW_MODE_ALPHA       0x008
#define TW_MODE_DEPTH       0x010
#define TW_MODE_STENCIL     0x020
#define TW_MODE_STEREO      0x040
#define TW_MODE_MULTISAMPLE 0x100
#define TW_MODE_SRGB        0x200

/* Query keys for twQuery. Keys 0 and 1 are the outer frame's corner, 2 and 3
 * the client area's size: not the same rectangle. */
#define TWQ_WIN_X           0
#define TWQ_WIN_Y           1
#define TWQ_WIN_WIDTH       2
#define TWQ_WIN_HEIGHT      3
#define TWQ_COLOR_BITS      4
#define TWQ_STENCIL_BITS    5
#define TWQ_DEPTH_BITS      6
#define TWQ_RED_BITS        7
#define TWQ_GREEN_BITS      8
#define TWQ_BLUE_BITS       9
#define TWQ_ALPHA_BITS      10
#define TWQ_DOUBLE_BUFFERED 11
#define TWQ_RGBA            12
#define TWQ_SAMPLES         13
#define TWQ_RESERVED_14     14
#define TWQ_SRGB            15
#define TWQ_RESERVED_16     16
#define TWQ_SCREEN_WIDTH    17
#define TWQ_SCREEN_HEIGHT   18
#define TWQ_DISPLAY_MODE    19
#define TWQ_INIT_X          20
#define TWQ_INIT_Y          21
#define TWQ_INIT_WIDTH      22
#define TWQ_INIT_HEIGHT     23
#define TWQ_ELAPSED_MS      24
#define TWQ_CONTENT_SCALE   25  /* the window's screen scale in percent: 100 at 96 dpi */
#define TWQ_WINDOW_OPEN     26  /* 1 while the window exists: 0 before it opens and once it is gone */
/* The GL context as it reports itself (0 while there is none): its version,
 * its profile (TW_CONTEXT_CORE, TW_CONTEXT_COMPAT or TW_CONTEXT_ES) and its
 * flags (TW_CONTEXT_FORWARD, TW_CONTEXT_DEBUG, TW_CONTEXT_NO_ERROR). */
#define TWQ_CONTEXT_MAJOR   27
#define TWQ_CONTEXT_MINOR   28
#define TWQ_CONTEXT_PROFILE 29
#define TWQ_CONTEXT_FLAGS   30
#define TWQ_FULLSCREEN      31  /* 1 while fullscreen */

/* Context flags for twSetContextFlags: at most one profile, and any of the
 * three flags, which have the bit values of GL_CONTEXT_FLAGS. */
#define TW_CONTEXT_FORWARD  0x01 /* forward-compatible: no deprecated features */
#define TW_CONTEXT_DEBUG    0x02 /* a debug context */
#define TW_CONTEXT_NO_ERROR 0x08 /* GL errors are not reported */
#define TW_CONTEXT_CORE     0x10 /* the core profile */
#define TW_CONTEXT_COMPAT   0x20 /* the compatibility profile */
#define TW_CONTEXT_ES       0x40 /* OpenGL ES */

/* Special key codes (256 and above go to the special-key callbacks). */
#define TW_KEY_HOME      0xFF50
#define TW_KEY_LEFT      0xFF51
#define TW_KEY_UP        0xFF52
#define TW_KEY_RIGHT     0xFF53
#define TW_KEY_DOWN      0xFF54
#define TW_KEY_PAGE_UP   0xFF55
#define TW_KEY_PAGE_DOWN 0xFF56
#define TW_KEY_END       0xFF57
#define TW_KEY_F1        0xFFBE
#define TW_KEY_F2        0xFFBF
#define TW_KEY_F3        0xFFC0
#define TW_KEY_F4        0xFFC1
#define TW_KEY_F5        0xFFC2
#define TW_KEY_F6        0xFFC3
#define TW_KEY_F7        0xFFC4
#define TW_KEY_F8        0xFFC5
#define TW_KEY_F9        0xFFC6
#define TW_KEY_F10       0xFFC7
#define TW_KEY_F11       0xFFC8
#define TW_KEY_F12       0xFFC9

/* Modifier bits reported by twModifiers. There is no bit 2. */
#define TW_MOD_SHIFT 1
#define TW_MOD_CTRL  4
#define TW_MOD_ALT   8

/* Mouse buttons and button states. */
#define TW_LEFT_BUTTON   0
#define TW_MIDDLE_BUTTON 1
#define TW_RIGHT_BUTTON  2
#define TW_UP   0
#define TW_DOWN 1
/* The side buttons, reported through twOnSideButton only. */
#define TW_BACK_BUTTON    3
#define TW_FORWARD_BUTTON 4

typedef void (*TwDrawFn)(void);
typedef void (*TwResizeFn)(int width, int height);
typedef void (*TwKeyFn)(int key, int x, int y);
typedef void (*TwButtonFn)(int button, int state, int x, int y);
typedef void (*TwMotionFn)(int x, int y);
typedef void (*TwVisibilityFn)(int visible);
typedef void (*TwIdleFn)(void);
typedef void (*TwDofFn)(int x, int y, int z);
typedef void (*TwDofButtonFn)(int button, int state);
/* delta: the platform's wheel units, 120 per notch, signed; positive when the
 * wheel turns away from the user. x, y: the pointer in client coordinates. */
typedef void (*TwWheelFn)(int delta, int x, int y);
/* codepoint: one Unicode scalar value, 1 to 0x10FFFF, never a surrogate. */
typedef void (*TwCharFn)(unsigned int codepoint);
typedef void (*TwFocusFn)(int focused);
typedef void (*TwEnterFn)(int entered);
typedef void (*TwCloseFn)(void);

/* Configuration and window. */
void twInit(int *argc, char **argv);       /* reads neither argument */
void twSetWindowSize(int width, int height);
void twSetDisplayMode(int mode);
/* The GL context to create, before twOpenWindow: the least version wanted
 * (0, 0, the default: the platform's choice) and the TW_CONTEXT_* flags
 * (default 0). With both at their defaults the context is the platform's
 * classic one; a request the platform refuses is fatal. */
void twSetContextVersion(int major, int minor);
void twSetContextFlags(int flags);
void twOpenWindow(const char *title);      /* returns only on success */

/* Callback registry: each setter only stores the pointer; null empties it. */
void twOnDraw(TwDrawFn fn);
void twOnResize(TwResizeFn fn);
/* Key callbacks get a key code below 256 (twOnKey, twOnKeyUp) or a TW_KEY_*
 * code (twOnSpecial, twOnSpecialUp), and the pointer's position in client
 * coordinates when the key was pressed or released (it may lie outside the
 * client area). A held key repeats its press; its release comes once. */
void twOnKey(TwKeyFn fn);
void twOnKeyUp(TwKeyFn fn);
void twOnSpecial(TwKeyFn fn);
void twOnSpecialUp(TwKeyFn fn);
void twOnButton(TwButtonFn fn);
void twOnDrag(TwMotionFn fn);              /* motion with the left, middle or right button held */
void twOnHover(TwMotionFn fn);             /* motion with none of them held */
/* One call per turn of the vertical wheel, as the platform reports it (see
 * TwWheelFn). With no wheel callback the platform's default handling runs. */
void twOnWheel(TwWheelFn fn);
/* Typed text, one call per character, whatever the keyboard layout, in
 * addition to the key callbacks; a character outside the Basic Multilingual
 * Plane arrives once, as its own code point. Control characters come too
 * (8 Backspace, 9 Tab, 13 Enter, 27 Esc, 1 to 26 for Ctrl+A to Ctrl+Z);
 * Alt+key combinations give none (AltGr characters do). It runs in the main loop as the
 * character is taken from the queue, never nested inside another toolkit
 * operation. */
void twOnChar(TwCharFn fn);
/* 1 when the window is shown or restored from minimised, 0 when it is hidden
 * or minimised. Drawing goes on while minimised. */
void twOnVisibility(TwVisibilityFn fn);
void twOnIdle(TwIdleFn fn);
/* 1 when the window gains the keyboard focus, 0 when it loses it. Every key
 * still held when the focus goes gets its release callback first, whether or
 * not a focus callback is registered. */
void twOnFocus(TwFocusFn fn);
/* 1 when the pointer enters the client area, 0 when it leaves it. */
void twOnEnter(TwEnterFn fn);
/* The user asked to close the window (its close box, Alt+F4, the window
 * manager). With a close callback registered the window stays open and the
 * loop goes on: the callback decides, and twQuit ends the loop. With none the
 * window is destroyed and twRun returns. */
void twOnClose(TwCloseFn fn);
/* The horizontal wheel, as twOnWheel: 120 per notch, positive to the right. */
void twOnHWheel(TwWheelFn fn);
/* The back and forward side buttons (TW_BACK_BUTTON, TW_FORWARD_BUTTON),
 * with the state and position as twOnButton. */
void twOnSideButton(TwButtonFn fn);
/* Six-degree-of-freedom devices (multi-axis controllers, "3D mice"), while
 * the window has the focus: a move reads x right, y up, z into the screen; a
 * turn is about those same axes. Readings are in the device's own units, 0 at
 * rest; a report calls move and turn only for the axes it carries. Buttons
 * count from 0; the button callback hears each change, state TW_DOWN or
 * TW_UP. */
void twOnDofMove(TwDofFn fn);
void twOnDofTurn(TwDofFn fn);
void twOnDofButton(TwDofButtonFn fn);

/* Main loop. */
void twRun(void);                          /* until twQuit or window destruction */
void twPollEvents(void);                   /* one pass of the loop */
void twQuit(void);
void twRequestRedraw(void);
int twSwapBuffers(void);                   /* nonzero on success */
/* Frames between swaps (0: none; negative: late swaps tear, where the
 * platform offers that). Nonzero when the platform took it; 0 where it has
 * no swap control, or before the window opens. */
int twSwapInterval(int interval);

/* GL function loading: any GL function of the toolkit's context by name,
 * GL 1.1 functions included; null for a null name, while there is no
 * context, and for an unknown name where the platform can tell (WGL). GLX
 * hands out a function for any gl name, whether the driver has it or not
 * (docs/api.md). */
typedef void (*TwGLProc)(void);
TwGLProc twGetProcAddress(const char *name);

/* Input state and queries. */
int twModifiers(void);                     /* as of the last key or button event */
/* Of the key event being delivered (called inside a key callback) or else
 * the last one: whether the press is an auto-repeat of a held key, and the
 * key's position on the keyboard whatever the layout, as its USB HID usage
 * (keyboard page: 4 for the key that types 'a' on a US layout, 0x14 for its
 * 'q', 0xE1 left Shift; docs/api.md has the table), 0 when unknown. */
int twKeyRepeat(void);
int twPhysicalKey(void);
/* Nonzero while a key delivered with this toolkit code is down, as the key
 * callbacks have been told (a release at focus loss included). */
int twKeyHeld(int code);
int twQuery(int key);                      /* 0 for an unknown key */
/* Seconds from the platform's monotonic high-resolution counter, counted
 * from the first call, as TWQ_ELAPSED_MS counts from its first query. */
double twTime(void);

/* Placement. */
void twFullscreen(void);                   /* borderless and topmost on the primary screen */
int twResizeWindow(int width, int height); /* client size; leaves fullscreen first */

/* Shapes. */
void twSphere(float radius, int slices, int stacks);
void twTorus(float tube_radius, float ring_radius, int sides, int rings);
void twCone(float base, float height, int slices, int stacks);
void twCube(float size);
void twTeapot(float size);                 /* clockwise front faces; needs one free modelview level */

/* Shapes as vertex data, for a context without immediate mode (core profile,
 * OpenGL ES). Each vertex is 8 floats: position x y z, normal x y z, texture
 * s t, numbered as the drawing operations above issue them, 4 a quad; draw
 * quad q as the triangles 4q+0 4q+1 4q+2 and 4q+0 4q+2 4q+3. capacity counts
 * floats. The result is the number of vertices the shape needs (INT_MAX if
 * more); they are written only when out is not null and capacity is at least
 * 8 times that, otherwise nothing is. twTeapotVertices gives each patch in
 * its modelling frame: docs/api.md has the placement twTeapot's matrices make. */
int twSphereVertices(float radius, int slices, int stacks, float *out, int capacity);
int twTorusVertices(float tube_radius, float ring_radius, int sides, int rings, float *out, int capacity);
int twConeVertices(float base, float height, int slices, int stacks, float *out, int capacity);
int twCubeVertices(float size, float *out, int capacity);
int twTeapotVertices(float size, float *out, int capacity);

#ifdef __cplusplus
}
#endif

#endif
