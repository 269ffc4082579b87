// The shape generators at the sizes the demo draws them, into a GL that does
// nothing: nanoseconds per vertex for each, and per call of the teapot.
#include <benchmark/benchmark.h>

#include "tarnwick.h"

namespace {

// Time per vertex issued, from the measured time per call.
void count_vertices(benchmark::State &state, int per_call) {
    state.counters["per_vertex"] =
        benchmark::Counter(double(per_call), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Sphere(benchmark::State &state) {
    for (auto _ : state) twSphere(0.4f, 16, 8);
    count_vertices(state, 16 * 8 * 4);
}
BENCHMARK(BM_Sphere);

void BM_Torus(benchmark::State &state) {
    for (auto _ : state) twTorus(0.3f, 1.0f, 16, 24);
    count_vertices(state, 16 * 24 * 4);
}
BENCHMARK(BM_Torus);

void BM_Cone(benchmark::State &state) {
    for (auto _ : state) twCone(1.1f, 2.0f, 16, 2);
    count_vertices(state, 16 * 2 * 4);
}
BENCHMARK(BM_Cone);

void BM_Cube(benchmark::State &state) {
    for (auto _ : state) twCube(1.5f);
    count_vertices(state, 6 * 4);
}
BENCHMARK(BM_Cube);

void BM_Teapot(benchmark::State &state) {
    for (auto _ : state) twTeapot(1.0f);
    count_vertices(state, 32 * 49 * 4);
    state.counters["per_call"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Teapot);

}  // namespace

// Without the toolkit: a context with immediate mode, as the demo's.
int tw_immediate_mode() { return 1; }

BENCHMARK_MAIN();
