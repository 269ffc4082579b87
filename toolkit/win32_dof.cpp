// Six-degree-of-freedom input from multi-axis controllers (3D mice) through
// Raw Input and the HID parser of hid.dll: no vendor software, no DLL beyond
// the system's.
//
// The window registers for the Generic Desktop page's Multi-axis Controller
// usage. Each WM_INPUT carries one or more HID input reports; the axes are
// read by usage through the device's preparsed data, never at byte offsets,
// because devices differ: the classic wired ones send translation, rotation
// and buttons in three reports (ids 1, 2 and 3), newer ones all six axes in
// one, and ranges and signedness differ too. A report that carries no axis of
// a group does not call that group's callback.
//
// Readings are in the device's own logical units, centred: a signed field is
// taken as it is, an unsigned one has the middle of its logical range
// subtracted, so that a device at rest reads 0 either way.
#include <stddef.h>

#include "internal.h"  // windows.h, through the backend's header, before the HID headers, as they need

// NOTE: mingw-w64's hidpi.h declares the parser's calls without C linkage
// (as the old DDK header did), so C++ code would look for mangled names that
// hid.dll does not export; the link of the Windows build fails that way.
extern "C" {
#include <hidusage.h>
#include <hidpi.h>
}

namespace {

const USAGE kGenericDesktop = 0x01;
const USAGE kMultiAxisController = 0x08;
const USAGE kButtonPage = 0x09;
const USAGE kAxisX = 0x30;  // X, Y, Z, Rx, Ry, Rz follow in this order
const int kValueCaps = 32;  // value capabilities examined per device

// From the HID axes to the toolkit's device convention: x right, y up, z into
// the screen, and rotations about those same axes (x, y, z of the turn
// callback).
//
// The HID Usage Tables define a multi-axis controller's X as left to right,
// Y as far to near (toward the user) and Z as high to low (downward), a
// right-handed frame, with Rx, Ry and Rz about those axes by the right-hand
// rule; the classic 3D mice report exactly that (pushing the cap down gives
// +Z, pulling it toward you +Y). So x is X, y (up) is -Z, z (away from the
// user) is -Y. A rotation vector turns with the frame in the same way, so
// the rotations take the same table: rx is Rx, ry is -Rz, rz is -Ry. The
// demo then reads (x, y, -z) as a right-handed scene vector, and both a push
// and a twist of the cap move the scene's cube the way the hand went.
const struct {
    int hid_axis;  // 0..5: X, Y, Z, Rx, Ry, Rz
    int sign;
} kAxisMap[6] = {
    {0, +1}, {2, -1}, {1, -1},  // x, y, z
    {3, +1}, {5, -1}, {4, -1},  // rx, ry, rz
};

// A field of `bits` bits as the device means it: sign-extended when the
// logical range goes below zero, else measured from the range's middle.
long long tw_win32_dof_reading(const TwDofAxis &axis, ULONG raw) {
    unsigned long long field = raw;
    if (axis.bits < 32) field &= (1ull << axis.bits) - 1;
    if (axis.is_signed) {
        unsigned long long sign = 1ull << (axis.bits - 1);
        return static_cast<long long>(field ^ sign) - static_cast<long long>(sign);
    }
    return static_cast<long long>(field) - axis.centre;
}

int tw_win32_dof_clamp(long long v) {
    if (v > 2147483647ll) return 2147483647;
    if (v < -2147483647ll) return -2147483647;  // so that no negation overflows
    return static_cast<int>(v);
}

// The readable device with this handle, or null.
TwDofDevice *tw_win32_dof_find(HANDLE handle) {
    if (!handle) return nullptr;
    for (TwDofDevice &d : tw.win32.dof.device)
        if (d.handle == handle) return &d;
    return nullptr;
}

HANDLE *tw_win32_dof_ignored(HANDLE handle) {
    if (!handle) return nullptr;
    for (HANDLE &h : tw.win32.dof.ignored)
        if (h == handle) return &h;
    return nullptr;
}

void tw_win32_dof_ignore(HANDLE handle) {
    TwDofDevices &dof = tw.win32.dof;
    dof.ignored[dof.next_ignored] = handle;
    dof.next_ignored = (dof.next_ignored + 1) % TW_DOF_IGNORED;
}

// The axes and buttons the device declares for input, from its preparsed
// data; false when it is no multi-axis controller or has nothing to read.
bool tw_win32_dof_describe(TwDofDevice *d) {
    PHIDP_PREPARSED_DATA preparsed = reinterpret_cast<PHIDP_PREPARSED_DATA>(d->preparsed);
    HIDP_CAPS caps = {};
    if (HidP_GetCaps(preparsed, &caps) != HIDP_STATUS_SUCCESS) return false;
    if (caps.UsagePage != kGenericDesktop || caps.Usage != kMultiAxisController) return false;

    HIDP_VALUE_CAPS values[kValueCaps] = {};
    USHORT count = caps.NumberInputValueCaps < kValueCaps ? caps.NumberInputValueCaps : kValueCaps;
    NTSTATUS status = count ? HidP_GetValueCaps(HidP_Input, values, &count, preparsed) : HIDP_STATUS_SUCCESS;
    if (status != HIDP_STATUS_SUCCESS && status != HIDP_STATUS_BUFFER_TOO_SMALL) count = 0;
    if (count > kValueCaps) count = kValueCaps;
    bool any_axis = false;
    for (int i = 0; i < count; ++i) {
        const HIDP_VALUE_CAPS &v = values[i];
        if (v.UsagePage != kGenericDesktop || v.BitSize < 1 || v.BitSize > 32) continue;
        int first = v.IsRange ? v.Range.UsageMin : v.NotRange.Usage;
        int last = v.IsRange ? v.Range.UsageMax : v.NotRange.Usage;
        for (int usage = first; usage <= last; ++usage) {
            int a = usage - kAxisX;
            if (a < 0 || a > 5 || d->axes[a].present) continue;
            TwDofAxis &axis = d->axes[a];
            axis.present = 1;
            axis.bits = v.BitSize;
            axis.is_signed = v.LogicalMin < 0;
            axis.centre = (static_cast<long long>(v.LogicalMin) + v.LogicalMax + 1) / 2;
            axis.link_collection = v.LinkCollection;
            any_axis = true;
        }
    }
    d->has_buttons = caps.NumberInputButtonCaps > 0;
    return any_axis || d->has_buttons;
}

// The device's slot, taking a free one and fetching its preparsed data on
// its first report. Null when the device cannot be read: the table is full,
// the device was found unreadable before, or the platform no longer knows
// the handle (a removed device's late report), in which case nothing is kept.
TwDofDevice *tw_win32_dof_device(HANDLE handle) {
    if (TwDofDevice *d = tw_win32_dof_find(handle)) return d;
    if (!handle || tw_win32_dof_ignored(handle)) return nullptr;
    TwDofDevice *d = nullptr;
    for (TwDofDevice &slot : tw.win32.dof.device)
        if (!slot.handle) {
            d = &slot;
            break;
        }
    if (!d) return nullptr;

    UINT need = 0;
    if (GetRawInputDeviceInfoA(handle, RIDI_PREPARSEDDATA, nullptr, &need) != 0) return nullptr;
    if (need == 0 || need > sizeof d->preparsed) {
        tw_win32_dof_ignore(handle);
        return nullptr;
    }
    *d = TwDofDevice();
    UINT size = need;
    UINT got = GetRawInputDeviceInfoA(handle, RIDI_PREPARSEDDATA, d->preparsed, &size);
    if (got == static_cast<UINT>(-1) || got == 0 || got > need) return nullptr;  // it may have gone meanwhile: ask again next time
    if (!tw_win32_dof_describe(d)) {
        *d = TwDofDevice();
        tw_win32_dof_ignore(handle);
        return nullptr;
    }
    d->handle = handle;
    return d;
}

// One group of three axes from one report: true when the report carries any
// of them, with the readings (0 for an axis it lacks) in HID order.
bool tw_win32_dof_group(const TwDofDevice *d, int first, PCHAR report, ULONG length, long long out[3]) {
    PHIDP_PREPARSED_DATA preparsed =
        reinterpret_cast<PHIDP_PREPARSED_DATA>(const_cast<unsigned char *>(d->preparsed));
    bool carried = false;
    for (int i = 0; i < 3; ++i) {
        const TwDofAxis &axis = d->axes[first + i];
        out[i] = 0;
        if (!axis.present) continue;
        ULONG raw = 0;
        if (HidP_GetUsageValue(HidP_Input, kGenericDesktop, axis.link_collection,
                               static_cast<USAGE>(kAxisX + first + i), &raw, preparsed, report,
                               length) != HIDP_STATUS_SUCCESS)
            continue;
        out[i] = tw_win32_dof_reading(axis, raw);
        carried = true;
    }
    return carried;
}

// One HID input report. Everything is read before any callback runs, and
// after each callback the device is looked up again: a callback may do
// anything, including quitting.
void tw_win32_dof_report(TwDofDevice *d, PCHAR report, ULONG length) {
    HANDLE handle = d->handle;
    long long hid[6];
    bool moved = tw_win32_dof_group(d, 0, report, length, hid);
    bool turned = tw_win32_dof_group(d, 3, report, length, hid + 3);
    int mapped[6];
    for (int i = 0; i < 6; ++i) mapped[i] = tw_win32_dof_clamp(kAxisMap[i].sign * hid[kAxisMap[i].hid_axis]);

    unsigned long long changed = 0, down = d->buttons_down;
    if (d->has_buttons) {
        USAGE usages[TW_DOF_BUTTONS];
        ULONG count = TW_DOF_BUTTONS;
        // A report without the button page (INCOMPATIBLE_REPORT_ID) says
        // nothing about the buttons: they keep their state.
        if (HidP_GetUsages(HidP_Input, kButtonPage, 0, usages, &count,
                           reinterpret_cast<PHIDP_PREPARSED_DATA>(d->preparsed), report,
                           length) == HIDP_STATUS_SUCCESS) {
            down = 0;
            for (ULONG i = 0; i < count && i < TW_DOF_BUTTONS; ++i)
                if (usages[i] >= 1 && usages[i] <= TW_DOF_BUTTONS) down |= 1ull << (usages[i] - 1);
            changed = down ^ d->buttons_down;
            d->buttons_down = down;
        }
    }

    if (moved && tw.dof_move_cb) tw.dof_move_cb(mapped[0], mapped[1], mapped[2]);
    if (tw.quit) return;
    if (turned && tw.dof_turn_cb) tw.dof_turn_cb(mapped[3], mapped[4], mapped[5]);
    for (int b = 0; b < TW_DOF_BUTTONS && changed; ++b) {
        if (!(changed >> b & 1)) continue;
        if (tw.quit || tw_win32_dof_find(handle) != d) return;
        changed &= ~(1ull << b);
        if (tw.dof_button_cb) tw.dof_button_cb(b, static_cast<int>(down >> b & 1));
    }
}

}  // namespace

