// Adding files to the vault and checking them in.
#include <algorithm>

#include "common/api/record_array.h"
#include "common/placeholders.h"
#include "engine/check_in_callback.h"
#include "engine/failure_log.h"
#include "engine/output_path_notice.h"
#include "engine/set_aside.h"
#include "engine/task_file_list.h"
#include "engine/unfinished_steps.h"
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
    L"The vault did not take the output file '%s' in place of the vault's file that was removed for it.";
constexpr wchar_t kReplacedText[] = L"The vault's file at '%s' was removed, and its output took its place.";
constexpr wchar_t kContentBackText[] =
    L"The vault's file at '%s' was removed, and its output was not taken: the file's content is back in the vault "
    L"at that path, as a new file.";
constexpr wchar_t kContentOutsideText[] =
    L"The vault's file at '%s' was removed, and its output was not taken: the file's content is back at that path, "
    L"outside the vault.";
constexpr wchar_t kContentAsideText[] =
    L"The vault's file at '%s' was removed, and its output was not taken: the file's content is at '%s', outside the "
    L"vault.";
constexpr wchar_t kFileNotAddedText[] = L"The file '%s' was not added to the vault.";
constexpr wchar_t kNotPutBackText[] = L"What lay at '%s' before the run could not be put back. It is at '%s'.";
constexpr wchar_t kLeftCheckedOutText[] = L"The file '%s' is left checked out.";
constexpr wchar_t kLeftOverPutBackText[] =
    L"A run on this vault that did not come to an end had set aside what lay at '%s'. It is back in its place.";
constexpr wchar_t kLeftOverSuccessorText[] =
    L"A run on this vault that did not come to an end had replaced the vault's file at '%s'. Its output is in the "
    L"vault; what was kept aside of the old file is gone.";
constexpr wchar_t kLeftOverContentBackText[] =
    L"A run on this vault that did not come to an end had removed the vault's file at '%s' before its output was "
    L"in. The file's content is back in the vault at that path, as a new file.";
constexpr wchar_t kLeftOverNotFinishedText[] =
    L"A run on this vault that did not come to an end left '%s' half done, and it could not be finished. Its "
    L"record is '%s'.";
constexpr wchar_t kNotInPlaceText[] = L"The output file '%s' could not be put in its place. It is at '%s'.";
constexpr int kNoticesAfterRemoval = 3;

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

// A file that comes back into the vault by itself, as the log does.
HRESULT AddAndCheckInAlone(IArxVault& vault, const std::wstring& path) {
    return com::Attempt([&] {
        const ArxItemRef item = FindOrAddFile(vault, path);
        const auto batch = OpenUtility<IArxBatchCheckIn>(vault, ArxUtil_BatchCheckIn);
        return CheckIn(*batch, vault, {item}, nullptr);
    });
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
    return log.Unlogged();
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
    std::vector<std::wstring> replacing;
    for (auto& [path, output] : outputs_) {
        if (output.dropped || output.taken_over) continue;
        if (output.predecessor == Predecessor::kNewVersion) {
            AddNewVersion(path, output, log);
        } else if (output.predecessor == Predecessor::kReplaced && output.may_replace) {
            replacing.push_back(path);
        }
    }
    ReplacePredecessors(vault, replacing, log);
}

