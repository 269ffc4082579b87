// Internals of the shape generators, shared with the demo's quaternion code.
#ifndef TARNWICK_TW_SHAPES_H
#define TARNWICK_TW_SHAPES_H

struct Vec3 {
    float x, y, z;
};

// Whether the toolkit's context has immediate mode: not in a core,
// forward-compatible or ES context, where each shape draws nothing (defined
// by the toolkit, toolkit/context.cpp).
int tw_immediate_mode();

// Sine and cosine of one angle in radians, computed together in more than
// single precision and each rounded to float.
void tw_sincos(float angle, float *sin_out, float *cos_out);
// The arctangent of y in radians, as atan2(y, 1) in double rounded to float.
float tw_atan(float y);

// The slanted side of a cone frustum standing on z = 0; twCone with r_top 0.
void tw_tapered_cylinder(float r_bottom, float r_top, float height, int slices, int stacks);

// Where a generator's corners go: to the GL as immediate-mode calls (the
// drawing operations) or into a caller's buffer (the vertex-data ones). Each
// generator is one template over the two, so that both forms compute every
// number with the same code and cannot drift apart; the GL form compiles to
// the plain immediate-mode loop, with nothing of the buffer left in it.
struct TwToGl {};
struct TwToBuffer {
    float *next;  // where the next corner's 8 floats go
};

// The layout of one corner in a buffer: position, normal, texture coordinate.
inline void tw_put_corner(TwToBuffer &out, float x, float y, float z, float nx, float ny, float nz, float s,
                          float t) {
    float *c = out.next;
    c[0] = x;
    c[1] = y;
    c[2] = z;
    c[3] = nx;
    c[4] = ny;
    c[5] = nz;
    c[6] = s;
    c[7] = t;
    out.next = c + 8;
}

// Whether a buffer of `capacity` floats at `out` takes all of `vertices`
// corners. A buffer either takes the whole shape or is left untouched.
inline bool tw_buffer_takes(const float *out, int capacity, int vertices) {
    return out != nullptr && vertices > 0 && capacity / 8 >= vertices;
}

// Teapot: tables and the patch evaluation behind twTeapot.
// The tables' linker names carry the toolkit's prefix; the shapes' code
// reads them by their short names.
extern const Vec3 tw_teapot_verts[127];
extern const int tw_teapot_patches[32][16];
extern const float tw_teapot_part_rot[32];
extern const float tw_teapot_part_flip[32];
static constexpr const Vec3 (&teapot_verts)[127] = tw_teapot_verts;
static constexpr const int (&teapot_patches)[32][16] = tw_teapot_patches;
static constexpr const float (&teapot_part_rot)[32] = tw_teapot_part_rot;
static constexpr const float (&teapot_part_flip)[32] = tw_teapot_part_flip;

void tw_teapot_patch(const int *indices, int flipped, float scale);
void tw_bezier_point(Vec3 *out, const Vec3 cp[16], float u, float v);
void tw_bezier_normal(Vec3 *out, const Vec3 cp[16], float u, float v);
float tw_bernstein(int index, float t);
float tw_inv_sqrt(float x);

#endif
