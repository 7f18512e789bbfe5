#include "engine/output_intake.h"

#include <set>

#include "engine/output_choices.h"
#include "engine/set_aside.h"
#include "platform/base/file.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"

namespace {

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
constexpr wchar_t kTwoDocumentsText[] =
    L"Two outputs of '%s', saved from '%s' and from '%s', come to one path, '%s'. Only the one that was saved last was "
    L"kept.";
constexpr wchar_t kNotSavedText[] = L"The output file '%s' was not saved.";
constexpr wchar_t kFolderMadeText[] =
    L"The output file '%s' was not saved, because a folder was made at that path. Nothing in it was moved.";
constexpr wchar_t kFolderText[] =
    L"The output file '%s' was neither prepared nor checked in, because the folder '%s' lies at that path. Nothing in "
    L"it was moved.";
constexpr wchar_t kLogFolderText[] =
    L"The output file '%s' was neither prepared nor checked in, because the task's error log lies in that folder.";
constexpr wchar_t kHeldText[] =
    L"The output file '%s' was neither saved nor added to the vault, because %s. What lies at that path stays as it "
    L"was.";
constexpr wchar_t kNotHeldText[] =
    L"The output file '%s' was not added to the vault, because %s. What lies at that path could not be kept from that "
    L"save, which may have written over it.";
constexpr wchar_t kRefusedBeforeText[] =
    L"A save of the output file '%s' was refused, because %s. What lay at that path stayed as it was for that save, "
    L"and a later save there made the output.";
constexpr wchar_t kRefusedAfterText[] =
    L"A save of the output file '%s' was refused, because %s. The output that an earlier save made at that path stayed "
    L"as it was for that save.";
constexpr wchar_t kRefusedNotHeldText[] =
    L"A save of the output file '%s' was refused, because %s. What lay at that path could not be kept from that save, "
    L"which may have written over it.";
constexpr wchar_t kNotAddedText[] = L"The output file '%s' was not added to the vault, because %s.";
constexpr wchar_t kVaultFailedReason[] = L"the vault could not tell what it holds at that path";
constexpr wchar_t kNotSetAsideReason[] = L"what lies at that path could not be moved aside";
constexpr wchar_t kNotCheckedOutReason[] = L"the vault would not check out its file at that path";
constexpr wchar_t kShortNameReason[] =
    L"its name is the short name of '%s', which leads nowhere while that file waits aside: save it by that name";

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

// Why an output could not be prepared, by the step that failed.
const wchar_t* ReasonOf(OutputReplace::Step step) {
    switch (step) {
        case OutputReplace::Step::kCheckingOut:
            return kNotCheckedOutReason;
        case OutputReplace::Step::kSettingAside:
            return kNotSetAsideReason;
        case OutputReplace::Step::kAskingTheVault:
            break;
    }
    return kVaultFailedReason;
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

}  // namespace

void OutputIntake::PrepareOutputPath(OutputTable& table, const OutputReplace& replace, const std::wstring& path,
                                     const std::wstring& label, const std::wstring& document) {
    Prepare(table, replace, path, path, FolderOf(path), label, document, /*predicted=*/false);
}

void OutputIntake::PreparePredictedOutput(OutputTable& table, const OutputReplace& replace, const std::wstring& beside,
                                          const std::wstring& name, const std::wstring& label,
                                          const std::wstring& document) {
    const std::wstring folder = FolderOf(beside);
    Prepare(table, replace, base::JoinPath(folder, name), beside, folder, label, document, /*predicted=*/true);
}

void OutputIntake::Prepare(OutputTable& table, const OutputReplace& replace, const std::wstring& path,
                           const std::wstring& asked_for, const std::wstring& folder, const std::wstring& label,
                           const std::wstring& document, bool predicted) {
    if (path.empty()) return;
    const std::wstring spelt = base::CanonicalPath(path);
    if (base::IsDevicePath(spelt)) {
        return Refuse(replace, spelt, kRefusedName, base::Format(kDeviceText, path, spelt.substr(4)));
    }
    // Where the application would write all the same. Spelt once: each spelling opens folders up to the root.
    const SpeltPath written_at = root_.Spell(spelt);
    if (!base::IsPlainPath(spelt)) {
        return Refuse(replace, written_at, kRefusedName, base::Format(kUnmadeNameText, path, spelt));
    }
    if (!StaysInFolder(spelt, folder)) {
        return Refuse(replace, written_at, kRefusedName, base::Format(kLeadsAwayText, path, folder));
    }
    // Every spelling of one file is one output, known by the spelling under which the vault would hold it.
    const SpeltPath& canonical_path = written_at;
    const bool under_vault_root = canonical_path.IsInVault();
    // Setting the log aside would lose what the macros write into it meanwhile, and taking it for an output would
    // check it in before the run's own entries are in it. So would setting aside a folder that holds it.
    if (!log_path_.empty() && base::IsSameFile(canonical_path, log_path_)) {
        // Made now, the log keeps the application from writing a file of its own in its place.
        base::CreateFolders(base::ParentFolder(log_path_));
        base::AppendBytes(log_path_, "");
        return Refuse(replace, log_path_, kTakenOver, base::Format(kLogPathText, path));
    }
    if (!log_path_.empty() && under_vault_root && base::LiesInFolder(log_path_, canonical_path)) {
        // Made now, the log's folder keeps the application from writing a file in its place.
        base::CreateFolders(base::ParentFolder(log_path_));
        return Refuse(replace, canonical_path, kTakenOver, base::Format(kLogFolderText, path));
    }
    // The application cannot write over a folder, and no output may take the place of the files in it.
    if (base::IsFolder(canonical_path)) {
        return Refuse(replace, canonical_path, kTakenOver, base::Format(kFolderText, path, spelt));
    }
    // Once the file is moved aside, its short name leads nowhere, and the application would make a second file by it.
    if (base::PathExists(canonical_path) && !source_paths_.contains(canonical_path) &&
        !base::EqualsNoCase(base::FileName(spelt), base::FileName(canonical_path))) {
        return DropOutput(table, replace, canonical_path, kRefusedName,
                          base::Format(kShortNameReason, base::FileName(canonical_path)));
    }
    if (const auto marker = UnfilledMarker(asked_for)) {
        return Refuse(replace, canonical_path, kRefusedName, base::Format(kUnfilledText, path, *marker));
    }
    Announcement announced{.source = current_source_,
                           .beside = predicted ? root_.Spell(base::CanonicalPath(asked_for)).Text() : L"",
                           .name = predicted ? base::FileName(path) : L"",
                           .label = label,
                           .document = document};
    if (const auto known = table.Outputs().find(canonical_path); known != table.Outputs().end()) {
        ClaimOutput(table, canonical_path, known->second, std::move(announced), predicted);
        return;
    }

    OutputReplace::Step step = OutputReplace::Step::kAskingTheVault;
    const HRESULT result = com::Attempt([&] {
        RecordOutput(
            table, replace, canonical_path,
            {.path = canonical_path, .label = label, .under_vault_root = under_vault_root, .source = current_source_},
            std::move(announced), predicted, step);
    });
    if (FAILED(result)) DropOutput(table, replace, canonical_path, result, ReasonOf(step));
}

// Every save that the run refuses comes here. What lies where the application would write stays as it is: the
// application finds it read-only and does not write. What the application may write where nothing lay stays outside
// the vault.
void OutputIntake::Refuse(const OutputReplace& replace, const std::wstring& written_at, HRESULT reason,
                          std::wstring text) {
    Hold(replace, written_at);
    refusals_.push_back({reason, std::move(text)});
}

// The text says what the save found, and so what became of it.
void OutputIntake::DropOutput(const OutputTable& table, const OutputReplace& replace,
                              const std::wstring& canonical_path, HRESULT reason, const std::wstring& why) {
    const OutputReplace::Kept kept = Hold(replace, canonical_path);
    const wchar_t* text = kHeldText;
    if (kept == OutputReplace::Kept::kNothing) text = kNotAddedText;
    if (kept == OutputReplace::Kept::kNotHeld) text = kNotHeldText;
    dropped_outputs_.try_emplace(canonical_path, Dropped{.refusal = {reason, base::Format(text, canonical_path, why)},
                                                         .why = why,
                                                         .kept = kept,
                                                         .had_output = table.Outputs().contains(canonical_path)});
}

// Only for the one save: the add-in and the macros write into the log as soon as it is over, and a later output may
// rightly take the path.
OutputReplace::Kept OutputIntake::Hold(const OutputReplace& replace, const std::wstring& written_at) {
    if (!IsAbsolute(written_at) || base::IsDevicePath(written_at)) return OutputReplace::Kept::kNothing;
    if (held_paths_.contains(written_at) && replace.IsHeld(written_at)) return OutputReplace::Kept::kHeld;
    const OutputReplace::Kept kept = replace.Hold(written_at);
    if (kept == OutputReplace::Kept::kHeld) held_paths_.insert(written_at);
    return kept;
}

void OutputIntake::EndOfSaves(const OutputReplace& replace) {
    for (const std::wstring& path : std::exchange(held_paths_, {})) replace.LetGo(path);
}

// A name of a file, a folder or a configuration may hold a marker as it stands, and so may a card value: only the
// administrator's own text of an output path tells where its markers stand.
std::optional<std::wstring> OutputIntake::UnfilledMarker(const std::wstring& announced) const {
    for (const OutputPathShape& shape : output_shapes_) {
        if (auto marker = shape.UnfilledMarkerIn(announced)) return marker;
    }
    return std::nullopt;
}

void OutputIntake::RecordOutput(OutputTable& table, const OutputReplace& replace, const SpeltPath& canonical_path,
                                TaskFileRecord record, Announcement announced, bool predicted,
                                OutputReplace::Step& step) {
    const FileLookup existing = LookUpFile(*vault_, canonical_path);
    // While the vault cannot say, what lies at the path may be someone's unsaved work on one of its files.
    if (record.under_vault_root && existing.result != kArxFileNotFound) com::Check(existing.result);

    Output output{.predicted = predicted, .announced = std::move(announced)};
    replace.MakeWay(canonical_path, existing, source_paths_.contains(canonical_path), output, record, step);
    table.Add(canonical_path, std::move(record), std::move(output));
}

// Another output is about to be saved over this one. Nothing is removed: whichever of the two lies at the path in the
// end is kept, described as its own source's. The same output announced again, as a retry does, is no other.
void OutputIntake::ClaimOutput(OutputTable& table, const std::wstring& canonical_path, Output& output,
                               Announcement announced, bool predicted) {
    if (announced == (output.claim ? output.claim->announced : output.announced)) return;

    SettleClaim(table, canonical_path, output);
    output.claim = Claim{
        .announced = std::move(announced), .predicted = predicted, .write_before = SettledWriteTime(canonical_path)};
}

// The claim's output is the one at the path when it was written after the claim was made.
void OutputIntake::SettleClaim(OutputTable& table, const std::wstring& canonical_path, Output& output) {
    if (!output.claim) return;
    const Claim claim = *std::exchange(output.claim, std::nullopt);
    TaskFileRecord& record = table.RecordOf(output);
    const bool is_one_source = record.source.lock() == claim.announced.source.lock();
    const std::wstring earlier = SourcePath(record.source);
    const std::wstring later = SourcePath(claim.announced.source);
    const std::wstring earlier_document = output.announced.document;

    const auto written = base::LastWriteTime(canonical_path);
    if (written && written != claim.write_before) {
        record.source = claim.announced.source;
        record.label = claim.announced.label;
        output.announced = claim.announced;
        output.predicted = false;
    } else {
        output.predicted = output.predicted && claim.predicted;
    }
    std::wstring text;
    if (!is_one_source) {
        text = base::Format(kTakenOverText, earlier, later, canonical_path, SourcePath(record.source));
    } else if (!base::EqualsNoCase(earlier_document, claim.announced.document)) {
        text = base::Format(kTwoDocumentsText, earlier, earlier_document, claim.announced.document, canonical_path);
    } else {
        text = base::Format(kMetItselfText, earlier, canonical_path);
    }
    refusals_.push_back({kTakenOver, std::move(text)});
}

void OutputIntake::SettleClaims(OutputTable& table) {
    for (auto& [path, output] : table.Outputs()) SettleClaim(table, path, output);
}

void OutputIntake::ReportLostOutputs(const OutputTable& table, FailureLog& log) const {
    // A retry meets what it met before.
    std::set<std::wstring> told;
    for (const Refusal& refusal : refusals_) {
        if (told.insert(refusal.text).second) log.Report(refusal.reason, refusal.text);
    }
    for (const auto& [path, dropped] : dropped_outputs_) {
        // The output was made all the same: by an earlier save at the path, or by a later one, its cause gone.
        const auto output = table.Outputs().find(path);
        if (output == table.Outputs().end() || !table.WasWritten(output->second)) {
            log.Report(dropped.refusal.reason, dropped.refusal.text);
            continue;
        }
        const wchar_t* text = dropped.had_output ? kRefusedAfterText : kRefusedBeforeText;
        if (dropped.kept == OutputReplace::Kept::kNotHeld) text = kRefusedNotHeldText;
        log.Report(dropped.refusal.reason, base::Format(text, path, dropped.why));
    }
    for (const auto& [path, output] : table.Outputs()) {
        if (table.WasWritten(output) || output.predicted) continue;
        const wchar_t* const kept = output.IsAwaitingItsPlace() ? kPredecessorKeptText : L"";
        if (base::IsFolder(path)) {
            log.Report(kFolderInTheWay, base::Format(kFolderMadeText, path.Text()) + kept);
        } else {
            log.Report(kNotWritten, base::Format(kNotSavedText, path.Text()) + kept);
        }
    }
}
