/*
 * The teapot in an OpenGL 3.3 core context: its vertex data from
 * twTeapotVertices, placed and split into triangles on the CPU, in a buffer;
 * lit by a small shader, with the depth test. The context is a debug one,
 * and a debug callback prints every GL error the driver reports, so a clean
 * run prints nothing. Every GL function beyond 1.1 is loaded through
 * twGetProcAddress. Esc or q quits.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tarnwick.h"

static PFNGLDEBUGMESSAGECALLBACKPROC DebugMessageCallback;
static PFNGLDEBUGMESSAGEINSERTPROC DebugMessageInsert;
static PFNGLCREATESHADERPROC CreateShader;
static PFNGLSHADERSOURCEPROC ShaderSource;
static PFNGLCOMPILESHADERPROC CompileShader;
static PFNGLGETSHADERIVPROC GetShaderiv;
static PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
static PFNGLCREATEPROGRAMPROC CreateProgram;
static PFNGLATTACHSHADERPROC AttachShader;
static PFNGLLINKPROGRAMPROC LinkProgram;
static PFNGLGETPROGRAMIVPROC GetProgramiv;
static PFNGLUSEPROGRAMPROC UseProgram;
static PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
static PFNGLUNIFORM1FPROC Uniform1f;
static PFNGLGENBUFFERSPROC GenBuffers;
static PFNGLBINDBUFFERPROC BindBuffer;
static PFNGLBUFFERDATAPROC BufferData;
static PFNGLGENVERTEXARRAYSPROC GenVertexArrays;
static PFNGLBINDVERTEXARRAYPROC BindVertexArray;
static PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
static PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;

/* Every pointer, or the name of the first one missing. */
static const char *load(void) {
    struct {
        TwGLProc *slot;
        const char *name;
    } table[] = {
        {(TwGLProc *)&DebugMessageCallback, "glDebugMessageCallback"},
        {(TwGLProc *)&DebugMessageInsert, "glDebugMessageInsert"},
        {(TwGLProc *)&CreateShader, "glCreateShader"},
        {(TwGLProc *)&ShaderSource, "glShaderSource"},
        {(TwGLProc *)&CompileShader, "glCompileShader"},
        {(TwGLProc *)&GetShaderiv, "glGetShaderiv"},
        {(TwGLProc *)&GetShaderInfoLog, "glGetShaderInfoLog"},
        {(TwGLProc *)&CreateProgram, "glCreateProgram"},
        {(TwGLProc *)&AttachShader, "glAttachShader"},
        {(TwGLProc *)&LinkProgram, "glLinkProgram"},
        {(TwGLProc *)&GetProgramiv, "glGetProgramiv"},
        {(TwGLProc *)&UseProgram, "glUseProgram"},
        {(TwGLProc *)&GetUniformLocation, "glGetUniformLocation"},
        {(TwGLProc *)&Uniform1f, "glUniform1f"},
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
        if (!*table[i].slot) return table[i].name;
    }
    return NULL;
}

static int debug_messages; /* how many the callback has had, of any kind */

/* Prints the driver's error reports; its other messages (performance hints,
 * notes) and the program's own are only counted. */
static void APIENTRY debug_message(GLenum source, GLenum type, GLuint id, GLenum severity,
                                   GLsizei length, const GLchar *message, const void *user) {
    (void)source;
    (void)id;
    (void)severity;
    (void)length;
    (void)user;
    ++debug_messages;
    if (type == GL_DEBUG_TYPE_ERROR) fprintf(stderr, "modern-teapot: GL error: %s\n", message);
}

/* Installs the callback, and proves it hears the context with a marker of
 * our own: a context that is not a debug one would send it nothing. */
static int debug_setup(void) {
    DebugMessageCallback(debug_message, NULL);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS); /* each report from inside the call at fault */
    DebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 1,
                       GL_DEBUG_SEVERITY_NOTIFICATION, -1, "modern-teapot: listening");
    if (debug_messages == 0) {
        fprintf(stderr, "modern-teapot: the debug callback hears nothing\n");
        return 0;
    }
    return 1;
}

/* The camera looks down -z from 4 units away, at the teapot turned 30
 * degrees about its upright axis and tipped 25 degrees towards the camera;
 * the distances 2 to 6 fill the depth range. */
static const char *vertex_source =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 1) in vec3 normal;\n"
    "uniform float aspect; /* the window's width over its height */\n"
    "out vec3 v_normal;\n"
    "const float yaw = radians(-30.0), pitch = radians(25.0);\n"
    "const mat3 turn = mat3(1.0, 0.0, 0.0, 0.0, cos(pitch), sin(pitch), 0.0, -sin(pitch), cos(pitch))\n"
    "                * mat3(cos(yaw), 0.0, -sin(yaw), 0.0, 1.0, 0.0, sin(yaw), 0.0, cos(yaw));\n"
    "const float focal = 2.2;\n"
    "void main() {\n"
    "    vec3 p = turn * position;\n"
    "    float depth = 4.0 - p.z;\n"
    "    v_normal = turn * normal;\n"
    "    gl_Position = vec4(focal * p.x / aspect, focal * p.y, 2.0 * depth - 6.0, depth);\n"
    "}\n";

/* Ambient, diffuse and a highlight from one light above, left and in
 * front. */
static const char *fragment_source =
    "#version 330 core\n"
    "in vec3 v_normal;\n"
    "out vec4 frag_colour;\n"
    "const vec3 light = normalize(vec3(-0.5, 0.8, 0.6));\n"
    "const vec3 halfway = normalize(light + vec3(0.0, 0.0, 1.0));\n"
    "void main() {\n"
    "    vec3 n = normalize(v_normal);\n"
    "    float diffuse = max(dot(n, light), 0.0);\n"
    "    float highlight = pow(max(dot(n, halfway), 0.0), 40.0);\n"
    "    vec3 colour = vec3(0.8, 0.5, 0.25) * (0.15 + 0.85 * diffuse) + vec3(0.4 * highlight);\n"
    "    frag_colour = vec4(colour, 1.0);\n"
    "}\n";

