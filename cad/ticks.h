#pragma once

#include <windows.h>

// The driver counts its limits in ticks. These are their lengths, in milliseconds.
struct DriverTicks {
    DWORD start = 1000;
    DWORD macro = 1000;
    DWORD close = 1000;
};
