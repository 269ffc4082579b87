// The shapes' GL streams, one hash a case: every call's name and the bits of
// every argument, in order. The program is linked with the shape objects
// alone and no opengl32, and defines the import slots (__imp_glBegin, ...)
// that the shapes call GL through: a GL function it does not record is a
// link error, not a call that escapes the hash. Built by each compiler and
// at each optimisation level, the printed lines must be the same.
//
// Each line: "CASE calls N hash H", then "cases N".
//
// The program also holds each case's vertex data (twSphereVertices, ...) to
// the corners the stream carried: every vertex call's position with the
// normal and texture coordinate current at it, bit for bit. A difference
// ends it with status 1 and a line on standard error, so that every build
// whose stream is checked has its vertex data checked with it.
#include <GL/gl.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tarnwick.h"

namespace {

uint64_t stream_hash;
unsigned long stream_calls;

// FNV-1a, 64 bits.
void mix_byte(unsigned char byte) {
    stream_hash ^= byte;
    stream_hash *= 0x100000001b3ull;
}

void mix_u32(uint32_t value) {
    for (int i = 0; i < 4; ++i) mix_byte(static_cast<unsigned char>(value >> (8 * i)));
}

void mix_float(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    mix_u32(bits);
}

void mix_call(const char *name) {
    ++stream_calls;
    for (; *name; ++name) mix_byte(static_cast<unsigned char>(*name));
    mix_byte(0);
}

// The corners as the stream gives them, in the vertex data's layout.
const int kMaxCorners = 9600;  // the largest case, twTorus(2, 0.5, 40, 60)
float stream_corners[kMaxCorners * 8];
int stream_corner_count;
float current_normal[3], current_tex[2];

void set_normal(const GLfloat *v) { memcpy(current_normal, v, sizeof current_normal); }

void add_corner(const GLfloat *position) {
    if (stream_corner_count < kMaxCorners) {
        float *c = stream_corners + 8 * stream_corner_count;
        memcpy(c, position, 3 * sizeof(float));
        memcpy(c + 3, current_normal, sizeof current_normal);
        memcpy(c + 6, current_tex, sizeof current_tex);
    }
    ++stream_corner_count;
}

void APIENTRY stream_begin(GLenum mode) { mix_call("glBegin"); mix_u32(mode); }
void APIENTRY stream_end(void) { mix_call("glEnd"); }
void APIENTRY stream_color3f(GLfloat r, GLfloat g, GLfloat b) { mix_call("glColor3f"); mix_float(r); mix_float(g); mix_float(b); }
void APIENTRY stream_normal3f(GLfloat x, GLfloat y, GLfloat z) {
    mix_call("glNormal3f"); mix_float(x); mix_float(y); mix_float(z);
    const GLfloat v[3] = {x, y, z};
    set_normal(v);
}
void APIENTRY stream_normal3fv(const GLfloat *v) { mix_call("glNormal3fv"); mix_float(v[0]); mix_float(v[1]); mix_float(v[2]); set_normal(v); }
void APIENTRY stream_tex_coord2f(GLfloat s, GLfloat t) {
    mix_call("glTexCoord2f"); mix_float(s); mix_float(t);
    current_tex[0] = s;
    current_tex[1] = t;
}
void APIENTRY stream_vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    mix_call("glVertex3f"); mix_float(x); mix_float(y); mix_float(z);
    const GLfloat v[3] = {x, y, z};
    add_corner(v);
}
void APIENTRY stream_vertex3fv(const GLfloat *v) { mix_call("glVertex3fv"); mix_float(v[0]); mix_float(v[1]); mix_float(v[2]); add_corner(v); }
void APIENTRY stream_matrix_mode(GLenum mode) { mix_call("glMatrixMode"); mix_u32(mode); }
void APIENTRY stream_push_matrix(void) { mix_call("glPushMatrix"); }
void APIENTRY stream_pop_matrix(void) { mix_call("glPopMatrix"); }
void APIENTRY stream_translatef(GLfloat x, GLfloat y, GLfloat z) { mix_call("glTranslatef"); mix_float(x); mix_float(y); mix_float(z); }
void APIENTRY stream_rotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    mix_call("glRotatef"); mix_float(a); mix_float(x); mix_float(y); mix_float(z);
}
void APIENTRY stream_scalef(GLfloat x, GLfloat y, GLfloat z) { mix_call("glScalef"); mix_float(x); mix_float(y); mix_float(z); }

struct Case {
    const char *name;
    void (*draw)();
    int (*vertices)(float *out, int capacity);
};

