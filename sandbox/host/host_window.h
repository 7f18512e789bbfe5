// What a person sees of the vault.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "sandbox/vault/task.h"

namespace sandbox {

inline constexpr wchar_t kOkButton[] = L"OK";
inline constexpr wchar_t kCancelButton[] = L"Cancel";

// The vault's set-up, launch or details dialog.
class HostWindow : private ui::Dialog {
public:
    // `command` is the one that the window is opened for.
    HostWindow(ArxCmdType command, const std::wstring& task_name);

    // The parent of the pages, and the owner of the add-in's dialogs.
    HWND PageParent() const { return Handle(); }

    // Comes up with the first of the pages.
    void Show(const std::vector<Page>& pages);

    // Brings the page of that title to the front, if there is one.
    void TurnTo(const std::wstring& title);

    // Lets the person work until a button is pressed, and returns its text.
    std::wstring AwaitButton();

private:
    void OnOK() override { pressed_ = kOkButton; }
    void OnCancel() override { pressed_ = kCancelButton; }

    void ShowPage(size_t index) const;
    void FitAroundPages() const;

    ArxCmdType command_;
    std::vector<std::pair<std::wstring, ui::Window>> pages_;
    std::optional<std::wstring> pressed_;
};

// Handles the messages that are waiting, so that windows are painted.
void PumpMessages();

}  // namespace sandbox
