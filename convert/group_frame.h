#pragma once

#include "platform/ui/window.h"

// Ends a group box just below the control `last`, so that hidden rows leave no gap. Returns the height that it lost.
inline int FitGroupFrame(const ui::Window& dialog, int box, int last) {
    constexpr int kMarginUnits = 6;
    RECT margin{.bottom = kMarginUnits};
    MapDialogRect(dialog.Handle(), &margin);
    const RECT frame = dialog.Item(box).Rect();
    const int bottom = dialog.Item(last).Rect().bottom + margin.bottom;
    dialog.Item(box).Resize(ui::Width(frame), bottom - frame.top);
    return frame.bottom - bottom;
}
