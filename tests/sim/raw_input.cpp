// Simulated Raw Input and the HID parser of hid.dll.
//
// What the calls answer without a device, and for handles that are not or no
// longer valid, is what Wine answered (tools/event-printer/FINDINGS.md, "Raw
// input"): registration succeeds with nothing plugged in and posts nothing,
// a size other than sizeof(RAWINPUTDEVICE) fails it, a bad device or input
// handle gives (UINT)-1 and leaves *size alone, and a size query answers 0.
// With a device, the calls and the parser follow the platform's
// documentation: the preparsed data is an opaque blob that only the parser
// reads, every input report is padded to the device's input report length
// with its report id (0 for a device without ids) in the first byte, and the
// parser refuses a report of any other length (INVALID_REPORT_LENGTH), a
// usage the device lacks (USAGE_NOT_FOUND) and a usage the device sends in
// another report than this one (INCOMPATIBLE_REPORT_ID). WM_INPUT's buffer
// is freed in DefWindowProcA, which is why the platform requires the
// message to reach it.
#include <cstddef>
#include <cstring>
#include <map>

#include <hidpi.h>

#include "sim.h"
#include "sim_hid.h"

namespace sim {

namespace {

const char kMagic[8] = {'H', 'i', 'd', 'P', ' ', 'K', 'D', 'R'};

// The blob GetRawInputDeviceInfoA(RIDI_PREPARSEDDATA) hands out: this
// header, the fields, then preparsed_extra zero bytes.
struct Preparsed {
    char magic[8];
    USAGE page, usage;
    USHORT input_length;
    USHORT fields;
    UINT total;
};

struct Device {
    HidDevice desc;
    bool present;
};

struct Input {
    std::vector<BYTE> packet;
    long long query_size, read_result;
};

struct State {
    std::map<HANDLE, Device> devices;  // removed ones stay, no longer present
    std::map<HRAWINPUT, Input> inputs;
    std::vector<RAWINPUTDEVICE> registered;
    bool refuse = false;
    uintptr_t next_device = 0x10000;
    uintptr_t next_input = 0x50000;
};
State s;

void log_call(const char *name, std::vector<intptr_t> args) { api_log.push_back(ApiCall{name, std::move(args), {}}); }

bool window_alive(HWND hwnd) {
    const WindowInfo *w = info(hwnd);
    return w && !w->destroyed;
}

const RAWINPUTDEVICE *registration_for(USAGE page, USAGE usage, bool any) {
    for (auto &r : s.registered)
        if ((any || (r.usUsagePage == page && r.usUsage == usage)) && window_alive(r.hwndTarget)) return &r;
    return nullptr;
}

void notify(HANDLE device, WPARAM change) {
    auto it = s.devices.find(device);
    if (it == s.devices.end()) return;
    const RAWINPUTDEVICE *r = registration_for(it->second.desc.page, it->second.desc.usage, false);
    if (r && (r->dwFlags & RIDEV_DEVNOTIFY))
        post(r->hwndTarget, WM_INPUT_DEVICE_CHANGE, change, reinterpret_cast<LPARAM>(device));
}

int field_bits(const HidField &f) { return (f.usage_max - f.usage_min + 1) * f.bit_size; }

// The blob's header and fields, or false when it is not one of ours.
bool parse(PHIDP_PREPARSED_DATA data, Preparsed *head, std::vector<HidField> *fields) {
    if (!data) return false;
    memcpy(head, data, sizeof *head);
    if (memcmp(head->magic, kMagic, sizeof kMagic) != 0) return false;
    if (head->total < sizeof *head + head->fields * sizeof(HidField)) return false;
    fields->resize(head->fields);
    if (head->fields)
        memcpy(fields->data(), reinterpret_cast<const char *>(data) + sizeof *head,
               head->fields * sizeof(HidField));
    return true;
}

unsigned long long bits_at(const BYTE *report, int first, int count) {
    unsigned long long v = 0;
    for (int i = 0; i < count; ++i) {
        int bit = first + i;
        v |= static_cast<unsigned long long>(report[bit / 8] >> (bit % 8) & 1) << i;
    }
    return v;
}

// Which fields on the page (and in the link collection, 0 meaning any) hold
// the usage; of those, the one the report's id carries.
NTSTATUS locate(const std::vector<HidField> &fields, bool buttons, USAGE page, USHORT link, USAGE usage,
                UCHAR id, std::vector<const HidField *> *found) {
    bool anywhere = false;
    for (const HidField &f : fields) {
        if (f.button != buttons || f.page != page || (link && f.link_collection != link)) continue;
        if (!buttons && (usage < f.usage_min || usage > f.usage_max)) continue;
        anywhere = true;
        if (f.report_id == id) found->push_back(&f);
    }
    if (!anywhere) return HIDP_STATUS_USAGE_NOT_FOUND;
    return found->empty() ? HIDP_STATUS_INCOMPATIBLE_REPORT_ID : HIDP_STATUS_SUCCESS;
}

}  // namespace

void reset_raw_input() { s = State(); }

// DefWindowProcA(WM_INPUT): the input's buffer is gone afterwards.
void free_raw_input(LPARAM lparam) { s.inputs.erase(reinterpret_cast<HRAWINPUT>(lparam)); }

// --- The devices ----------------------------------------------------------
//
// The layouts are those of published HID report descriptors of 3Dconnexion
// devices, as their descriptor dumps show them (recalled from those dumps;
// nothing was fetched): the classic wired SpaceNavigator and SpaceMouse
// send translation and rotation in reports 1 and 2, each a physical
// collection of three 16-bit fields with logical range -350..350 and
// physical -1400..1400, and a button bitmap in report 3; the newer wireless
// SpaceMouse and SpaceMouse Compact send all six axes in report 1 (12 bytes)
// and their buttons in report 3. The unsigned controller stands for the
// other kind a multi-axis controller may be, not for a product: no report
// ids, a usage range of six unsigned 10-bit fields at rest in the middle.

namespace {

HidField value(USAGE usage, UCHAR id, USHORT offset, USHORT bits, LONG lmin, LONG lmax, LONG pmin, LONG pmax,
               USHORT link) {
    return HidField{0x01, usage, usage, id, offset, bits, lmin, lmax, pmin, pmax, link, false, false};
}

HidField buttons(USAGE first, USAGE last, UCHAR id, USHORT offset, USHORT link) {
    return HidField{0x09, first, last, id, offset, 1, 0, 1, 0, 1, link, true, true};
}

}  // namespace

HidDevice wired_3d_mouse() {
    HidDevice d;
    d.name = "wired 3D mouse";
    for (int i = 0; i < 3; ++i) {
        d.fields.push_back(value(static_cast<USAGE>(0x30 + i), 1, static_cast<USHORT>(16 * i), 16, -350, 350, -1400, 1400, 1));
    }
    for (int i = 0; i < 3; ++i) {
        d.fields.push_back(value(static_cast<USAGE>(0x33 + i), 2, static_cast<USHORT>(16 * i), 16, -350, 350, -1400, 1400, 2));
    }
    d.fields.push_back(buttons(1, 2, 3, 0, 3));
    return d;
}

HidDevice one_report_3d_mouse() {
    HidDevice d;
    d.name = "one-report 3D mouse";
    for (int i = 0; i < 6; ++i)
        d.fields.push_back(value(static_cast<USAGE>(0x30 + i), 1, static_cast<USHORT>(16 * i), 16, -350, 350, -1400, 1400, 1));
    d.fields.push_back(buttons(1, 16, 3, 0, 2));
    return d;
}

HidDevice unsigned_controller() {
    HidDevice d;
    d.name = "unsigned controller";
    HidField axes = value(0x30, 0, 0, 10, 0, 1023, 0, 1023, 0);
    axes.usage_max = 0x35;
    axes.range = true;
    d.fields.push_back(axes);
    d.fields.push_back(buttons(1, 4, 0, 60, 0));
    return d;
}

HidDevice axisless_controller() {
    HidDevice d;
    d.name = "axisless controller";
    HidField vendor = value(0x01, 0, 0, 8, -128, 127, 0, 0, 0);
    vendor.page = 0xFF00;
    d.fields.push_back(vendor);
    return d;
}

HidDevice gamepad() {
    HidDevice d;
    d.name = "game pad";
    d.usage = 0x05;
    d.fields.push_back(value(0x30, 0, 0, 8, -127, 127, 0, 0, 0));
    d.fields.push_back(value(0x31, 0, 8, 8, -127, 127, 0, 0, 0));
    d.fields.push_back(buttons(1, 4, 0, 16, 0));
    return d;
}

USHORT input_report_length(const HidDevice &d) {
    int bytes = 0;
    for (const HidField &f : d.fields) {
        int end = (f.bit_offset + field_bits(f) + 7) / 8;
        if (end > bytes) bytes = end;
    }
    return static_cast<USHORT>(1 + bytes);
}

unsigned preparsed_size(const HidDevice &d) {
    return static_cast<unsigned>(sizeof(Preparsed) + d.fields.size() * sizeof(HidField) + d.preparsed_extra);
}

HANDLE plug(const HidDevice &d, HANDLE handle) {
    if (!handle) {
        handle = reinterpret_cast<HANDLE>(s.next_device);
        s.next_device += 0x10;
    }
    s.devices[handle] = Device{d, true};
    notify(handle, GIDC_ARRIVAL);
    return handle;
}

void unplug(HANDLE device) {
    auto it = s.devices.find(device);
    if (it == s.devices.end() || !it->second.present) return;
    notify(device, GIDC_REMOVAL);
    it->second.present = false;
}

std::vector<BYTE> report(const HidDevice &d, UCHAR id) {
    std::vector<BYTE> r(input_report_length(d), 0);
    r[0] = id;
    return r;
}

static void write_bits(std::vector<BYTE> &r, int first, int count, unsigned long long v) {
    for (int i = 0; i < count; ++i) {
        int bit = first + i;
        if (static_cast<size_t>(bit / 8) >= r.size()) return;
        BYTE mask = static_cast<BYTE>(1u << (bit % 8));
        r[static_cast<size_t>(bit / 8)] = static_cast<BYTE>((r[static_cast<size_t>(bit / 8)] & ~mask) | ((v >> i & 1) ? mask : 0));
    }
}

void put(const HidDevice &d, std::vector<BYTE> &r, USAGE page, USAGE usage, long long v) {
    for (const HidField &f : d.fields)
        if (!f.button && f.report_id == r[0] && f.page == page && usage >= f.usage_min && usage <= f.usage_max)
            write_bits(r, 8 + f.bit_offset + (usage - f.usage_min) * f.bit_size, f.bit_size,
                       static_cast<unsigned long long>(v));
}

void press(const HidDevice &d, std::vector<BYTE> &r, USAGE button) {
    for (const HidField &f : d.fields)
        if (f.button && f.report_id == r[0] && button >= f.usage_min && button <= f.usage_max)
            write_bits(r, 8 + f.bit_offset + (button - f.usage_min), 1, 1);
}

HRAWINPUT post_input(const RawInput &in) {
    auto dev = s.devices.find(in.device);
    const RAWINPUTDEVICE *r = dev == s.devices.end()
                                  ? registration_for(0, 0, true)
                                  : registration_for(dev->second.desc.page, dev->second.desc.usage, false);
    if (!r) return nullptr;
    size_t report_bytes = 0;
    for (auto &rep : in.reports) report_bytes += rep.size();
    const size_t start = offsetof(RAWINPUT, data.hid.bRawData);
    Input input;
    input.packet.assign(start + report_bytes, 0);
    RAWINPUTHEADER header = {};
    header.dwType = in.type;
    header.dwSize = static_cast<DWORD>(in.header_size >= 0 ? in.header_size : static_cast<long long>(input.packet.size()));
    header.hDevice = in.device;
    header.wParam = in.code;
    memcpy(input.packet.data(), &header, sizeof header);
    DWORD size_hid = static_cast<DWORD>(in.size_hid >= 0 ? in.size_hid : in.reports.empty() ? 0 : static_cast<long long>(in.reports[0].size()));
    DWORD count = static_cast<DWORD>(in.count >= 0 ? in.count : static_cast<long long>(in.reports.size()));
    memcpy(input.packet.data() + offsetof(RAWINPUT, data.hid.dwSizeHid), &size_hid, sizeof size_hid);
    memcpy(input.packet.data() + offsetof(RAWINPUT, data.hid.dwCount), &count, sizeof count);
    size_t at = start;
    for (auto &rep : in.reports) {
        if (!rep.empty()) memcpy(input.packet.data() + at, rep.data(), rep.size());
        at += rep.size();
    }
    input.query_size = in.query_size;
    input.read_result = in.read_result;
    HRAWINPUT handle = reinterpret_cast<HRAWINPUT>(s.next_input);
    s.next_input += 0x10;
    s.inputs[handle] = std::move(input);
    post(r->hwndTarget, WM_INPUT, in.code, reinterpret_cast<LPARAM>(handle));
    return handle;
}

// Wine's one mouse (FINDINGS.md "Raw input"), as the packet names it.
static HANDLE const kMouse = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x20001));

