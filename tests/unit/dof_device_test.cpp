// Multi-axis controllers through Raw Input: registration, the readings of
// each modelled device layout in the toolkit's device convention (x right, y
// up, z into the screen), button changes, arrival and removal, malformed
// input, and the demo's cube driven by a device through the whole frame.
#include <cmath>
#include <tuple>

#include "fixture.h"
#include "sim_hid.h"

namespace {

// What the device callbacks saw: 'm' move (x, y, z), 't' turn (rx, ry, rz),
// 'b' button (button, state, 0).
typedef std::tuple<char, int, int, int> Event;
std::vector<Event> events;

void on_move(int x, int y, int z) { events.emplace_back('m', x, y, z); }
void on_turn(int x, int y, int z) { events.emplace_back('t', x, y, z); }
void on_button(int button, int state) { events.emplace_back('b', button, state, 0); }

const USAGE X = 0x30, Y = 0x31, Z = 0x32, RX = 0x33, RY = 0x34, RZ = 0x35;

struct Value {
    USAGE usage;
    long long raw;
};

std::vector<BYTE> make(const sim::HidDevice &d, UCHAR id, std::initializer_list<Value> values,
                       std::initializer_list<USAGE> buttons = {}) {
    std::vector<BYTE> r = sim::report(d, id);
    for (const Value &v : values) sim::put(d, r, 0x01, v.usage, v.raw);
    for (USAGE b : buttons) sim::press(d, r, b);
    return r;
}

struct Step {
    UCHAR id;
    std::vector<Value> values;
    std::vector<USAGE> buttons;
    std::vector<Event> want;
};

class DofDevice : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        events.clear();
        open();
        twOnDofMove(on_move);
        twOnDofTurn(on_turn);
        twOnDofButton(on_button);
        pump();
    }
    // The queue emptied through the window procedure, as a pass of the loop
    // does; every input's buffer has been handed back to DefWindowProcA.
    void pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        EXPECT_EQ(sim::raw_inputs_live(), 0);
    }
    std::vector<Event> deliver(HANDLE device, const std::vector<std::vector<BYTE>> &reports) {
        events.clear();
        EXPECT_NE(sim::post_reports(device, reports), nullptr);
        pump();
        return events;
    }
    std::vector<Event> deliver(const sim::RawInput &input) {
        events.clear();
        EXPECT_NE(sim::post_input(input), nullptr);
        pump();
        return events;
    }
    HANDLE plug(const sim::HidDevice &d, HANDLE handle = nullptr) {
        HANDLE h = sim::plug(d, handle);
        pump();
        return h;
    }
    // Steps run in order on one device, so that button states carry over.
    void run_steps(const sim::HidDevice &d, HANDLE h, const std::vector<Step> &steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step &s = steps[i];
            std::vector<BYTE> r = sim::report(d, s.id);
            for (const Value &v : s.values) sim::put(d, r, 0x01, v.usage, v.raw);
            for (USAGE b : s.buttons) sim::press(d, r, b);
            EXPECT_EQ(deliver(h, {r}), s.want) << d.name << ", step " << i;
        }
    }
};

TEST_F(DofDevice, RegistersMultiAxisControllersForItsWindowWithDeviceNotification) {
    for (bool classic : {false, true}) {
        reset(classic ? sim::classic_driver() : sim::wine_like_driver());
        open();
        auto regs = sim::registrations();
        ASSERT_EQ(regs.size(), 1u) << classic;
        EXPECT_EQ(regs[0].usUsagePage, 0x01);
        EXPECT_EQ(regs[0].usUsage, 0x08);
        // Device arrival and removal, and no input while another window has
        // the focus: no RIDEV_INPUTSINK.
        EXPECT_EQ(regs[0].dwFlags, static_cast<DWORD>(RIDEV_DEVNOTIFY));
        EXPECT_EQ(regs[0].hwndTarget, tw.win32.hwnd);
    }
}

TEST_F(DofDevice, ARefusedRegistrationLeavesTheWindowWorkingWithoutADevice) {
    reset(sim::wine_like_driver());
    sim::refuse_registration();
    open();
    EXPECT_EQ(sim::count("RegisterRawInputDevices"), 1);
    EXPECT_TRUE(sim::info(tw.win32.hwnd)->visible);
    EXPECT_EQ(tw.visible, 1);
    HANDLE h = sim::plug(sim::wired_3d_mouse());
    EXPECT_EQ(sim::post_reports(h, {sim::report(sim::wired_3d_mouse(), 1)}), nullptr);  // nothing comes
}

