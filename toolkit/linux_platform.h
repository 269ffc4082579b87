// One Linux build with both window systems, Wayland and X11: both
// backends' sub-records, and the table of the one twInit chooses
// (linux_platform.cpp), which the core's calls go through.
#ifndef TARNWICK_LINUX_PLATFORM_H
#define TARNWICK_LINUX_PLATFORM_H

#include "x11_platform.h"
#undef TW_PLATFORM_STATE
#undef TW_PLATFORM
#include "wl_platform.h"
#undef TW_PLATFORM_STATE
#undef TW_PLATFORM

// Before twInit has chosen: a table whose connect makes the choice, and
// whose other operations do what both backends do without a connection.
extern const TwPlatform tw_linux_unchosen_platform;

#define TW_PLATFORM_STATE \
    TwX11 x11;            \
    TwWayland wl;         \
    TwEgl egl;            \
    const TwPlatform *platform = &tw_linux_unchosen_platform
#define TW_PLATFORM (*tw.platform)

#endif
