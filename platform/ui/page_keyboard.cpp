#include "platform/ui/page_keyboard.h"

#include <commctrl.h>

#include "platform/ui/window.h"

namespace ui {
namespace {

// The dialog manager dispatches a key that it has no use for, which brings it here again.
thread_local bool in_dialog_manager = false;

bool IsPartOfParent(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) &&
           (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

// The outermost window whose tab order takes in the page's controls.
HWND NavigationRoot(HWND page) {
    while (IsPartOfParent(page)) page = GetParent(page);
    return page;
}

// The dialog codes with which a control claims a key for itself; none for a key that does not navigate.
UINT ClaimsFor(UINT message, WPARAM key) {
    if (message != WM_KEYDOWN && message != WM_CHAR) return 0;
    if (key == VK_TAB) return DLGC_WANTALLKEYS | DLGC_WANTTAB;
    if (key == VK_RETURN || key == VK_ESCAPE) return DLGC_WANTALLKEYS;
    const bool is_arrow = message == WM_KEYDOWN && key >= VK_LEFT && key <= VK_DOWN;
    return is_arrow ? DLGC_WANTALLKEYS | DLGC_WANTARROWS : 0;
}

bool IsForDialogManager(MSG& message) {
    if (message.message == WM_SYSCHAR) return true;
    const UINT claims = ClaimsFor(message.message, message.wParam);
    return claims &&
           !(SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) & claims);
}

LRESULT CALLBACK ControlProcedure(HWND control, UINT id, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                                  DWORD_PTR page) noexcept {
    if (id == WM_NCDESTROY) RemoveWindowSubclass(control, ControlProcedure, subclass_id);

    MSG message{control, id, wparam, lparam};
    if (in_dialog_manager || GetFocus() != control || !IsForDialogManager(message)) {
        return DefSubclassProc(control, id, wparam, lparam);
    }
    // The character of a key that has navigated already would only make the control beep.
    if (id == WM_CHAR) return 0;

    in_dialog_manager = true;
    IsDialogMessageW(NavigationRoot(reinterpret_cast<HWND>(page)), &message);
    in_dialog_manager = false;
    return 0;
}

// A multi-line edit takes the Tab key and asks its parent to move on, which would go round in the page for ever.
LRESULT CALLBACK PageProcedure(HWND page, UINT id, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                               DWORD_PTR) noexcept {
    if (id == WM_NCDESTROY) RemoveWindowSubclass(page, PageProcedure, subclass_id);
    if (id == WM_NEXTDLGCTL && !lparam) {
        const HWND root = NavigationRoot(page);
        const bool is_dialog = MAKEINTATOM(GetClassWord(root, GCW_ATOM)) == WC_DIALOG;
        if (root != page && is_dialog) return SendMessageW(root, id, wparam, lparam);
    }
    return DefSubclassProc(page, id, wparam, lparam);
}

BOOL CALLBACK WatchControl(HWND control, LPARAM page) noexcept {
    SetWindowSubclass(control, ControlProcedure, 0, page);
    return TRUE;
}

}  // namespace

void EnablePageKeyboard(HWND page) {
    Window(page).ChangeExtendedStyle(0, WS_EX_CONTROLPARENT);
    SetWindowSubclass(page, PageProcedure, 0, 0);
    EnumChildWindows(page, WatchControl, reinterpret_cast<LPARAM>(page));
}

}  // namespace ui
