// Bringing a run's outputs into the vault, and its error log.
#include "common/placeholders.h"
#include "engine/check_in_callback.h"
#include "engine/failure_log.h"
#include "engine/output_batch.h"
#include "engine/output_cards.h"
#include "engine/task_file_list.h"
#include "engine/vault_access.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"

namespace {

constexpr long kReadPermission = 1;

constexpr wchar_t kCardsOrReferencesFailed[] = L"Error creating references from source to destination file.";
constexpr wchar_t kOpenCheckInFailed[] = L"Checking in all checked out docs.";
constexpr wchar_t kCheckInFailed[] = L"Unlocking files.";
constexpr wchar_t kLeftOutsideText[] =
    L"The output file '%s' was not added to the vault. It lies at that path, outside the vault.";
constexpr wchar_t kNoticeWaitedText[] =
    L"Another program kept the vault client's notices waiting: it was not told of the output file '%s', nor of those "
    L"after it.";
constexpr wchar_t kNoticeUnansweredText[] =
    L"The vault client did not answer when it was told of the output file '%s', and was not told of those after it.";

// The vault client does not know of every output, which it would have been told of.
void ReportHeldUpNotice(const OutputPathNotices& notices, FailureLog& log) {
    const auto& held_up = notices.FirstHeldUp();
    if (!held_up) return;
    const wchar_t* const text = held_up->end == NoticeEnd::kNoTurn ? kNoticeWaitedText : kNoticeUnansweredText;
    log.Report(HRESULT_FROM_WIN32(ERROR_TIMEOUT), base::Format(text, held_up->path));
}

}  // namespace

HRESULT TaskFileList::AddOutputsToVault(IArxVault& vault, IArxTaskInstance& instance, MacroBuilder& builder) {
    FailureLog log(builder);
    OutputReplace replace = Replace();
    intake_.EndOfSaves(replace);
    bool is_checked_in = false;
    log.Try(kFileNotAdded, [&] {
        intake_.SettleClaims(table_);
        intake_.ReportLostOutputs(table_, log);
        replace.SettleUnwrittenOutputs(log);
        if (!table_.Records().empty() && AddNewOutputs(vault, log)) {
            replace.TakeOverPredecessors(log);
            is_checked_in = CheckInOutputs(vault, instance, log);
        }
    });
    replace.RestoreSetAside(log);
    // Whatever kept them out, the new outputs that lie in the vault's folders without being in the vault are named.
    // Those that were to follow a vault file are told of where that file's fate is.
    for (const auto& [path, output] : table_.Outputs()) {
        const TaskFileRecord& record = table_.RecordOf(output);
        if (output.dropped || output.predecessor != Predecessor::kNone || record.checked_out ||
            !record.under_vault_root || !base::PathExists(path)) {
            continue;
        }
        // One that the vault holds all the same, or answered that it took, is told of where it was taken.
        if (output.vault_took || LookUpFile(vault, path).Found()) continue;
        log.Report(E_ABORT, base::Format(kLeftOutsideText, path.Text()));
    }
    ReportHeldUpNotice(notices_, log);
    // Whatever stopped the check-in, also before the run's own files were added, each file that the run checked out
    // is named.
    if (!is_checked_in) {
        for (const TaskFileRecord& record : table_.Records()) {
            if (record.checked_out) log.Report(E_ABORT, base::Format(kLeftCheckedOutText, record.path));
        }
    }
    steps_.ForgetCheckOuts();
    return log.Unlogged();
}