// The vault files that outputs replace are removed and the outputs added with nothing between that waits on anyone.
// An output that the vault does not take is tried once more on its own and, failing that, the content of the file that
// it was to replace goes back into the vault at its path. The record of each step tells a later run what to finish.
void TaskFileList::ReplacePredecessors(IArxVault& vault, const std::vector<std::wstring>& paths, FailureLog& log) {
    for (const std::wstring& path : paths) NotifyOutputPath(kNewOutputNotice, path);
    std::vector<std::wstring> removed;
    for (const std::wstring& path : paths) {
        if (RemovePredecessor(path, outputs_.at(path), log)) removed.push_back(path);
    }
    if (removed.empty()) return;

    std::set<std::wstring, base::LessNoCase> missing = AddReplacingOutputs(vault, removed, log);
    const bool is_told = !missing.empty();
    for (const std::wstring& path : std::vector(missing.begin(), missing.end())) {
        if (AddReplacingOutputs(vault, {path}, log).empty()) missing.erase(path);
    }
    std::vector<std::wstring> fates;
    for (const std::wstring& path : removed) {
        Output& output = outputs_.at(path);
        if (missing.contains(path)) {
            fates.push_back(PutBackRemovedContent(path, output, log));
            continue;
        }
        base::RemoveFile(std::exchange(output.aside, {}));
        steps_.Clear(path);
        fates.push_back(base::Format(kReplacedText, path));
    }
    // Where any went wrong, the log tells of every file that the run removed.
    if (is_told) {
        for (const std::wstring& fate : fates) log.Report(E_ABORT, fate);
    }
    for (const std::wstring& path : removed) {
        for (int i = 0; i < kNoticesAfterRemoval; ++i) NotifyOutputPath(kNewOutputNotice, path);
    }
}

// The paths of those that are not in the vault after.
std::set<std::wstring, base::LessNoCase> TaskFileList::AddReplacingOutputs(IArxVault& vault,
                                                                           const std::vector<std::wstring>& paths,
                                                                           FailureLog& log) {
    log.Try(kOpenBatchAddFailed, [&] {
        const auto batch = OpenUtility<IArxBatchAdd>(vault, ArxUtil_BatchAdd);
        std::set<std::wstring, base::LessNoCase> accepted;
        for (const std::wstring& path : paths) {
            if (const HRESULT result = AddToBatch(*batch, path, kAddOutputFlags); FAILED(result)) {
                log.Report(result, base::Format(kAddFileFailed, path));
            } else {
                accepted.insert(path);
            }
        }
        if (!accepted.empty()) CommitNewOutputs(*batch, std::move(accepted), log);
    });
    std::set<std::wstring, base::LessNoCase> missing;
    for (const std::wstring& path : paths) {
        if (!records_[outputs_.at(path).record].checked_out) missing.insert(path);
    }
    return missing;
}

// The output goes, and the removed file's content comes back at its path as a new file of the vault. What became of
// it is the result.
std::wstring TaskFileList::PutBackRemovedContent(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    output.dropped = true;
    if (!PutBack(output.aside, canonical_path)) {
        log.Report(LastError(), base::Format(kNotPutBackText, canonical_path, output.aside));
        return base::Format(kContentAsideText, canonical_path, std::exchange(output.aside, {}));
    }
    output.aside.clear();
    // Until it is in, the record tells that the content at the path is the removed file's.
    steps_.Set({.path = canonical_path, .removed_id = output.predecessor_id});
    const HRESULT added = AddAndCheckInAlone(*vault_, canonical_path);
    steps_.Clear(canonical_path);
    if (SUCCEEDED(added)) return base::Format(kContentBackText, canonical_path);
    log.Report(added, base::Format(kFileNotAddedText, canonical_path));
    return base::Format(kContentOutsideText, canonical_path);
}

// The vault sees the local copy that it gave while it takes the step; the output waits aside meanwhile. When the step
// fails, the output is gone and the predecessor stays. A predecessor that is to be removed leaves a copy aside: its
// content may have to come back.
HRESULT TaskFileList::WithPredecessorInPlace(const std::wstring& canonical_path, Output& output, std::wstring& written,
                                             const std::function<void()>& step, const wchar_t* failure_text,
                                             FailureLog& log, bool keeps_predecessor_aside) {
    const HRESULT result = com::Attempt([&] {
        written = SetAside(canonical_path, [&](const std::wstring& aside) {
            steps_.Set({canonical_path, output.aside, aside, keeps_predecessor_aside ? output.predecessor_id : 0});
        });
        if (keeps_predecessor_aside) {
            if (!CopyFileW(output.aside.c_str(), canonical_path.c_str(), TRUE)) com::Throw(LastError());
        } else {
            if (!PutBack(output.aside, canonical_path)) com::Throw(LastError());
            output.aside.clear();
            steps_.Set({canonical_path, L"", written});
        }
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
                   log, /*keeps_predecessor_aside=*/false))) {
        return;
    }
    records_[output.record].checked_out = PutInPlace(canonical_path, output, written, log);
    steps_.Clear(canonical_path);
}

