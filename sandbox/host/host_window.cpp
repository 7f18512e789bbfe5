#include "sandbox/host/host_window.h"

#include "platform/ui/window.h"

namespace sandbox {
namespace {

constexpr SIZE kWindowSize{900, 700};

const wchar_t* TitleOf(ArxCmdType command) {
    return command == CmdSetup ? L"Set-up" : command == CmdLaunch ? L"Launch" : L"Details";
}

}  // namespace

HostWindow::HostWindow(ArxCmdType command, const std::wstring& task_name)
    : window_(CreateWindowExW(WS_EX_CONTROLPARENT, WC_DIALOG,
                              base::Format(L"%s - %s", task_name, TitleOf(command)).c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, kWindowSize.cx, kWindowSize.cy, nullptr, nullptr, nullptr,
                              nullptr)) {
    com::CheckWin32(static_cast<bool>(window_));
}

void HostWindow::Show(const std::vector<Page>& pages) {
    for (const Page& page : pages) pages_.emplace_back(page.title, page.window);
    TurnTo(pages.front().title);
    ui::Window(window_.Get()).Show();
}

void HostWindow::TurnTo(const std::wstring& title) {
    for (const auto& [page_title, page] : pages_) ui::Window(page).Show(page_title == title);
}

std::wstring HostWindow::AwaitButton() {
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
        const bool is_ours = GetAncestor(message.hwnd, GA_ROOT) == window_.Get();
        if (is_ours && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) return kOkButton;
        if (is_ours && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) break;
        if (!IsDialogMessageW(window_.Get(), &message)) DispatchMessageW(&message);
    }
    return kCancelButton;
}

void PumpMessages() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace sandbox
