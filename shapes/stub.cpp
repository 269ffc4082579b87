// Placeholder until the generators land.
#include <math.h>
#include "tarnwick.h"
#include "tw_shapes.h"
// The shape calls ignore their arguments and draw nothing; tw_sincos computes in double and rounds
// to float.
void twSphere(float, int, int) {}
void twTorus(float, float, int, int) {}
void twCone(float, float, int, int) {}
void twCube(float) {}
void twTeapot(float) {}
void tw_sincos(float angle, float *s, float *c) { *s = (float)sin((double)angle); *c = (float)cos((double)angle); }