TEST_F(DofDevice, WithNoDeviceTheIdleLoopStillWaitsAndNothingArrives) {
    twOnDraw([] {});
    twPollEvents();  // the first frame
    int blocks = 0;
    sim::on_block = [&] {
        ++blocks;
        sim::post(tw.win32.hwnd, WM_CLOSE);
    };
    size_t seen = sim::msg_log.size();
    twPollEvents();
    EXPECT_EQ(blocks, 1);
    for (size_t i = seen; i < sim::msg_log.size(); ++i) {
        EXPECT_NE(sim::msg_log[i].message, static_cast<UINT>(WM_INPUT));
        EXPECT_NE(sim::msg_log[i].message, static_cast<UINT>(WM_INPUT_DEVICE_CHANGE));
    }
    EXPECT_EQ(sim::count("GetRawInputData"), 0);
}

// The classic wired layout: translation in report 1, rotation in report 2,
// two buttons in report 3. x is HID X, y is -Z, z is -Y; rx is Rx, ry is
// -Rz, rz is -Ry.
TEST_F(DofDevice, WiredMouseReadingsInTheDeviceConvention) {
    sim::HidDevice d = sim::wired_3d_mouse();
    HANDLE h = plug(d);
    run_steps(d, h,
              {
                  {1, {{X, 100}, {Y, -200}, {Z, 300}}, {}, {Event{'m', 100, -300, 200}}},
                  {1, {{X, -350}, {Y, 350}, {Z, -350}}, {}, {Event{'m', -350, 350, -350}}},
                  // Beyond the logical range the field still reads as sent.
                  {1, {{X, -32768}, {Y, 32767}, {Z, 1}}, {}, {Event{'m', -32768, -1, -32767}}},
                  {1, {}, {}, {Event{'m', 0, 0, 0}}},  // at rest: still a reading
                  {2, {{RX, 1}, {RY, 2}, {RZ, 3}}, {}, {Event{'t', 1, -3, -2}}},
                  {2, {{RX, -350}, {RY, 0}, {RZ, 350}}, {}, {Event{'t', -350, -350, 0}}},
                  {2, {{RX, 32767}, {RY, -32768}, {RZ, -1}}, {}, {Event{'t', 32767, 1, 32768}}},
                  {3, {}, {1}, {Event{'b', 0, 1, 0}}},
                  {3, {}, {1, 2}, {Event{'b', 1, 1, 0}}},
                  // Axis reports carry no buttons: both stay held.
                  {1, {{X, 5}}, {}, {Event{'m', 5, 0, 0}}},
                  {2, {{RY, 5}}, {}, {Event{'t', 0, 0, -5}}},
                  {3, {}, {1, 2}, {}},
                  {3, {}, {}, {Event{'b', 0, 0, 0}, Event{'b', 1, 0, 0}}},
              });
}

// The newer layout: all six axes in report 1 (12 bytes), sixteen buttons in
// report 3.
TEST_F(DofDevice, OneReportMouseReadingsInTheDeviceConvention) {
    sim::HidDevice d = sim::one_report_3d_mouse();
    ASSERT_EQ(sim::input_report_length(d), 13);
    HANDLE h = plug(d);
    run_steps(d, h,
              {
                  {1,
                   {{X, 10}, {Y, 20}, {Z, 30}, {RX, 40}, {RY, 50}, {RZ, 60}},
                   {},
                   {Event{'m', 10, -30, -20}, Event{'t', 40, -60, -50}}},
                  {1,
                   {{X, -350}, {Y, -1}, {Z, 349}, {RX, -2}, {RY, 350}, {RZ, -350}},
                   {},
                   {Event{'m', -350, -349, 1}, Event{'t', -2, 350, -350}}},
                  {3, {}, {16, 1}, {Event{'b', 0, 1, 0}, Event{'b', 15, 1, 0}}},
                  {1, {}, {}, {Event{'m', 0, 0, 0}, Event{'t', 0, 0, 0}}},
                  {3, {}, {16, 9}, {Event{'b', 0, 0, 0}, Event{'b', 8, 1, 0}}},
              });
}

