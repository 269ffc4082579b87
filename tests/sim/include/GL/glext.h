// Simulated GL extension constants: the two capabilities beyond 1.1, and
// the types and function shapes of GL 2.0 to 3.0 that a core-profile
// program loads through twGetProcAddress (examples/triangle).
#ifndef TARNWICK_SIM_GLEXT_H
#define TARNWICK_SIM_GLEXT_H
#include <stddef.h>

// Adds the numbers and function-pointer types a program needs to call post-1.1 GL through
// addresses looked up at run time. The GL scalar types come from gl.h, which must be included
// first because this header pulls in stddef.h alone. A typical path compiles two shaders, links
// them into a program, fills a buffer, describes its layout in a vertex array and draws.
#define GL_MULTISAMPLE 0x809D
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#define GL_ARRAY_BUFFER 0x8892
#define GL_STATIC_DRAW 0x88E4
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_VERTEX_SHADER 0x8B31
#define GL_COMPILE_STATUS 0x8B81
#define GL_LINK_STATUS 0x8B82

typedef char GLchar;
typedef ptrdiff_t GLsizeiptr;
typedef GLuint (*PFNGLCREATESHADERPROC)(GLenum type);
typedef void (*PFNGLSHADERSOURCEPROC)(GLuint shader, GLsizei count, const GLchar *const *string,
                                      const GLint *length);
typedef void (*PFNGLCOMPILESHADERPROC)(GLuint shader);
// Compiling returns nothing, so success is read here with GL_COMPILE_STATUS; a result of GL_FALSE
// means the info log is worth reading.
typedef void (*PFNGLGETSHADERIVPROC)(GLuint shader, GLenum name, GLint *params);
typedef void (*PFNGLGETSHADERINFOLOGPROC)(GLuint shader, GLsizei size, GLsizei *length, GLchar *log);
typedef GLuint (*PFNGLCREATEPROGRAMPROC)(void);
typedef void (*PFNGLATTACHSHADERPROC)(GLuint program, GLuint shader);
// A binding takes effect at the next link, so it has to come before glLinkProgram.
typedef void (*PFNGLBINDATTRIBLOCATIONPROC)(GLuint program, GLuint index, const GLchar *name);
typedef void (*PFNGLLINKPROGRAMPROC)(GLuint program);
typedef void (*PFNGLGETPROGRAMIVPROC)(GLuint program, GLenum name, GLint *params);
typedef void (*PFNGLUSEPROGRAMPROC)(GLuint program);
typedef void (*PFNGLGENBUFFERSPROC)(GLsizei n, GLuint *buffers);
typedef void (*PFNGLBINDBUFFERPROC)(GLenum target, GLuint buffer);
typedef void (*PFNGLBUFFERDATAPROC)(GLenum target, GLsizeiptr size, const void *data, GLenum usage);
typedef void (*PFNGLGENVERTEXARRAYSPROC)(GLsizei n, GLuint *arrays);
typedef void (*PFNGLBINDVERTEXARRAYPROC)(GLuint array);
// With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into that buffer, not an
// address.
typedef void (*PFNGLVERTEXATTRIBPOINTERPROC)(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                             GLsizei stride, const void *pointer);
typedef void (*PFNGLENABLEVERTEXATTRIBARRAYPROC)(GLuint index);
#endif
