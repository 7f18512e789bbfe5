#include "platform/ui/message_box.h"

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/ui/module_state.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

HWND TopLevelOwner(HWND owner) {
    return IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : GetActiveWindow();
}

std::wstring CaptionFor(HWND owner) {
    const std::wstring title = Window(TopLevelOwner(owner)).Text();
    return title.empty() ? base::Stem(base::ModulePath(base::ThisModule())) : title;
}

UINT WithIcon(UINT style) {
    if (style & MB_ICONMASK) return style;
    const UINT buttons = style & MB_TYPEMASK;
    return style | (buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION : MB_ICONWARNING);
}

}  // namespace

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
    const ModuleState module_state;
    return MessageBoxW(TopLevelOwner(owner), text.c_str(), caption.c_str(), style);
}

int ShowMessage(HWND owner, const std::wstring& text, UINT style) {
    return ShowMessage(owner, text, CaptionFor(owner), WithIcon(style));
}

}  // namespace ui
