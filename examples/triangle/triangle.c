/*
 * A triangle in an OpenGL 3.3 core context: two shaders, a vertex buffer and
 * a vertex array, every GL function beyond 1.1 loaded through
 * twGetProcAddress. Esc or q quits.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <stdio.h>

#include "tarnwick.h"

/* Opens a window, fills the file-scope function pointers, builds the program and vertex state
   once, then hands control to the toolkit's loop through three callbacks. The order matters: load
   needs the window's context, and setup calls through the pointers that load has filled. setup
   leaves the program and vertex array bound, so draw needs no handles. A missing function, or a
   failed compile or link, ends main with status 1 before the loop starts. */
static PFNGLCREATESHADERPROC CreateShader;
static PFNGLSHADERSOURCEPROC ShaderSource;
static PFNGLCOMPILESHADERPROC CompileShader;
static PFNGLGETSHADERIVPROC GetShaderiv;
static PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
static PFNGLCREATEPROGRAMPROC CreateProgram;
static PFNGLATTACHSHADERPROC AttachShader;
static PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
static PFNGLLINKPROGRAMPROC LinkProgram;
static PFNGLGETPROGRAMIVPROC GetProgramiv;
static PFNGLUSEPROGRAMPROC UseProgram;
static PFNGLGENBUFFERSPROC GenBuffers;
static PFNGLBINDBUFFERPROC BindBuffer;
static PFNGLBUFFERDATAPROC BufferData;
static PFNGLGENVERTEXARRAYSPROC GenVertexArrays;
static PFNGLBINDVERTEXARRAYPROC BindVertexArray;
static PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
static PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;

/* Every pointer, or the name of the first one missing. */
static const char *load(void) {
    /* The casts let one table fill pointers of different types. A further GL function needs both a
       static above and a row here. */
    struct {
        TwGLProc *slot;
        const char *name;
    } table[] = {
        {(TwGLProc *)&CreateShader, "glCreateShader"},
        {(TwGLProc *)&ShaderSource, "glShaderSource"},
        {(TwGLProc *)&CompileShader, "glCompileShader"},
        {(TwGLProc *)&GetShaderiv, "glGetShaderiv"},
        {(TwGLProc *)&GetShaderInfoLog, "glGetShaderInfoLog"},
        {(TwGLProc *)&CreateProgram, "glCreateProgram"},
        {(TwGLProc *)&AttachShader, "glAttachShader"},
        {(TwGLProc *)&BindAttribLocation, "glBindAttribLocation"},
        {(TwGLProc *)&LinkProgram, "glLinkProgram"},
        {(TwGLProc *)&GetProgramiv, "glGetProgramiv"},
        {(TwGLProc *)&UseProgram, "glUseProgram"},
        {(TwGLProc *)&GenBuffers, "glGenBuffers"},
        {(TwGLProc *)&BindBuffer, "glBindBuffer"},
        {(TwGLProc *)&BufferData, "glBufferData"},
        {(TwGLProc *)&GenVertexArrays, "glGenVertexArrays"},
        {(TwGLProc *)&BindVertexArray, "glBindVertexArray"},
        {(TwGLProc *)&VertexAttribPointer, "glVertexAttribPointer"},
        {(TwGLProc *)&EnableVertexAttribArray, "glEnableVertexAttribArray"},
    };
    size_t i;
    for (i = 0; i < sizeof table / sizeof table[0]; ++i) {
        *table[i].slot = twGetProcAddress(table[i].name);
        /* Stopping here leaves the later pointers null, so none may be called through unless load
           returned NULL. */
        if (!*table[i].slot) return table[i].name;
    }
    return NULL;
}

/* Positions pass through as clip coordinates, with no matrix: in a 640 x 480 viewport the corner
   (-0.6, -0.5) lands at pixel (128, 120) from the lower left. */
static const char *vertex_source =
    "#version 330 core\n"
    "in vec2 position;\n"
    "in vec3 colour;\n"
    "out vec3 v_colour;\n"
    "void main() {\n"
    "    v_colour = colour;\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "}\n";

static const char *fragment_source =
    "#version 330 core\n"
    "in vec3 v_colour;\n"
    "out vec4 frag_colour;\n"
    "void main() { frag_colour = vec4(v_colour, 1.0); }\n";

/* Returns 0 on failure, which GL never uses as a shader's name, so the caller can test for it. */
static GLuint compile(GLenum kind, const char *source) {
    GLuint shader = CreateShader(kind);
    GLint ok = 0;
    ShaderSource(shader, 1, &source, NULL);
    CompileShader(shader);
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        /* GL cuts the log to fit this size, terminator included. */
        char log[1024];
        GetShaderInfoLog(shader, sizeof log, NULL, log);
        fprintf(stderr, "triangle: shader: %s\n", log);
        return 0;
    }
    return shader;
}

/* Corners counter-clockwise, each with its colour: x, y, r, g, b. */
static const float corners[] = {
    -0.6f, -0.5f, 1.0f, 0.0f, 0.0f,
     0.6f, -0.5f, 0.0f, 1.0f, 0.0f,
     0.0f,  0.6f, 0.0f, 0.0f, 1.0f,
};

static int setup(void) {
    GLuint program, vertex, fragment, buffer, array;
    GLint linked = 0;
    vertex = compile(GL_VERTEX_SHADER, vertex_source);
    fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
    /* Tested only after both compiles, so one run reports the errors of both shaders. */
    if (!vertex || !fragment) return 0;
    program = CreateProgram();
    AttachShader(program, vertex);
    AttachShader(program, fragment);
    /* Bindings take effect at the next link, so they precede LinkProgram; 0 and 1 must match the
       attribute indices used below. */
    BindAttribLocation(program, 0, "position");
    BindAttribLocation(program, 1, "colour");
    LinkProgram(program);
    GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        fprintf(stderr, "triangle: the program did not link\n");
        return 0;
    }
    UseProgram(program);

    /* A core context draws nothing without a vertex array bound. */
    GenVertexArrays(1, &array);
    BindVertexArray(array);
    GenBuffers(1, &buffer);
    BindBuffer(GL_ARRAY_BUFFER, buffer);
    BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    /* The last argument is a byte offset into the buffer bound at this call, so BindBuffer comes
       first. A corner spans 5 floats, 20 bytes, with its colour at byte 8; the second corner's
       colour is thus at 28. */
    VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), (const void *)0);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), (const void *)(2 * sizeof(float)));
    EnableVertexAttribArray(0);
    EnableVertexAttribArray(1);
    return 1;
}

static void draw(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    twSwapBuffers();
}

/* The triangle stretches with the window, since nothing corrects for the aspect ratio. */
static void resize(int width, int height) { glViewport(0, 0, width, height); }

static void key(int code, int x, int y) {
    (void)x;
    (void)y;
    /* 27 is the ASCII code of Esc; a capital Q does not match. */
    if (code == 27 || code == 'q') twQuit();
}

int main(int argc, char **argv) {
    const char *missing;
    twInit(&argc, argv);
    twSetWindowSize(640, 480);
    twSetDisplayMode(TW_MODE_DOUBLE);
    twSetContextVersion(3, 3);
    twSetContextFlags(TW_CONTEXT_CORE);
    twOpenWindow("tarnwick triangle"); /* a 3.3 core context, or the process ends */
    missing = load();
    if (missing) {
        fprintf(stderr, "triangle: no %s\n", missing);
        return 1;
    }
    if (!setup()) return 1;
    /* Registered once setup has succeeded, so draw finds its state in place. */
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    twRun();
    return 0;
}
