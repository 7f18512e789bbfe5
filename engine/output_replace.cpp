#include "engine/output_replace.h"

#include <map>
#include <set>

#include "engine/set_aside.h"
#include "platform/base/file_identity.h"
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
constexpr wchar_t kUnknownFileText[] =
    L"The vault holds a file at '%s' but could not tell which, so the output file saved there was not checked in.";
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
constexpr wchar_t kLeftOverRecordUnreadText[] =
    L"A run on this vault that did not come to an end left a record of what it had set aside, '%s', that could not "
    L"be read. It is kept for a later run.";
constexpr wchar_t kLeftOverUnreadText[] =
    L"What runs on this vault that did not come to an end left could not be read.";
constexpr wchar_t kLeftOverCheckedInText[] =
    L"A run on this vault that did not come to an end had left its output at '%s' checked out. It is checked in as "
    L"that run left it.";
constexpr wchar_t kLeftOverHoldLetGoText[] =
    L"A run on this vault that did not come to an end had made '%s' read-only against a save that it refused. It can "
    L"be written again.";
constexpr wchar_t kLeftOverHoldCheckedInText[] =
    L"A run on this vault that did not come to an end had made '%s' read-only against a save that it refused. It stays "
    L"read-only: the vault's file there is checked in now, and the vault keeps its local copy so.";
constexpr wchar_t kLeftOverHoldWrittenText[] =
    L"A run on this vault that did not come to an end had made '%s' read-only against a save that it refused. It stays "
    L"read-only: the file there has been written since, and is not the one that run held.";
constexpr wchar_t kNotInPlaceText[] = L"The output file '%s' could not be put in its place. It is at '%s'.";

HRESULT LastError() {
    return HRESULT_FROM_WIN32(GetLastError());
}

// The vault checks the file out for the run, unless its user has it checked out already.
void CheckOutForNewVersion(const FileLookup& existing, TaskFileRecord& record, Output& output,
                           OutputReplace::Step& step) {
    record.document_id = existing.DocumentId();
    record.folder_id = existing.FolderId();
    record.version = existing.CurrentVersion();
    output.was_checked_out = com::Get(*existing.file, &IArxFile::GetCheckedOut);
    step = OutputReplace::Step::kCheckingOut;
    if (!output.was_checked_out) com::Check(existing.file->CheckOut(record.folder_id, kArxNoWindow, 0));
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
        output.aside = SetAsideRecorded(canonical_path);
        for (int i = 0; i < kNoticesPerNewOutput; ++i) notices_.Send(canonical_path);
        return;
    }
    step = Step::kAskingTheVault;
    if (is_source) {
        output.predecessor = Predecessor::kInPlace;
        CheckOutForNewVersion(existing, record, output, step);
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
    output.aside = SetAsideRecorded(canonical_path);
}

// The record of what waits aside is written before it moves, and goes when nothing moved. A file that was held against
// a refused save takes its hold with it: aside, the application cannot write over it, and it is to come back as it
// was before the hold.
std::wstring OutputReplace::SetAsideRecorded(const std::wstring& canonical_path) const {
    std::wstring aside;
    const HRESULT moved = com::Attempt([&] {
        aside = SetAside(canonical_path, [&](const std::wstring& to) { steps_.Set({canonical_path, to}); });
    });
    if (FAILED(moved)) {
        steps_.Clear(canonical_path);
        com::Throw(moved);
    }
    if (!aside.empty() && steps_.IsHeld(canonical_path)) {
        AllowWrites(aside);
        steps_.LetGo(canonical_path);
    }
    return aside;
}

// A path that is an output's is held as any other: the run's own new output there has nothing else to make it
// writable again. The hold is recorded before it is taken, and so is what the file was like, so that a later run
// lets go of this file alone.
OutputReplace::Kept OutputReplace::Hold(const std::wstring& path) const {
    if (!base::PathExists(path)) return Kept::kNothing;
    if (base::IsFolder(path) || IsHeldAgainstWrites(path)) return Kept::kAlready;
    // Better a file that stays read-only than one that is written over: the hold goes on without its record.
    com::Attempt([&] { steps_.Hold(path, base::LastWriteTime(path)); });
    if (HoldAgainstWrites(path)) return Kept::kHeld;
    steps_.LetGo(path);
    return Kept::kNotHeld;
}