// No report ids, the six axes as one usage range of unsigned 10-bit fields
// resting at 512, and the buttons in the same report.
TEST_F(DofDevice, UnsignedControllerIsReadFromTheMiddleOfItsRange) {
    sim::HidDevice d = sim::unsigned_controller();
    HANDLE h = plug(d);
    run_steps(d, h,
              {
                  {0,
                   {{X, 512}, {Y, 512}, {Z, 512}, {RX, 512}, {RY, 512}, {RZ, 512}},
                   {},
                   {Event{'m', 0, 0, 0}, Event{'t', 0, 0, 0}}},
                  {0,
                   {{X, 0}, {Y, 1023}, {Z, 600}, {RX, 1023}, {RY, 0}, {RZ, 100}},
                   {2, 4},
                   {Event{'m', -512, -88, -511}, Event{'t', 511, 412, 512}, Event{'b', 1, 1, 0},
                    Event{'b', 3, 1, 0}}},
                  {0,
                   {{X, 513}, {Y, 511}, {Z, 512}, {RX, 512}, {RY, 512}, {RZ, 512}},
                   {4},
                   {Event{'m', 1, 0, 1}, Event{'t', 0, 0, 0}, Event{'b', 1, 0, 0}}},
              });
}

TEST_F(DofDevice, SeveralReportsInOneInputArriveInOrder) {
    sim::HidDevice d = sim::wired_3d_mouse();
    HANDLE h = plug(d);
    EXPECT_EQ(deliver(h, {make(d, 2, {{RX, 7}}), make(d, 3, {}, {2}), make(d, 1, {{Z, -4}})}),
              (std::vector<Event>{Event{'t', 7, 0, 0}, Event{'b', 1, 1, 0}, Event{'m', 0, 4, 0}}));
}

TEST_F(DofDevice, TwoDevicesKeepTheirOwnButtons) {
    sim::HidDevice wired = sim::wired_3d_mouse(), newer = sim::one_report_3d_mouse();
    HANDLE a = plug(wired), b = plug(newer);
    EXPECT_EQ(deliver(a, {make(wired, 3, {}, {1})}), (std::vector<Event>{Event{'b', 0, 1, 0}}));
    EXPECT_EQ(deliver(b, {make(newer, 3, {}, {1})}), (std::vector<Event>{Event{'b', 0, 1, 0}}));
    EXPECT_EQ(deliver(a, {make(wired, 3, {}, {})}), (std::vector<Event>{Event{'b', 0, 0, 0}}));
    EXPECT_EQ(deliver(b, {make(newer, 3, {}, {1})}), std::vector<Event>{});
}

// Pulled out with a button held and plugged in again, under a new handle or
// the same one: the button is not remembered as held.
TEST_F(DofDevice, ARepluggedDeviceStartsFresh) {
    for (bool same_handle : {false, true}) {
        sim::HidDevice d = sim::wired_3d_mouse();
        HANDLE h = plug(d);
        EXPECT_EQ(deliver(h, {make(d, 3, {}, {1, 2})}),
                  (std::vector<Event>{Event{'b', 0, 1, 0}, Event{'b', 1, 1, 0}}));
        sim::unplug(h);
        pump();
        HANDLE again = plug(d, same_handle ? h : nullptr);
        EXPECT_EQ(same_handle, again == h);
        EXPECT_EQ(deliver(again, {make(d, 3, {}, {})}), std::vector<Event>{}) << same_handle;
        EXPECT_EQ(deliver(again, {make(d, 3, {}, {2})}), (std::vector<Event>{Event{'b', 1, 1, 0}}))
            << same_handle;
        sim::unplug(again);
        pump();
    }
}

TEST_F(DofDevice, ARemovedDevicesLateReportReachesNoCallback) {
    sim::HidDevice d = sim::wired_3d_mouse();
    // Known to the toolkit before it went: the report queued ahead of the
    // removal still counts, the one after it does not.
    HANDLE h = plug(d);
    EXPECT_EQ(deliver(h, {make(d, 1, {{X, 1}})}).size(), 1u);
    events.clear();
    sim::post_reports(h, {make(d, 1, {{X, 2}})});
    sim::unplug(h);
    sim::post_reports(h, {make(d, 3, {}, {1})});
    pump();
    EXPECT_EQ(events, (std::vector<Event>{Event{'m', 2, 0, 0}}));
    // Never seen before it went.
    HANDLE g = plug(d);
    sim::unplug(g);
    EXPECT_EQ(deliver(g, {make(d, 1, {{X, 3}}), make(d, 3, {}, {1})}), std::vector<Event>{});
}

