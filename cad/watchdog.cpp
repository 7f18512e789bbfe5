#include "cad/watchdog.h"

#include <iterator>

#include "cad/window_rules.h"
#include "platform/com/error.h"

namespace {

// Unlike GetWindowText this never sends the window a message, and so cannot wait for a thread that hangs.
class WindowTitle {
public:
    explicit WindowTitle(HWND window)
        : length_(window ? InternalGetWindowText(window, text_, static_cast<int>(std::size(text_))) : 0) {}

    operator std::wstring_view() const { return {text_, length_}; }

private:
    wchar_t text_[MAX_PATH];
    size_t length_;
};

void PressKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0);
}

}  // namespace

void Watchdog::StartWatchdog(const ApplicationProcess& process, DWORD tick, int passes) {
    StopWatchdog();
    task_scheduler_seen_ = false;
    stop_event_.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    com::CheckWin32(static_cast<bool>(stop_event_));
    // The thread has its own hold on the process, whatever becomes of the caller's.
    thread_ = std::thread(&Watchdog::WatchdogThread, this, process.Duplicate(), tick, passes);
}

void Watchdog::StopWatchdog() noexcept {
    if (!thread_.joinable()) return;
    SetEvent(stop_event_.Get());
    thread_.join();
    stop_event_.Reset();
}

void Watchdog::WatchdogThread(const ApplicationProcess& process, DWORD tick, int passes) noexcept {
    const auto is_stopped_within = [&](DWORD time) {
        return WaitForSingleObject(stop_event_.Get(), time) != WAIT_TIMEOUT;
    };

    if (is_stopped_within(0)) return;
    for (int pass = 0; pass < passes; ++pass) {
        AnswerWindows(process.Id());
        if (is_stopped_within(tick)) return;
    }
    process.Terminate();
}

void Watchdog::AnswerWindows(DWORD process_id) {
    struct Walk {
        Watchdog& watchdog;
        DWORD process_id;
    } walk{*this, process_id};

    const WNDENUMPROC visit = [](HWND window, LPARAM parameter) noexcept -> BOOL {
        const auto& [watchdog, wanted_id] = *reinterpret_cast<const Walk*>(parameter);
        DWORD owner_id = 0;
        if (GetWindowThreadProcessId(window, &owner_id) && owner_id == wanted_id) watchdog.Answer(window);
        return TRUE;
    };
    EnumWindows(visit, reinterpret_cast<LPARAM>(&walk));
}

void Watchdog::Answer(HWND window) {
    switch (ActionForWindow(WindowTitle(window), WindowTitle(GetParent(window)))) {
        case WindowAction::NoteSchedulerAndPressEnter:
            task_scheduler_seen_ = true;
            [[fallthrough]];
        case WindowAction::PressEnter:
            PressKey(window, VK_RETURN);
            break;
        case WindowAction::PressEscape:
            PressKey(window, VK_ESCAPE);
            break;
        case WindowAction::Close:
            PostMessageW(window, WM_CLOSE, 0, 0);
            break;
        case WindowAction::None:
            break;
    }
}
