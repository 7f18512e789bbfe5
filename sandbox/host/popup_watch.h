#pragma once

#include <string>
#include <vector>

#include "platform/base/handle.h"

namespace sandbox {

bool IsMessageBox(HWND dialog);

// While it lives, the text of each message box of this thread is added to `messages`. With `answer` it also stands in
// for the user: a message box gets OK or Yes, and a dialog gets OK, or Cancel when it will not take that.
class PopupWatch {
public:
    PopupWatch(std::vector<std::wstring>& messages, bool answer);
    PopupWatch(const PopupWatch&) = delete;
    PopupWatch& operator=(const PopupWatch&) = delete;
    ~PopupWatch() { current_ = nullptr; }

private:
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wparam, LPARAM lparam) noexcept;
    void OnPopup(HWND popup);

    static inline thread_local PopupWatch* current_ = nullptr;

    std::vector<std::wstring>& messages_;
    bool answer_;
    base::Unique<HHOOK, UnhookWindowsHookEx> hook_;
};

}  // namespace sandbox
