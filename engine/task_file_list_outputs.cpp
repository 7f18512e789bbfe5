// What the application saves and prints during a run.
#include <algorithm>

#include "engine/failure_log.h"
#include "engine/output_path_notice.h"
#include "engine/task_file_list.h"
#include "engine/vault_access.h"
#include "platform/base/path.h"

namespace {

constexpr int kNoticesPerNewOutput = 3;
constexpr HRESULT kNotWritten = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

bool IsExistingOutput(const TaskFileRecord& record, bool include_log, bool include_outside_root) {
    return !record.related_entry && (include_log || !record.log_file) &&
           (include_outside_root || record.under_vault_root) && base::PathExists(record.path);
}

void RemoveFromVault(const FileLookup& existing, const std::wstring& path) {
    const long document_id = existing.DocumentId();
    NotifyOutputPath(kNewOutputNotice, path);
    com::Check(existing.folder->RemoveFile(kArxNoWindow, document_id, VARIANT_TRUE));
}

void CheckOutForNewVersion(const FileLookup& existing, TaskFileRecord& record) {
    record.document_id = existing.DocumentId();
    record.folder_id = existing.FolderId();
    record.version = existing.CurrentVersion();
    existing.EnsureCheckedOut();
    record.checked_out = true;
}

// A time of writing that the next write is sure to change. File times move in steps of the system's timer, so a file
// that was written a moment ago is waited for.
std::optional<base::FileTime> SettledWriteTime(const std::wstring& path) {
    constexpr std::chrono::milliseconds kTimerStep{20};
    const auto written = base::LastWriteTime(path);
    if (written && std::chrono::abs(base::FileTimeNow() - *written) < kTimerStep) Sleep(kTimerStep.count());
    return written;
}

}  // namespace

void TaskFileList::PrepareOutputPath(const std::wstring& path, const std::wstring& label) {
    if (path.empty()) return;
    const std::wstring canonical_path = base::CanonicalPath(path);
    if (outputs_.contains(canonical_path)) return;

    const HRESULT result = com::Attempt([&] {
        RecordOutput(canonical_path, {.path = path,
                                      .label = label,
                                      .under_vault_root = base::IsInFolder(canonical_path, root_path_),
                                      .source = current_source_});
    });
    if (FAILED(result)) dropped_outputs_.try_emplace(canonical_path, result);
}

void TaskFileList::RecordOutput(const std::wstring& canonical_path, TaskFileRecord record) {
    const FileLookup existing = LookUpFile(*vault_, canonical_path);
    // While the vault cannot say, what lies at the path may be someone's unsaved work on one of its files.
    if (record.under_vault_root && existing.result != kArxFileNotFound) com::Check(existing.result);

    Output output{.record = records_.size(), .has_predecessor = existing.Found()};
    if (!existing.Found()) {
        base::RemoveFile(record.path);
    } else if (replace_outputs_ && !source_paths_.contains(canonical_path)) {
        RemoveFromVault(existing, canonical_path);
    } else {
        CheckOutForNewVersion(existing, record);
    }
    if (output.has_predecessor) output.old_write = SettledWriteTime(record.path);
    if (record.document_id == 0) {
        for (int i = 0; i < kNoticesPerNewOutput; ++i) NotifyOutputPath(kNewOutputNotice, canonical_path);
    }
    records_.push_back(std::move(record));
    outputs_.emplace(canonical_path, output);
}

void TaskFileList::AddRelatedEntry(const std::wstring& printed_path, const std::wstring& label) {
    records_.push_back({.label = label, .extra = printed_path, .related_entry = true, .source = current_source_});
}

bool TaskFileList::WasWritten(const Output& output) const {
    const auto written = base::LastWriteTime(records_[output.record].path);
    return written && written != output.old_write;
}

// A new path that stays empty is no loss: the application announces flat patterns that it may have no reason to write.
void TaskFileList::ReportLostOutputs(FailureLog& log) const {
    for (const auto& [path, failure] : dropped_outputs_) {
        log.Report(failure, base::Format(L"Preparing the output file '%s'.", path));
    }
    for (const auto& [path, output] : outputs_) {
        if (output.has_predecessor && !WasWritten(output)) {
            log.Report(kNotWritten, base::Format(L"The output file '%s' was not saved.", path));
        }
    }
}

int TaskFileList::CountExistingOutputs(bool include_log, bool include_outside_root) const {
    return static_cast<int>(std::ranges::count_if(records_, [&](const TaskFileRecord& record) {
        return IsExistingOutput(record, include_log, include_outside_root);
    }));
}

bool TaskFileList::LogFileExists() const {
    return std::ranges::any_of(
        records_, [](const TaskFileRecord& record) { return record.log_file && base::PathExists(record.path); });
}

HRESULT TaskFileList::CollectOutputIds(std::vector<TaskResultRecord>& results, bool include_log) const {
    return com::Attempt([&] {
        for (const TaskFileRecord& record : records_) {
            if (!IsExistingOutput(record, include_log, /*include_outside_root=*/false)) continue;
            const FileLookup output = LookUpFile(*vault_, base::CanonicalPath(record.path));
            if (com::Check(output.result) != S_OK) continue;
            results.push_back({output.DocumentId(), ArxItem_File, output.FolderId(), output.CurrentVersion()});
        }
    });
}
