// A second, deliberately plain implementation of the shape generators for the
// tests: every operation written out one at a time in the order the shapes'
// definition states it, with nothing precomputed, shared or vectorised, and
// compiled so that no product is ever fused into a sum. The product's fast
// generators must issue exactly the same GL calls, argument bits included.
#ifndef TARNWICK_TESTS_SHAPES_REFERENCE_H
#define TARNWICK_TESTS_SHAPES_REFERENCE_H

#include "tw_shapes.h"

namespace shapes_reference {

// The solids and the cube, drawn into the current GL context.
void sphere(float radius, int slices, int stacks);
void torus(float tube_radius, float ring_radius, int sides, int rings);
void cone(float base, float height, int slices, int stacks);
void tapered_cylinder(float r_bottom, float r_top, float height, int slices, int stacks);
void cube(float size);
void teapot(float size);

// The teapot's evaluation steps, for comparing the product's helpers.
float bernstein(int index, float t);
float inv_sqrt(float x);
Vec3 bezier_point(const Vec3 cp[16], float u, float v);
Vec3 bezier_normal(const Vec3 cp[16], float u, float v);

}  // namespace shapes_reference

#endif
