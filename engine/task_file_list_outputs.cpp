// What the application saves and prints during a run.
#include <algorithm>

#include "engine/failure_log.h"
#include "engine/macro_builder.h"
#include "engine/output_pattern.h"
#include "engine/set_aside.h"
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
constexpr wchar_t kLogPathText[] =
    L"The output file '%s' was neither prepared nor checked in, because the task's error log is at that path.";
constexpr wchar_t kUnfilledText[] =
    L"The output file '%s' was neither prepared nor checked in, because '%s' in its path was not filled in.";
constexpr wchar_t kTakenOverText[] =
    L"The outputs of '%s' and '%s' come to one path, '%s'. Only the output of '%s' was kept.";
constexpr wchar_t kMetItselfText[] =
    L"Two outputs of '%s' come to one path, '%s'. Only the one that was saved last was kept.";
constexpr wchar_t kNotSavedText[] = L"The output file '%s' was not saved.";
constexpr wchar_t kPredecessorKeptText[] = L" The vault's file at that path stays as it was.";
constexpr wchar_t kNotCheckedInText[] = L"The output file '%s' was not checked in.";
constexpr wchar_t kNotPutBackText[] = L"What lay at '%s' before the run could not be put back. It is at '%s'.";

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

// `asked_for` is the path that the macro asked for: a predicted output's is the one that it lies beside.
void TaskFileList::PrepareOutput(const std::wstring& path, const std::wstring& asked_for, const std::wstring& folder,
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
    // Setting the log aside would lose what the macros write into it meanwhile, and taking it for an output would
    // check it in before the run's own entries are in it.
    if (!log_path_.empty() && base::IsSamePath(canonical_path, log_path_)) {
        refusals_.push_back({kTakenOver, base::Format(kLogPathText, path)});
        return;
    }
    if (const auto marker = UnfilledMarker(asked_for)) {
        refusals_.push_back({kRefusedName, base::Format(kUnfilledText, path, *marker)});
        return;
    }
    Announcement announced{.source = current_source_,
                           .beside = predicted ? base::CanonicalPath(asked_for) : L"",
                           .name = predicted ? base::FileName(path) : L"",
                           .label = label};
    if (const auto known = outputs_.find(canonical_path); known != outputs_.end()) {
        ClaimOutput(canonical_path, known->second, std::move(announced), predicted);
        return;
    }

    const HRESULT result = com::Attempt([&] {
        RecordOutput(canonical_path,
                     {.path = path,
                      .label = label,
                      .under_vault_root = base::IsInFolder(canonical_path, root_path_),
                      .source = current_source_},
                     std::move(announced), predicted);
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

// What lies at the path waits aside until the run knows whether its output is in: the application then writes a file
// of its own there, and a failed save loses nothing. Only a source is written over in place, being open in the
// application.
void TaskFileList::RecordOutput(const std::wstring& canonical_path, TaskFileRecord record, Announcement announced,
                                bool predicted) {
    const FileLookup existing = LookUpFile(*vault_, canonical_path);
    // While the vault cannot say, what lies at the path may be someone's unsaved work on one of its files.
    if (record.under_vault_root && existing.result != kArxFileNotFound) com::Check(existing.result);

    Output output{.record = records_.size(), .predicted = predicted, .announced = std::move(announced)};
    if (!existing.Found()) {
        output.aside = SetAside(canonical_path);
        for (int i = 0; i < kNoticesPerNewOutput; ++i) notices_.Send(canonical_path);
    } else if (source_paths_.contains(canonical_path)) {
        output.predecessor = Predecessor::kInPlace;
        CheckOutForNewVersion(existing, record);
        output.old_write = SettledWriteTime(canonical_path);
    } else {
        output.predecessor = replace_outputs_ ? Predecessor::kReplaced : Predecessor::kNewVersion;
        output.vault_file = existing;
        output.predecessor_id = existing.DocumentId();
        if (!replace_outputs_) {
            record.document_id = output.predecessor_id;
            record.folder_id = existing.FolderId();
            record.version = existing.CurrentVersion();
            output.was_checked_out = com::Get(*existing.file, &IArxFile::GetCheckedOut);
        }
        output.aside = SetAside(canonical_path);
    }
    records_.push_back(std::move(record));
    outputs_.emplace(canonical_path, std::move(output));
}

// Another output is about to be saved over this one. Nothing is removed: whichever of the two lies at the path in the
// end is kept, described as its own source's. The same output announced again, as a retry does, is no other.
void TaskFileList::ClaimOutput(const std::wstring& canonical_path, Output& output, Announcement announced,
                               bool predicted) {
    if (announced == (output.claim ? output.claim->announced : output.announced)) return;

    SettleClaim(canonical_path, output);
    output.claim = Claim{
        .announced = std::move(announced), .predicted = predicted, .write_before = SettledWriteTime(canonical_path)};
}

// The claim's output is the one at the path when it was written after the claim was made.
void TaskFileList::SettleClaim(const std::wstring& canonical_path, Output& output) {
    if (!output.claim) return;
    const Claim claim = *std::exchange(output.claim, std::nullopt);
    TaskFileRecord& record = records_[output.record];
    const bool is_one_source = record.source.lock() == claim.announced.source.lock();
    const std::wstring earlier = SourcePath(record.source);
    const std::wstring later = SourcePath(claim.announced.source);

    const auto written = base::LastWriteTime(canonical_path);
    if (written && written != claim.write_before) {
        record.source = claim.announced.source;
        record.label = claim.announced.label;
        output.announced = claim.announced;
        output.predicted = false;
    } else {
        output.predicted = output.predicted && claim.predicted;
    }
    refusals_.push_back({kTakenOver, is_one_source ? base::Format(kMetItselfText, earlier, canonical_path)
                                                   : base::Format(kTakenOverText, earlier, later, canonical_path,
                                                                  SourcePath(record.source))});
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
    if (output.dropped) return false;
    const auto written = base::LastWriteTime(records_[output.record].path);
    return written && written != output.old_write;
}

// What lay at the path of an output that was never written goes back; of one that was, it goes. A vault file stays
// aside until the vault has taken its successor.
void TaskFileList::SettleUnwrittenOutputs(FailureLog& log) {
    for (auto& [path, output] : outputs_) {
        if (!WasWritten(output)) {
            PutBackWhatLayThere(path, output, log);
        } else if (output.predecessor == Predecessor::kNone && !output.aside.empty()) {
            base::RemoveFile(std::exchange(output.aside, {}));
        }
    }
}

// The output that could not take the predecessor's place goes, and the predecessor's local copy comes back.
void TaskFileList::KeepPredecessor(const std::wstring& canonical_path, Output& output, HRESULT reason,
                                   const wchar_t* text, FailureLog& log) {
    log.Report(reason, base::Format(text, canonical_path) + kPredecessorKeptText);
    PutBackWhatLayThere(canonical_path, output, log);
}

// Nothing of the run's stays at the path.
void TaskFileList::PutBackWhatLayThere(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    if (!PutBack(output.aside, canonical_path)) {
        log.Report(HRESULT_FROM_WIN32(GetLastError()), base::Format(kNotPutBackText, canonical_path, output.aside));
    }
    output.aside.clear();
    output.dropped = true;
}

// The vault files whose successors did not get in stay as they were.
void TaskFileList::RestoreSetAside(FailureLog& log) {
    for (auto& [path, output] : outputs_) {
        if (output.IsAwaitingItsPlace() && !output.dropped && !output.taken_over) {
            KeepPredecessor(path, output, E_ABORT, kNotCheckedInText, log);
        }
    }
}

// Only a predicted path may stay empty: the application announces flat patterns that it may have no reason to write.
void TaskFileList::ReportLostOutputs(FailureLog& log) const {
    // A retry meets what it met before.
    std::set<std::wstring> told;
    for (const Refusal& refusal : refusals_) {
        if (told.insert(refusal.text).second) log.Report(refusal.reason, refusal.text);
    }
    for (const auto& [path, failure] : dropped_outputs_) {
        log.Report(failure, base::Format(L"Preparing the output file '%s'.", path));
    }
    for (const auto& [path, output] : outputs_) {
        if (WasWritten(output) || output.predicted) continue;
        const wchar_t* const kept = output.IsAwaitingItsPlace() ? kPredecessorKeptText : L"";
        log.Report(kNotWritten, base::Format(kNotSavedText, path) + kept);
    }
}

// What was put back at the path of an output is not the run's.
bool TaskFileList::IsExistingOutput(const TaskFileRecord& record, bool include_log, bool include_outside_root) const {
    if (record.related_entry || (!include_log && record.log_file)) return false;
    if (!include_outside_root && !record.under_vault_root) return false;
    const auto output = record.log_file ? outputs_.end() : outputs_.find(base::CanonicalPath(record.path));
    return (output == outputs_.end() || !output->second.dropped) && base::PathExists(record.path);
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
