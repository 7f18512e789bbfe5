#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/handle.h"

// A process of the application, or none. Letting go of it does not end it.
class ApplicationProcess {
public:
    // The ticks that a process which was asked to exit has to do so.
    static constexpr DWORD kTicksToExit = 11;

    ApplicationProcess() = default;
    explicit ApplicationProcess(HANDLE owned) : handle_(owned) {}

    // Starts it minimised. A failure is thrown.
    static ApplicationProcess Launch(std::wstring command_line);

    // The same process, through a handle of its own. As long as that is open, no other process gets the id.
    ApplicationProcess Duplicate() const;

    DWORD Id() const { return GetProcessId(handle_.Get()); }
    bool IsRunning() const { return !WaitForExit(0); }

    // True as soon as the process has ended, false when the time is up.
    bool WaitForExit(DWORD milliseconds) const;

    void Terminate() const;

    // Gives a process that was asked to exit some ticks to do so, and then terminates it. True when it has ended.
    bool End(bool was_asked_to_exit, DWORD tick) const;

    // In bytes; none when it cannot be read.
    std::optional<std::uint64_t> WorkingSet() const;

private:
    base::Handle handle_;
};
