// The one integer query and the millisecond clock.
#include "internal.h"

// Geometry keys ask the platform afresh every time: nothing is cached.
int twQuery(int key) {
    int a = 0, b = 0;
    switch (static_cast<unsigned>(key)) {  // unsigned: every negative key is out of range
    case TWQ_WIN_X: tw_platform_window_pos(&a, &b); return a;
    case TWQ_WIN_Y: tw_platform_window_pos(&a, &b); return b;
    case TWQ_WIN_WIDTH: tw_platform_client_size(&a, &b); return a;
    case TWQ_WIN_HEIGHT: tw_platform_client_size(&a, &b); return b;
    case TWQ_COLOR_BITS: return tw.red_bits + tw.green_bits + tw.blue_bits + tw.alpha_bits;
    case TWQ_STENCIL_BITS: return tw.stencil_bits;
    case TWQ_DEPTH_BITS: return tw.depth_bits;
    case TWQ_RED_BITS: return tw.red_bits;
    case TWQ_GREEN_BITS: return tw.green_bits;
    case TWQ_BLUE_BITS: return tw.blue_bits;
    case TWQ_ALPHA_BITS: return tw.alpha_bits;
    case TWQ_DOUBLE_BUFFERED: return tw.double_buffered;
    case TWQ_RGBA: return tw.rgba;
    case TWQ_SAMPLES: return tw.samples;
    case TWQ_RESERVED_14: return 0;
    case TWQ_SRGB: return tw.srgb;
    case TWQ_RESERVED_16: return 0;
    case TWQ_SCREEN_WIDTH: tw_platform_screen_size(&a, &b); return a;
    case TWQ_SCREEN_HEIGHT: tw_platform_screen_size(&a, &b); return b;
    case TWQ_DISPLAY_MODE: return tw.display_mode;
    case TWQ_INIT_X: return tw.init_x;
    case TWQ_INIT_Y: return tw.init_y;
    case TWQ_INIT_WIDTH: return tw.init_width;
    case TWQ_INIT_HEIGHT: return tw.init_height;
    case TWQ_ELAPSED_MS: return tw_elapsed_ms();
    case TWQ_CONTENT_SCALE: return tw_platform_content_scale();
    case TWQ_WINDOW_OPEN: return tw.window_open;
    case TWQ_CONTEXT_MAJOR:
    case TWQ_CONTEXT_MINOR:
    case TWQ_CONTEXT_PROFILE:
    case TWQ_CONTEXT_FLAGS: return tw_context_query(key);
    case TWQ_FULLSCREEN: return tw.fullscreen;
    case TWQ_REFRESH_RATE: return tw_platform_refresh_rate();
    }
    return 0;
}

// The first call starts the clock. The difference is taken modulo 2^32, so it
// stays right across the counter's wrap; a reading of 0 cannot be told from
// "not started" and simply starts the clock again on the next call.
int tw_elapsed_ms() {
    unsigned int now = tw_platform_ticks_ms();
    if (tw.clock_start == 0) {
        tw.clock_start = now;
        return 0;
    }
    return static_cast<int>(now - tw.clock_start);
}

// A reading of 0 (a counter started at boot read at its first tick) would
// restart the clock, as with the millisecond one; the counter starts at 1.
double twTime(void) {
    unsigned long long frequency = 0;
    unsigned long long now = tw_platform_counter(&frequency);
    if (tw.counter_start == 0) {
        tw.counter_start = now ? now : 1;
        return 0.0;
    }
    if (frequency == 0 || now < tw.counter_start) return 0.0;
    return static_cast<double>(now - tw.counter_start) / static_cast<double>(frequency);
}
