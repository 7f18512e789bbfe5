/*
 * Builds a Win32 popup menu entry by entry, checking each result, and shows it so that the choice
 * comes back as a return value instead of a WM_COMMAND.
 */
#include "platform/ui/popup_menu.h"

#include "platform/com/error.h"

namespace ui {

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
    com::CheckWin32(menu_.Get() != nullptr);
}

void PopupMenu::Add(int command, const std::wstring& text, UINT flags) {
    com::CheckWin32(AppendMenuW(menu_.Get(), MF_STRING | flags, command, text.c_str()));
}

void PopupMenu::AddSeparator() {
    com::CheckWin32(AppendMenuW(menu_.Get(), MF_SEPARATOR, 0, nullptr));
}

// The parameter owns the submenu until the append has passed its check; only then does ownership
// move to this menu.
void PopupMenu::AddSubmenu(const std::wstring& text, PopupMenu submenu) {
    com::CheckWin32(AppendMenuW(menu_.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.menu_.Get()), text.c_str()));
    // A menu destroys its submenus.
    static_cast<void>(submenu.menu_.Detach());
}

// TPM_RETURNCMD puts the command's id in the BOOL result, so 0 is left to mean that nothing was
// chosen.
int PopupMenu::Track(HWND owner, POINT screen_point) const {
    return TrackPopupMenu(menu_.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen_point.x, screen_point.y,
                          0, owner, nullptr);
}

int PopupMenu::TrackAt(const Window& control) const {
    const RECT rect = control.ScreenRect();
    return Track(control.Parent().Handle(), {rect.left, rect.top});
}

}  // namespace ui
