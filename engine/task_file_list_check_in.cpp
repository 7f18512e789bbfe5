// Adding files to the vault and checking them in.
#include <algorithm>

#include "common/api/record_array.h"
#include "common/placeholders.h"
#include "engine/check_in_callback.h"
#include "engine/failure_log.h"
#include "engine/output_path_notice.h"
#include "engine/set_aside.h"
#include "engine/task_file_list.h"
#include "engine/vault_access.h"
#include "platform/base/path.h"

namespace {

constexpr wchar_t kCheckInComment[] = L"KORVANE Task Add-in";
constexpr long kAddOutputFlags = 1;
constexpr long kAddLogFlags = 0;
constexpr long kCheckInFlags = 1;
constexpr long kReadPermission = 1;

constexpr wchar_t kOpenBatchAddFailed[] = L"Creating ArxUtil_BatchAdd interface.";
constexpr wchar_t kAddFileFailed[] = L"Adding file '%s' from path.";
constexpr wchar_t kCommitFailed[] = L"Adding files to the vault. No permission to add files to the destination folder?";
constexpr wchar_t kFileNotAdded[] = L"Error adding a file to the vault.";
constexpr wchar_t kCardsOrReferencesFailed[] = L"Error creating references from source to destination file.";
constexpr wchar_t kOpenCheckInFailed[] = L"Checking in all checked out docs.";
constexpr wchar_t kCheckInFailed[] = L"Unlocking files.";
constexpr wchar_t kNotTakenText[] = L"The vault did not take the output file '%s'.";
constexpr wchar_t kNoNewVersionText[] = L"The output file '%s' could not become the next version of the vault's file.";
constexpr wchar_t kNotReplacedText[] = L"The output file '%s' could not replace the vault's file.";
constexpr wchar_t kReplacedNotAddedText[] =
    L"The vault's file at '%s' was removed to make way for the output, which could then not be added. The output "
    L"is there, outside the vault.";
constexpr wchar_t kNotInPlaceText[] = L"The output file '%s' could not be put in its place. It is at '%s'.";
constexpr int kNoticesAfterRemoval = 3;
constexpr wchar_t kNoticeWaitedText[] =
    L"Another program kept the vault client's notices waiting: it was not told of the output file '%s', nor of those "
    L"after it.";
constexpr wchar_t kNoticeUnansweredText[] =
    L"The vault client did not answer when it was told of the output file '%s', and was not told of those after it.";

HRESULT LastError() {
    return HRESULT_FROM_WIN32(GetLastError());
}

HRESULT AddToBatch(IArxBatchAdd& batch, const std::wstring& path, long flags) {
    return batch.AddFile(com::Bstr(path), com::Bstr(base::ParentFolder(path)), 0, 0, flags);
}

RecordArray<BatchAddResult> CommitBatch(IArxBatchAdd& batch, size_t file_count) {
    RecordArray<BatchAddResult> results;
    long count = static_cast<long>(file_count);
    com::Check(batch.Commit(kArxNoWindow, results.Receive(), 0, 0, &count));
    return results;
}

// A name that exists already was added by someone else since the output was prepared, which is as good.
bool CountsAsAdded(const BatchAddResult& result) {
    return SUCCEEDED(result.result) || result.result == kArxNameExists;
}

// The ids that the result lacks are looked up.
ArxItemRef AddedItem(IArxVault& vault, const BatchAddResult& result, const std::wstring& path) {
    ArxItemRef item{result.document_id, result.folder_id};
    if (item.document_id > 0 && item.folder_id > 0) return item;

    const FileLookup added = LookUpFile(vault, path);
    if (com::Check(added.result) != S_OK) com::Throw(kArxFileNotFound);
    if (item.document_id <= 0) item.document_id = added.DocumentId();
    if (item.folder_id <= 0) item.folder_id = added.FolderId();
    return item;
}

ArxItemRef FindOrAddFile(IArxVault& vault, const std::wstring& path) {
    const FileLookup existing = LookUpFile(vault, path);
    if (existing.Found()) return {existing.DocumentId(), existing.FolderId()};

    const auto batch = OpenUtility<IArxBatchAdd>(vault, ArxUtil_BatchAdd);
    com::Check(AddToBatch(*batch, path, kAddLogFlags));
    const auto results = CommitBatch(*batch, 1);
    if (results.GetCount() == 0) com::Throw(E_UNEXPECTED);
    if (!CountsAsAdded(results[0])) com::Throw(results[0].result);
    return AddedItem(vault, results[0], path);
}

HRESULT CheckIn(IArxBatchCheckIn& batch, IArxVault& vault, const std::vector<ArxItemRef>& files,
                IArxUnlockOpCallback* callback) {
    const auto items = RecordArray<ArxItemRef>::Create(files.size());
    std::ranges::copy(files, items.begin());
    com::Check(batch.SetComment(com::Bstr(kCheckInComment)));
    com::Check(batch.AddItems(&vault, items.Get()));
    VARIANT_BOOL has_work = VARIANT_FALSE;
    com::Check(batch.Prepare(kArxNoWindow, kCheckInFlags, 0, &has_work));
    return batch.Run(kArxNoWindow, callback);
}

}  // namespace

