#include "engine/output_replace.h"

#include <set>

#include "engine/output_path_notice.h"
#include "engine/set_aside.h"
#include "platform/base/path.h"

namespace {

constexpr int kNoticesPerNewOutput = 3;
constexpr int kNoticesAfterRemoval = 3;

constexpr wchar_t kNotCheckedInText[] = L"The output file '%s' was not checked in.";
constexpr wchar_t kNotPutBackText[] = L"What lay at '%s' before the run could not be put back. It is at '%s'.";
constexpr wchar_t kNotTakenText[] = L"The vault did not take the output file '%s'.";
constexpr wchar_t kNoNewVersionText[] = L"The output file '%s' could not become the next version of the vault's file.";
constexpr wchar_t kNotReplacedText[] = L"The output file '%s' could not replace the vault's file.";
constexpr wchar_t kReplacedNotAddedText[] =
    L"The vault's file at '%s' was removed to make way for the output, which could then not be added. The output "
    L"is there, outside the vault.";
constexpr wchar_t kNotInPlaceText[] = L"The output file '%s' could not be put in its place. It is at '%s'.";

HRESULT LastError() {
    return HRESULT_FROM_WIN32(GetLastError());
}

void CheckOutForNewVersion(const FileLookup& existing, TaskFileRecord& record) {
    record.document_id = existing.DocumentId();
    record.folder_id = existing.FolderId();
    record.version = existing.CurrentVersion();
    existing.EnsureCheckedOut();
    record.checked_out = true;
}

}  // namespace

// What lies at the path waits aside until the run knows whether its output is in: the application then writes a file
// of its own there, and a failed save loses nothing. Only a source is written over in place, being open in the
// application.
void OutputReplace::MakeWay(const std::wstring& canonical_path, const FileLookup& existing, bool is_source,
                            Output& output, TaskFileRecord& record, Step& step) const {
    step = Step::kSettingAside;
    if (!existing.Found()) {
        output.aside = SetAside(canonical_path);
        for (int i = 0; i < kNoticesPerNewOutput; ++i) NotifyOutputPath(kNewOutputNotice, canonical_path);
        return;
    }
    step = Step::kAskingTheVault;
    if (is_source) {
        output.predecessor = Predecessor::kInPlace;
        CheckOutForNewVersion(existing, record);
        output.old_write = SettledWriteTime(canonical_path);
        return;
    }
    output.predecessor = replace_outputs_ ? Predecessor::kReplaced : Predecessor::kNewVersion;
    output.vault_file = existing;
    output.predecessor_id = existing.DocumentId();
    if (!replace_outputs_) {
        record.document_id = output.predecessor_id;
        record.folder_id = existing.FolderId();
        record.version = existing.CurrentVersion();
        output.was_checked_out = com::Get(*existing.file, &IArxFile::GetCheckedOut);
    }
    step = Step::kSettingAside;
    output.aside = SetAside(canonical_path);
}

void OutputReplace::SettleUnwrittenOutputs(FailureLog& log) {
    for (auto& [path, output] : table_.Outputs()) {
        if (!table_.WasWritten(output)) {
            PutBackWhatLayThere(path, output, log);
        } else if (output.predecessor == Predecessor::kNone && !output.aside.empty()) {
            base::RemoveFile(std::exchange(output.aside, {}));
        }
    }
}

bool OutputReplace::CommitOutputs(VaultBatch& batch, FailureLog& log) {
    return batch.Commit(log, [&](const std::wstring& path, bool asked, const BatchAddResult& result) {
        TakeAnswer(path, asked, result, log);
    });
}

void OutputReplace::TakeAnswer(const std::wstring& canonical_path, bool asked, const BatchAddResult& result,
                               FailureLog& log) {
    Output* const output = asked ? &table_.Outputs().at(canonical_path) : nullptr;
    // The first answer for an output that replaces a vault file can only be that the name is taken. Any other
    // failure would follow the removal.
    const bool is_trial = output && output->predecessor == Predecessor::kReplaced && !output->taken_over;
    if (is_trial) {
        if (CountsAsAdded(result)) {
            output->may_replace = true;
        } else {
            KeepPredecessor(canonical_path, *output, result.result, kNotTakenText, log);
        }
    } else if (!CountsAsAdded(result)) {
        log.Report(result.result, output && output->taken_over ? base::Format(kReplacedNotAddedText, canonical_path)
                                                               : std::wstring(kFileNotAdded));
    } else if (asked) {
        const ArxItemRef item = AddedItem(com::Require(vault_), result, canonical_path);
        TaskFileRecord& record = table_.RecordOf(*output);
        record.document_id = item.document_id;
        record.folder_id = item.folder_id;
        record.checked_out = true;
    }
}

