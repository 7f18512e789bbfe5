#include "sandbox/vault/call_log.h"

#include <algorithm>

namespace sandbox {

bool Call::Is(std::string_view wanted) const {
    if (wanted == kAnyVaultOperation) return !operation.starts_with("IArxTask");
    if (wanted == kAnyTaskOperation) return operation.starts_with("IArxTaskInstance::");
    return operation == wanted;
}

void CallLog::Clear() {
    calls_.clear();
    ClearFaults();
}

std::vector<std::wstring> CallLog::Subjects(std::string_view operation) const {
    std::vector<std::wstring> subjects;
    for (const Call& call : calls_) {
        if (call.Is(operation)) subjects.push_back(call.subject);
    }
    return subjects;
}

int CallLog::Count(std::string_view operation) const {
    return static_cast<int>(std::ranges::count_if(calls_, [&](const Call& call) { return call.Is(operation); }));
}

std::optional<HRESULT> CallLog::Enter(const Call& call) {
    calls_.push_back(call);
    if (observer) observer(call);

    std::optional<HRESULT> injected;
    for (auto& [fault, matches] : faults_) {
        if (!call.Is(fault.at) || (fault.subject && *fault.subject != call.subject)) continue;
        if (++matches != fault.call && fault.call != 0) continue;
        if (!fault.ends_host) {
            injected = fault.result;
        } else if (end_host) {
            end_host();
        } else {
            com::Throw(E_UNEXPECTED);  // Only a host of its own can end.
        }
    }
    return injected;
}

}  // namespace sandbox
