// Simulated multimedia timer: the millisecond counter only.
#ifndef TARNWICK_SIM_MMSYSTEM_H
#define TARNWICK_SIM_MMSYSTEM_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif
DWORD WINAPI timeGetTime(void);
#ifdef __cplusplus
}
#endif

#endif
