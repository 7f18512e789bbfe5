// What a run hears from its task instance, and what it reports at its end.
#include <algorithm>
#include <optional>
#include <vector>

#include "addin/add_in.h"
#include "addin/task_run.h"
#include "common/api/record_array.h"
#include "common/error_text.h"
#include "platform/base/file.h"
#include "platform/com/get.h"

namespace {

constexpr TextId kNoFileConverted{144, L"No file converted."};
constexpr TextId kFinishedWithErrors{165, L"Task finished with errors. Please see the log-file for more details."};

constexpr wchar_t kReadingState[] = L"Reading the task's state";
constexpr wchar_t kSettingState[] = L"Setting the task's state";
constexpr wchar_t kListingResults[] = L"Listing the files of the task's result";

ArxTaskState StateOf(const TaskRun& run) {
    return com::InOperation(kReadingState, [&] { return com::Get(run.instance, &IArxTaskInstance::GetState); });
}

RecordArray<TaskResultRecord> WithSources(std::vector<TaskResultRecord> results, const SourceRecords& sources) {
    for (const auto& source : sources) {
        const long version = source->version == -1 ? source->resolved_version : source->version;
        results.push_back({source->document_id, ArxItem_File, source->folder_id, version});
    }
    auto array = RecordArray<TaskResultRecord>::Create(results.size());
    std::ranges::copy(results, array.begin());
    return array;
}

}  // namespace

void CKVTaskAddIn::WaitWhileSuspended(const TaskRun& run) const {
    ArxTaskState state = StateOf(run);
    if (state == TaskSuspendRequested) {
        com::Check(run.SetStatus(TaskSuspended), kSettingState);
        while (state != TaskResumeRequested && state != TaskCancelled) {
            Sleep(suspension_tick_);
            state = StateOf(run);
        }
        if (state == TaskResumeRequested) com::Check(run.SetStatus(TaskRunning), kSettingState);
    }
    if (state == TaskCancelled) com::Throw(kRunCancelled);
}

// Every run that reaches its task instance ends with a status, and a failed one says why. In doubt, it has failed.
HRESULT CKVTaskAddIn::ReportRunResult(const TaskRun& run, HRESULT result) {
    ArxTaskState state = TaskRunning;
    const HRESULT state_read = com::Attempt([&] { state = StateOf(run); });
    if (SUCCEEDED(state_read) && state == TaskCancelled) return kRunCancelled;

    std::optional<std::wstring> failure;
    if (FAILED(run.log_checked_in) && base::PathExists(run.log_path)) {
        // The log is not where the vault's users would look for it.
        failure = Translate(kFinishedWithErrors) + L' ' + run.log_path;
    } else if (result != S_OK) {
        failure = run.Reason(result);
    } else if (FAILED(state_read)) {
        failure = FailureText(state_read, {kReadingState, {}});
    } else if (files_.LogFileExists() || macro_builder_.LogExistsInVaultRoot()) {
        failure = Translate(kFinishedWithErrors);
    }

    std::vector<TaskResultRecord> outputs;
    const HRESULT collected = files_.CollectOutputIds(outputs, failure.has_value());
    if (FAILED(collected) && !failure) failure = FailureText(collected, {kListingResults, {}});
    if (!failure && task_type_ == TaskType::Convert && files_.CountExistingOutputs(false, true) == 0) {
        failure = Translate(kNoFileConverted);
    }

    const ArxTaskState final_state = failure ? TaskFailed : TaskDone;
    const HRESULT code = result != S_OK ? result : com::FirstFailure({state_read, collected});
    const HRESULT reported = com::Attempt([&] {
        auto records = WithSources(std::move(outputs), run.sources);
        VARIANT files{};
        files.vt = VT_ARRAY;
        files.parray = records.Unlock();
        return run.SetStatus(final_state, code, failure.value_or(L""), files);
    });
    // The status matters more than the files that come with it.
    if (FAILED(reported)) run.SetStatus(final_state, code, failure.value_or(L""));
    const HRESULT own_failure = com::FirstFailure({state_read, collected, reported});
    return FAILED(own_failure) ? own_failure : result;
}
