// What the application saves and prints during a run.
#include <algorithm>

#include "engine/failure_log.h"
#include "engine/macro_builder.h"
#include "engine/output_path_notice.h"
#include "engine/output_pattern.h"
#include "engine/task_file_list.h"
#include "engine/vault_access.h"
#include "platform/base/path.h"

namespace {

constexpr int kNoticesPerNewOutput = 3;
constexpr HRESULT kNotWritten = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
constexpr HRESULT kRefusedName = HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
constexpr HRESULT kTakenOver = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);

constexpr wchar_t kLeadsAwayText[] =
    L"The output file '%s' was neither prepared nor checked in, because its name leads out of the folder '%s'.";
constexpr wchar_t kDeviceText[] =
    L"The output file '%s' was neither prepared nor checked in, because Windows takes its name for the device '%s'.";
constexpr wchar_t kUnmadeNameText[] =
    L"The output file '%s' was neither prepared nor checked in, because Windows makes no file or folder by a name of "
    L"its path as it takes it, '%s': a name there ends in a point or a blank, or is a device's.";
constexpr wchar_t kUnfilledText[] =
    L"The output file '%s' was neither prepared nor checked in, because '%s' in its path was not filled in.";
constexpr wchar_t kTakenOverText[] =
    L"The outputs of '%s' and '%s' come to one path, '%s'. Only the output of '%s' was kept.";

bool IsAbsolute(std::wstring_view path) {
    const bool has_drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return has_drive || path.starts_with(L"\\\\");
}

// The application may build a name from one of its own, which may hold anything. A relative path has no folder on
// which the add-in and the application would agree.
bool StaysInFolder(const std::wstring& canonical_path, const std::wstring& folder) {
    return IsAbsolute(canonical_path) && IsPlainFileName(base::FileName(canonical_path)) &&
           base::EqualsNoCase(base::WithoutTrailingBackslash(base::ParentFolder(canonical_path)),
                              base::WithoutTrailingBackslash(base::CanonicalPath(folder)));
}

// The folder that the application names, whichever separator it uses.
std::wstring FolderOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == path.npos ? std::wstring() : path.substr(0, separator);
}

std::wstring SourcePath(const std::weak_ptr<TaskFileRecord>& source) {
    const auto record = source.lock();
    return record ? record->path : std::wstring();
}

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
    PrepareOutput(path, path, FolderOf(path), label, /*predicted=*/false);
}

void TaskFileList::PreparePredictedOutput(const std::wstring& beside, const std::wstring& name,
                                          const std::wstring& label) {
    const std::wstring folder = FolderOf(beside);
    PrepareOutput(base::JoinPath(folder, name), beside, folder, label, /*predicted=*/true);
}

// `announced` is the path that the macro asked for.
void TaskFileList::PrepareOutput(const std::wstring& path, const std::wstring& announced, const std::wstring& folder,
                                 const std::wstring& label, bool predicted) {
    if (path.empty()) return;
    const std::wstring canonical_path = base::CanonicalPath(path);
    if (base::IsDevicePath(canonical_path)) {
        refusals_.push_back({kRefusedName, base::Format(kDeviceText, path, canonical_path.substr(4))});
        return;
    }
    if (!base::IsPlainPath(canonical_path)) {
        refusals_.push_back({kRefusedName, base::Format(kUnmadeNameText, path, canonical_path)});
        return;
    }
    if (!StaysInFolder(canonical_path, folder)) {
        refusals_.push_back({kRefusedName, base::Format(kLeadsAwayText, path, folder)});
        return;
    }
    if (const auto marker = UnfilledMarker(announced)) {
        refusals_.push_back({kRefusedName, base::Format(kUnfilledText, path, *marker)});
        return;
    }
    if (const auto known = outputs_.find(canonical_path); known != outputs_.end()) {
        ClaimOutput(canonical_path, known->second, label, predicted);
        return;
    }

    const HRESULT result = com::Attempt([&] {
        RecordOutput(canonical_path,
                     {.path = path,
                      .label = label,
                      .under_vault_root = base::IsInFolder(canonical_path, root_path_),
                      .source = current_source_},
                     predicted);
    });
    if (FAILED(result)) dropped_outputs_.try_emplace(canonical_path, result);
}

