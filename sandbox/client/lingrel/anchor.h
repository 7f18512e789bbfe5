#pragma once

#include <windows.h>

namespace sandbox {

// A window's rectangle in the client coordinates of another.
RECT RectIn(HWND reference, HWND window);
void PlaceIn(HWND reference, HWND window, RECT rect);

// Ties a control to the edges of a reference window. Every layout starts from the first, so nothing drifts, and a
// control that was squeezed to nothing comes back.
class Anchor {
public:
    Anchor(HWND control, unsigned bits, HWND reference);

    HWND Control() const { return control_; }
    void Shift(int dx, int dy) { OffsetRect(&first_rect_, dx, dy); }
    void Apply() const;

private:
    HWND control_;
    unsigned bits_;
    HWND reference_;
    RECT first_rect_;
    SIZE first_room_;
};

}  // namespace sandbox
