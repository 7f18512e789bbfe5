#include "cad/window_rules.h"

#include "platform/base/text.h"

WindowAction ActionForWindow(std::wstring_view title, std::wstring_view parent_title) {
    constexpr std::wstring_view kApplication = L"Korvane";
    using enum WindowAction;

    if (title.starts_with(kApplication) || base::Contains(title, L"Korvapp.exe")) return PressEnter;
    if (title == L"Tarnivex") return parent_title.starts_with(kApplication) ? PressEscape : None;
    if (title == L"Microsoft Visual Basic") return PressEnter;
    if (title.starts_with(L"Microsoft Visual Basic [break]")) return Close;
    if (title.ends_with(L"Korvane Task Scheduler")) return NoteSchedulerAndPressEnter;
    return None;
}
