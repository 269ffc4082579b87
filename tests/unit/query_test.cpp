// The integer query with its 25 keys, before and after the window exists,
// and the millisecond clock behind key 24.
#include <climits>

#include "fixture.h"

namespace {

// Every value different, so that a key reading the wrong field shows.
sim::Driver distinct_driver() {
    sim::Driver d;
    sim::Format f;
    f.red = 5;
    f.green = 6;
    f.blue = 7;
    f.alpha = 3;
    f.depth = 17;
    f.stencil = 2;
    // The multisample key has to report samples, 4, and not this count of buffers, 1.
    f.sample_buffers = 1;
    f.samples = 4;
    f.srgb = 1;
    d.formats = {sim::Format(), f};  // the plain one for the probe's throw-away window
    return d;
}

struct KeyCase {
    int key, value;
};

// Makes exactly one query per case, in the order listed, which the call-log comparison in
// GeometryIsAskedAfreshEveryTime relies on. A wrong value doesn't stop the rest from being
// checked, and the key in the message tells which one failed.
void expect_keys(const std::vector<KeyCase> &cases) {
    for (auto &c : cases) EXPECT_EQ(twQuery(c.key), c.value) << "key " << c.key;
}

class Query : public Fresh {};

// The screen keys already give live values here, while the format keys give 0. The elapsed time is
// 0 because that query is the one that starts the clock.
TEST_F(Query, BeforeTwInitTheStoredDefaultsAndTheScreen) {
    sim::set_screen(900, 700);
    expect_keys({{TWQ_COLOR_BITS, 0},  {TWQ_STENCIL_BITS, 0},    {TWQ_DEPTH_BITS, 0},
                 {TWQ_RED_BITS, 0},    {TWQ_GREEN_BITS, 0},      {TWQ_BLUE_BITS, 0},
                 {TWQ_ALPHA_BITS, 0},  {TWQ_DOUBLE_BUFFERED, 0}, {TWQ_RGBA, 1},
                 {TWQ_SAMPLES, 0},     {TWQ_RESERVED_14, 0},     {TWQ_SRGB, 0},
                 {TWQ_RESERVED_16, 0}, {TWQ_SCREEN_WIDTH, 900},  {TWQ_SCREEN_HEIGHT, 700},
                 {TWQ_DISPLAY_MODE, 0}, {TWQ_INIT_X, -1},        {TWQ_INIT_Y, 0},
                 {TWQ_INIT_WIDTH, 256}, {TWQ_INIT_HEIGHT, 256},  {TWQ_ELAPSED_MS, 0}});
}

TEST_F(Query, BeforeTheWindowTheConfigurationAsStored) {
    sim::set_screen(900, 700);
    twInit(nullptr, nullptr);
    twSetDisplayMode(TW_MODE_INDEX | TW_MODE_MULTISAMPLE);
    // The starting corner is an eighth of the screen, rounded down: 900 / 8 gives 112 and 700 / 8
    // gives 87.
    expect_keys({{TWQ_INIT_X, 112}, {TWQ_INIT_Y, 87}, {TWQ_INIT_WIDTH, 256}, {TWQ_INIT_HEIGHT, 256},
                 {TWQ_DISPLAY_MODE, TW_MODE_INDEX | TW_MODE_MULTISAMPLE},
                 {TWQ_RGBA, 1},  // no format yet: RGBA, whatever was asked for
                 {TWQ_SAMPLES, 0}, {TWQ_COLOR_BITS, 0}, {TWQ_SCREEN_WIDTH, 900}, {TWQ_SCREEN_HEIGHT, 700}});
    twSetWindowSize(-5, 0);  // stored unchecked
    expect_keys({{TWQ_INIT_WIDTH, -5}, {TWQ_INIT_HEIGHT, 0}});
}

TEST_F(Query, AfterTheWindowTheFormatReadBackAndTheGeometry) {
    // The driver must be in place before open(), since the window takes its pixel format from it.
    reset(distinct_driver());
    int mode = TW_MODE_DOUBLE | TW_MODE_DEPTH | TW_MODE_MULTISAMPLE | TW_MODE_SRGB;
    open(mode, 640, 480);
    // Position and size are measured differently: the position includes the frame, the size leaves
    // it out. On the 1280x1024 screen the corner is again an eighth, (160, 128).
    expect_keys({{TWQ_WIN_X, 160},   {TWQ_WIN_Y, 128},      // the outer corner, at (init_x, init_y)
                 {TWQ_WIN_WIDTH, 640}, {TWQ_WIN_HEIGHT, 480},  // the client area
                 {TWQ_COLOR_BITS, 5 + 6 + 7 + 3},
                 {TWQ_STENCIL_BITS, 2}, {TWQ_DEPTH_BITS, 17}, {TWQ_RED_BITS, 5},
                 {TWQ_GREEN_BITS, 6},   {TWQ_BLUE_BITS, 7},   {TWQ_ALPHA_BITS, 3},
                 {TWQ_DOUBLE_BUFFERED, 1}, {TWQ_RGBA, 1},     {TWQ_SAMPLES, 4},
                 {TWQ_RESERVED_14, 0},  {TWQ_SRGB, 1},        {TWQ_RESERVED_16, 0},
                 {TWQ_SCREEN_WIDTH, 1280}, {TWQ_SCREEN_HEIGHT, 1024},
                 {TWQ_DISPLAY_MODE, mode}, {TWQ_INIT_X, 160}, {TWQ_INIT_Y, 128},
                 {TWQ_INIT_WIDTH, 640}, {TWQ_INIT_HEIGHT, 480}});
    // The stored request, not what the open window has.
    twSetDisplayMode(TW_MODE_STEREO);
    twSetWindowSize(10, 20);
    expect_keys({{TWQ_DISPLAY_MODE, TW_MODE_STEREO}, {TWQ_INIT_WIDTH, 10}, {TWQ_INIT_HEIGHT, 20},
                 {TWQ_WIN_WIDTH, 640}, {TWQ_STENCIL_BITS, 2}});
}

// The default colour channels add up to 24 bits, so 8 bits of alpha make 32 and none leaves 24.
TEST_F(Query, ColourBitsAddAlphaOnlyWhenTheFormatHasIt) {
    for (int alpha : {8, 0}) {
        sim::Driver d;
        sim::Format f;
        f.alpha = alpha;
        d.formats = {f};
        reset(d);
        open();
        EXPECT_EQ(twQuery(TWQ_COLOR_BITS), alpha ? 32 : 24);
    }
}

TEST_F(Query, GeometryIsAskedAfreshEveryTime) {
    open();
    // The outer size less the frame of 4 px at each side, 23 on top and 4 below: 808 - 8 = 800 and
    // 627 - 27 = 600. The null handle is ignored because of SWP_NOZORDER.
    SetWindowPos(tw.win32.hwnd, nullptr, 30, 40, 808, 627, SWP_NOZORDER);
    sim::set_screen(1920, 1080);
    // Taken after the move, so that only calls made by the queries are compared below.
    size_t mark = sim::api_log.size();
    expect_keys({{TWQ_WIN_X, 30}, {TWQ_WIN_Y, 40}, {TWQ_WIN_WIDTH, 800}, {TWQ_WIN_HEIGHT, 600},
                 {TWQ_SCREEN_WIDTH, 1920}, {TWQ_SCREEN_HEIGHT, 1080}});
    // One rectangle per key; both screen metrics, width first, per key.
    std::vector<std::string> names;
    std::vector<intptr_t> metrics;
    for (size_t i = mark; i < sim::api_log.size(); ++i) {
        names.push_back(sim::api_log[i].name);
        if (sim::api_log[i].name == "GetSystemMetrics") metrics.push_back(sim::api_log[i].args[0]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"GetWindowRect", "GetWindowRect", "GetClientRect", "GetClientRect",
                                               "GetSystemMetrics", "GetSystemMetrics", "GetSystemMetrics",
                                               "GetSystemMetrics"}));
    EXPECT_EQ(metrics, (std::vector<intptr_t>{SM_CXSCREEN, SM_CYSCREEN, SM_CXSCREEN, SM_CYSCREEN}));
    // The rectangle calls must name the toolkit's window. GetSystemMetrics is left out because its
    // first argument is a metric index, not a handle.
    for (size_t i = mark; i < sim::api_log.size(); ++i)
        if (sim::api_log[i].name != "GetSystemMetrics") {
            EXPECT_EQ(sim::api_log[i].args[0], reinterpret_cast<intptr_t>(tw.win32.hwnd));
        }
}