// Input while the window has focus, as with the keyboard: no RIDEV_INPUTSINK.
// A refusal is not fatal: the toolkit simply goes on without a device.
void tw_win32_dof_register() {
    RAWINPUTDEVICE rid = {};
    rid.usUsagePage = kGenericDesktop;
    rid.usUsage = kMultiAxisController;
    rid.dwFlags = RIDEV_DEVNOTIFY;
    rid.hwndTarget = tw.win32.hwnd;
    RegisterRawInputDevices(&rid, 1, sizeof rid);
}

// The packet is copied into fixed storage and believed only as far as every
// size in it agrees with the bytes actually read. The mouse is registered
// only while the pointer is captured (win32_pointer.cpp); its packets go
// there.
void tw_win32_raw_input(WPARAM wparam, LPARAM lparam) {
    if (GET_RAWINPUT_CODE_WPARAM(wparam) != RIM_INPUT) return;
    HRAWINPUT input = reinterpret_cast<HRAWINPUT>(lparam);
    union {
        RAWINPUT raw;
        unsigned char bytes[1024];
    } packet;
    const UINT hid_start = offsetof(RAWINPUT, data.hid.bRawData);

    UINT size = 0;
    if (GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0) return;
    if (size < hid_start || size > sizeof packet) return;
    UINT room = size;
    UINT got = GetRawInputData(input, RID_INPUT, &packet, &room, sizeof(RAWINPUTHEADER));
    if (got == static_cast<UINT>(-1) || got < hid_start || got > size) return;

    const RAWINPUTHEADER &header = packet.raw.header;
    if (header.dwType == RIM_TYPEMOUSE) {
        const UINT mouse_end = offsetof(RAWINPUT, data.mouse) + sizeof(RAWMOUSE);
        if (got >= mouse_end && header.dwSize >= mouse_end) tw_win32_pointer_raw(packet.raw.data.mouse);
        return;
    }
    if (header.dwType != RIM_TYPEHID || header.dwSize < hid_start || header.dwSize > got) return;
    const RAWHID &hid = packet.raw.data.hid;
    unsigned long long report_bytes = static_cast<unsigned long long>(hid.dwSizeHid) * hid.dwCount;
    if (hid.dwSizeHid == 0 || report_bytes > header.dwSize - hid_start) return;

    HANDLE handle = header.hDevice;
    TwDofDevice *d = tw_win32_dof_device(handle);
    for (DWORD i = 0; d && i < hid.dwCount && !tw.quit; ++i) {
        PCHAR report = reinterpret_cast<PCHAR>(packet.bytes + hid_start + static_cast<size_t>(i) * hid.dwSizeHid);
        tw_win32_dof_report(d, report, hid.dwSizeHid);
        d = tw_win32_dof_find(handle);
    }
}

// Arrival and removal both forget what the handle's slot knew: a removed
// device's buttons are not remembered as held when it comes back, and a
// handle the platform hands out again belongs to a new device.
void tw_win32_dof_device_change(WPARAM, LPARAM lparam) {
    HANDLE handle = reinterpret_cast<HANDLE>(lparam);
    if (TwDofDevice *d = tw_win32_dof_find(handle)) *d = TwDofDevice();
    if (HANDLE *h = tw_win32_dof_ignored(handle)) *h = nullptr;
}
