// The host's clock record, passed to IQGUI::Init and read, not written, by
// every Update and ProcessMessage afterwards: the host keeps it alive and
// advances it before each Update (curtime += frametime). The interface's
// time (hover and tooltip times, "Think" cycles, progress speeds, press
// durations) is this clock, not the real time.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostGlobals
{
    float curtime;          // byte 0: current time, seconds
    uint8_t hostReserved0[12];
    float frametime;        // byte 16: duration of the current frame, seconds
                            // (not finite or not positive counts as 0)
    uint8_t hostReserved1[20];
    uint8_t paused;         // byte 40: non-zero: Update neither advances the
                            // GUI library's time nor draws
    uint8_t hostReserved2[23];
};

static_assert(offsetof(HostGlobals, curtime) == 0, "current time at byte 0");
static_assert(offsetof(HostGlobals, frametime) == 16, "frame time at byte 16");
static_assert(offsetof(HostGlobals, paused) == 40, "pause flag at byte 40");