TEST_F(Query, KeysOutsideTheTableYieldZeroAndTouchNothing) {
    open();
    tw.clock_start = 0;
    // A time other than 0, so that a key wrongly reaching the clock would leave a visible start
    // value.
    sim::set_time(1000);
    size_t mark = sim::api_log.size();
    // Compared unsigned: every negative key is above every key.
    for (int key : {-1, -2, -24, INT_MIN, 33, 100, INT_MAX}) EXPECT_EQ(twQuery(key), 0) << "key " << key;
    EXPECT_EQ(sim::api_log.size(), mark);
    EXPECT_EQ(tw.clock_start, 0u);
}

// --- The clock ------------------------------------------------------------------

struct Reading {
    DWORD now;
    int elapsed;
};

struct ClockCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *what;
    std::vector<Reading> readings;  // in order, through key 24
};

class Clock : public Fresh, public ::testing::WithParamInterface<ClockCase> {};

// The elapsed time is the 32-bit unsigned difference from the start, returned as a signed int.
// Starting at 0xFFFFFF00, a reading of 0x100 gives 0x200, or 512. Starting at 1, a reading of
// 0x80000001 gives 0x80000000, which comes out as INT_MIN.
TEST_P(Clock, CountsFromTheFirstQueryModulo2To32) {
    open();  // the window changes nothing: the clock starts at the first question
    for (auto &r : GetParam().readings) {
        sim::set_time(r.now);
        // Each query may read the timer only once, the first one included, so the start and the
        // current time come from the same reading and the first answer is exactly 0.
        int reads = sim::count("timeGetTime");
        EXPECT_EQ(twQuery(TWQ_ELAPSED_MS), r.elapsed) << "at " << r.now;
        EXPECT_EQ(sim::count("timeGetTime"), reads + 1);
    }
}

