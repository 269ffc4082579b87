// The demo's whole frame on the host, into a GL that does nothing
// (bench/null_gl.cpp): how long the program's own work takes per frame, and
// how much of it the teapot is. Not a test: it prints figures.
//
//   tarnwick_frame_bench [BATCHES]
//
// Each figure is timed in batches of back-to-back calls, the figures' batches
// taking turns; a batch's time over its count is one sample, and min /
// median / max of the samples are printed in microseconds, one line each:
//
//   frame-us MIN MEDIAN MAX     demo_display with the torus spinning
//   teapot-us MIN MEDIAN MAX    twTeapot(1) alone
//   ...                         the other four solids alone
//   teapot-share SHARE          teapot / frame, the median over the batches
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "demo.h"
#include "sim.h"
#include "tarnwick.h"
#include "internal.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figure {
    double min, median, max;
};

Figure summary(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return Figure{samples.front(), samples[samples.size() / 2], samples.back()};
}

// One thing to time: how many calls make a batch long enough that the
// clock's resolution does not matter, and the microseconds per call of each
// batch.
struct Timed {
    Timed(const char *n, std::function<void()> f) : name(n), fn(std::move(f)) {}
    const char *name;
    std::function<void()> fn;
    int per_batch = 1;
    std::vector<double> us;

    double batch() {
        auto t0 = Clock::now();
        for (int i = 0; i < per_batch; ++i) fn();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        sim::api_log.clear();  // SwapBuffers and timeGetTime are recorded
        return s;
    }
    void calibrate() {
        while (batch() < 0.02 && per_batch < (1 << 20)) per_batch *= 2;
    }
};

}  // namespace

int main(int argc, char **argv) {
    int batches = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    sim::reset();
    // The spinning frame asks the clock for the torus angle; a clock that
    // moves keeps the angle from being a constant.
    anim = 1;
    static DWORD now = 1;
    std::vector<Timed> timed = {
        {"frame-us", [] { sim::set_time(now += 16); demo_display(); }},
        {"teapot-us", [] { twTeapot(1.0f); }},
        {"torus-us", [] { twTorus(0.3f, 1.0f, 16, 24); }},
        {"sphere-us", [] { twSphere(0.4f, 16, 8); }},
        {"cube-us", [] { twCube(1.5f); }},
        {"cone-us", [] { twCone(1.1f, 2.0f, 16, 2); }},
    };
    for (auto &t : timed) t.calibrate();
    // Batches of each in turn, so that a machine that slows down or speeds up
    // meanwhile affects them alike, and the teapot's share is taken batch by
    // batch against the frame next to it.
    std::vector<double> shares;
    for (int b = 0; b < batches; ++b) {
        for (auto &t : timed) t.us.push_back(t.batch() * 1e6 / t.per_batch);
        shares.push_back(timed[1].us.back() / timed[0].us.back());
    }
    for (auto &t : timed) {
        Figure f = summary(t.us);
        printf("%s %.2f %.2f %.2f\n", t.name, f.min, f.median, f.max);
    }
    printf("teapot-share %.3f\n", summary(shares).median);
    return 0;
}
