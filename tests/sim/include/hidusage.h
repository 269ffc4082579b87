// Simulated hidusage.h: the usage type and the few usage numbers the toolkit
// names, with the values of the HID Usage Tables.
#ifndef TARNWICK_SIM_HIDUSAGE_H
#define TARNWICK_SIM_HIDUSAGE_H

#include <windows.h>

typedef USHORT USAGE;
typedef USAGE *PUSAGE;

#define HID_USAGE_PAGE_GENERIC ((USAGE)0x01)
#define HID_USAGE_PAGE_BUTTON ((USAGE)0x09)
#define HID_USAGE_GENERIC_X ((USAGE)0x30)
#define HID_USAGE_GENERIC_Y ((USAGE)0x31)
#define HID_USAGE_GENERIC_Z ((USAGE)0x32)
#define HID_USAGE_GENERIC_RX ((USAGE)0x33)
#define HID_USAGE_GENERIC_RY ((USAGE)0x34)
#define HID_USAGE_GENERIC_RZ ((USAGE)0x35)

#endif
