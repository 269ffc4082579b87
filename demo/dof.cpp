// The cube's six-degree-of-freedom placement and the quaternion arithmetic
// behind it. A device vector (x, y, z) stands for the scene vector (x, y, -z).
#include "demo.h"
#include "tarnwick.h"

#include <string.h>

Vec3 dof_pos = demo_rest_pos;
Quat dof_rot = demo_rest_rot;

void demo_dof_move(int x, int y, int z) {
    dof_pos.x += x * 0.001f;
    dof_pos.y += y * 0.001f;
    dof_pos.z -= z * 0.001f;
    twRequestRedraw();
}

// The reading's direction is the axis, its length the angle in thousandths
// of a radian.
void demo_dof_turn(int rx, int ry, int rz) {
    if (rx == 0 && ry == 0 && rz == 0) return;
    // Summed in 64 bits, where three squares of any 32-bit readings fit (at
    // most 3 * 2^62). A 32-bit sum would overflow once the squared length
    // reaches 2^31, three components of 26755 already; below that both
    // sums convert to the same float.
    unsigned long long n = static_cast<unsigned long long>(static_cast<long long>(rx) * rx) +
                           static_cast<unsigned long long>(static_cast<long long>(ry) * ry) +
                           static_cast<unsigned long long>(static_cast<long long>(rz) * rz);
    float s = inv_sqrt(static_cast<float>(n));
    float ax = static_cast<float>(rx) * s;
    float ay = static_cast<float>(ry) * s;
    float az = -(static_cast<float>(rz) * s);  // negated as a float: -rz overflows for INT_MIN
    float angle = 0.001f / s;
    quat_rotate(&dof_rot, angle, ax, ay, az);
    twRequestRedraw();
}

void demo_dof_button(int, int state) {
    if (state != 1) return;
    dof_pos = demo_rest_pos;
    dof_rot = demo_rest_rot;
    twRequestRedraw();
}

// Two Newton steps: relative error below 5e-6.
float inv_sqrt(float x) {
    int i;
    memcpy(&i, &x, sizeof i);
    i = 0x5f3759df - (i >> 1);
    float y;
    memcpy(&y, &i, sizeof y);
    float h = x * 0.5f;
    y = y * (1.5f - h * y * y);
    y = y * (1.5f - h * y * y);
    return y;
}

void vec3_cross(Vec3 *out, const Quat *u, const Quat *v) {
    out->x = u->y * v->z - u->z * v->y;
    out->y = u->z * v->x - u->x * v->z;
    out->z = u->x * v->y - u->y * v->x;
}

void quat_from_axis_angle(Quat *out, float angle, float x, float y, float z) {
    float half = angle * 0.5f;
    float s, c;
    tw_sincos(half, &s, &c);
    *out = Quat{s * x, s * y, s * z, c};
}

// a = a * b, every input read before a is written.
void quat_mul(Quat *a, const Quat *b) {
    Vec3 c;
    vec3_cross(&c, a, b);
    float d = a->x * b->x + a->y * b->y + a->z * b->z;
    Quat r = {a->w * b->x + b->w * a->x + c.x, a->w * b->y + b->w * a->y + c.y,
              a->w * b->z + b->w * a->z + c.z, a->w * b->w - d};
    *a = r;
}

// Composed on the left: the turn is about axes fixed in the scene, not the
// cube's own.
void quat_rotate(Quat *q, float angle, float x, float y, float z) {
    Quat r;
    quat_from_axis_angle(&r, angle, x, y, z);
    quat_mul(&r, q);
    *q = r;
}

// Column-major, as glMultMatrixf takes it; assumes a unit quaternion.
void quat_to_matrix(float m[16], const Quat *q) {
    float x = q->x, y = q->y, z = q->z, w = q->w;
    m[0] = 1 - 2 * y * y - 2 * z * z;
    m[1] = 2 * (x * y + z * w);
    m[2] = 2 * (x * z - y * w);
    m[3] = 0;
    m[4] = 2 * (x * y - z * w);
    m[5] = 1 - 2 * x * x - 2 * z * z;
    m[6] = 2 * (y * z + x * w);
    m[7] = 0;
    m[8] = 2 * (x * z + y * w);
    m[9] = 2 * (y * z - x * w);
    m[10] = 1 - 2 * x * x - 2 * y * y;
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}