void OutputReplace::LetGo(const std::wstring& path) const {
    if (!steps_.IsHeld(path)) return;
    AllowWrites(path);
    steps_.LetGo(path);
}

void OutputReplace::SettleUnwrittenOutputs(FailureLog& log) {
    for (auto& [path, output] : table_.Outputs()) {
        if (!table_.WasWritten(output)) {
            // A source that its user has checked out stays theirs: nothing of the run's is in it to check in.
            if (output.predecessor == Predecessor::kInPlace && output.was_checked_out) {
                table_.RecordOf(output).checked_out = false;
            }
            PutBackWhatLayThere(path, output, log);
        } else if (output.predecessor == Predecessor::kNone && !output.aside.empty()) {
            base::RemoveFile(std::exchange(output.aside, {}));
            steps_.Clear(path);
        }
    }
}

// Each file that the vault took in is checked out until the run's check-in.
bool OutputReplace::CommitOutputs(VaultBatch& batch, FailureLog& log) {
    std::vector<std::wstring> taken;
    // An answer that cannot be taken in does not keep those after it from being known, each checked out until the
    // check-in, or named as left so. An output that the vault took but cannot tell apart is named, and no check-in
    // follows.
    HRESULT untaken = S_OK;
    bool is_each_known = true;
    const bool committed = batch.Commit(log, [&](const std::wstring& path, bool asked, const BatchAddResult& result) {
        const HRESULT answered = com::Attempt([&] { TakeAnswer(path, asked, result, log); });
        if (FAILED(answered) && asked) {
            log.Report(answered, base::Format(kUnknownFileText, path));
            is_each_known = false;
        } else {
            untaken = com::FirstFailure({untaken, answered});
        }
        if (asked && table_.RecordOf(table_.OutputAt(path)).checked_out) taken.push_back(path);
    });
    com::Attempt([&] { steps_.SetCheckedOut(taken); });
    com::Check(untaken);
    return committed && is_each_known;
}

void OutputReplace::TakeAnswer(const std::wstring& canonical_path, bool asked, const BatchAddResult& result,
                               FailureLog& log) {
    Output* const output = asked ? &table_.OutputAt(canonical_path) : nullptr;
    // The first answer for an output that replaces a vault file can only be that the name is taken. Any other
    // failure would follow the removal.
    const bool is_trial = output && output->predecessor == Predecessor::kReplaced && !output->taken_over;
    if (is_trial) {
        if (CountsAsAdded(result)) {
            output->may_replace = true;
        } else {
            KeepPredecessor(canonical_path, *output, result.result, kNotTakenText, log);
        }
    } else if (output && output->taken_over && !CountsAsAdded(result)) {
        log.Report(result.result, base::Format(kReplacedNotAddedText, canonical_path));
    } else if (!CountsAsAdded(result)) {
        log.Report(result.result, kFileNotAdded);
    } else if (asked) {
        output->vault_took = true;
        const ArxItemRef item = AddedItem(com::Require(vault_), result, table_.EntryAt(canonical_path).first);
        TaskFileRecord& record = table_.RecordOf(*output);
        record.document_id = item.document_id;
        record.folder_id = item.folder_id;
        record.checked_out = true;
    }
}

void OutputReplace::TakeOverPredecessors(FailureLog& log) {
    std::vector<std::wstring> replacing;
    for (auto& [path, output] : table_.Outputs()) {
        if (output.dropped || output.taken_over) continue;
        if (output.predecessor == Predecessor::kNewVersion) {
            AddNewVersion(path, output, log);
        } else if (output.predecessor == Predecessor::kReplaced && output.may_replace) {
            replacing.push_back(path);
        }
    }
    ReplacePredecessors(replacing, log);
}