HRAWINPUT post_mouse(LONG x, LONG y, USHORT flags) {
    const RAWINPUTDEVICE *r = registration_for(0x01, 0x02, false);
    if (!r) return nullptr;
    Input input;
    input.packet.assign(offsetof(RAWINPUT, data.mouse) + sizeof(RAWMOUSE), 0);
    RAWINPUTHEADER header = {};
    header.dwType = RIM_TYPEMOUSE;
    header.dwSize = static_cast<DWORD>(input.packet.size());
    header.hDevice = kMouse;
    memcpy(input.packet.data(), &header, sizeof header);
    RAWMOUSE mouse = {};
    mouse.usFlags = flags;
    mouse.lLastX = x;
    mouse.lLastY = y;
    memcpy(input.packet.data() + offsetof(RAWINPUT, data.mouse), &mouse, sizeof mouse);
    input.query_size = input.read_result = -1;
    HRAWINPUT handle = reinterpret_cast<HRAWINPUT>(s.next_input);
    s.next_input += 0x10;
    s.inputs[handle] = std::move(input);
    post(r->hwndTarget, WM_INPUT, RIM_INPUT, reinterpret_cast<LPARAM>(handle));
    return handle;
}

HRAWINPUT post_reports(HANDLE device, const std::vector<std::vector<BYTE>> &reports) {
    RawInput in;
    in.device = device;
    in.reports = reports;
    return post_input(in);
}

