// The simulated OpenGL 1.1 state machine: records every call with its exact
// arguments, keeps the current attributes, matrix stacks and enables, and
// counts what a real implementation would reject.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "sim.h"

namespace sim {

// Each GL entry point first appends itself to gl_log, then checks whether the call is legal, and
// only then changes gl. Refused calls therefore still appear in the log and raise gl.errors,
// usually leaving the rest of the state alone. Vertices are transformed when they are issued and
// stored with the attributes current at that moment, and each primitive marks out a range of them.
// State is global, so reset_gl has to run before a fresh sequence of calls for counts, logs and
// matrices to start clean.
std::vector<GlCall> gl_log;
std::vector<Vertex> vertices;
std::vector<Primitive> primitives;
GlState gl;

static const size_t kModelviewDepth = 32;
static const size_t kProjectionDepth = 2;  // the least GL promises

// Column-major, like every matrix here: elements 12 to 14 hold the translation.
static std::vector<float> identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void reset_gl() {
    gl_log.clear();
    vertices.clear();
    primitives.clear();
    gl = GlState();
    // Both stacks start with one matrix. Code throughout calls back() without testing for empty,
    // which is undefined on an empty vector, and glPopMatrix keeps this floor by refusing to
    // remove the last entry.
    gl.modelview = {identity()};
    gl.projection = {identity()};
}

std::vector<float> modelview() { return gl.modelview.back(); }
std::vector<float> projection() { return gl.projection.back(); }

// Returns copies in call order, so the result outlives a later reset_gl. Refused calls are
// included, and a name that was never called gives an empty vector.
std::vector<GlCall> gl_calls(const std::string &name) {
    std::vector<GlCall> r;
    for (auto &c : gl_log)
        if (c.name == name) r.push_back(c);
    return r;
}

// Declared ahead because both logging helpers call it before its definition.
static void reject_without_immediate_mode(const char *name);

static void log(const char *name, std::initializer_list<double> args) {
    reject_without_immediate_mode(name);
    // The last field notes whether a context was current at the time of the call, which can't be
    // worked out afterwards from the log.
    gl_log.push_back(GlCall{name, args, current_context() != nullptr});
    for (double a : args)
        if (!std::isfinite(a)) {
            // Counts calls, not arguments: the break means a call with three NaN coordinates adds
            // one.
            ++gl.non_finite;
            break;
        }
}

// For calls that take a pointer. It reads exactly n floats from v, so the caller's array must be
// that long. The head values go first: glLightfv logs light, name, then its four parameters.
static void log_array(const char *name, const float *v, int n, std::initializer_list<double> head = {}) {
    reject_without_immediate_mode(name);
    std::vector<double> args(head);
    for (int i = 0; i < n; ++i) args.push_back(v[i]);
    gl_log.push_back(GlCall{name, args, current_context() != nullptr});
    for (double a : args)
        if (!std::isfinite(a)) {
            ++gl.non_finite;
            break;
        }
}

// NOTE: a core, forward-compatible or ES context has no immediate mode,
// no matrix stack and no fixed-function lighting: each such call is
// GL_INVALID_OPERATION there (glBegin gives 0x502 under Wine and natively,
// FINDINGS.md r). The error is counted; the simulated state still takes the
// call, which nothing reads in such a context.
static void reject_without_immediate_mode(const char *name) {
    static const char *const kLegacy[] = {
        "glBegin",     "glEnd",          "glColor3f",     "glTexCoord2f", "glNormal3f",
        "glNormal3fv", "glVertex3f",     "glVertex3fv",   "glMatrixMode", "glLoadIdentity",
        "glPushMatrix", "glPopMatrix",   "glTranslatef",  "glRotatef",    "glScalef",
        "glMultMatrixf", "glFrustum",    "glLightfv"};
    const ContextKind *kind = current_kind();
    // Without a context nothing is counted here; the log entry's context flag is the trace of that
    // case.
    if (!kind || (!kind->es && !kind->core)) return;
    for (const char *legacy : kLegacy)
        if (std::strcmp(name, legacy) == 0) ++gl.errors;
}

// Only attribute calls are allowed between glBegin and glEnd.
static bool outside_begin() {
    // Counts the error itself, so callers just return on false and must not count it again. Call
    // it once per entry point.
    if (gl.inside_begin) ++gl.errors;
    return !gl.inside_begin;
}

static std::vector<std::vector<float>> &stack() {
    // Anything but GL_PROJECTION selects modelview; glMatrixMode lets no third mode in.
    return gl.matrix_mode == GL_PROJECTION ? gl.projection : gl.modelview;
}

// top = top * m, both column-major.
static void multiply(const double m[16]) {
    // The product goes into r first because every element of top is still needed while it is
    // computed. Multiplying on the right makes the newest transform act first on a vertex: after
    // glScalef(2, 2, 2), glTranslatef(1, 0, 0) gives r[12] = 2 * 1 = 2, so the origin lands at eye
    // x = 2.
    std::vector<float> &top = stack().back();
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += static_cast<double>(top[k * 4 + row]) * m[c * 4 + k];
            r[c * 4 + row] = static_cast<float>(s);
        }
    top.assign(r, r + 16);
}

