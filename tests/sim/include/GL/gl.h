// Simulated OpenGL 1.1: the immediate-mode subset the shapes and the demo use,
// and the queries the toolkit reads a context with.
#ifndef TARNWICK_SIM_GL_H
#define TARNWICK_SIM_GL_H

// Gives the tests a slice of immediate-mode OpenGL with C linkage. Geometry flows through glBegin,
// then the current colour, texture coordinate and normal, then a vertex call that picks those
// values up, and finally glEnd. The matrix calls change the stack last chosen with glMatrixMode.
// State lives in the current context instead of an argument, so the order of calls decides the
// result.
typedef unsigned int GLenum;
typedef unsigned char GLubyte;
typedef unsigned int GLbitfield;
typedef unsigned int GLuint;
typedef unsigned char GLboolean;
typedef float GLclampf;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef double GLdouble;

#define GL_FALSE 0
#define GL_TRUE 1
#define GL_TRIANGLES 0x0004
#define GL_QUADS 0x0007
#define GL_FLOAT 0x1406
#define GL_CW 0x0900
#define GL_CCW 0x0901
#define GL_CULL_FACE 0x0B44
#define GL_LIGHTING 0x0B50
#define GL_DEPTH_TEST 0x0B71
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_LIGHT0 0x4000
#define GL_POSITION 0x1203
#define GL_DEPTH_BUFFER_BIT 0x00000100
// Mask bits are ORed for glClear: 0x4000 | 0x0100 is 0x4100. GL_LIGHT0 has the same number as this
// bit, but the two go to different parameters.
#define GL_COLOR_BUFFER_BIT 0x00004000
#define GL_NO_ERROR 0
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_OPERATION 0x0502
#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03

#ifdef __cplusplus
extern "C" {
#endif
void glBegin(GLenum mode);
void glEnd(void);
void glColor3f(GLfloat r, GLfloat g, GLfloat b);
void glTexCoord2f(GLfloat s, GLfloat t);
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glNormal3fv(const GLfloat *v);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3fv(const GLfloat *v);
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glPushMatrix(void);
void glPopMatrix(void);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);
// Takes sixteen floats in column-major order, so a translation sits in m[12], m[13] and m[14].
void glMultMatrixf(const GLfloat *m);
void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val,
               GLdouble far_val);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glFrontFace(GLenum mode);
void glEnable(GLenum capability);
void glClear(GLbitfield mask);
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);
void glLightfv(GLenum light, GLenum name, const GLfloat *params);
const GLubyte *glGetString(GLenum name);
void glGetIntegerv(GLenum name, GLint *params);
// In OpenGL, reading an error also clears it, so check right after the call in question.
GLenum glGetError(void);
#ifdef __cplusplus
}
#endif

#endif
