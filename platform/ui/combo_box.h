#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "platform/ui/image_list.h"
#include "platform/ui/window.h"

namespace ui {

// Positions count from 0; -1 is none.
class ComboBox : public Window {
public:
    using Window::Window;

    // Returns the new item's position: the last, unless the list is sorted.
    int Add(const std::wstring& text, LPARAM data = 0) const;
    void Clear() const { Send(CB_RESETCONTENT); }

    int Count() const { return SendForInt(CB_GETCOUNT); }
    std::wstring ItemText(int index) const;
    LPARAM ItemData(int index) const { return Send(CB_GETITEMDATA, index); }

    // The first item that fits. Letter case does not count.
    int Find(const std::wstring& text) const;
    int FindData(LPARAM data) const;

    int Selection() const { return SendForInt(CB_GETCURSEL); }
    std::wstring SelectedText() const { return ItemText(Selection()); }
    std::optional<LPARAM> SelectedData() const;

    // Neither sends CBN_SELCHANGE. SelectData leaves the selection as it is when no item has the data.
    void Select(int index) const { Send(CB_SETCURSEL, index); }
    bool SelectData(LPARAM data) const;
};

// The class "ComboBoxEx32": a combo box whose items have images.
class ComboBoxEx : public ComboBox {
public:
    using ComboBox::ComboBox;

    void SetImageList(HIMAGELIST images) const { Send(CBEM_SETIMAGELIST, 0, images); }

    int Add(const std::wstring& text, LPARAM data = 0, int image = kNoImage) const;
};

}  // namespace ui