int raw_inputs_live() { return static_cast<int>(s.inputs.size()); }
std::vector<RAWINPUTDEVICE> registrations() { return s.registered; }
void refuse_registration() { s.refuse = true; }

}  // namespace sim

using namespace sim;

extern "C" {

BOOL WINAPI RegisterRawInputDevices(const RAWINPUTDEVICE *devices, UINT count, UINT size) {
    log_call("RegisterRawInputDevices",
             {reinterpret_cast<intptr_t>(devices), static_cast<intptr_t>(count), static_cast<intptr_t>(size)});
    if (s.refuse || !devices || count == 0 || size != sizeof(RAWINPUTDEVICE)) return FALSE;
    for (UINT i = 0; i < count; ++i) {
        const RAWINPUTDEVICE &d = devices[i];
        bool remove = (d.dwFlags & RIDEV_REMOVE) != 0;
        if (remove ? d.hwndTarget != nullptr : (d.hwndTarget && !window_alive(d.hwndTarget))) return FALSE;
    }
    for (UINT i = 0; i < count; ++i) {
        const RAWINPUTDEVICE &d = devices[i];
        for (auto it = s.registered.begin(); it != s.registered.end();)
            it = it->usUsagePage == d.usUsagePage && it->usUsage == d.usUsage ? s.registered.erase(it) : it + 1;
        if (d.dwFlags & RIDEV_REMOVE) continue;
        s.registered.push_back(d);
        // As on Windows, a registration with RIDEV_DEVNOTIFY hears of the
        // devices already present (none under Wine on these machines).
        if (d.dwFlags & RIDEV_DEVNOTIFY)
            for (auto &dev : s.devices)
                if (dev.second.present && dev.second.desc.page == d.usUsagePage && dev.second.desc.usage == d.usUsage)
                    post(d.hwndTarget, WM_INPUT_DEVICE_CHANGE, GIDC_ARRIVAL, reinterpret_cast<LPARAM>(dev.first));
    }
    return TRUE;
}

UINT WINAPI GetRegisteredRawInputDevices(RAWINPUTDEVICE *devices, UINT *count, UINT size) {
    log_call("GetRegisteredRawInputDevices", {reinterpret_cast<intptr_t>(devices), static_cast<intptr_t>(size)});
    if (!count || size != sizeof(RAWINPUTDEVICE)) return static_cast<UINT>(-1);
    UINT n = static_cast<UINT>(s.registered.size());
    if (!devices) {
        *count = n;
        return 0;
    }
    if (*count < n) {
        *count = n;
        return static_cast<UINT>(-1);
    }
    for (UINT i = 0; i < n; ++i) devices[i] = s.registered[i];
    return n;
}

UINT WINAPI GetRawInputData(HRAWINPUT handle, UINT command, void *data, UINT *size, UINT header_size) {
    log_call("GetRawInputData", {reinterpret_cast<intptr_t>(handle), static_cast<intptr_t>(command),
                                 reinterpret_cast<intptr_t>(data), static_cast<intptr_t>(header_size)});
    auto it = s.inputs.find(handle);
    if (it == s.inputs.end() || !size) return static_cast<UINT>(-1);
    if (header_size != sizeof(RAWINPUTHEADER)) return static_cast<UINT>(-1);
    if (command != RID_INPUT && command != RID_HEADER) return static_cast<UINT>(-1);
    const Input &in = it->second;
    UINT truth = command == RID_HEADER ? static_cast<UINT>(sizeof(RAWINPUTHEADER)) : static_cast<UINT>(in.packet.size());
    if (!data) {
        *size = command == RID_INPUT && in.query_size >= 0 ? static_cast<UINT>(in.query_size) : truth;
        return 0;
    }
    if (*size < truth) return static_cast<UINT>(-1);
    memcpy(data, in.packet.data(), truth);
    return command == RID_INPUT && in.read_result >= 0 ? static_cast<UINT>(in.read_result) : truth;
}

UINT WINAPI GetRawInputDeviceInfoA(HANDLE device, UINT command, void *data, UINT *size) {
    log_call("GetRawInputDeviceInfoA", {reinterpret_cast<intptr_t>(device), static_cast<intptr_t>(command),
                                        reinterpret_cast<intptr_t>(data)});
    auto it = s.devices.find(device);
    if (it == s.devices.end() || !it->second.present || !size) return static_cast<UINT>(-1);
    if (command != RIDI_PREPARSEDDATA) return static_cast<UINT>(-1);
    const HidDevice &d = it->second.desc;
    UINT need = preparsed_size(d);
    if (!data) {
        *size = need;
        return 0;
    }
    if (*size < need) {
        *size = need;
        return static_cast<UINT>(-1);
    }
    Preparsed head = {};
    memcpy(head.magic, kMagic, sizeof kMagic);
    head.page = d.page;
    head.usage = d.usage;
    head.input_length = input_report_length(d);
    head.fields = static_cast<USHORT>(d.fields.size());
    head.total = need;
    char *out = static_cast<char *>(data);
    memset(out, 0, need);
    memcpy(out, &head, sizeof head);
    if (!d.fields.empty()) memcpy(out + sizeof head, d.fields.data(), d.fields.size() * sizeof(HidField));
    return need;
}

NTSTATUS NTAPI HidP_GetCaps(PHIDP_PREPARSED_DATA preparsed, PHIDP_CAPS caps) {
    log_call("HidP_GetCaps", {});
    Preparsed head;
    std::vector<HidField> fields;
    if (!parse(preparsed, &head, &fields)) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    *caps = HIDP_CAPS{};
    caps->UsagePage = head.page;
    caps->Usage = head.usage;
    caps->InputReportByteLength = head.input_length;
    USHORT links = 1;
    for (const HidField &f : fields) {
        if (f.button)
            ++caps->NumberInputButtonCaps;
        else
            ++caps->NumberInputValueCaps;
        if (f.link_collection + 1 > links) links = static_cast<USHORT>(f.link_collection + 1);
    }
    caps->NumberLinkCollectionNodes = links;
    return HIDP_STATUS_SUCCESS;
}

// Fills as many as fit; the length comes back as the number filled.
NTSTATUS NTAPI HidP_GetValueCaps(HIDP_REPORT_TYPE type, PHIDP_VALUE_CAPS caps, PUSHORT length,
                                 PHIDP_PREPARSED_DATA preparsed) {
    log_call("HidP_GetValueCaps", {static_cast<intptr_t>(type)});
    Preparsed head;
    std::vector<HidField> fields;
    if (!parse(preparsed, &head, &fields)) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (type != HidP_Input && type != HidP_Output && type != HidP_Feature) return HIDP_STATUS_INVALID_REPORT_TYPE;
    USHORT room = *length, n = 0;
    bool all = true;
    for (const HidField &f : fields) {
        if (f.button || type != HidP_Input) continue;
        if (n == room) {
            all = false;
            break;
        }
        HIDP_VALUE_CAPS c = {};
        c.UsagePage = f.page;
        c.ReportID = f.report_id;
        c.BitField = 0x02;  // Data, Variable, Absolute
        c.LinkCollection = f.link_collection;
        c.IsAbsolute = 1;
        c.BitSize = f.bit_size;
        c.ReportCount = static_cast<USHORT>(f.usage_max - f.usage_min + 1);
        c.LogicalMin = f.logical_min;
        c.LogicalMax = f.logical_max;
        c.PhysicalMin = f.physical_min;
        c.PhysicalMax = f.physical_max;
        c.IsRange = f.range;
        if (f.range) {
            c.Range.UsageMin = f.usage_min;
            c.Range.UsageMax = f.usage_max;
        } else {
            c.NotRange.Usage = f.usage_min;
        }
        caps[n++] = c;
    }
    *length = n;
    return all ? HIDP_STATUS_SUCCESS : HIDP_STATUS_BUFFER_TOO_SMALL;
}

NTSTATUS NTAPI HidP_GetUsageValue(HIDP_REPORT_TYPE type, USAGE page, USHORT link, USAGE usage, PULONG value,
                                  PHIDP_PREPARSED_DATA preparsed, PCHAR report, ULONG length) {
    log_call("HidP_GetUsageValue", {static_cast<intptr_t>(type), page, link, usage, static_cast<intptr_t>(length)});
    Preparsed head;
    std::vector<HidField> fields;
    if (!parse(preparsed, &head, &fields)) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (type != HidP_Input) return HIDP_STATUS_USAGE_NOT_FOUND;
    if (length != head.input_length) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    const BYTE *bytes = reinterpret_cast<const BYTE *>(report);
    std::vector<const HidField *> found;
    NTSTATUS status = locate(fields, false, page, link, usage, bytes[0], &found);
    if (status != HIDP_STATUS_SUCCESS) return status;
    const HidField &f = *found[0];
    *value = static_cast<ULONG>(bits_at(bytes, 8 + f.bit_offset + (usage - f.usage_min) * f.bit_size, f.bit_size));
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS NTAPI HidP_GetUsages(HIDP_REPORT_TYPE type, USAGE page, USHORT link, PUSAGE usages, PULONG length,
                              PHIDP_PREPARSED_DATA preparsed, PCHAR report, ULONG report_length) {
    log_call("HidP_GetUsages", {static_cast<intptr_t>(type), page, link, static_cast<intptr_t>(report_length)});
    Preparsed head;
    std::vector<HidField> fields;
    if (!parse(preparsed, &head, &fields)) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (type != HidP_Input) return HIDP_STATUS_USAGE_NOT_FOUND;
    if (report_length != head.input_length) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    const BYTE *bytes = reinterpret_cast<const BYTE *>(report);
    std::vector<const HidField *> found;
    NTSTATUS status = locate(fields, true, page, link, 0, bytes[0], &found);
    if (status != HIDP_STATUS_SUCCESS) return status;
    std::vector<USAGE> down;
    for (const HidField *f : found)
        for (int u = f->usage_min; u <= f->usage_max; ++u)
            if (bits_at(bytes, 8 + f->bit_offset + (u - f->usage_min), 1)) down.push_back(static_cast<USAGE>(u));
    if (down.size() > *length) {
        *length = static_cast<ULONG>(down.size());
        return HIDP_STATUS_BUFFER_TOO_SMALL;
    }
    for (size_t i = 0; i < down.size(); ++i) usages[i] = down[i];
    *length = static_cast<ULONG>(down.size());
    return HIDP_STATUS_SUCCESS;
}

}  // extern "C"