// The vault files that outputs replace are removed and the outputs added with nothing between that waits on anyone.
// An output that the vault does not take, or that could not be put at its path, is tried once more on its own and,
// failing that, the content of the file that it was to replace goes back into the vault at its path.
void OutputReplace::ReplacePredecessors(const std::vector<std::wstring>& paths, FailureLog& log) {
    for (const std::wstring& path : paths) notices_.Send(path);
    std::vector<std::wstring> removed;
    std::vector<std::wstring> in_place;
    // Where the output of a removed file waits that could not be put at its path, as when another program held it.
    std::map<std::wstring, std::wstring, base::LessNoCase> unplaced;
    for (const std::wstring& path : paths) {
        std::wstring written;
        if (!RemovePredecessor(path, table_.OutputAt(path), written, log)) continue;
        removed.push_back(path);
        if (written.empty()) {
            in_place.push_back(path);
        } else {
            unplaced.emplace(path, written);
        }
    }
    if (removed.empty()) return;

    std::set<std::wstring, base::LessNoCase> missing;
    if (!in_place.empty()) missing = AddReplacingOutputs(in_place, log);
    const bool is_told = !missing.empty() || !unplaced.empty();
    for (const std::wstring& path : std::vector(missing.begin(), missing.end())) {
        if (AddReplacingOutputs({path}, log).empty()) missing.erase(path);
    }
    for (const auto& [path, written] : unplaced) {
        if (PutBack(written, path) && AddReplacingOutputs({path}, log).empty()) continue;
        const HRESULT reason = LastError();
        if (!base::RemoveFile(written)) log.Report(reason, base::Format(kNotInPlaceText, path, written));
        missing.insert(path);
    }
    std::vector<std::wstring> fates;
    for (const std::wstring& path : removed) {
        Output& output = table_.OutputAt(path);
        if (missing.contains(path)) {
            fates.push_back(PutBackRemovedContent(path, output, log));
            continue;
        }
        base::RemoveFile(std::exchange(output.aside, {}));
        com::Attempt([&] { steps_.Set({.path = path, .checked_out = true}); });
        fates.push_back(base::Format(kReplacedText, path));
    }
    // Where any went wrong, the log tells of every file that the run removed.
    if (is_told) {
        for (const std::wstring& fate : fates) log.Report(E_ABORT, fate);
    }
    for (const std::wstring& path : removed) {
        for (int i = 0; i < kNoticesAfterRemoval; ++i) notices_.Send(path);
    }
}

// The paths of those that are not in the vault after.
std::set<std::wstring, base::LessNoCase> OutputReplace::AddReplacingOutputs(const std::vector<std::wstring>& paths,
                                                                            FailureLog& log) {
    log.Try(kFileNotAdded, [&] {
        VaultBatch batch;
        if (!batch.Open(com::Require(vault_), log)) return;
        for (const std::wstring& path : paths) batch.Add(path, base::Format(kReplacedNotAddedText, path), log);
        if (!batch.IsEmpty()) CommitOutputs(batch, log);
    });
    std::set<std::wstring, base::LessNoCase> missing;
    for (const std::wstring& path : paths) {
        if (!table_.RecordOf(table_.OutputAt(path)).checked_out) missing.insert(path);
    }
    return missing;
}

// The output goes, and the removed file's content comes back at its path as a new file of the vault. What became of
// it is the result.
std::wstring OutputReplace::PutBackRemovedContent(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    output.dropped = true;
    if (!PutBack(output.aside, canonical_path)) {
        log.Report(LastError(), base::Format(kNotPutBackText, canonical_path, output.aside));
        return base::Format(kContentAsideText, canonical_path, std::exchange(output.aside, {}));
    }
    output.aside.clear();
    // Until it is in, the record tells that the content at the path is the removed file's.
    // Without the record the content still goes in: a later run could do no more than that.
    com::Attempt([&] { steps_.Set({.path = canonical_path, .removed_id = output.predecessor_id}); });
    const HRESULT added = AddAndCheckInAlone(com::Require(vault_), table_.EntryAt(canonical_path).first);
    steps_.Clear(canonical_path);
    if (SUCCEEDED(added)) return base::Format(kContentBackText, canonical_path);
    log.Report(added, base::Format(kFileNotAddedText, canonical_path));
    return base::Format(kContentOutsideText, canonical_path);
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
    steps_.Clear(canonical_path);
}

