#pragma once

#include <windows.h>

#include <string>
#include <type_traits>

namespace ui {

inline int Width(const RECT& rect) {
    return rect.right - rect.left;
}

inline int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// A window's handle with its common operations. It owns nothing, and without a window the operations do nothing.
class Window {
public:
    Window() = default;
    explicit Window(HWND handle) : handle_(handle) {}

    HWND Handle() const { return handle_; }
    bool Exists() const { return IsWindow(handle_); }
    void Attach(HWND handle) { handle_ = handle; }

    int Id() const { return GetDlgCtrlID(handle_); }
    Window Parent() const { return Window(GetParent(handle_)); }

    // A child by its id: Item(kOk).Enable(false), Item<ComboBox>(kFormat).Selection().
    template <class Control = Window>
    Control Item(int id) const {
        return Control(GetDlgItem(handle_, id));
    }

    // The parameters may be numbers or pointers.
    template <class W = WPARAM, class L = LPARAM>
    LRESULT Send(UINT message, W wparam = 0, L lparam = 0) const {
        return SendMessageW(handle_, message, Parameter(wparam), Parameter(lparam));
    }

    std::wstring Text() const;
    void SetText(const std::wstring& text) const { SetWindowTextW(handle_, text.c_str()); }

    HFONT Font() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
    void SetFont(HFONT font) const { Send(WM_SETFONT, font, TRUE); }

    DWORD Style() const { return GetWindowLongW(handle_, GWL_STYLE); }
    void ChangeStyle(DWORD remove, DWORD add) const { SetWindowLongW(handle_, GWL_STYLE, (Style() & ~remove) | add); }
    void ChangeExtendedStyle(DWORD remove, DWORD add) const {
        SetWindowLongW(handle_, GWL_EXSTYLE, (GetWindowLongW(handle_, GWL_EXSTYLE) & ~remove) | add);
    }

    bool IsEnabled() const { return IsWindowEnabled(handle_); }
    void Enable(bool enable = true) const { EnableWindow(handle_, enable); }

    // The window's own state, whether or not its parents show.
    bool IsShown() const { return Style() & WS_VISIBLE; }
    void Show(bool show = true) const { ShowWindow(handle_, show ? SW_SHOWNA : SW_HIDE); }

    bool HasFocus() const { return handle_ && GetFocus() == handle_; }
    void Focus() const;

    RECT ClientRect() const;
    RECT ScreenRect() const;
    // In the parent's client coordinates, as Move and MoveTo take them.
    RECT Rect() const;
    void Move(const RECT& rect) const { Place(rect, 0); }
    void MoveTo(int x, int y) const { Place({x, y, x, y}, SWP_NOSIZE); }
    void Resize(int width, int height) const { Place({0, 0, width, height}, SWP_NOMOVE); }

    // Both erase the background, of the whole client area or a part of it. Repaint does it at once.
    void Invalidate(const RECT* part = nullptr) const { Redraw(part, 0); }
    void Repaint() const { Redraw(nullptr, RDW_UPDATENOW); }

protected:
    template <class W = WPARAM, class L = LPARAM>
    int SendForInt(UINT message, W wparam = 0, L lparam = 0) const {
        return static_cast<int>(Send(message, wparam, lparam));
    }

private:
    template <class T>
    static LPARAM Parameter(T value) {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<LPARAM>(value);
        } else {
            return static_cast<LPARAM>(value);
        }
    }

    void Place(const RECT& rect, UINT flags) const;
    void Redraw(const RECT* part, UINT flags) const;

    HWND handle_ = nullptr;
};

}  // namespace ui
