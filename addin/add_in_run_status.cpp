// What a run hears from its task instance, and what it reports at its end.
#include <algorithm>
#include <optional>
#include <vector>

#include "addin/add_in.h"
#include "addin/task_run.h"
#include "common/api/record_array.h"
#include "platform/com/get.h"

namespace {

constexpr TextId kNoFileSelected{143, L"No file selected."};
constexpr TextId kNoFileConverted{144, L"No file converted."};
constexpr TextId kFinishedWithErrors{165, L"Task finished with errors. Please see the log-file for more details."};

ArxTaskState StateOf(const TaskRun& run) {
    return com::Get(run.instance, &IArxTaskInstance::GetState);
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
        com::Check(run.SetStatus(TaskSuspended));
        while (state != TaskResumeRequested && state != TaskCancelled) {
            Sleep(suspension_tick_);
            state = StateOf(run);
        }
        if (state == TaskResumeRequested) com::Check(run.SetStatus(TaskRunning));
    }
    if (state == TaskCancelled) com::Throw(kRunCancelled);
}

HRESULT CKVTaskAddIn::ReportRunResult(const TaskRun& run, HRESULT result) {
    if (StateOf(run) == TaskCancelled) return kRunCancelled;

    std::optional<std::wstring> failure;
    if (result != S_OK) {
        failure = run.sources.empty() ? Translate(kNoFileSelected) : run.failure_text;
    } else if (files_.LogFileExists() || macro_builder_.LogExistsInVaultRoot()) {
        failure = Translate(kFinishedWithErrors);
    }

    std::vector<TaskResultRecord> outputs;
    com::Check(files_.CollectOutputIds(outputs, failure.has_value()));
    if (!failure && task_type_ == TaskType::Convert && files_.CountExistingOutputs(false, true) == 0) {
        failure = Translate(kNoFileConverted);
    }

    auto records = WithSources(std::move(outputs), run.sources);
    VARIANT files{};
    files.vt = VT_ARRAY;
    files.parray = records.Unlock();
    com::Check(run.SetStatus(failure ? TaskFailed : TaskDone, result, failure.value_or(L""), files));
    return result;
}
