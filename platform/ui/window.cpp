/*
 * Implements the window operations that need more than one call or a guard against a null handle.
 */
#include "platform/ui/window.h"

namespace ui {

std::wstring Window::Text() const {
    // The extra character is room for the terminator, and the resize then cuts the text to what
    // was really copied, as the reported length may be too large.
    std::wstring text(GetWindowTextLengthW(handle_) + 1, L'\0');
    text.resize(GetWindowTextW(handle_, text.data(), static_cast<int>(text.size())));
    return text;
}

void Window::Focus() const {
    if (handle_) SetFocus(handle_);
}

RECT Window::ClientRect() const {
    RECT rect{};
    GetClientRect(handle_, &rect);
    return rect;
}

RECT Window::ScreenRect() const {
    RECT rect{};
    GetWindowRect(handle_, &rect);
    return rect;
}

RECT Window::Rect() const {
    RECT rect = ScreenRect();
    // GA_PARENT never yields an owner, as GetParent can for a popup; the rectangle is mapped as
    // its two corner points.
    MapWindowPoints(HWND_DESKTOP, GetAncestor(handle_, GA_PARENT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Window::Place(const RECT& rect, UINT flags) const {
    SetWindowPos(handle_, nullptr, rect.left, rect.top, Width(rect), Height(rect),
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Redraw(const RECT* part, UINT flags) const {
    // No window would mean the whole desktop.
    if (handle_) RedrawWindow(handle_, part, nullptr, flags | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace ui