// w weights the translation column: 1 moves a point, 0 leaves a direction unmoved. The fourth
// output row is not computed, and out must not alias in, since each row reads all of in.
static void transform(const std::vector<float> &m, const float in[3], float w, float out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * w;
}

}  // namespace sim

using namespace sim;

extern "C" {

void glBegin(GLenum mode) {
    log("glBegin", {static_cast<double>(mode)});
    if (!outside_begin()) return;
    gl.inside_begin = true;
    // The count stays 0 until glEnd. The first index is the number of vertices stored so far, so
    // ranges follow one another in the shared vector.
    primitives.push_back(Primitive{mode, static_cast<int>(vertices.size()), 0});
}

void glEnd(void) {
    log("glEnd", {});
    if (!gl.inside_begin) {
        ++gl.errors;
        return;
    }
    gl.inside_begin = false;
    Primitive &prim = primitives.back();
    // With 4 vertices already stored at glBegin and 8 now, the count is 8 - 4 = 4. A GL_QUADS
    // primitive of 6 leaves 6 % 4 = 2 over and counts as an error, but remains recorded.
    prim.count = static_cast<int>(vertices.size()) - prim.first;
    if (prim.mode == GL_QUADS && prim.count % 4) ++gl.errors;
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    log("glColor3f", {r, g, b});
    gl.color[0] = r;
    gl.color[1] = g;
    gl.color[2] = b;
    // The three-component form sets alpha to 1, replacing any earlier value.
    gl.color[3] = 1;
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    log("glTexCoord2f", {s, t});
    gl.tex[0] = s;
    gl.tex[1] = t;
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    log("glNormal3f", {x, y, z});
    gl.normal[0] = x;
    gl.normal[1] = y;
    gl.normal[2] = z;
}

void glNormal3fv(const GLfloat *v) {
    log_array("glNormal3fv", v, 3);
    for (int i = 0; i < 3; ++i) gl.normal[i] = v[i];
}

// Shared by both glVertex forms. A vertex outside glBegin and glEnd is logged and counted as an
// error but never stored.
static void vertex(const float v[3]) {
    if (!gl.inside_begin) {
        ++gl.errors;
        return;
    }
    Vertex out;
    for (int i = 0; i < 3; ++i) {
        out.obj[i] = v[i];
        out.normal[i] = gl.normal[i];
    }
    transform(gl.modelview.back(), out.obj, 1, out.eye);
    // The normal is passed with w = 0 so translation does not shift it. It is not renormalised, so
    // a glScalef in the modelview changes its length.
    transform(gl.modelview.back(), out.normal, 0, out.eye_normal);
    out.tex[0] = gl.tex[0];
    out.tex[1] = gl.tex[1];
    for (int i = 0; i < 4; ++i) out.color[i] = gl.color[i];
    // The index is valid because glBegin has pushed its primitive before any vertex gets this far.
    out.primitive = static_cast<int>(primitives.size()) - 1;
    vertices.push_back(out);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    log("glVertex3f", {x, y, z});
    float v[3] = {x, y, z};
    vertex(v);
}

void glVertex3fv(const GLfloat *v) {
    log_array("glVertex3fv", v, 3);
    vertex(v);
}

void glMatrixMode(GLenum mode) {
    log("glMatrixMode", {static_cast<double>(mode)});
    if (!outside_begin()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
        ++gl.errors;
        return;
    }
    gl.matrix_mode = mode;
}

void glLoadIdentity(void) {
    log("glLoadIdentity", {});
    if (outside_begin()) stack().back() = identity();
}

void glPushMatrix(void) {
    log("glPushMatrix", {});
    if (!outside_begin()) return;
    auto &s = stack();
    // Comparing addresses tells which stack was selected. Projection holds 2, so from a fresh
    // state one push succeeds and a second, without a pop, is an error that leaves the stack
    // unchanged.
    if (s.size() >= (&s == &gl.projection ? kProjectionDepth : kModelviewDepth)) {
        ++gl.errors;
        return;
    }
    s.push_back(s.back());
}

void glPopMatrix(void) {
    log("glPopMatrix", {});
    if (!outside_begin()) return;
    auto &s = stack();
    if (s.size() <= 1) {
        ++gl.errors;
        return;
    }
    s.pop_back();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    log("glTranslatef", {x, y, z});
    if (!outside_begin()) return;
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    multiply(m);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    log("glRotatef", {angle, x, y, z});
    if (!outside_begin()) return;
    double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // A zero axis has no direction, and dividing by its length would fill the matrix with NaN. The
    // matrix is left alone and no error is counted.
    if (len == 0) return;
    double ux = x / len, uy = y / len, uz = z / len;
    double a = angle * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Written one column per row of text. For 90 degrees about (0, 0, 2) the axis normalises to
    // (0, 0, 1), c is about 0 and s is 1, so the first column becomes (0, 1, 0, 0): x turns
    // towards y.
    double m[16] = {ux * ux * t + c,      uy * ux * t + uz * s, ux * uz * t - uy * s, 0,
                    ux * uy * t - uz * s, uy * uy * t + c,      uy * uz * t + ux * s, 0,
                    ux * uz * t + uy * s, uy * uz * t - ux * s, uz * uz * t + c,      0,
                    0,                    0,                    0,                    1};
    multiply(m);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    log("glScalef", {x, y, z});
    if (!outside_begin()) return;
    double m[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    multiply(m);
}

void glMultMatrixf(const GLfloat *v) {
    log_array("glMultMatrixf", v, 16);
    if (!outside_begin()) return;
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = v[i];
    multiply(m);
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    log("glFrustum", {l, r, b, t, n, f});
    if (!outside_begin()) return;
    // Negating n > 0 instead of writing n <= 0 also rejects NaN. The equalities guard the
    // divisions below.
    if (!(n > 0) || !(f > 0) || l == r || b == t || n == f) {  // GL_INVALID_VALUE
        ++gl.errors;
        return;
    }
    // With l = b = -1, r = t = 1, n = 1 and f = 3, the third column ends in -2, -1 and element 14
    // is -3. A point at z = -1 gets clip z = -1 and w = 1, and one at z = -3 gets 3 and 3, so near
    // and far map to depths -1 and 1.
    double m[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0,
                    (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                    0, 0, -2 * f * n / (f - n), 0};
    multiply(m);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    log("glViewport", {double(x), double(y), double(width), double(height)});
    if (!outside_begin()) return;
    if (width < 0 || height < 0) {
        ++gl.errors;
        return;
    }
    gl.viewport[0] = x;
    gl.viewport[1] = y;
    gl.viewport[2] = width;
    gl.viewport[3] = height;
}

void glFrontFace(GLenum mode) {
    log("glFrontFace", {double(mode)});
    if (!outside_begin()) return;
    if (mode != GL_CW && mode != GL_CCW) {
        ++gl.errors;
        return;
    }
    gl.front_face = mode;
}

void glEnable(GLenum capability) {
    log("glEnable", {double(capability)});
    if (outside_begin()) gl.enabled[capability] = true;
}

void glClear(GLbitfield mask) {
    log("glClear", {double(mask)});
    // Called just to count an error inside glBegin; there is no state to change, so the result is
    // ignored.
    outside_begin();
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    log("glClearColor", {red, green, blue, alpha});
    outside_begin();
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    log("glDrawArrays", {double(mode), double(first), double(count)});
    // Only the log shows this draw: vertices and primitives are filled by immediate mode alone.
    outside_begin();
}

// GL keeps the position in eye coordinates, transformed by the modelview
// matrix at the time of the call.
void glLightfv(GLenum light, GLenum name, const GLfloat *params) {
    log_array("glLightfv", params, 4, {double(light), double(name)});
    if (!outside_begin() || name != GL_POSITION) return;
    float eye[3];
    // params[3] is the light's own w, so a directional light with w = 0 is rotated but not
    // translated. Later modelview changes do not move the stored position.
    transform(gl.modelview.back(), params, params[3], eye);
    for (int i = 0; i < 3; ++i) gl.light_position[i] = eye[i];
    gl.light_position[3] = params[3];
}

// Mesa llvmpipe's strings for the current context; null without one, as
// opengl32 answers then.
const GLubyte *glGetString(GLenum name) {
    log("glGetString", {double(name)});
    const ContextKind *kind = current_kind();
    if (!kind) return nullptr;
    const char *text = nullptr;
    switch (name) {
    case GL_VENDOR: text = "Mesa"; break;
    case GL_RENDERER: text = "llvmpipe (LLVM 15.0.6, 256 bits)"; break;
    case GL_VERSION:
        text = kind->es ? (kind->major == 1 ? "OpenGL ES-CM 1.1 Mesa 22.3.6" : "OpenGL ES 3.2 Mesa 22.3.6")
               : kind->core ? "4.5 (Core Profile) Mesa 22.3.6"
                            : "4.5 (Compatibility Profile) Mesa 22.3.6";
        break;
    default: ++gl.errors; return nullptr;
    }
    // The text is a string literal, so the pointer stays valid and must not be freed.
    return reinterpret_cast<const GLubyte *>(text);
}

// The version from GL 3.0 and ES 3.0, the flags from GL 3.0 and ES 3.2, the
// profile mask from desktop 3.2; any other name is GL_INVALID_ENUM and
// leaves the value alone.
void glGetIntegerv(GLenum name, GLint *params) {
    log("glGetIntegerv", {double(name)});
    const ContextKind *kind = current_kind();
    // Nothing is written and no error is counted, so the caller's variable keeps its previous
    // value.
    if (!kind) return;
    // One number makes versions comparable: 3.2 becomes 32.
    int version = kind->major * 10 + kind->minor;
    bool es = kind->es;
    switch (name) {
    case 0x821B:
        if (version < 30) break;
        *params = kind->major;
        return;
    case 0x821C:
        if (version < 30) break;
        *params = kind->minor;
        return;
    case 0x821E:
        if (version < (es ? 32 : 30)) break;
        *params = kind->flags;
        return;
    case 0x9126:
        if (es) break;
        *params = kind->core ? 0x1 : 0x2;
        return;
    }
    // Reached by unknown names and by the breaks above, when the context is too old or of the
    // wrong kind; answered queries have already returned.
    ++gl.errors;
}

// GL_INVALID_OPERATION when any call since the last glGetError was in
// error, as the first error's flag would be (the kind is not tracked); a
// no-error context reports none.
GLenum glGetError(void) {
    log("glGetError", {});
    const ContextKind *kind = current_kind();
    // gl.errors is never cleared here, so tests can still read the full total. After three errors
    // the first call reports one and the next reports none.
    bool any = gl.errors != gl.errors_reported;
    // Updated before the early return, so errors are marked as reported even when the answer is
    // GL_NO_ERROR.
    gl.errors_reported = gl.errors;
    if (!kind || (kind->flags & 0x8)) return GL_NO_ERROR;
    return any ? GL_INVALID_OPERATION : GL_NO_ERROR;
}

}  // extern "C"
