// The query table, the clock's 32-bit arithmetic and the configuration.
#include <climits>

#include "core_fixture.h"

using Query = Core;

TEST_F(Query, EveryKeyAnswersFromItsOwnSource) {
    tw.red_bits = 5;
    tw.green_bits = 6;
    tw.blue_bits = 7;
    tw.alpha_bits = 3;
    tw.depth_bits = 24;
    tw.stencil_bits = 8;
    tw.double_buffered = 1;
    tw.samples = 4;
    tw.srgb = 1;
    tw.rgba = 0;  // a colour-index format
    tw.display_mode = 0x312;
    tw.init_x = 160;
    tw.init_y = 128;
    tw.init_width = 1024;
    tw.init_height = 768;
    fake.window_x = -9;
    fake.window_y = 33;
    fake.client_width = 1000;
    fake.client_height = 700;
    fake.screen_width = 1920;
    fake.screen_height = 1080;
    const int expected[25] = {-9, 33, 1000, 700, 21, 8, 24, 5, 6, 7, 3, 1, 0,
                              4,  0,  1,    0,   1920, 1080, 0x312, 160, 128, 1024, 768, 0};
    for (int key = 0; key < 24; ++key) EXPECT_EQ(twQuery(key), expected[key]) << "key " << key;
    fake.ticks = 77;
    EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), 0);
    EXPECT_EQ(tw.clock_start, 77u);
    fake.log.clear();
    EXPECT_EQ(twQuery(TWQ_CONTENT_SCALE), 150);  // the platform's, asked afresh
    EXPECT_EQ(tw_fake_log(), "content_scale");
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
    tw.window_open = 1;
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    for (int key : {33, 1000, -1, INT_MIN, INT_MAX}) EXPECT_EQ(twQuery(key), 0) << "key " << key;
}

// Keys 0 to 3 and 17, 18 ask the platform every time; the pairs fetch both
// values and keep one.
TEST_F(Query, GeometryIsAskedAfreshEveryTime) {
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 640);
    fake.client_width = 641;
    EXPECT_EQ(twQuery(TWQ_WIN_WIDTH), 641);
    twQuery(TWQ_WIN_Y);
    twQuery(TWQ_SCREEN_HEIGHT);
    EXPECT_EQ(tw_fake_log(), "client_size client_size window_pos screen_size");
}

TEST_F(Query, BeforeAnyWindowTheConfigurationIsReported) {
    EXPECT_EQ(twQuery(TWQ_INIT_X), -1);
    EXPECT_EQ(twQuery(TWQ_INIT_WIDTH), 256);
    EXPECT_EQ(twQuery(TWQ_INIT_HEIGHT), 256);
    EXPECT_EQ(twQuery(TWQ_COLOR_BITS), 0);
    EXPECT_EQ(twQuery(TWQ_RGBA), 1);
    twSetWindowSize(-5, 70000);
    twSetDisplayMode(-1);
    EXPECT_EQ(twQuery(TWQ_INIT_WIDTH), -5);
    EXPECT_EQ(twQuery(TWQ_INIT_HEIGHT), 70000);
    EXPECT_EQ(twQuery(TWQ_DISPLAY_MODE), -1);
}

// Readings as a 32-bit counter gives them: the first starts the clock, the
// rest are differences modulo 2^32 read as signed.
TEST_F(Query, TheClockCountsModulo2To32FromTheFirstQuery) {
    struct Case {
        unsigned int start, now;
        int elapsed;
    } cases[] = {
        {1000, 1500, 500},
        {1000, 1000, 0},
        {0xFFFFFF00u, 0x100u, 0x200},              // across the wrap
        {1, 0x80000000u, INT_MAX},                 // the last positive value
        {1, 0x80000001u, INT_MIN},                 // 2^31 ms: negative
        {0x10u, 0x0Fu, -1},                        // a reading just before the start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.now));
        tw_fake_reset();
        fake.ticks = c.start;
        EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), 0);
        fake.ticks = c.now;
        EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), c.elapsed);
        EXPECT_EQ(tw.clock_start, c.start);  // never moves once started
    }
}

TEST_F(Query, AStartReadingOfZeroLeavesTheClockNotStarted) {
    fake.ticks = 0;
    EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), 0);
    fake.ticks = 5;
    EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), 0);  // starts afresh here
    fake.ticks = 12;
    EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), 7);
}

TEST_F(Query, InitAsksThePlatformFirstThenPicksAnEighthOfTheScreen) {
    fake.screen_width = 900;
    fake.screen_height = 700;
    twInit(nullptr, nullptr);
    EXPECT_EQ(tw.init_x, 112);
    EXPECT_EQ(tw.init_y, 87);
    EXPECT_EQ(tw_fake_log(), "init screen_size");
}

TEST_F(Query, InitKeepsAPositionAlreadyChosen) {
    tw.init_x = 5;
    tw.init_y = 6;
    twInit(nullptr, nullptr);
    EXPECT_EQ(tw.init_x, 5);
    EXPECT_EQ(tw.init_y, 6);
    EXPECT_EQ(tw_fake_log(), "init");
}

TEST_F(Query, FatalWritesTheMessageToStandardErrorAndExitsWithOne) {
    try {
        tw_fatal("Failed to open X display\n");
        FAIL() << "returned";
    } catch (const TwFakeExit &e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(fake.standard_error, "Failed to open X display\n");
}

// The high-resolution clock starts at its first reading, as the millisecond
// one does, and keeps sub-microsecond steps after days.
TEST_F(Query, TimeCountsSecondsFromTheFirstCall) {
    fake.counter = 5;
    EXPECT_EQ(twTime(), 0.0);
    fake.counter = 5 + 1500000000ull;  // 1.5 s later
    EXPECT_EQ(twTime(), 1.5);
    fake.counter = 5 + 86400ull * 30 * 1000000000ull + 250;  // 30 days and 250 ns
    EXPECT_EQ(twTime(), 86400.0 * 30 + 250e-9);
    fake.counter = 4;  // a counter going back gives 0, never a negative time
    EXPECT_EQ(twTime(), 0.0);
    tw_fake_reset();
    fake.counter = 0;  // a first reading of 0 still starts the clock
    fake.counter_frequency = 10000000;
    EXPECT_EQ(twTime(), 0.0);
    fake.counter = 10000001;
    EXPECT_EQ(twTime(), 1.0);
}

TEST_F(Query, FullscreenAndHeldKeysAnswerFromTheRecord) {
    EXPECT_EQ(twQuery(TWQ_FULLSCREEN), 0);
    tw.fullscreen = 1;
    EXPECT_EQ(twQuery(TWQ_FULLSCREEN), 1);
    EXPECT_EQ(twKeyHeld(16), 0);
    tw_event_key(50, 16, 0xE1, 1, 0, 0);
    tw_event_key(62, 16, 0xE5, 1, 0, 0);
    tw_event_key(50, 16, 0xE1, 0, 0, 0);
    EXPECT_EQ(twKeyHeld(16), 1);  // the other Shift
    tw_event_key(62, 16, 0xE5, 0, 0, 0);
    EXPECT_EQ(twKeyHeld(16), 0);
    EXPECT_EQ(tw_fake_log(), "");
}
