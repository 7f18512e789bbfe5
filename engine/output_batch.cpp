/*
 * Puts files into the vault with its batch-add utility and checks them in with its batch check-in
 * utility. A VaultBatch must be opened before it takes paths, and it remembers the accepted ones
 * until its commit has matched them with the vault's answers. It logs failures and goes on, while
 * the functions for a single file use the same helpers but throw, up to AddAndCheckInAlone, which
 * gives the failure back as its result.
 */
#include "engine/output_batch.h"

#include <algorithm>

#include "engine/vault_access.h"
#include "platform/base/path.h"

namespace {

constexpr wchar_t kCheckInComment[] = L"KORVANE Task Add-in";
constexpr long kAddOutputFlags = 1;
constexpr long kAddLogFlags = 0;
constexpr long kCheckInFlags = 1;

constexpr wchar_t kOpenBatchAddFailed[] = L"Creating ArxUtil_BatchAdd interface.";
constexpr wchar_t kCommitFailed[] = L"Adding files to the vault. No permission to add files to the destination folder?";

HRESULT AddToBatch(IArxBatchAdd& batch, const std::wstring& path, long flags) {
    // The file is added to the folder it already lies in, so the path must be the one at which the
    // vault is to hold it.
    return batch.AddFile(com::Bstr(path), com::Bstr(base::ParentFolder(path)), 0, 0, flags);
}

RecordArray<BatchAddResult> CommitBatch(IArxBatchAdd& batch, size_t file_count) {
    RecordArray<BatchAddResult> results;
    long count = static_cast<long>(file_count);
    com::Check(batch.Commit(kArxNoWindow, results.Receive(), 0, 0, &count));
    return results;
}

}  // namespace

bool VaultBatch::Open(IArxVault& vault, FailureLog& log) {
    return log.Try(kOpenBatchAddFailed, [&] { batch_ = OpenUtility<IArxBatchAdd>(vault, ArxUtil_BatchAdd); });
}

bool VaultBatch::Add(const std::wstring& canonical_path, const std::wstring& refused, FailureLog& log) {
    if (const HRESULT result = AddToBatch(*batch_, canonical_path, kAddOutputFlags); FAILED(result)) {
        log.Report(result, refused);
        return false;
    }
    // Remembered only once accepted: a refused file is already in the log, and Commit would report
    // it again as unanswered.
    paths_.insert(canonical_path);
    return true;
}

bool VaultBatch::Commit(FailureLog& log, const Answer& answer) {
    RecordArray<BatchAddResult> results;
    // On failure the paths stay in the set, so IsEmpty still returns false afterwards.
    if (!log.Try(kCommitFailed, [&] { results = CommitBatch(*batch_, paths_.size()); })) return false;

    for (const BatchAddResult& result : results) {
        // The answer's path is brought to canonical form because the set holds canonical paths,
        // compared without regard to case. Erasing tells whether the path was still waiting, so a
        // second answer for one file arrives with `asked` false. If three files were given and two
        // are answered, the third is left in the set and logged below.
        const std::wstring path = base::CanonicalPath(com::View(result.path));
        answer(path, paths_.erase(path) > 0, result);
    }
    for (const std::wstring& unanswered : paths_) log.Report(E_UNEXPECTED, base::Format(kAddFileFailed, unanswered));
    paths_.clear();
    return true;
}

bool CountsAsAdded(const BatchAddResult& result) {
    return SUCCEEDED(result.result) || result.result == kArxNameExists;
}

ArxItemRef AddedItem(IArxVault& vault, const BatchAddResult& result, const SpeltPath& path) {
    ArxItemRef item{result.document_id, result.folder_id};
    // Ids of zero or less count as lacking. With document 57 and folder 0, the lookup supplies the
    // folder and 57 is kept.
    if (item.document_id > 0 && item.folder_id > 0) return item;

    const FileLookup added = LookUpFile(vault, path);
    if (com::Check(added.result) != S_OK) com::Throw(kArxFileNotFound);
    if (item.document_id <= 0) item.document_id = added.DocumentId();
    if (item.folder_id <= 0) item.folder_id = added.FolderId();
    return item;
}

ArxItemRef FindOrAddFile(IArxVault& vault, const SpeltPath& path) {
    const FileLookup existing = LookUpFile(vault, path);
    if (existing.Found()) return {existing.DocumentId(), existing.FolderId()};

    const auto batch = OpenUtility<IArxBatchAdd>(vault, ArxUtil_BatchAdd);
    com::Check(AddToBatch(*batch, path, kAddLogFlags));
    const auto results = CommitBatch(*batch, 1);
    // The vault may succeed without an answer, and then there is no first result to read.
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
    // Failures up to here are thrown, but that of the run itself is returned, so a caller must
    // look at both.
    return batch.Run(kArxNoWindow, callback);
}

HRESULT AddAndCheckInAlone(IArxVault& vault, const SpeltPath& path) {
    return com::Attempt([&] {
        const ArxItemRef item = FindOrAddFile(vault, path);
        const auto batch = OpenUtility<IArxBatchCheckIn>(vault, ArxUtil_BatchCheckIn);
        return CheckIn(*batch, vault, {item}, nullptr);
    });
}
