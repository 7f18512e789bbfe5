/*
 * Keeps a control in place relative to a reference window whose size changes. An Anchor notes the
 * control's rectangle and the reference's client size when it is made, and Apply works from these,
 * not from the current place, so rounding does not add up over many resizes. Rectangles stay in
 * the reference's client coordinates until PlaceIn maps them to the parent's.
 */
#include "sandbox/client/lingrel/anchor.h"

#include <algorithm>

#include "common/api/lingrel.h"

namespace sandbox {
namespace {

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

void MapRect(HWND from, HWND to, RECT& rect) {
    MapWindowPoints(from, to, reinterpret_cast<POINT*>(&rect), 2);
}

// For 10 to 60 and a growth of 30, a tie to the end alone gives 40 to 90, and both ties give 10 to
// 90.
void FollowEdges(LONG& start, LONG& end, bool tied_to_start, bool tied_to_end, int growth) {
    if (!tied_to_end) return;
    end += growth;
    if (!tied_to_start) start += growth;
}

}  // namespace

RECT RectIn(HWND reference, HWND window) {
    RECT rect{};
    if (GetWindowRect(window, &rect)) MapRect(HWND_DESKTOP, reference, rect);
    return rect;
}

void PlaceIn(HWND reference, HWND window, RECT rect) {
    MapRect(reference, GetParent(window), rect);
    SetWindowPos(window, nullptr, rect.left, rect.top, std::max(0L, rect.right - rect.left),
                 std::max(0L, rect.bottom - rect.top), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

Anchor::Anchor(HWND control, unsigned bits, HWND reference)
    : control_(control),
      bits_(bits),
      reference_(reference),
      first_rect_(RectIn(reference, control)),
      first_room_(ClientSize(reference)) {}

void Anchor::Apply() const {
    const SIZE room = ClientSize(reference_);
    RECT rect = first_rect_;
    // A first width of 0 can't be scaled from, so the edge ties decide then.
    if (bits_ & kAnchorProportional && first_room_.cx > 0) {
        rect.left = MulDiv(rect.left, room.cx, first_room_.cx);
        rect.right = MulDiv(rect.right, room.cx, first_room_.cx);
    } else {
        FollowEdges(rect.left, rect.right, bits_ & kAnchorLeft, bits_ & kAnchorRight, room.cx - first_room_.cx);
    }
    FollowEdges(rect.top, rect.bottom, bits_ & kAnchorTop, bits_ & kAnchorBottom, room.cy - first_room_.cy);
    PlaceIn(reference_, control_, rect);
}

}  // namespace sandbox
