// The simulated platform's HID devices and raw input: devices described as
// the fields of their report descriptors, plugged in and pulled out, and
// their input reports delivered as WM_INPUT, truthful or lying about their
// sizes. The HID parser (HidP_*) reads the same descriptions back through
// the preparsed data that GetRawInputDeviceInfoA hands out.
#ifndef TARNWICK_SIM_HID_H
#define TARNWICK_SIM_HID_H

#include <windows.h>
#include <hidusage.h>

#include <string>
#include <vector>

namespace sim {

// One input main item of a report descriptor: a value per usage (an axis)
// or a run of one-bit buttons, usage_min..usage_max.
struct HidField {
    USAGE page;
    USAGE usage_min, usage_max;
    UCHAR report_id;    // 0: the device numbers no reports
    USHORT bit_offset;  // of the first usage, counted from the byte after the report id
    USHORT bit_size;    // per usage; 1 for a button
    LONG logical_min, logical_max;
    LONG physical_min, physical_max;
    USHORT link_collection;  // 0 is the application collection
    bool button;
    bool range;  // declared with Usage Minimum/Maximum rather than one Usage each
};

struct HidDevice {
    std::string name;
    USAGE page = 0x01, usage = 0x08;  // top-level collection
    std::vector<HidField> fields;
    unsigned preparsed_extra = 0;  // preparsed bytes beyond what the fields take
};

// The layouts modelled (see raw_input.cpp for where they come from).
HidDevice wired_3d_mouse();       // translation id 1, rotation id 2, 2 buttons id 3
HidDevice one_report_3d_mouse();  // six axes in id 1 (12 bytes), 16 buttons id 3
HidDevice unsigned_controller();  // no report ids: six unsigned 10-bit axes and 4 buttons
HidDevice axisless_controller();  // a multi-axis collection with only a vendor value
HidDevice gamepad();              // Generic Desktop / Game Pad, with X and Y

// The input report length the parser reports: the id byte and the longest
// report, as every report is padded to it.
USHORT input_report_length(const HidDevice &d);
unsigned preparsed_size(const HidDevice &d);

// Arrival: a new device handle (or `handle`, as a platform may hand one out
// again), and GIDC_ARRIVAL posted to a window registered with
// RIDEV_DEVNOTIFY for the device's usage.
HANDLE plug(const HidDevice &d, HANDLE handle = nullptr);
// Removal: GIDC_REMOVAL posted likewise; the handle's device information is
// gone, while inputs already made keep their data.
void unplug(HANDLE device);

// A report of device d with the given id, zeroed and as long as its input
// reports; put writes a usage's field (two's complement, cut to its width),
// press sets a button's bit, each only where the report's id carries them.
std::vector<BYTE> report(const HidDevice &d, UCHAR id);
void put(const HidDevice &d, std::vector<BYTE> &report, USAGE page, USAGE usage, long long value);
void press(const HidDevice &d, std::vector<BYTE> &report, USAGE button);

// One raw input as GetRawInputData will hand it out. The fields below
// `reports` make it lie; -1 keeps the truth.
struct RawInput {
    HANDLE device = nullptr;
    std::vector<std::vector<BYTE>> reports;  // dwSizeHid is the first one's length
    DWORD type = RIM_TYPEHID;
    WPARAM code = RIM_INPUT;
    long long size_hid = -1;     // dwSizeHid written into the packet
    long long count = -1;        // dwCount
    long long header_size = -1;  // header.dwSize
    long long query_size = -1;   // what the size query answers
    long long read_result = -1;  // what the read returns; it copies no more than the truth
};
// Posts WM_INPUT to the window registered for the device's usage (any
// registered window when the device is unknown); null when none is.
HRAWINPUT post_input(const RawInput &input);
HRAWINPUT post_reports(HANDLE device, const std::vector<std::vector<BYTE>> &reports);

// A raw mouse packet, posted to the window registered for the mouse (page
// 1, usage 2), null when none is: movement, or with MOUSE_MOVE_ABSOLUTE a
// position from 0 to 65535 across the screen.
HRAWINPUT post_mouse(LONG x, LONG y, USHORT flags = MOUSE_MOVE_RELATIVE);

// Inputs posted and not yet freed by DefWindowProcA(WM_INPUT).
int raw_inputs_live();
std::vector<RAWINPUTDEVICE> registrations();
void refuse_registration();  // RegisterRawInputDevices fails from now on

}  // namespace sim

#endif