// Each case is a wired mouse's translation report that would read (1, 0, 0)
// but for the one thing wrong with it; none reaches a callback, and every
// one still reaches DefWindowProcA (pump checks).
TEST_F(DofDevice, MalformedInputReachesNoCallback) {
    sim::HidDevice d = sim::wired_3d_mouse();
    HANDLE h = plug(d);
    struct Case {
        const char *what;
        void (*spoil)(sim::RawInput &);
    } cases[] = {
        {"a short report", [](sim::RawInput &in) { in.reports[0].resize(4); }},
        {"a long report", [](sim::RawInput &in) { in.reports[0].resize(9); }},
        {"an unknown report id", [](sim::RawInput &in) { in.reports[0][0] = 7; }},
        {"no report", [](sim::RawInput &in) { in.reports.clear(); }},
        {"dwSizeHid 0", [](sim::RawInput &in) { in.size_hid = 0; }},
        {"dwSizeHid past the packet", [](sim::RawInput &in) { in.size_hid = 8; }},
        {"dwCount past the packet", [](sim::RawInput &in) { in.count = 2; }},
        {"dwSizeHid times dwCount wrapping", [](sim::RawInput &in) {
             in.size_hid = 0x10000;
             in.count = 0x10000;
         }},
        {"a header size beyond what was read", [](sim::RawInput &in) { in.header_size = 32 + 7 + 1; }},
        {"a header size short of the HID record", [](sim::RawInput &in) { in.header_size = 24; }},
        {"a read returning more than asked", [](sim::RawInput &in) { in.read_result = 32 + 7 + 8; }},
        {"a read returning less than a header", [](sim::RawInput &in) { in.read_result = 20; }},
        {"a read failing", [](sim::RawInput &in) { in.query_size = 32 + 7 - 1; }},
        {"a size beyond the toolkit's buffer", [](sim::RawInput &in) { in.query_size = 1025; }},
        {"a size short of the HID record", [](sim::RawInput &in) { in.query_size = 31; }},
        {"mouse input", [](sim::RawInput &in) { in.type = RIM_TYPEMOUSE; }},
        {"background input", [](sim::RawInput &in) { in.code = RIM_INPUTSINK; }},
    };
    for (auto &c : cases) {
        sim::RawInput in;
        in.device = h;
        in.reports = {make(d, 1, {{X, 1}})};
        ASSERT_EQ(deliver(in), (std::vector<Event>{Event{'m', 1, 0, 0}})) << "the unspoilt input";
        c.spoil(in);
        EXPECT_EQ(deliver(in), std::vector<Event>{}) << c.what;
    }
}

TEST_F(DofDevice, DevicesThatCannotBeReadAreIgnoredAndAskedOnce) {
    sim::HidDevice big = sim::wired_3d_mouse();
    big.preparsed_extra = TW_DOF_PREPARSED_BYTES;  // its preparsed data does not fit
    sim::HidDevice axisless = sim::axisless_controller();
    struct Case {
        const char *what;
        sim::HidDevice device;
        std::vector<BYTE> report;
        int queries;  // GetRawInputDeviceInfoA calls, for the first report only
    } cases[] = {
        {"too big", big, make(big, 1, {{X, 1}}), 1},  // the size alone rules it out
        {"no axes", axisless, [&] {
             std::vector<BYTE> r = sim::report(axisless, 0);
             sim::put(axisless, r, 0xFF00, 0x01, 5);
             return r;
         }(), 2},
    };
    for (auto &c : cases) {
        HANDLE h = plug(c.device);
        int asked = sim::count("GetRawInputDeviceInfoA");
        EXPECT_EQ(deliver(h, {c.report}), std::vector<Event>{}) << c.what;
        EXPECT_EQ(deliver(h, {c.report}), std::vector<Event>{}) << c.what;
        EXPECT_EQ(sim::count("GetRawInputDeviceInfoA") - asked, c.queries) << c.what;
    }
    // A usable device beside them is read as ever.
    sim::HidDevice d = sim::one_report_3d_mouse();
    HANDLE h = plug(d);
    EXPECT_EQ(deliver(h, {make(d, 1, {{RX, 9}})}), (std::vector<Event>{Event{'m', 0, 0, 0}, Event{'t', 9, 0, 0}}));
}

// Input of another class that another part of the program registered for
// the same window: a game pad's X and Y are no multi-axis controller's.
TEST_F(DofDevice, InputOfAnotherDeviceClassIsIgnored) {
    RAWINPUTDEVICE pad = {0x01, 0x05, 0, tw.win32.hwnd};
    ASSERT_TRUE(RegisterRawInputDevices(&pad, 1, sizeof pad));
    sim::HidDevice d = sim::gamepad();
    HANDLE h = plug(d);
    std::vector<BYTE> r = make(d, 0, {{X, 100}, {Y, -100}}, {1});
    EXPECT_EQ(deliver(h, {r}), std::vector<Event>{});
}

