#pragma once

#include <atomic>
#include <thread>

#include "cad/process.h"

// A thread that answers the application's dialogs once a tick, and terminates it when it is not stopped in time.
class Watchdog {
public:
    Watchdog() = default;
    ~Watchdog() { StopWatchdog(); }

    // About half an hour at the usual tick.
    static constexpr int kPassLimit = 1800;

    // Stops the watch before it, if any, and terminates the process after `passes` ticks. A failure is thrown.
    void StartWatchdog(const ApplicationProcess& process, DWORD tick, int passes = kPassLimit);
    void StopWatchdog() noexcept;

    // Whether the last watch met the application's Task Scheduler dialog.
    bool TaskSchedulerSeen() const { return task_scheduler_seen_; }

private:
    void WatchdogThread(const ApplicationProcess& process, DWORD tick, int passes) noexcept;
    void AnswerWindows(DWORD process_id);
    void Answer(HWND window);

    base::Handle stop_event_;
    std::thread thread_;
    std::atomic<bool> task_scheduler_seen_ = false;
};