// A name of a file, a folder or a configuration may hold a marker as it stands, and so may a card value: only the
// administrator's own text of an output path tells where its markers stand.
std::optional<std::wstring> TaskFileList::UnfilledMarker(const std::wstring& announced) const {
    for (const OutputPathShape& shape : output_shapes_) {
        if (auto marker = shape.UnfilledMarkerIn(announced)) return marker;
    }
    return std::nullopt;
}

void TaskFileList::RecordOutput(const std::wstring& canonical_path, TaskFileRecord record, bool predicted) {
    const FileLookup existing = LookUpFile(*vault_, canonical_path);
    // While the vault cannot say, what lies at the path may be someone's unsaved work on one of its files.
    if (record.under_vault_root && existing.result != kArxFileNotFound) com::Check(existing.result);

    Output output{.record = records_.size(), .has_predecessor = existing.Found(), .predicted = predicted};
    if (!existing.Found()) {
        base::RemoveFile(canonical_path);
    } else if (replace_outputs_ && !source_paths_.contains(canonical_path)) {
        RemoveFromVault(existing, canonical_path);
    } else {
        CheckOutForNewVersion(existing, record);
    }
    if (output.has_predecessor) output.old_write = SettledWriteTime(canonical_path);
    if (record.document_id == 0) {
        for (int i = 0; i < kNoticesPerNewOutput; ++i) NotifyOutputPath(kNewOutputNotice, canonical_path);
    }
    records_.push_back(std::move(record));
    outputs_.emplace(canonical_path, output);
}

// Another source's output is about to be saved over this one. Nothing is removed: whichever of the two lies at the path
// in the end is kept, described as its own source's.
void TaskFileList::ClaimOutput(const std::wstring& canonical_path, Output& output, const std::wstring& label,
                               bool predicted) {
    const auto& holder = output.claim ? output.claim->source : records_[output.record].source;
    if (holder.lock() == current_source_.lock()) return;

    SettleClaim(canonical_path, output);
    output.claim = Claim{.source = current_source_,
                         .label = label,
                         .predicted = predicted,
                         .write_before = SettledWriteTime(records_[output.record].path)};
}

// The claim's source has the output when it wrote the file after it made the claim.
void TaskFileList::SettleClaim(const std::wstring& canonical_path, Output& output) {
    if (!output.claim) return;
    const Claim claim = *std::exchange(output.claim, std::nullopt);
    TaskFileRecord& record = records_[output.record];
    const std::wstring earlier = SourcePath(record.source);
    const std::wstring later = SourcePath(claim.source);

    const auto written = base::LastWriteTime(record.path);
    if (written && written != claim.write_before) {
        record.source = claim.source;
        record.label = claim.label;
        output.predicted = false;
    } else {
        output.predicted = output.predicted && claim.predicted;
    }
    refusals_.push_back(
        {kTakenOver, base::Format(kTakenOverText, earlier, later, canonical_path, SourcePath(record.source))});
}

void TaskFileList::SettleClaims() {
    for (auto& [path, output] : outputs_) SettleClaim(path, output);
}

void TaskFileList::AddRelatedEntry(const std::wstring& printed_path, const std::wstring& label,
                                   const std::wstring& printer) {
    records_.push_back(
        {.label = label, .extra = printed_path, .printer = printer, .related_entry = true, .source = current_source_});
}

bool TaskFileList::WasWritten(const Output& output) const {
    const auto written = base::LastWriteTime(records_[output.record].path);
    return written && written != output.old_write;
}

// Only a predicted path may stay empty: the application announces flat patterns that it may have no reason to write.
void TaskFileList::ReportLostOutputs(FailureLog& log) const {
    for (const Refusal& refusal : refusals_) log.Report(refusal.reason, refusal.text);
    for (const auto& [path, failure] : dropped_outputs_) {
        log.Report(failure, base::Format(L"Preparing the output file '%s'.", path));
    }
    for (const auto& [path, output] : outputs_) {
        if (!WasWritten(output) && (output.has_predecessor || !output.predicted))
            log.Report(kNotWritten, base::Format(L"The output file '%s' was not saved.", path));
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