HRESULT TaskFileList::AddOutputsToVault(IArxVault& vault, IArxTaskInstance& instance, MacroBuilder& builder) {
    FailureLog log(builder);
    log.Try(kFileNotAdded, [&] {
        SettleClaims();
        ReportLostOutputs(log);
        SettleUnwrittenOutputs(log);
        if (!records_.empty() && AddNewOutputs(vault, log)) {
            TakeOverPredecessors(vault, log);
            CheckInOutputs(vault, instance, log);
        }
    });
    RestoreSetAside(log);
    ReportHeldUpNotice(log);
    return log.Unlogged();
}

// The vault client does not know of every output, which it would have been told of.
void TaskFileList::ReportHeldUpNotice(FailureLog& log) const {
    const auto& held_up = notices_.FirstHeldUp();
    if (!held_up) return;
    const wchar_t* const text = held_up->end == NoticeEnd::kNoTurn ? kNoticeWaitedText : kNoticeUnansweredText;
    log.Report(HRESULT_FROM_WIN32(ERROR_TIMEOUT), base::Format(text, held_up->path));
}

// False when the check-in is not to follow.
bool TaskFileList::AddNewOutputs(IArxVault& vault, FailureLog& log) {
    com::Ptr<IArxBatchAdd> batch;
    if (!log.Try(kOpenBatchAddFailed, [&] { batch = OpenUtility<IArxBatchAdd>(vault, ArxUtil_BatchAdd); }))
        return false;

    std::set<std::wstring, base::LessNoCase> accepted;
    bool any_refused = false;
    for (const TaskFileRecord& record : records_) {
        if (record.checked_out || record.log_file || !record.under_vault_root || !base::PathExists(record.path))
            continue;
        const std::wstring path = base::CanonicalPath(record.path);
        // A new version is checked out once the new files are in.
        const Output& output = outputs_.at(path);
        if (output.dropped || output.predecessor == Predecessor::kNewVersion) continue;
        if (const HRESULT result = AddToBatch(*batch, path, kAddOutputFlags); FAILED(result)) {
            log.Report(result, base::Format(kAddFileFailed, record.path));
            any_refused = true;
        } else {
            accepted.insert(path);
        }
    }
    return accepted.empty() ? !any_refused : CommitNewOutputs(*batch, std::move(accepted), log);
}

bool TaskFileList::CommitNewOutputs(IArxBatchAdd& batch, std::set<std::wstring, base::LessNoCase> paths,
                                    FailureLog& log) {
    RecordArray<BatchAddResult> results;
    if (!log.Try(kCommitFailed, [&] { results = CommitBatch(batch, paths.size()); })) return false;

    for (const BatchAddResult& result : results) {
        const std::wstring path = base::CanonicalPath(com::View(result.path));
        const bool is_output = paths.erase(path) > 0;
        Output* const output = is_output ? &outputs_.at(path) : nullptr;
        // The first answer for an output that replaces a vault file can only be that the name is taken. Any other
        // failure would follow the removal.
        const bool is_trial = output && output->predecessor == Predecessor::kReplaced && !output->taken_over;
        if (is_trial) {
            if (CountsAsAdded(result)) {
                output->may_replace = true;
            } else {
                KeepPredecessor(path, *output, result.result, kNotTakenText, log);
            }
        } else if (!CountsAsAdded(result)) {
            log.Report(result.result, output && output->taken_over ? base::Format(kReplacedNotAddedText, path)
                                                                   : std::wstring(kFileNotAdded));
        } else if (is_output) {
            const ArxItemRef item = AddedItem(*vault_, result, path);
            TaskFileRecord& record = records_[outputs_.at(path).record];
            record.document_id = item.document_id;
            record.folder_id = item.folder_id;
            record.checked_out = true;
        }
    }
    for (const std::wstring& unanswered : paths) log.Report(E_UNEXPECTED, base::Format(kAddFileFailed, unanswered));
    return true;
}

// Once the new files are in, the vault files that outputs replace or follow make way.
void TaskFileList::TakeOverPredecessors(IArxVault& vault, FailureLog& log) {
    std::set<std::wstring, base::LessNoCase> replacing;
    for (auto& [path, output] : outputs_) {
        if (output.dropped || output.taken_over) continue;
        if (output.predecessor == Predecessor::kNewVersion) {
            AddNewVersion(path, output, log);
        } else if (output.predecessor == Predecessor::kReplaced && output.may_replace &&
                   RemovePredecessor(path, output, log)) {
            replacing.insert(path);
        }
    }
    if (replacing.empty()) return;

    com::Ptr<IArxBatchAdd> batch;
    if (!log.Try(kOpenBatchAddFailed, [&] { batch = OpenUtility<IArxBatchAdd>(vault, ArxUtil_BatchAdd); })) return;
    std::set<std::wstring, base::LessNoCase> accepted;
    for (const std::wstring& path : replacing) {
        if (const HRESULT result = AddToBatch(*batch, path, kAddOutputFlags); FAILED(result)) {
            log.Report(result, base::Format(kReplacedNotAddedText, path));
        } else {
            accepted.insert(path);
        }
    }
    if (!accepted.empty()) CommitNewOutputs(*batch, std::move(accepted), log);
}

