#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/ui/image_list.h"
#include "platform/ui/window.h"

namespace ui {

class TabControl : public Window {
public:
    using Window::Window;

    void SetImageList(HIMAGELIST images) const { Send(TCM_SETIMAGELIST, 0, images); }

    int Insert(int index, const std::wstring& text, int image = kNoImage) const {
        const TCITEMW item{
            .mask = TCIF_TEXT | TCIF_IMAGE, .pszText = const_cast<wchar_t*>(text.c_str()), .iImage = image};
        return SendForInt(TCM_INSERTITEMW, index, &item);
    }
    int Add(const std::wstring& text, int image = kNoImage) const { return Insert(Count(), text, image); }
    void Clear() const { Send(TCM_DELETEALLITEMS); }

    int Count() const { return SendForInt(TCM_GETITEMCOUNT); }
    int Selection() const { return SendForInt(TCM_GETCURSEL); }
    // Sends no notification.
    void Select(int index) const { Send(TCM_SETCURSEL, index); }

    void SetTabHeight(int height) const { Send(TCM_SETITEMSIZE, 0, MAKELPARAM(0, height)); }

    // A tab's label, in the control's client coordinates.
    RECT TabRect(int index) const {
        RECT rect{};
        Send(TCM_GETITEMRECT, index, &rect);
        return rect;
    }

    // The place for a page, in the parent's client coordinates.
    RECT PageRect() const {
        RECT rect = Rect();
        Send(TCM_ADJUSTRECT, FALSE, &rect);
        return rect;
    }

    // Lays a sibling over the place for a page, right after the control in the tab order. The control would paint over
    // it there, so that place is cut out of the control.
    void PlacePage(const Window& page) const { PlacePage(page, PageRect()); }
    void PlacePage(const Window& page, RECT place) const;
};

}  // namespace ui
