// Every call that reaches the vault or a task passes here, to be recorded and, on demand, to fail.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/error.h"

namespace sandbox {

// Stands for every operation but those of a task.
inline constexpr char kAnyVaultOperation[] = "vault";
// Stands for every operation of a task instance.
inline constexpr char kAnyTaskOperation[] = "task";

struct Call {
    std::string_view operation;  // "IArxFile::CheckOut", "IArxTaskInstance::ReadValue"
    std::wstring subject;        // The path below the root, the variable's name, or else the telling arguments.

    bool Is(std::string_view wanted) const;
};

struct Fault {
    std::string at;  // An operation, kAnyVaultOperation or kAnyTaskOperation.
    int call = 0;    // Which of the matching calls from now on, counted from 1; 0 for all.
    HRESULT result = E_FAIL;
    std::optional<std::wstring> subject;  // Only calls with this subject match.
    bool ends_host = false;               // The call is never answered: the task host ends there.
};

class CallLog {
public:
    // The call answers with the fault's result and does nothing else.
    void Fail(Fault fault) { faults_.push_back({std::move(fault)}); }

    void ClearFaults() { faults_.clear(); }

    // Forgets the calls and the faults.
    void Clear();

    const std::vector<Call>& All() const { return calls_; }
    std::vector<std::wstring> Subjects(std::string_view operation) const;
    int Count(std::string_view operation) const;

    // Told of each call before it is served.
    std::function<void(const Call&)> observer;
    // Ends the task host at a call that a fault says it ends at. It does not return.
    std::function<void()> end_host;

    // The body of a COM method.
    template <class Body>
    HRESULT Serve(std::string_view operation, std::wstring_view subject, Body&& body) noexcept {
        std::optional<HRESULT> injected;
        const HRESULT result = com::Attempt([&] { injected = Enter({operation, std::wstring(subject)}); });
        return FAILED(result) ? result : injected ? *injected : com::Attempt(body);
    }

private:
    struct ArmedFault {
        Fault fault;
        int matches = 0;
    };

    std::optional<HRESULT> Enter(const Call& call);

    std::vector<Call> calls_;
    std::vector<ArmedFault> faults_;
};

}  // namespace sandbox