TEST_F(DofDevice, AFullTableDropsFurtherDevicesUntilOneGoes) {
    sim::HidDevice d = sim::wired_3d_mouse();
    std::vector<HANDLE> h;
    for (int i = 0; i <= TW_DOF_DEVICES; ++i) h.push_back(plug(d));
    for (int i = 0; i < TW_DOF_DEVICES; ++i)
        EXPECT_EQ(deliver(h[static_cast<size_t>(i)], {make(d, 1, {{X, i}})}), (std::vector<Event>{Event{'m', i, 0, 0}}));
    EXPECT_EQ(deliver(h.back(), {make(d, 1, {{X, 99}})}), std::vector<Event>{});
    sim::unplug(h[1]);
    pump();
    EXPECT_EQ(deliver(h.back(), {make(d, 1, {{X, 99}})}), (std::vector<Event>{Event{'m', 99, 0, 0}}));
}

TEST_F(DofDevice, ACallbackThatQuitsEndsTheReport) {
    twOnDofMove([](int, int, int) {
        events.emplace_back('m', 0, 0, 0);
        twQuit();
    });
    sim::HidDevice d = sim::unsigned_controller();
    HANDLE h = plug(d);
    EXPECT_EQ(deliver(h, {make(d, 0, {{RX, 1}}, {1})}), (std::vector<Event>{Event{'m', 0, 0, 0}}));
}

// The demo end to end: a device report through the toolkit moves and turns
// the cube in the next frame's GL stream, and a device button puts it back.
class DofCube : public DofDevice {
protected:
    void SetUp() override {
        DofDevice::SetUp();
        twOnDraw(demo_display);
        twOnResize(demo_reshape);
        twOnDofMove(demo_dof_move);
        twOnDofTurn(demo_dof_turn);
        twOnDofButton(demo_dof_button);
        sim::on_block = [] { ADD_FAILURE() << "the loop waited with a frame due"; sim::post(tw.win32.hwnd, WM_CLOSE); };
        twPollEvents();  // the first frame
    }
    // The cube's placement in the frame the next pass draws: the translation
    // and the matrix pushed just before it.
    std::pair<std::vector<double>, std::vector<double>> next_cube() {
        size_t from = sim::gl_log.size();
        twPollEvents();
        for (size_t i = from; i < sim::gl_log.size(); ++i)
            if (sim::gl_log[i].name == "glMultMatrixf" && i > 0 && sim::gl_log[i - 1].name == "glTranslatef")
                return {sim::gl_log[i - 1].args, sim::gl_log[i].args};
        ADD_FAILURE() << "no cube drawn";
        return {};
    }
};

TEST_F(DofCube, ADeviceMovesAndTurnsTheCubeAndItsButtonPutsItBack) {
    sim::HidDevice d = sim::wired_3d_mouse();
    HANDLE h = sim::plug(d);
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Pushed right, down and away from the user: HID (100, -200, 300) is the
    // device's (100, -300, 200), which the demo takes to the scene's
    // (0.1, -0.3, -0.2).
    sim::post_reports(h, {make(d, 1, {{X, 100}, {Y, -200}, {Z, 300}})});
    auto cube = next_cube();
    EXPECT_EQ(cube.first, (std::vector<double>{static_cast<float>((100 * 0.001f) - 2.5), -300 * 0.001f,
                                               -(200 * 0.001f)}));
    EXPECT_EQ(cube.second, identity);

    // Twisted clockwise seen from above (HID +Rz by 200): a turn of 0.2 rad
    // about the scene's -Y, which takes the cube's X axis toward +Z.
    sim::post_reports(h, {make(d, 2, {{RZ, 200}})});
    cube = next_cube();
    ASSERT_EQ(cube.second.size(), 16u);
    EXPECT_NEAR(cube.second[0], std::cos(0.2), 1e-5);
    EXPECT_NEAR(cube.second[2], std::sin(0.2), 1e-5);
    EXPECT_NEAR(cube.second[8], -std::sin(0.2), 1e-5);
    EXPECT_EQ(cube.second[5], 1);
    EXPECT_EQ(cube.second[1], 0);
    EXPECT_EQ(cube.second[9], 0);
    Quat turned = {0, 0, 0, 1};
    quat_rotate(&turned, 0.001f / inv_sqrt(40000.0f), 0, -(200 * inv_sqrt(40000.0f)), 0);
    float m[16];
    quat_to_matrix(m, &turned);
    EXPECT_EQ(cube.second, std::vector<double>(m, m + 16));

    // Any button: back where it started.
    sim::post_reports(h, {make(d, 3, {}, {2})});
    cube = next_cube();
    EXPECT_EQ(cube.first, (std::vector<double>{-2.5, 0, 0}));
    EXPECT_EQ(cube.second, identity);
    EXPECT_EQ(sim::raw_inputs_live(), 0);
}

}  // namespace