// The demo's five calls first, then other sizes and resolutions: coarse and
// fine grids, odd counts, tiny, huge and negative sizes.
const Case stream_cases[] = {
    {"twTorus(0.3, 1, 16, 24)", [] { twTorus(0.3f, 1.0f, 16, 24); },
     [](float *o, int c) { return twTorusVertices(0.3f, 1.0f, 16, 24, o, c); }},
    {"twSphere(0.4, 16, 8)", [] { twSphere(0.4f, 16, 8); },
     [](float *o, int c) { return twSphereVertices(0.4f, 16, 8, o, c); }},
    {"twCube(1.5)", [] { twCube(1.5f); }, [](float *o, int c) { return twCubeVertices(1.5f, o, c); }},
    {"twCone(1.1, 2, 16, 2)", [] { twCone(1.1f, 2.0f, 16, 2); },
     [](float *o, int c) { return twConeVertices(1.1f, 2.0f, 16, 2, o, c); }},
    {"twTeapot(1)", [] { twTeapot(1.0f); }, [](float *o, int c) { return twTeapotVertices(1.0f, o, c); }},
    {"twSphere(1, 64, 32)", [] { twSphere(1.0f, 64, 32); },
     [](float *o, int c) { return twSphereVertices(1.0f, 64, 32, o, c); }},
    {"twSphere(0.001, 3, 2)", [] { twSphere(0.001f, 3, 2); },
     [](float *o, int c) { return twSphereVertices(0.001f, 3, 2, o, c); }},
    {"twTorus(0.25, 3, 7, 5)", [] { twTorus(0.25f, 3.0f, 7, 5); },
     [](float *o, int c) { return twTorusVertices(0.25f, 3.0f, 7, 5, o, c); }},
    {"twTorus(2, 0.5, 40, 60)", [] { twTorus(2.0f, 0.5f, 40, 60); },
     [](float *o, int c) { return twTorusVertices(2.0f, 0.5f, 40, 60, o, c); }},
    {"twCone(3, 0.2, 5, 9)", [] { twCone(3.0f, 0.2f, 5, 9); },
     [](float *o, int c) { return twConeVertices(3.0f, 0.2f, 5, 9, o, c); }},
    {"twCube(0.1)", [] { twCube(0.1f); }, [](float *o, int c) { return twCubeVertices(0.1f, o, c); }},
    {"twCube(-7)", [] { twCube(-7.0f); }, [](float *o, int c) { return twCubeVertices(-7.0f, o, c); }},
    {"twTeapot(0.3)", [] { twTeapot(0.3f); }, [](float *o, int c) { return twTeapotVertices(0.3f, o, c); }},
    {"twTeapot(1000)", [] { twTeapot(1000.0f); }, [](float *o, int c) { return twTeapotVertices(1000.0f, o, c); }},
};

}  // namespace

// The shapes ask the toolkit whether the context has immediate mode; the
// streams are those of one that has.
int tw_immediate_mode() { return 1; }

// The import slots the shapes' dllimport calls go through.
extern "C" {
void(APIENTRY *__imp_glBegin)(GLenum) = stream_begin;
void(APIENTRY *__imp_glEnd)(void) = stream_end;
void(APIENTRY *__imp_glColor3f)(GLfloat, GLfloat, GLfloat) = stream_color3f;
void(APIENTRY *__imp_glNormal3f)(GLfloat, GLfloat, GLfloat) = stream_normal3f;
void(APIENTRY *__imp_glNormal3fv)(const GLfloat *) = stream_normal3fv;
void(APIENTRY *__imp_glTexCoord2f)(GLfloat, GLfloat) = stream_tex_coord2f;
void(APIENTRY *__imp_glVertex3f)(GLfloat, GLfloat, GLfloat) = stream_vertex3f;
void(APIENTRY *__imp_glVertex3fv)(const GLfloat *) = stream_vertex3fv;
void(APIENTRY *__imp_glMatrixMode)(GLenum) = stream_matrix_mode;
void(APIENTRY *__imp_glPushMatrix)(void) = stream_push_matrix;
void(APIENTRY *__imp_glPopMatrix)(void) = stream_pop_matrix;
void(APIENTRY *__imp_glTranslatef)(GLfloat, GLfloat, GLfloat) = stream_translatef;
void(APIENTRY *__imp_glRotatef)(GLfloat, GLfloat, GLfloat, GLfloat) = stream_rotatef;
void(APIENTRY *__imp_glScalef)(GLfloat, GLfloat, GLfloat) = stream_scalef;
}

// The case's vertex data against the corners its stream carried: the same
// count and the same bits, corner for corner.
float vertex_data[kMaxCorners * 8];

bool same_vertex_data(const Case &c) {
    const int n = c.vertices(vertex_data, kMaxCorners * 8);
    if (n != stream_corner_count || n > kMaxCorners) {
        fprintf(stderr, "%s: %d vertices of data, %d corners in the stream\n", c.name, n, stream_corner_count);
        return false;
    }
    for (int i = 0; i < 8 * n; ++i)
        if (memcmp(&vertex_data[i], &stream_corners[i], sizeof(float)) != 0) {
            fprintf(stderr, "%s: vertex %d, float %d differs from the stream's\n", c.name, i / 8, i % 8);
            return false;
        }
    return true;
}

int main() {
    int cases = 0, status = 0;
    for (const Case &c : stream_cases) {
        stream_hash = 0xcbf29ce484222325ull;
        stream_calls = 0;
        stream_corner_count = 0;
        c.draw();
        printf("%s calls %lu hash %016llx\n", c.name, stream_calls, static_cast<unsigned long long>(stream_hash));
        if (!same_vertex_data(c)) status = 1;
        ++cases;
    }
    printf("cases %d\n", cases);
    return status;
}
