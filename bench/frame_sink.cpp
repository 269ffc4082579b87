// The two things the simulated window system takes from the simulation's
// recording GL (tests/sim/gl.cpp), for a program that links bench/null_gl.cpp
// in its place: the GL state record, of which the window system only counts
// swaps, and its reset.
#include "sim.h"

namespace sim {
GlState gl;
void reset_gl() { gl = GlState(); }
}  // namespace sim
