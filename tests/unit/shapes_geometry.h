// Small double-precision geometry over the recorded vertex stream, for the
// shape tests: quads as the GL receives them, their winding and normals.
#ifndef TARNWICK_TESTS_SHAPES_GEOMETRY_H
#define TARNWICK_TESTS_SHAPES_GEOMETRY_H

#include <cmath>
#include <vector>

#include "sim.h"

namespace shapes_test {

struct D3 {
    double x, y, z;
};

inline D3 d3(const float *f) { return D3{f[0], f[1], f[2]}; }
inline D3 operator+(D3 a, D3 b) { return D3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 operator-(D3 a, D3 b) { return D3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 operator*(D3 a, double s) { return D3{a.x * s, a.y * s, a.z * s}; }
inline double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 cross(D3 a, D3 b) { return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(D3 a) { return std::sqrt(dot(a, a)); }
inline D3 unit(D3 a) { return a * (1 / length(a)); }

// One recorded quad in eye coordinates: its corners in issue order, their
// centroid, the mean of their eye-space normals, and its area vector, which
// points to the side from which the corners run counter-clockwise. The area
// vector stays meaningful for a quad with two coincident corners.
struct Quad {
    int first;  // index of corner 0 in sim::vertices
    D3 corner[4];
    D3 centroid, mean_normal, area;
};

inline std::vector<Quad> recorded_quads() {
    std::vector<Quad> quads;
    for (size_t first = 0; first + 3 < sim::vertices.size(); first += 4) {
        Quad q{static_cast<int>(first), {}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (int k = 0; k < 4; ++k) {
            q.corner[k] = d3(sim::vertices[first + k].eye);
            q.centroid = q.centroid + q.corner[k] * 0.25;
            q.mean_normal = q.mean_normal + d3(sim::vertices[first + k].eye_normal) * 0.25;
        }
        for (int k = 0; k < 4; ++k) q.area = q.area + cross(q.corner[k], q.corner[(k + 1) % 4]) * 0.5;
        quads.push_back(q);
    }
    return quads;
}

}  // namespace shapes_test

#endif
