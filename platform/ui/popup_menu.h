#pragma once

#include <windows.h>

#include <string>

#include "platform/base/handle.h"
#include "platform/ui/window.h"

namespace ui {

class PopupMenu {
public:
    PopupMenu();

    // `command` must not be 0. `flags` are MF_ values, such as MF_GRAYED.
    void Add(int command, const std::wstring& text, UINT flags = 0);
    void AddSeparator();
    void AddSubmenu(const std::wstring& text, PopupMenu submenu);

    // Both return the command chosen, or 0. The second opens at the top left corner of a control.
    int Track(HWND owner, POINT screen_point) const;
    int TrackAt(const Window& control) const;

private:
    base::Unique<HMENU, DestroyMenu> menu_;
};

}  // namespace ui
