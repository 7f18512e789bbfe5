#include "pages/rich_edit_border.h"

#include <commctrl.h>
#include <richedit.h>
#include <vsstyle.h>

#include <iterator>

#include "pages/visual_style.h"
#include "platform/base/scope_exit.h"

namespace {

bool IsRichEditWithEdge(HWND control) {
    wchar_t name[32]{};
    GetClassNameW(control, name, static_cast<int>(std::size(name)));
    return CompareStringOrdinal(name, -1, RICHEDIT_CLASSW, -1, TRUE) == CSTR_EQUAL &&
           (GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

int EditState(HWND edit) {
    if (!IsWindowEnabled(edit)) return ETS_DISABLED;
    if (GetFocus() == edit) return ETS_FOCUSED;
    return GetWindowLongW(edit, GWL_STYLE) & ES_READONLY ? ETS_READONLY : ETS_NORMAL;
}

// Over the edge alone: the scroll bars inside it are the control's own.
void PaintBorder(HWND edit) {
    const Theme theme(OpenThemeData(edit, VSCLASS_EDIT));
    if (!theme) return;
    RECT outer{};
    GetWindowRect(edit, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    RECT inner = outer;
    InflateRect(&inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));

    const HDC dc = GetWindowDC(edit);
    const base::ScopeExit release([&] { ReleaseDC(edit, dc); });
    ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    DrawThemeBackground(theme.Get(), dc, EP_EDITTEXT, EditState(edit), &outer, nullptr);
}

LRESULT CALLBACK BorderProcedure(HWND edit, UINT id, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                                 DWORD_PTR) noexcept {
    if (id == WM_NCDESTROY) RemoveWindowSubclass(edit, BorderProcedure, subclass_id);
    const LRESULT result = DefSubclassProc(edit, id, wparam, lparam);
    if (id == WM_NCPAINT) {
        PaintBorder(edit);
    } else if (id == WM_SETFOCUS || id == WM_KILLFOCUS || id == WM_ENABLE) {
        RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    return result;
}

BOOL CALLBACK WatchControl(HWND control, LPARAM) noexcept {
    if (IsRichEditWithEdge(control)) SetWindowSubclass(control, BorderProcedure, 0, 0);
    return TRUE;
}

}  // namespace

void UseStyledRichEditBorders(HWND dialog) {
    EnumChildWindows(dialog, WatchControl, 0);
}
