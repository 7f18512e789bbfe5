/*
 * Records and answers the popups of one thread. A hook sees each message after the window has
 * handled it; once a dialog that is no child window has handled WM_INITDIALOG, OnPopup notes its
 * text if it is a message box. With `answer_`, a message box is sent its button by a posted
 * command, and any other dialog gets OK from a timer, then Cancel if it is still there.
 */
#include "sandbox/host/popup_watch.h"

#include "platform/com/error.h"
#include "platform/ui/window.h"

namespace sandbox {
namespace {

constexpr int kMessageTextId = 0xFFFF;

// A timer's turn comes once the dialog has nothing else to do, and never if the dialog has ended.
void PressWhenIdle(HWND dialog, int button);

// Far from the numbers that a dialog gives its own timers.
constexpr UINT_PTR kFirstTimer = 0x5A00;

void CALLBACK OnIdle(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    KillTimer(dialog, timer);
    // The timer's number carries the button: 0x5A01 less 0x5A00 is IDOK.
    const int button = static_cast<int>(timer - kFirstTimer);
    if (ui::Window(dialog).Item(button).IsEnabled() || button == IDCANCEL) SendMessageW(dialog, WM_COMMAND, button, 0);
    if (button == IDOK) PressWhenIdle(dialog, IDCANCEL);
}

void PressWhenIdle(HWND dialog, int button) {
    SetTimer(dialog, kFirstTimer + button, USER_TIMER_MINIMUM, OnIdle);
}

int AgreeingButton(const ui::Window& box) {
    for (const int button : {IDOK, IDYES, IDIGNORE}) {
        if (box.Item(button).IsShown()) return button;
    }
    return IDCANCEL;
}

}  // namespace

// A message box is the dialog whose procedure is the system's own.
bool IsMessageBox(HWND dialog) {
    const auto procedure = reinterpret_cast<const wchar_t*>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, procedure,
                       &module);
    return module == GetModuleHandleW(L"user32.dll");
}

PopupWatch::PopupWatch(std::vector<std::wstring>& messages, bool answer)
    : messages_(messages),
      answer_(answer),
      hook_(SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId())) {
    com::CheckWin32(static_cast<bool>(hook_));
    // One watch at a time on a thread: a second would take the place of the first here.
    current_ = this;
}

LRESULT CALLBACK PopupWatch::AfterMessage(int code, WPARAM wparam, LPARAM lparam) noexcept {
    const auto* const handled = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && handled->message == WM_INITDIALOG && !(ui::Window(handled->hwnd).Style() & WS_CHILD)) {
        // No exception may leave a callback of the system.
        com::Attempt([&] { com::Require(current_).OnPopup(handled->hwnd); });
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void PopupWatch::OnPopup(HWND popup) {
    if (IsMessageBox(popup)) {
        const ui::Window box(popup);
        messages_.push_back(box.Item(kMessageTextId).Text());
        // Posted, so that the box finishes opening before the button is pressed.
        if (answer_) PostMessageW(popup, WM_COMMAND, AgreeingButton(box), 0);
    } else if (answer_) {
        PressWhenIdle(popup, IDOK);
    }
}

}  // namespace sandbox
