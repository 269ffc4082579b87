// A GL that accepts every call and does nothing with it, so that a benchmark
// of the shape generators times their own arithmetic. Built in its own
// translation unit: the compiler cannot see that the calls are empty and
// must compute every argument.
#include <GL/gl.h>

extern "C" {

void glBegin(GLenum) {}
void glEnd(void) {}
void glColor3f(GLfloat, GLfloat, GLfloat) {}
void glTexCoord2f(GLfloat, GLfloat) {}
void glNormal3f(GLfloat, GLfloat, GLfloat) {}
void glNormal3fv(const GLfloat *) {}
void glVertex3f(GLfloat, GLfloat, GLfloat) {}
void glVertex3fv(const GLfloat *) {}
void glMatrixMode(GLenum) {}
void glLoadIdentity(void) {}
void glPushMatrix(void) {}
void glPopMatrix(void) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glMultMatrixf(const GLfloat *) {}
void glFrustum(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glFrontFace(GLenum) {}
void glEnable(GLenum) {}
void glClear(GLbitfield) {}
void glLightfv(GLenum, GLenum, const GLfloat *) {}

// What the toolkit reads of the context it made: a compatibility context,
// as llvmpipe's is, with no errors.
const GLubyte *glGetString(GLenum name) {
    return name == GL_VERSION ? reinterpret_cast<const GLubyte *>("4.5 (Compatibility Profile) Mesa 22.3.6")
                              : reinterpret_cast<const GLubyte *>("");
}
void glGetIntegerv(GLenum, GLint *params) { *params = 0; }
GLenum glGetError(void) { return 0; }

}  // extern "C"
