/* The public header is plain C: this file only has to compile. */
#include "tarnwick.h"

static TwDrawFn header_c_draw;

int tw_header_compiles_as_c(void) { return header_c_draw == 0 && TWQ_ELAPSED_MS == 24; }
