#include "cad/process.h"

#include <psapi.h>

#include "platform/com/error.h"

namespace {

constexpr UINT kTerminatedExitCode = 255;
constexpr DWORD kTicksToDie = 46;

}  // namespace

ApplicationProcess ApplicationProcess::Launch(std::wstring command_line) {
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESHOWWINDOW, .wShowWindow = SW_MINIMIZE};
    PROCESS_INFORMATION created{};
    com::CheckWin32(
        CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &created));
    const base::Handle thread(created.hThread);
    return ApplicationProcess(created.hProcess);
}

ApplicationProcess ApplicationProcess::Duplicate() const {
    ApplicationProcess copy;
    com::CheckWin32(DuplicateHandle(GetCurrentProcess(), handle_.Get(), GetCurrentProcess(), copy.handle_.Put(), 0,
                                    FALSE, DUPLICATE_SAME_ACCESS));
    return copy;
}

bool ApplicationProcess::WaitForExit(DWORD milliseconds) const {
    return !handle_ || WaitForSingleObject(handle_.Get(), milliseconds) == WAIT_OBJECT_0;
}

void ApplicationProcess::Terminate() const {
    if (handle_) TerminateProcess(handle_.Get(), kTerminatedExitCode);
}

bool ApplicationProcess::End(bool was_asked_to_exit, DWORD tick) const {
    if (was_asked_to_exit && WaitForExit(kTicksToExit * tick)) return true;
    Terminate();
    return WaitForExit(kTicksToDie * tick);
}

std::optional<std::uint64_t> ApplicationProcess::WorkingSet() const {
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof counters};
    if (!handle_ || !GetProcessMemoryInfo(handle_.Get(), &counters, sizeof counters)) return std::nullopt;
    return counters.WorkingSetSize;
}