// False when the check-in is not to follow.
bool TaskFileList::AddNewOutputs(IArxVault& vault, FailureLog& log) {
    VaultBatch batch;
    if (!batch.Open(vault, log)) return false;

    bool any_refused = false;
    for (const TaskFileRecord& record : table_.Records()) {
        if (record.checked_out || record.log_file || !record.under_vault_root || !base::PathExists(record.path))
            continue;
        const std::wstring path = base::CanonicalPath(record.path);
        // A new version is checked out once the new files are in.
        const Output& output = table_.OutputAt(path);
        if (output.dropped || output.predecessor == Predecessor::kNewVersion) continue;
        if (!batch.Add(path, base::Format(kAddFileFailed, record.path), log)) any_refused = true;
    }
    return batch.IsEmpty() ? !any_refused : Replace().CommitOutputs(batch, log);
}

bool TaskFileList::CheckInOutputs(IArxVault& vault, IArxTaskInstance& instance, FailureLog& log) {
    std::vector<ArxItemRef> files;
    for (const TaskFileRecord& record : table_.Records()) {
        if (record.checked_out) files.push_back({record.document_id, record.folder_id});
    }
    if (files.empty()) return true;

    const auto describe_outputs = [&] {
        UpdateOutputCards(*vault_, instance, table_.ConvertedFiles());
        if (!AddReferencesToSource(*vault_, instance, table_.ConvertedFiles())) {
            log.Report(E_FAIL, kCardsOrReferencesFailed);
        }
    };
    const auto check_in = [&] {
        if (task_type_ == TaskType::Convert && !log.Try(kCardsOrReferencesFailed, describe_outputs)) return false;
        com::Ptr<IArxBatchCheckIn> batch;
        if (!log.Try(kOpenCheckInFailed, [&] { batch = OpenUtility<IArxBatchCheckIn>(vault, ArxUtil_BatchCheckIn); }))
            return false;
        return log.Try(kCheckInFailed, [&] { return CheckIn(*batch, vault, files, MakeRef<CheckInCallback>().Get()); });
    };
    return check_in();
}

HRESULT TaskFileList::AddAndCheckInFile(const std::wstring& path) {
    if (!base::PathExists(path)) return S_FALSE;
    return com::Attempt([&] {
        // Spelt when it was locked, unless it was not.
        const SpeltPath spelt =
            log_path_ && base::EqualsNoCase(log_path_->given, path) ? log_path_->spelt : root_.Spell(path);
        const ArxItemRef item = FindOrAddFile(*vault_, spelt);
        const auto batch = OpenUtility<IArxBatchCheckIn>(*vault_, ArxUtil_BatchCheckIn);
        table_.AddLog(spelt, {.path = path,
                              .document_id = item.document_id,
                              .folder_id = item.folder_id,
                              .log_file = true,
                              .under_vault_root = true});
        return CheckIn(*batch, *vault_, {item}, nullptr);
    });
}

void TaskFileList::LockExistingVaultFile(const std::wstring& path) {
    if (path.empty()) return;
    const SpeltPath& log_path = log_path_.emplace(LogPath{path, root_.Spell(path)}).spelt;
    intake_.SetLogPath(log_path);
    const FileLookup existing = LookUpFile(*vault_, log_path);
    if (existing.Found()) com::Attempt([&] { existing.EnsureCheckedOut(); });
}

bool TaskFileList::CheckVaultPath(std::wstring& path) const {
    base::ReplaceAll(path, placeholders::kVaultPath, root_.Path());
    const auto spelt = root_.SpellingOf(path);
    return !spelt || MayRead(*spelt);
}

bool TaskFileList::MayRead(const SpeltPath& path) const {
    const FileLookup existing = LookUpFile(*vault_, path);
    if (existing.result == kArxNoPermission) return false;
    if (FAILED(existing.result) || !existing.folder || !existing.file) return true;

    bool granted = false;
    com::Attempt([&] {
        granted = com::Get(*existing.folder, &IArxFolder::HasFilePermission, kReadPermission, existing.DocumentId());
    });
    return granted;
}

HRESULT TaskFileList::FinishLeftOverSteps(MacroBuilder& builder) {
    FailureLog log(builder);
    Replace().FinishLeftOverSteps(log);
    return log.Unlogged();
}
