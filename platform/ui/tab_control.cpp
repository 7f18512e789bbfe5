/*
 * Lays a page over a tab control and cuts the page's place out of the control's window region.
 */
#include "platform/ui/tab_control.h"

#include "platform/base/handle.h"

namespace ui {

void TabControl::PlacePage(const Window& page, RECT place) const {
    using Region = base::Unique<HRGN, DeleteObject>;
    const RECT own = Rect();
    SetWindowPos(page.Handle(), Handle(), place.left, place.top, Width(place), Height(place), SWP_NOACTIVATE);

    // A window region counts from the window's own corner: with the control at (10, 10), a place
    // at (14, 34) becomes (4, 24).
    OffsetRect(&place, -own.left, -own.top);
    Region frame(CreateRectRgn(0, 0, Width(own), Height(own)));
    CombineRgn(frame.Get(), frame.Get(), Region(CreateRectRgnIndirect(&place)).Get(), RGN_DIFF);
    // The system owns the region once it is set, hence Detach.
    SetWindowRgn(Handle(), frame.Detach(), TRUE);
}

}  // namespace ui
