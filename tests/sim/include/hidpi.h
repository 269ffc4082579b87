// Simulated hidpi.h: the HID parser calls of hid.dll that the toolkit makes,
// with the records and status codes the platform's documentation gives them.
// As on the platform, hidusage.h comes first. The behaviour lives in
// tests/sim/raw_input.cpp.
#ifndef TARNWICK_SIM_HIDPI_H
#define TARNWICK_SIM_HIDPI_H

#include <hidusage.h>

#define NTAPI

// Declares the parser that turns raw HID report bytes into axis values and pressed buttons. The
// caller fetches a preparsed blob with GetRawInputDeviceInfoA, asks HidP_GetCaps for sizes and
// counts, then HidP_GetValueCaps for the axes and their ranges. After that, each report goes
// through HidP_GetUsageValue and HidP_GetUsages together with the same blob.
typedef LONG NTSTATUS;
typedef struct _HIDP_PREPARSED_DATA *PHIDP_PREPARSED_DATA;

typedef enum _HIDP_REPORT_TYPE { HidP_Input, HidP_Output, HidP_Feature } HIDP_REPORT_TYPE;

typedef struct _HIDP_CAPS {
    USAGE Usage;
    USAGE UsagePage;
    // Counts the leading report id byte. Three 16-bit axes end at byte 6, so the wired 3D mouse
    // gives 7, and the parser refuses a report of another length.
    USHORT InputReportByteLength;
    USHORT OutputReportByteLength;
    USHORT FeatureReportByteLength;
    USHORT Reserved[17];
    USHORT NumberLinkCollectionNodes;
    USHORT NumberInputButtonCaps;
    // Counts fields, not axes: the unsigned controller describes six axes in one range field, so
    // this is 1.
    USHORT NumberInputValueCaps;
    USHORT NumberInputDataIndices;
    USHORT NumberOutputButtonCaps;
    USHORT NumberOutputValueCaps;
    USHORT NumberOutputDataIndices;
    USHORT NumberFeatureButtonCaps;
    USHORT NumberFeatureValueCaps;
    USHORT NumberFeatureDataIndices;
} HIDP_CAPS, *PHIDP_CAPS;

typedef struct _HIDP_VALUE_CAPS {
    USAGE UsagePage;
    UCHAR ReportID;
    BOOLEAN IsAlias;
    USHORT BitField;
    USHORT LinkCollection;
    USAGE LinkUsage;
    USAGE LinkUsagePage;
    BOOLEAN IsRange;
    BOOLEAN IsStringRange;
    BOOLEAN IsDesignatorRange;
    BOOLEAN IsAbsolute;
    BOOLEAN HasNull;
    UCHAR Reserved;
    // Width of one value, not of the whole field: a range of six 10-bit axes has BitSize 10 and
    // ReportCount 6, 60 bits together.
    USHORT BitSize;
    USHORT ReportCount;
    USHORT Reserved2[5];
    ULONG UnitsExp;
    ULONG Units;
    LONG LogicalMin, LogicalMax;
    LONG PhysicalMin, PhysicalMax;
    union {
        struct {
            USAGE UsageMin, UsageMax;
            USHORT StringMin, StringMax;
            USHORT DesignatorMin, DesignatorMax;
            USHORT DataIndexMin, DataIndexMax;
        } Range;
        struct {
            USAGE Usage, Reserved1;
            USHORT StringIndex, Reserved2;
            USHORT DesignatorIndex, Reserved3;
            USHORT DataIndex, Reserved4;
        } NotRange;
    };
} HIDP_VALUE_CAPS, *PHIDP_VALUE_CAPS;

// Success is not zero, so compare with this constant. The error codes have the top bit set and are
// negative as NTSTATUS.
#define HIDP_STATUS_SUCCESS ((NTSTATUS)0x00110000)
#define HIDP_STATUS_INVALID_PREPARSED_DATA ((NTSTATUS)0xC0110001)
#define HIDP_STATUS_INVALID_REPORT_TYPE ((NTSTATUS)0xC0110002)
#define HIDP_STATUS_INVALID_REPORT_LENGTH ((NTSTATUS)0xC0110003)
#define HIDP_STATUS_USAGE_NOT_FOUND ((NTSTATUS)0xC0110004)
#define HIDP_STATUS_BUFFER_TOO_SMALL ((NTSTATUS)0xC0110007)
#define HIDP_STATUS_INCOMPATIBLE_REPORT_ID ((NTSTATUS)0xC011000A)

#ifdef __cplusplus
extern "C" {
#endif
NTSTATUS NTAPI HidP_GetCaps(PHIDP_PREPARSED_DATA preparsed, PHIDP_CAPS caps);
NTSTATUS NTAPI HidP_GetValueCaps(HIDP_REPORT_TYPE type, PHIDP_VALUE_CAPS caps, PUSHORT length,
                                 PHIDP_PREPARSED_DATA preparsed);
// The value comes back as raw unsigned bits. A 16-bit axis at -350 reads as 65186, so the caller
// must sign-extend it by BitSize when LogicalMin is negative.
NTSTATUS NTAPI HidP_GetUsageValue(HIDP_REPORT_TYPE type, USAGE page, USHORT link_collection, USAGE usage,
                                  PULONG value, PHIDP_PREPARSED_DATA preparsed, PCHAR report,
                                  ULONG report_length);
NTSTATUS NTAPI HidP_GetUsages(HIDP_REPORT_TYPE type, USAGE page, USHORT link_collection, PUSAGE usages,
                              PULONG length, PHIDP_PREPARSED_DATA preparsed, PCHAR report,
                              ULONG report_length);
#ifdef __cplusplus
}
#endif

#endif