static GLuint compile(GLenum kind, const char *source) {
    GLuint shader = CreateShader(kind);
    GLint ok = 0;
    ShaderSource(shader, 1, &source, NULL);
    CompileShader(shader);
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        GetShaderInfoLog(shader, sizeof log, NULL, log);
        fprintf(stderr, "modern-teapot: shader: %s\n", log);
        return 0;
    }
    return shader;
}

static GLint aspect_uniform; /* the location of the shader's aspect */

static int program_setup(void) {
    GLuint program, vertex, fragment;
    GLint linked = 0;
    vertex = compile(GL_VERTEX_SHADER, vertex_source);
    fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
    if (!vertex || !fragment) return 0;
    program = CreateProgram();
    AttachShader(program, vertex);
    AttachShader(program, fragment);
    LinkProgram(program);
    GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        fprintf(stderr, "modern-teapot: the program did not link\n");
        return 0;
    }
    UseProgram(program);
    aspect_uniform = GetUniformLocation(program, "aspect");
    return 1;
}

/* Puts the vertex data of twTeapotVertices(size, v, ...) where twTeapot
 * draws it: patch p, vertices 196p to 196p + 195, turned and mirrored as
 * docs/api.md ("The teapot's placement") says. */
static void place_teapot(float *v, float size) {
    const float ty = (float)(size * 0.5f * -1.575);
    for (int p = 0; p < 32; ++p) {
        const int side = p >= 20 && p < 28; /* the handle and the spout */
        const int turns = side ? 0 : p % 4;
        const float mirror = side && p % 2 ? -1.0f : 1.0f;
        for (int i = 196 * p; i < 196 * (p + 1); ++i) {
            for (int a = 0; a < 6; a += 3) { /* the position, then the normal */
                float *c = v + 8 * i + a;
                float x = c[0], up = c[2], z = -mirror * c[1];
                for (int t = 0; t < turns; ++t) { /* a quarter turn about y */
                    const float w = x;
                    x = z;
                    z = -w;
                }
                c[0] = x;
                c[1] = a == 0 ? up + ty : up;
                c[2] = z;
            }
        }
    }
}

/* Quad q, corners 4q to 4q + 3 of `quads`, as the triangles 4q, 4q + 1,
 * 4q + 2 and 4q, 4q + 2, 4q + 3: six vertices of `out` a quad. */
static void split_quads(const float *quads, int vertices, float *out) {
    static const int corner[6] = {0, 1, 2, 0, 2, 3};
    for (int q = 0; q < vertices / 4; ++q)
        for (int k = 0; k < 6; ++k)
            memcpy(out + 8 * (6 * q + k), quads + 8 * (4 * q + corner[k]), 8 * sizeof(float));
}

static int triangle_vertices; /* what draw draws */

/* The teapot of size 1 in a buffer, 8 floats a vertex: the position at
 * attribute 0, the normal at 1 (the texture coordinate goes unused). */
static int teapot_setup(void) {
    const int n = twTeapotVertices(1.0f, NULL, 0);
    float *quads = malloc(sizeof(float) * 8 * (size_t)n);
    float *triangles = malloc(sizeof(float) * 8 * (size_t)(n / 4 * 6));
    GLuint array, buffer;
    if (!quads || !triangles) {
        fprintf(stderr, "modern-teapot: out of memory\n");
        return 0;
    }
    twTeapotVertices(1.0f, quads, 8 * n);
    place_teapot(quads, 1.0f);
    split_quads(quads, n, triangles);
    triangle_vertices = n / 4 * 6;

    /* A core context draws nothing without a vertex array bound. */
    GenVertexArrays(1, &array);
    BindVertexArray(array);
    GenBuffers(1, &buffer);
    BindBuffer(GL_ARRAY_BUFFER, buffer);
    BufferData(GL_ARRAY_BUFFER, sizeof(float) * 8 * (size_t)triangle_vertices, triangles, GL_STATIC_DRAW);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (const void *)0);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (const void *)(3 * sizeof(float)));
    EnableVertexAttribArray(0);
    EnableVertexAttribArray(1);
    free(quads);
    free(triangles);
    return 1;
}

static void draw(void) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, triangle_vertices);
    twSwapBuffers();
}

static void resize(int width, int height) {
    glViewport(0, 0, width, height);
    Uniform1f(aspect_uniform, (float)width / (float)(height > 0 ? height : 1));
}

static void key(int code, int x, int y) {
    (void)x;
    (void)y;
    if (code == 27 || code == 'q') twQuit();
}

int main(int argc, char **argv) {
    const char *missing;
    twInit(&argc, argv);
    twSetWindowSize(640, 480);
    twSetDisplayMode(TW_MODE_DOUBLE | TW_MODE_DEPTH);
    twSetContextVersion(3, 3);
    twSetContextFlags(TW_CONTEXT_CORE | TW_CONTEXT_DEBUG);
    twOpenWindow("tarnwick modern teapot"); /* that context, or the process ends */
    missing = load();
    if (missing) {
        fprintf(stderr, "modern-teapot: no %s\n", missing);
        return 1;
    }
    if (!debug_setup() || !program_setup() || !teapot_setup()) return 1;
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    twOnDraw(draw);
    twOnResize(resize);
    twOnKey(key);
    twRun();
    return 0;
}