// The vault sees the local copy that it gave while it takes the step; the output waits aside meanwhile. When the step
// fails, the output is gone and the predecessor stays.
HRESULT TaskFileList::WithPredecessorInPlace(const std::wstring& canonical_path, Output& output, std::wstring& written,
                                             const std::function<void()>& step, const wchar_t* failure_text,
                                             FailureLog& log) {
    const HRESULT result = com::Attempt([&] {
        written = SetAside(canonical_path);
        if (!PutBack(output.aside, canonical_path)) com::Throw(LastError());
        output.aside.clear();
        step();
    });
    if (FAILED(result)) {
        base::RemoveFile(std::exchange(written, {}));
        KeepPredecessor(canonical_path, output, result, failure_text, log);
    }
    return result;
}

// The output takes the place of the predecessor's local copy, once the vault has made way for it.
bool TaskFileList::PutInPlace(const std::wstring& canonical_path, Output& output, const std::wstring& written,
                              FailureLog& log) {
    output.taken_over = true;
    if (PutBack(written, canonical_path)) return true;
    log.Report(LastError(), base::Format(kNotInPlaceText, canonical_path, written));
    return false;
}

// The vault checks the file out, and the output becomes its next version. Someone's own check-out needs nothing: the
// output is checked in over that work, as it would have been saved over it.
void TaskFileList::AddNewVersion(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    std::wstring written;
    if (output.was_checked_out) {
        base::RemoveFile(std::exchange(output.aside, {}));
    } else if (FAILED(WithPredecessorInPlace(
                   canonical_path, output, written, [&] { output.vault_file.EnsureCheckedOut(); }, kNoNewVersionText,
                   log))) {
        return;
    }
    records_[output.record].checked_out = PutInPlace(canonical_path, output, written, log);
}

// The vault removes the file with its local copy, and the output is then a new file at the path.
bool TaskFileList::RemovePredecessor(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    std::wstring written;
    const auto remove = [&] {
        notices_.Send(canonical_path);
        com::Check(output.vault_file.folder->RemoveFile(kArxNoWindow, output.predecessor_id, VARIANT_TRUE));
    };
    if (FAILED(WithPredecessorInPlace(canonical_path, output, written, remove, kNotReplacedText, log))) return false;
    for (int i = 0; i < kNoticesAfterRemoval; ++i) notices_.Send(canonical_path);
    return PutInPlace(canonical_path, output, written, log);
}

void TaskFileList::CheckInOutputs(IArxVault& vault, IArxTaskInstance& instance, FailureLog& log) {
    std::vector<ArxItemRef> files;
    for (const TaskFileRecord& record : records_) {
        if (record.checked_out) files.push_back({record.document_id, record.folder_id});
    }
    if (files.empty()) return;

    const auto describe_outputs = [&] {
        UpdateOutputCards(instance);
        if (!AddReferencesToSource(instance)) log.Report(E_FAIL, kCardsOrReferencesFailed);
    };
    if (task_type_ == TaskType::Convert && !log.Try(kCardsOrReferencesFailed, describe_outputs)) return;

    com::Ptr<IArxBatchCheckIn> batch;
    if (!log.Try(kOpenCheckInFailed, [&] { batch = OpenUtility<IArxBatchCheckIn>(vault, ArxUtil_BatchCheckIn); }))
        return;
    log.Try(kCheckInFailed, [&] { return CheckIn(*batch, vault, files, MakeRef<CheckInCallback>().Get()); });
}

HRESULT TaskFileList::AddAndCheckInFile(const std::wstring& path) {
    if (!base::PathExists(path)) return S_FALSE;
    return com::Attempt([&] {
        const ArxItemRef item = FindOrAddFile(*vault_, base::CanonicalPath(path));
        const auto batch = OpenUtility<IArxBatchCheckIn>(*vault_, ArxUtil_BatchCheckIn);
        records_.push_back({.path = path,
                            .document_id = item.document_id,
                            .folder_id = item.folder_id,
                            .log_file = true,
                            .under_vault_root = true});
        return CheckIn(*batch, *vault_, {item}, nullptr);
    });
}

void TaskFileList::LockExistingVaultFile(const std::wstring& path) {
    if (path.empty()) return;
    log_path_ = base::CanonicalPath(path);
    const FileLookup existing = LookUpFile(*vault_, log_path_);
    if (existing.Found()) com::Attempt([&] { existing.EnsureCheckedOut(); });
}

bool TaskFileList::CheckVaultPath(std::wstring& path) const {
    base::ReplaceAll(path, placeholders::kVaultPath, root_path_);
    const FileLookup existing = LookUpFile(*vault_, path);
    if (existing.result == kArxNoPermission) return false;
    if (FAILED(existing.result) || !existing.folder || !existing.file) return true;

    bool granted = false;
    com::Attempt([&] {
        granted = com::Get(*existing.folder, &IArxFolder::HasFilePermission, kReadPermission, existing.DocumentId());
    });
    return granted;
}