// The vault sees the local copy that it gave while it takes the step; the output waits aside meanwhile. When the step
// fails, the output is gone and the predecessor stays. A predecessor that is to be removed leaves a copy aside: its
// content may have to come back.
HRESULT OutputReplace::WithPredecessorInPlace(const std::wstring& canonical_path, Output& output, std::wstring& written,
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

// The output takes the place of the predecessor's local copy, once the vault has made way for it. A failure is in
// GetLastError.
bool OutputReplace::PutInPlace(const std::wstring& canonical_path, Output& output, const std::wstring& written) {
    output.taken_over = true;
    return PutBack(written, canonical_path);
}

// The vault checks the file out, and the output becomes its next version. Someone's own check-out needs nothing: the
// output is checked in over that work, as it would have been saved over it.
void OutputReplace::AddNewVersion(const std::wstring& canonical_path, Output& output, FailureLog& log) {
    std::wstring written;
    if (output.was_checked_out) {
        base::RemoveFile(std::exchange(output.aside, {}));
    } else if (FAILED(WithPredecessorInPlace(
                   canonical_path, output, written, [&] { output.vault_file.EnsureCheckedOut(); }, kNoNewVersionText,
                   log, /*keeps_predecessor_aside=*/false))) {
        return;
    }
    const bool is_in_place = PutInPlace(canonical_path, output, written);
    table_.RecordOf(output).checked_out = is_in_place;
    if (!is_in_place) {
        log.Report(LastError(), base::Format(kNotInPlaceText, canonical_path, written));
        // The check-out was the run's own, and nothing checks the file in.
        if (!output.was_checked_out) log.Report(E_ABORT, base::Format(kLeftCheckedOutText, canonical_path));
    }
    // Only the run's own check-out waits for its check-in.
    if (is_in_place && !output.was_checked_out) {
        com::Attempt([&] { steps_.Set({.path = canonical_path, .checked_out = true}); });
    } else {
        steps_.Clear(canonical_path);
    }
}

// The vault removes the file with its local copy, and the output is then at the path, to be added as a new file. True
// when the vault has removed it; `unplaced` then names where the output waits if it could not be put at the path.
bool OutputReplace::RemovePredecessor(const std::wstring& canonical_path, Output& output, std::wstring& unplaced,
                                      FailureLog& log) {
    std::wstring written;
    const auto remove = [&] {
        com::Check(output.vault_file.folder->RemoveFile(kArxNoWindow, output.predecessor_id, VARIANT_TRUE));
    };
    if (FAILED(WithPredecessorInPlace(canonical_path, output, written, remove, kNotReplacedText, log,
                                      /*keeps_predecessor_aside=*/true))) {
        return false;
    }
    if (!PutInPlace(canonical_path, output, written)) unplaced = written;
    return true;
}

// A run that ends before its steps are over leaves their record. Each step is finished as far as it got: a vault file
// that was removed comes back with its content, unless its output is in the vault already; what waits aside goes back
// to its path, over the output that never got in.
void OutputReplace::FinishLeftOverSteps(FailureLog& log) {
    const HRESULT found = com::Attempt([&] {
        for (const UnfinishedSteps::LeftOver& left_over : steps_.TakeOver()) {
            if (FAILED(left_over.unread)) {
                log.Report(left_over.unread, base::Format(kLeftOverRecordUnreadText, left_over.ended_run_file));
                UnfinishedSteps::GiveBack(left_over);
                continue;
            }
            bool is_over = true;
            for (const SetAsideStep& step : left_over.steps) {
                const HRESULT finished = com::Attempt([&] { FinishLeftOverStep(step, log); });
                if (FAILED(finished)) {
                    log.Report(finished, base::Format(kLeftOverNotFinishedText, step.path, left_over.ended_run_file));
                    is_over = false;
                }
            }
            if (is_over) {
                UnfinishedSteps::Forget(left_over);
            } else {
                UnfinishedSteps::GiveBack(left_over);
            }
        }
    });
    if (FAILED(found)) log.Report(found, kLeftOverUnreadText);
}

// The step's own part is finished before its hold is looked at: a file that waited aside may be the one that was held.
void OutputReplace::FinishLeftOverStep(const SetAsideStep& step, FailureLog& log) {
    // The run that left it may have known the root by another spelling.
    const SpeltPath path = root_.Spell(step.path);
    const HRESULT finished = step.IsHoldAlone() ? S_OK : com::Attempt([&] { FinishLeftOverSetAside(step, path, log); });
    // A record that did not tell holds apart has a hold alone where it has nothing else.
    if (step.held || step.IsHoldAlone()) LetGoLeftOverHold(step, path, log);
    com::Check(finished);
}

void OutputReplace::FinishLeftOverSetAside(const SetAsideStep& step, const SpeltPath& spelt, FailureLog& log) {
    const std::wstring& path = spelt;
    IArxVault& vault = com::Require(vault_);
    const FileLookup now = LookUpFile(vault, spelt);
    if (FAILED(now.result)) com::Throw(now.result);
    const bool is_successor_in = now.Found() && step.removed_id != 0 && now.DocumentId() != step.removed_id;
    const bool was_removed = step.removed_id != 0 && !now.Found();
    const bool has_aside = !step.aside.empty() && base::PathExists(step.aside);
    const bool has_written = !step.written.empty() && base::PathExists(step.written);

    if (is_successor_in) {
        if (!base::RemoveFile(step.aside) || !base::RemoveFile(step.written)) com::Throw(LastError());
        if (has_aside || has_written) log.Report(E_ABORT, base::Format(kLeftOverSuccessorText, path));
        CheckInLeftOver(now, spelt, log);
        return;
    }
    if (!base::RemoveFile(step.written)) com::Throw(LastError());
    if (has_aside && !PutBack(step.aside, path)) com::Throw(LastError());
    if (!was_removed) {
        if (has_aside || has_written) log.Report(E_ABORT, base::Format(kLeftOverPutBackText, path));
        if (step.checked_out) CheckInLeftOver(now, spelt, log);
        return;
    }
    if (!base::PathExists(path)) com::Throw(kArxFileNotFound);
    com::Check(AddAndCheckInAlone(vault, spelt));
    log.Report(E_ABORT, base::Format(kLeftOverContentBackText, path));
}

// Only what that run made read-only is made writable, and only as that run left it: the vault keeps the local copy of
// a file that is checked in read-only, and a file written at the path since is another's.
void OutputReplace::LetGoLeftOverHold(const SetAsideStep& step, const SpeltPath& spelt, FailureLog& log) {
    const std::wstring& path = spelt;
    if (!IsHeldAgainstWrites(path)) return;
    if (step.held_written && base::LastWriteTime(path) != step.held_written) {
        log.Report(E_ABORT, base::Format(kLeftOverHoldWrittenText, path));
        return;
    }
    const FileLookup now = LookUpFile(com::Require(vault_), spelt);
    if (FAILED(now.result)) com::Throw(now.result);
    if (now.Found() && !com::Get(*now.file, &IArxFile::GetCheckedOut)) {
        log.Report(E_ABORT, base::Format(kLeftOverHoldCheckedInText, path));
        return;
    }
    AllowWrites(path);
    log.Report(E_ABORT, base::Format(kLeftOverHoldLetGoText, path));
}

// The file that the run checked out, or added, for its output has that output as its local copy.
void OutputReplace::CheckInLeftOver(const FileLookup& now, const SpeltPath& canonical_path, FailureLog& log) {
    if (!now.Found() || !com::Get(*now.file, &IArxFile::GetCheckedOut)) return;
    com::Check(AddAndCheckInAlone(com::Require(vault_), canonical_path));
    log.Report(E_ABORT, base::Format(kLeftOverCheckedInText, canonical_path.Text()));
}
