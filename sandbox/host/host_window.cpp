/*
 * Shows the pages of an add-in in one dialog, with a list to choose between them during set-up,
 * and sizes the dialog around them. Show fills the list and pages_ in the same order, so a row
 * number is also an index for ShowPage. Buttons do not close the window: they only set pressed_,
 * which ends AwaitButton, and the caller decides what follows.
 */
#include "sandbox/host/host_window.h"

#include <algorithm>

#include "sandbox/host/host_ids.h"

namespace sandbox {
namespace {

// From a launch page, whose size may have changed.
constexpr UINT kPageChanged = WM_USER + 103;

const wchar_t* TitleOf(ArxCmdType command) {
    return command == CmdSetup ? L"Set-up" : command == CmdLaunch ? L"Launch" : L"Details";
}

}  // namespace

HostWindow::HostWindow(ArxCmdType command, const std::wstring& task_name) : Dialog(IDD_HOST), command_(command) {
    OnCommand(IDC_HOST_PAGES, LBN_SELCHANGE, [this] { ShowPage(Item(IDC_HOST_PAGES).Send(LB_GETCURSEL)); });
    // Without pages the needed room would be zero, and the window would shrink to its frame.
    OnMessage(kPageChanged, [this] {
        if (!pages_.empty()) FitAroundPages();
    });
    Create();
    SetText(base::Format(L"%s - %s", task_name, TitleOf(command)));
}

// Needs at least one page, since the first one gives the title and the details size.
void HostWindow::Show(const std::vector<Page>& pages) {
    const Window list = Item(IDC_HOST_PAGES);
    for (const Page& page : pages) {
        pages_.emplace_back(page.title, page.window);
        list.Send(LB_ADDSTRING, 0, page.title.c_str());
        // Between the list and the buttons in the tab order.
        SetWindowPos(page.window, list.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Comes before FitAroundPages, which leaves space on the left only if the list is shown.
    list.Show(command_ == CmdSetup);
    if (command_ != CmdSetup) SetText(Text() + L" - " + pages.front().title);
    // The page is stretched over the area above the buttons, so that fitting around it leaves the
    // window's size as it is.
    if (command_ == CmdDetails) pages_.front().second.Resize(ClientRect().right, Item(IDOK).Rect().top);

    FitAroundPages();
    ShowPage(0);
    ShowWindow(Handle(), SW_SHOW);
    Send(WM_NEXTDLGCTL, GetNextDlgTabItem(Handle(), nullptr, FALSE), TRUE);
}

// A page that refuses its input may give a name that is not quite its title, but begins alike.
void HostWindow::TurnTo(const std::wstring& title) {
    // Counts the leading characters that both have in common. For "Files", a page "File list"
    // scores 4 and "Folders" scores 1, so "File list" is shown.
    const auto shared_length = [&](const auto& page) {
        return std::ranges::mismatch(title, page.first).in1 - title.begin();
    };
    const auto best = std::ranges::max_element(pages_, {}, shared_length);
    // With nothing in common, as with an empty title, the current page stays. On a tie the first
    // page wins.
    if (best != pages_.end() && shared_length(*best) > 0) ShowPage(best - pages_.begin());
}

std::wstring HostWindow::AwaitButton() {
    // The button is checked before each wait, so the loop does not block for another message after
    // a press. WM_QUIT or an error ends it as well, and counts as Cancel.
    for (MSG message; !pressed_ && GetMessageW(&message, nullptr, 0, 0) > 0;) {
        if (IsDialogMessageW(Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Clears the button, so that the next call waits for a new one.
    return std::exchange(pressed_, std::nullopt).value_or(kCancelButton);
}

void HostWindow::ShowPage(size_t index) const {
    // LB_SETCURSEL sends no LBN_SELCHANGE, so this does not call itself through the handler.
    Item(IDC_HOST_PAGES).Send(LB_SETCURSEL, index);
    for (size_t each = 0; each < pages_.size(); ++each) pages_[each].second.Show(each == index);
}

// The pages bring their own margins. The buttons keep their distance from the bottom right corner.
void HostWindow::FitAroundPages() const {
    const Window list = Item(IDC_HOST_PAGES);
    const RECT list_rect = list.Rect();
    const int left = list.IsShown() ? list_rect.right : 0;
    // The furthest right and bottom edges over all pages, so that turning to another page needs no
    // new size.
    SIZE room{};
    for (const auto& [title, page] : pages_) {
        page.MoveTo(left, 0);
        room = {std::max(room.cx, page.Rect().right), std::max(room.cy, page.Rect().bottom)};
    }
    list.Resize(ui::Width(list_rect), room.cy - 2 * list_rect.top);

    // Taken before the buttons move. If the client area is 400 wide with OK at 300, and the pages
    // need 450 by 280, then dx is 50 and dy is -20: the buttons and the window's edges shift by
    // that much.
    const int dx = room.cx - ClientRect().right, dy = room.cy - Item(IDOK).Rect().top;
    for (const Window& button : {Item(IDOK), Item(IDCANCEL)})
        button.MoveTo(button.Rect().left + dx, button.Rect().top + dy);
    Resize(ui::Width(ScreenRect()) + dx, ui::Height(ScreenRect()) + dy);
    Invalidate();
}

void PumpMessages() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace sandbox