void OutputReplace::TakeOverPredecessors(FailureLog& log) {
    std::set<std::wstring, base::LessNoCase> replacing;
    for (auto& [path, output] : table_.Outputs()) {
        if (output.dropped || output.taken_over) continue;
        if (output.predecessor == Predecessor::kNewVersion) {
            AddNewVersion(path, output, log);
        } else if (output.predecessor == Predecessor::kReplaced && output.may_replace &&
                   RemovePredecessor(path, output, log)) {
            replacing.insert(path);
        }
    }
    if (replacing.empty()) return;

    VaultBatch batch;
    if (!batch.Open(com::Require(vault_), log)) return;
    for (const std::wstring& path : replacing) batch.Add(path, base::Format(kReplacedNotAddedText, path), log);
    if (!batch.IsEmpty()) CommitOutputs(batch, log);
}

void OutputReplace::RestoreSetAside(FailureLog& log) {
    for (auto& [path, output] : table_.Outputs()) {
        if (output.IsAwaitingItsPlace() && !output.dropped && !output.taken_over) {
            KeepPredecessor(path, output, E_ABORT, kNotCheckedInText, log);
        }
    }
}

// The output that could not take the predecessor's place goes, and the predecessor's local copy comes back.
void OutputReplace::KeepPredecessor(const std::wstring& canonical_path, Output& output, HRESULT reason,
                                    const wchar_t* text, FailureLog& log) {
    log.Report(reason, base::Format(text, canonical_path) + kPredecessorKeptText);
    PutBackWhatLayThere(canonical_path, output, log);
}

// Nothing of the run's stays at the path.
void OutputReplace::PutBackWhatLayThere(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    if (!PutBack(output.aside, canonical_path)) {
        log.Report(LastError(), base::Format(kNotPutBackText, canonical_path, output.aside));
    }
    output.aside.clear();
    output.dropped = true;
}

// The vault sees the local copy that it gave while it takes the step; the output waits aside meanwhile. When the step
// fails, the output is gone and the predecessor stays.
HRESULT OutputReplace::WithPredecessorInPlace(const std::wstring& canonical_path, Output& output, std::wstring& written,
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
bool OutputReplace::PutInPlace(const std::wstring& canonical_path, Output& output, const std::wstring& written,
                               FailureLog& log) {
    output.taken_over = true;
    if (PutBack(written, canonical_path)) return true;
    log.Report(LastError(), base::Format(kNotInPlaceText, canonical_path, written));
    return false;
}

// The vault checks the file out, and the output becomes its next version. Someone's own check-out needs nothing: the
// output is checked in over that work, as it would have been saved over it.
void OutputReplace::AddNewVersion(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    std::wstring written;
    if (output.was_checked_out) {
        base::RemoveFile(std::exchange(output.aside, {}));
    } else if (FAILED(WithPredecessorInPlace(
                   canonical_path, output, written, [&] { output.vault_file.EnsureCheckedOut(); }, kNoNewVersionText,
                   log))) {
        return;
    }
    table_.RecordOf(output).checked_out = PutInPlace(canonical_path, output, written, log);
}

// The vault removes the file with its local copy, and the output is then a new file at the path.
bool OutputReplace::RemovePredecessor(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    std::wstring written;
    const auto remove = [&] {
        NotifyOutputPath(kNewOutputNotice, canonical_path);
        com::Check(output.vault_file.folder->RemoveFile(kArxNoWindow, output.predecessor_id, VARIANT_TRUE));
    };
    if (FAILED(WithPredecessorInPlace(canonical_path, output, written, remove, kNotReplacedText, log))) return false;
    for (int i = 0; i < kNoticesAfterRemoval; ++i) NotifyOutputPath(kNewOutputNotice, canonical_path);
    return PutInPlace(canonical_path, output, written, log);
}
