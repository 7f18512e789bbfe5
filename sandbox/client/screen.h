// The sizes on which the client's libraries agree.
#pragma once

#include <windows.h>

#include "common/api/tessel.h"
#include "platform/ui/gdi.h"

namespace sandbox {

// `direction` is LOGPIXELSX or LOGPIXELSY.
inline int ScreenDpi(int direction) {
    const int dpi = GetDeviceCaps(ui::ClientDc().Get(), direction);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

inline int Scale(int pixels, int dpi) {
    return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI);
}

constexpr int UnscaledImageEdge(int image_use) {
    return image_use == kLargeImage ? 32 : 16;
}

}  // namespace sandbox
