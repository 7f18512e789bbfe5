#include "cad/watchdog.h"

#include <vector>

#include <gtest/gtest.h>

#include "sandbox/korvapp/control.h"

namespace {

constexpr DWORD kLongerThanAnyTest = 3'600'000;

using Window = base::Unique<HWND, DestroyWindow>;
using Messages = std::vector<std::pair<UINT, WPARAM>>;

Window MakeWindow(const wchar_t* title, HWND owner = nullptr) {
    return Window(CreateWindowW(L"STATIC", title, WS_POPUP, 0, 0, 1, 1, owner, nullptr, nullptr, nullptr));
}

Messages TakeMessages(const Window& window) {
    Messages messages;
    for (MSG message; PeekMessageW(&message, window.Get(), 0, 0, PM_REMOVE);) {
        messages.emplace_back(message.message, message.wParam);
    }
    return messages;
}

// Without the right to terminate it.
ApplicationProcess ThisProcess() {
    return ApplicationProcess(OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, GetCurrentProcessId()));
}

// It lasts one pass, and shows that stopping does not wait for the tick to end.
void WatchOnePass(Watchdog& watchdog) {
    const Window sign = MakeWindow(L"Korvane");
    watchdog.StartWatchdog(ThisProcess(), kLongerThanAnyTest);
    while (TakeMessages(sign).empty()) Sleep(1);
    watchdog.StopWatchdog();
}

TEST(Watchdog, AnswersEachWindowByItsRule) {
    const Messages enter{{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}};
    const Window main = MakeWindow(L"Korvane 2020");
    const Window owned = MakeWindow(L"Tarnivex", main.Get());
    const Window unowned = MakeWindow(L"Tarnivex");
    const Window editor = MakeWindow(L"Microsoft Visual Basic [break] - main");
    Window scheduler = MakeWindow(L"Job - Korvane Task Scheduler");

    Watchdog watchdog;
    WatchOnePass(watchdog);
    EXPECT_EQ(TakeMessages(main), enter);
    EXPECT_EQ(TakeMessages(owned), (Messages{{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYUP, VK_ESCAPE}}));
    EXPECT_EQ(TakeMessages(unowned), Messages{});
    EXPECT_EQ(TakeMessages(editor), (Messages{{WM_CLOSE, 0}}));
    EXPECT_EQ(TakeMessages(scheduler), enter);
    EXPECT_TRUE(watchdog.TaskSchedulerSeen());

    scheduler.Reset();
    WatchOnePass(watchdog);
    EXPECT_FALSE(watchdog.TaskSchedulerSeen());
}

// Each pass answers the window once, and after the last the watchdog ends by itself. This process cannot be
// terminated by it.
TEST(Watchdog, GivesUpAfterItsPassLimit) {
    constexpr size_t kPasses = 1800;
    const Window sign = MakeWindow(L"Korvane");
    Watchdog watchdog;
    watchdog.StartWatchdog(ThisProcess(), 1);

    size_t presses = 0;
    const auto take_presses = [&] {
        for (const auto& [message, key] : TakeMessages(sign)) presses += message == WM_KEYDOWN;
    };
    for (const ULONGLONG give_up = GetTickCount64() + 100'000; presses < kPasses && GetTickCount64() < give_up;) {
        Sleep(10);
        take_presses();
    }
    Sleep(500);  // Hundreds of ticks, in which a pass too many would come.
    take_presses();
    EXPECT_EQ(presses, kPasses);
}

class WatchedProcess : public testing::Test {
protected:
    ~WatchedProcess() override { process_.End(false, 1000); }

    const ApplicationProcess process_ =
        ApplicationProcess::Launch(L'"' + sandbox::ApplicationFolder() + L"\\KORVAPP.EXE\" /B");
};

TEST_F(WatchedProcess, IsTerminatedAtThePassLimitAndNoOtherIsTouched) {
    const Window foreign = MakeWindow(L"Korvane");
    const base::Handle handle(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_.Id()));
    Watchdog watchdog;
    watchdog.StartWatchdog(process_.Duplicate(), 0);  // The caller's handle is closed at once.

    process_.WaitForExit(INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(handle.Get(), &exit_code);
    EXPECT_EQ(exit_code, 255u);
    EXPECT_EQ(TakeMessages(foreign), Messages{});
}

TEST_F(WatchedProcess, OutlivesAWatchdogThatIsReplacedOrDestroyed) {
    {
        Watchdog watchdog;
        watchdog.StartWatchdog(process_, kLongerThanAnyTest);
        watchdog.StartWatchdog(process_, kLongerThanAnyTest);
    }
    EXPECT_TRUE(process_.IsRunning());
}

}  // namespace
