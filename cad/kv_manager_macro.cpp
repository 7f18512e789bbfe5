#include "cad/kv_manager.h"
#include "cad/macro_file.h"
#include "common/api/record_array.h"
#include "engine/task_file_list.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/get.h"

namespace {

constexpr TextId kMacroFailed{12, L"Failed to run KORVANE macro."};
constexpr TextId kReason{95, L"Reason:"};

constexpr struct {
    long error;
    TextId text;
} kReasons[] = {
    {1, {96, L"Invalid argument provided in macro."}},
    {2, {97, L"Macros are disabled."}},
    {5, {98, L"Out of memory."}},
    {6, {99, L"Invalid procedure name."}},
    {7, {100, L"Invalid property type."}},
    {8, {101, L"Sub or Function expected."}},
    {9, {102, L"Invalid parameter count."}},
    {10, {103, L"Invalid variable type."}},
    {12, {104, L"Unhandled exception."}},
    {13, {105, L"Value overflow."}},
    {14, {106, L"Type mismatch."}},
    {15, {107, L"Required parameter missing."}},
    {20, {108, L"Call failed."}},
    {22, {109, L"Invalid index provided."}},
    {23, {110, L"Permission denied."}},
    {25, {111, L"Too many open files."}},
    {27, {112, L"File save failed."}},
    {28, {193, L"File open failed."}},
};

constexpr Revision kFirstRevisionWithErrorCodes{17};

std::wstring MacroFailureText(long error, const std::wstring& account) {
    std::wstring text = Translate(kMacroFailed);
    for (const auto& reason : kReasons) {
        if (reason.error == error) text += L' ' + Translate(kReason) + L' ' + Translate(reason.text);
    }
    return account.empty() ? text : text + L' ' + account;
}

// Why the application says that a macro failed: the messages that it keeps for its caller, such as the line to blame.
std::wstring TakeAccount(IKorvappApplication& application) {
    std::wstring account;
    com::Attempt([&] {
        const com::Variant messages = com::Get(application, &IKorvappApplication::TakeMessages);
        if (messages.vt != (VT_ARRAY | VT_VARIANT)) return;
        for (const VARIANT& message : RecordArray<VARIANT>::Borrow(messages.parray)) {
            const std::wstring text = base::Trim(com::ToText(message));
            if (!text.empty()) account += (account.empty() ? L"" : L" ") + text;
        }
    });
    return account;
}

}  // namespace

void KVManager::RunMacroText(std::wstring_view text) {
    RunMacroText([text] { return std::wstring(text); });
}

void KVManager::RunMacroText(const std::function<std::wstring()>& text) {
    std::optional<MacroFile> file(std::in_place, text());
    MacroOutcome outcome;
    outcome.result = com::Attempt([&] {
        outcome = RunWithRetries(file, text);
        return outcome.result;
    });
    if (file) file->CopyForInspection();
    if (SUCCEEDED(outcome.result) && outcome.ran) return;

    last_error_text_ = MacroFailureText(outcome.error, outcome.account);
    com::Throw(FAILED(outcome.result) ? outcome.result : E_FAIL);
}

KVManager::MacroOutcome KVManager::RunWithRetries(std::optional<MacroFile>& file,
                                                  const std::function<std::wstring()>& text) {
    const HRESULT earlier_event_failure = event_failure_;
    file->GiveMacroExtension();
    for (MacroTries tries(restarts_);;) {
        MacroOutcome outcome = RunOnce(file->Path());
        if (SUCCEEDED(outcome.result) || !tries.RetryAfterFailure(watchdog_.TaskSchedulerSeen())) {
            restarts_ = 0;
            return outcome;
        }
        outcome.result = Restart(outcome.result);
        if (FAILED(outcome.result)) return outcome;
        event_failure_ = earlier_event_failure;  // The next try raises its events anew.
        file.emplace(text());
        file->GiveMacroExtension();
    }
}

KVManager::MacroOutcome KVManager::RunOnce(const std::wstring& path) {
    MacroOutcome outcome;
    if (!application_) return outcome;

    const com::Bstr file(path), module_name(L"KVMacro1"), procedure(L"main");
    watchdog_.StartWatchdog(process_, ticks_.macro);
    outcome.result =
        revision_ < kFirstRevisionWithErrorCodes
            ? application_->ExecuteMacroFile(file, module_name, procedure, &outcome.ran)
            : application_->ExecuteMacroFileEx(file, module_name, procedure, 0, &outcome.error, &outcome.ran);
    leftovers_.LetGo();
    // Whatever became of the macro, the application saves nothing more for it.
    if (files_) files_->EndOfSaves();
    // Only an application that answered can tell why; the watchdog still ends one that stops answering now.
    if (SUCCEEDED(outcome.result) && !outcome.ran) outcome.account = TakeAccount(*application_);
    watchdog_.StopWatchdog();

    if (watchdog_.TaskSchedulerSeen()) outcome.result = E_FAIL;
    return outcome;
}
