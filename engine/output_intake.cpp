#include "engine/output_intake.h"

#include <set>

#include "engine/output_choices.h"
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
constexpr wchar_t kNotSavedText[] = L"The output file '%s' was not saved.";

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

}  // namespace

void OutputIntake::PrepareOutputPath(OutputTable& table, const OutputReplace& replace, const std::wstring& path,
                                     const std::wstring& label) {
    Prepare(table, replace, path, path, FolderOf(path), label, /*predicted=*/false);
}

void OutputIntake::PreparePredictedOutput(OutputTable& table, const OutputReplace& replace, const std::wstring& beside,
                                          const std::wstring& name, const std::wstring& label) {
    const std::wstring folder = FolderOf(beside);
    Prepare(table, replace, base::JoinPath(folder, name), beside, folder, label, /*predicted=*/true);
}

void OutputIntake::Prepare(OutputTable& table, const OutputReplace& replace, const std::wstring& path,
                           const std::wstring& asked_for, const std::wstring& folder, const std::wstring& label,
                           bool predicted) {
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
    if (const auto known = table.Outputs().find(canonical_path); known != table.Outputs().end()) {
        ClaimOutput(table, canonical_path, known->second, std::move(announced), predicted);
        return;
    }

    const HRESULT result = com::Attempt([&] {
        RecordOutput(table, replace, canonical_path,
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
std::optional<std::wstring> OutputIntake::UnfilledMarker(const std::wstring& announced) const {
    for (const OutputPathShape& shape : output_shapes_) {
        if (auto marker = shape.UnfilledMarkerIn(announced)) return marker;
    }
    return std::nullopt;
}

void OutputIntake::RecordOutput(OutputTable& table, const OutputReplace& replace, const std::wstring& canonical_path,
                                TaskFileRecord record, Announcement announced, bool predicted) {
    const FileLookup existing = LookUpFile(*vault_, canonical_path);
    // While the vault cannot say, what lies at the path may be someone's unsaved work on one of its files.
    if (record.under_vault_root && existing.result != kArxFileNotFound) com::Check(existing.result);

    Output output{.predicted = predicted, .announced = std::move(announced)};
    replace.MakeWay(canonical_path, existing, source_paths_.contains(canonical_path), output, record);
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

void OutputIntake::SettleClaims(OutputTable& table) {
    for (auto& [path, output] : table.Outputs()) SettleClaim(table, path, output);
}

void OutputIntake::ReportLostOutputs(const OutputTable& table, FailureLog& log) const {
    // A retry meets what it met before.
    std::set<std::wstring> told;
    for (const Refusal& refusal : refusals_) {
        if (told.insert(refusal.text).second) log.Report(refusal.reason, refusal.text);
    }
    for (const auto& [path, failure] : dropped_outputs_) {
        log.Report(failure, base::Format(L"Preparing the output file '%s'.", path));
    }
    for (const auto& [path, output] : table.Outputs()) {
        if (table.WasWritten(output) || output.predicted) continue;
        const wchar_t* const kept = output.IsAwaitingItsPlace() ? kPredecessorKeptText : L"";
        log.Report(kNotWritten, base::Format(kNotSavedText, path) + kept);
    }
}
