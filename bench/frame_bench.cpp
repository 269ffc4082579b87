// The demo's whole frame on the host, into a GL that does nothing
// (bench/null_gl.cpp): how long the program's own work takes per frame, and
// how much of it the teapot is. Not a test: it prints figures.
//
//   tarnwick_frame_bench [BATCHES]
//
// Each figure is timed in batches of back-to-back calls; a batch's time over
// its count is one sample, and min / median / max of the samples are
// printed in microseconds, one line per figure:
//
//   frame-us MIN MEDIAN MAX     demo_display with the torus spinning
//   teapot-us MIN MEDIAN MAX    twTeapot(1) alone
//   ...                         the other four solids alone
//   teapot-share SHARE          median teapot / median frame
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "demo.h"
#include "sim.h"
#include "tarnwick.h"
#include "win32_platform.h"

namespace {

struct Figure {
    double min, median, max;
};

template <typename F>
Figure measure(F fn, int batches) {
    using clock = std::chrono::steady_clock;
    // Long enough per batch that the clock's resolution does not matter.
    int per_batch = 1;
    for (;;) {
        auto t0 = clock::now();
        for (int i = 0; i < per_batch; ++i) fn();
        double s = std::chrono::duration<double>(clock::now() - t0).count();
        sim::api_log.clear();  // SwapBuffers and timeGetTime are recorded
        if (s > 0.02 || per_batch > (1 << 20)) break;
        per_batch *= 2;
    }
    std::vector<double> samples;
    for (int b = 0; b < batches; ++b) {
        auto t0 = clock::now();
        for (int i = 0; i < per_batch; ++i) fn();
        double s = std::chrono::duration<double>(clock::now() - t0).count();
        sim::api_log.clear();
        samples.push_back(s * 1e6 / per_batch);
    }
    std::sort(samples.begin(), samples.end());
    return Figure{samples.front(), samples[samples.size() / 2], samples.back()};
}

void print(const char *name, Figure f) { printf("%s %.2f %.2f %.2f\n", name, f.min, f.median, f.max); }

}  // namespace

int main(int argc, char **argv) {
    int batches = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    sim::reset();
    // The spinning frame asks the clock for the torus angle; a clock that
    // moves keeps the angle from being a constant.
    anim = 1;
    static DWORD now = 1;
    Figure frame = measure([] { sim::set_time(now += 16); demo_display(); }, batches);
    Figure teapot = measure([] { twTeapot(1.0f); }, batches);
    print("frame-us", frame);
    print("teapot-us", teapot);
    print("torus-us", measure([] { twTorus(0.3f, 1.0f, 16, 24); }, batches));
    print("sphere-us", measure([] { twSphere(0.4f, 16, 8); }, batches));
    print("cube-us", measure([] { twCube(1.5f); }, batches));
    print("cone-us", measure([] { twCone(1.1f, 2.0f, 16, 2); }, batches));
    printf("teapot-share %.3f\n", teapot.median / frame.median);
    return 0;
}
