// Adding files to the vault and checking them in.
#include <algorithm>

#include "common/api/record_array.h"
#include "common/placeholders.h"
#include "engine/check_in_callback.h"
#include "engine/failure_log.h"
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
        if (!records_.empty() && AddNewOutputs(vault, log)) CheckInOutputs(vault, instance, log);
    });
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
        if (!CountsAsAdded(result)) {
            log.Report(result.result, kFileNotAdded);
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

void TaskFileList::LockExistingVaultFile(const std::wstring& path) const {
    if (path.empty()) return;
    const FileLookup existing = LookUpFile(*vault_, base::CanonicalPath(path));
    if (existing.Found()) com::Attempt([&] { existing.EnsureCheckedOut(); });
}

bool TaskFileList::CheckVaultPath(std::wstring& path) const {
    base::ReplaceAll(path, placeholders::kVaultPath, root_path_);
    const FileLookup existing = LookUpFile(*vault_, base::CanonicalPath(path));
    if (existing.result == kArxNoPermission) return false;
    if (FAILED(existing.result) || !existing.folder || !existing.file) return true;

    bool granted = false;
    com::Attempt([&] {
        granted = com::Get(*existing.folder, &IArxFolder::HasFilePermission, kReadPermission, existing.DocumentId());
    });
    return granted;
}