// In the last case the reading of 0 leaves the start at 0, so 70 becomes the start and answers 0,
// and 100 then answers 30.
INSTANTIATE_TEST_SUITE_P(
    Readings, Clock,
    ::testing::Values(
        ClockCase{"first_starts_it", {{5000, 0}, {5000, 0}, {5250, 250}, {9000, 4000}}},
        ClockCase{"across_the_wrap", {{0xFFFFFF00u, 0}, {0xFFFFFFFFu, 255}, {0x100u, 512}}},
        ClockCase{"negative_past_2_to_31",
                  {{1, 0}, {0x80000000u, INT_MAX}, {0x80000001u, INT_MIN}, {0xFFFFFFFFu, -2}, {0, -1}}},
        // A first reading of 0 cannot be told from "not started".
        ClockCase{"zero_leaves_it_unstarted", {{0, 0}, {70, 0}, {100, 30}}}),
    [](const ::testing::TestParamInfo<ClockCase> &info) { return std::string(info.param.what); });

TEST_F(Query, OnlyKey24ReadsOrStartsTheClock) {
    open();
    sim::set_time(777);
    // Stops just short of key 24. The count below covers open() as well, so creating the window
    // must not read the clock either.
    for (int key = 0; key < 24; ++key) twQuery(key);
    EXPECT_EQ(sim::count("timeGetTime"), 0);
    EXPECT_EQ(tw.clock_start, 0u);
    // The first call stores 777 as the start and returns 777 - 777 = 0.
    EXPECT_EQ(tw_elapsed_ms(), 0);
    EXPECT_EQ(tw.clock_start, 777u);
}

}  // namespace