// The vault removes the file with its local copy, and the output is then at the path, to be added as a new file.
bool TaskFileList::RemovePredecessor(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    std::wstring written;
    const auto remove = [&] {
        com::Check(output.vault_file.folder->RemoveFile(kArxNoWindow, output.predecessor_id, VARIANT_TRUE));
    };
    if (FAILED(WithPredecessorInPlace(canonical_path, output, written, remove, kNotReplacedText, log,
                                      /*keeps_predecessor_aside=*/true))) {
        return false;
    }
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
    const auto check_in = [&] {
        if (task_type_ == TaskType::Convert && !log.Try(kCardsOrReferencesFailed, describe_outputs)) return false;
        com::Ptr<IArxBatchCheckIn> batch;
        if (!log.Try(kOpenCheckInFailed, [&] { batch = OpenUtility<IArxBatchCheckIn>(vault, ArxUtil_BatchCheckIn); }))
            return false;
        return log.Try(kCheckInFailed, [&] { return CheckIn(*batch, vault, files, MakeRef<CheckInCallback>().Get()); });
    };
    if (check_in()) return;
    for (const TaskFileRecord& record : records_) {
        if (record.checked_out) log.Report(E_ABORT, base::Format(kLeftCheckedOutText, record.path));
    }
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

// A run that ends before its steps are over leaves their record. Each step is finished as far as it got: a vault file
// that was removed comes back with its content, unless its output is in the vault already; what waits aside goes back
// to its path, over the output that never got in.
HRESULT TaskFileList::FinishLeftOverSteps(MacroBuilder& builder) {
    FailureLog log(builder);
    com::Attempt([&] {
        for (const UnfinishedSteps::LeftOver& left_over : UnfinishedSteps::Find(root_path_)) {
            bool is_over = true;
            for (const SetAsideStep& step : left_over.steps) {
                const HRESULT finished = com::Attempt([&] { FinishLeftOverStep(step, log); });
                if (FAILED(finished)) {
                    log.Report(finished, base::Format(kLeftOverNotFinishedText, step.path, left_over.file));
                    is_over = false;
                }
            }
            if (is_over) UnfinishedSteps::Forget(left_over);
        }
    });
    return log.Unlogged();
}

void TaskFileList::FinishLeftOverStep(const SetAsideStep& step, FailureLog& log) {
    const FileLookup now = LookUpFile(*vault_, step.path);
    if (FAILED(now.result)) com::Throw(now.result);
    const bool is_successor_in = now.Found() && step.removed_id != 0 && now.DocumentId() != step.removed_id;
    const bool was_removed = step.removed_id != 0 && !now.Found();
    const bool has_aside = !step.aside.empty() && base::PathExists(step.aside);
    const bool has_written = !step.written.empty() && base::PathExists(step.written);

    if (is_successor_in) {
        if (!base::RemoveFile(step.aside) || !base::RemoveFile(step.written)) com::Throw(LastError());
        if (has_aside || has_written) log.Report(E_ABORT, base::Format(kLeftOverSuccessorText, step.path));
        return;
    }
    if (!base::RemoveFile(step.written)) com::Throw(LastError());
    if (has_aside && !PutBack(step.aside, step.path)) com::Throw(LastError());
    if (!was_removed) {
        if (has_aside || has_written) log.Report(E_ABORT, base::Format(kLeftOverPutBackText, step.path));
        return;
    }
    if (!base::PathExists(step.path)) com::Throw(kArxFileNotFound);
    com::Check(AddAndCheckInAlone(*vault_, step.path));
    log.Report(E_ABORT, base::Format(kLeftOverContentBackText, step.path));
}
