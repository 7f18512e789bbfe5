// The paths at which the application is about to save, as the run takes them in: refused, claimed by a second output,
// or recorded with way made for them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "engine/failure_log.h"
#include "engine/output_pattern.h"
#include "engine/output_replace.h"
#include "engine/output_table.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"

class OutputIntake {
public:
    OutputIntake() = default;
    OutputIntake(com::Ptr<IArxVaultEx> vault, VaultRoot root) : vault_(std::move(vault)), root_(std::move(root)) {}

    void AddSourcePath(const SpeltPath& path) { source_paths_.insert(root_.InLongNames(path)); }
    void AddOutputShape(OutputPathShape shape) { output_shapes_.push_back(std::move(shape)); }
    void SetCurrentSource(const std::weak_ptr<TaskFileRecord>& source) { current_source_ = source; }
    const std::weak_ptr<TaskFileRecord>& CurrentSource() const { return current_source_; }
    // The macros write into the log too, so no output may take its path.
    void SetLogPath(const std::wstring& known_path) { log_path_ = known_path; }

    void PrepareOutputPath(OutputTable& table, const OutputReplace& replace, const std::wstring& path,
                           const std::wstring& label, const std::wstring& document);
    void PreparePredictedOutput(OutputTable& table, const OutputReplace& replace, const std::wstring& beside,
                                const std::wstring& name, const std::wstring& label, const std::wstring& document);

    // Decides, for each path that two outputs came to, which of them it holds.
    void SettleClaims(OutputTable& table);

    // The application has done with the saves that it announced so far: what was held against them may be written
    // again. A later save at such a path is taken in anew, and refused again while its reason stands.
    void EndOfSaves(const OutputReplace& replace);

    // Only a predicted path may stay empty: the application announces flat patterns that it may have no reason to
    // write.
    void ReportLostOutputs(const OutputTable& table, FailureLog& log) const;

private:
    struct Refusal {
        HRESULT reason;
        std::wstring text;
    };

    // An output that was not prepared, and what its refused save found at the path.
    struct Dropped {
        Refusal refusal;
        std::wstring why;
        OutputReplace::Kept kept;
        bool had_output;  // An earlier save had made the output at the path already.
    };

    void Refuse(const OutputReplace& replace, const std::wstring& written_at, HRESULT reason, std::wstring text);
    void DropOutput(const OutputTable& table, const OutputReplace& replace, const std::wstring& canonical_path,
                    HRESULT reason, const std::wstring& why);
    OutputReplace::Kept Hold(const OutputReplace& replace, const std::wstring& written_at);

    void Prepare(OutputTable& table, const OutputReplace& replace, const std::wstring& path,
                 const std::wstring& asked_for, const std::wstring& folder, const std::wstring& label,
                 const std::wstring& document, bool predicted);
    std::optional<std::wstring> UnfilledMarker(const std::wstring& announced) const;
    void RecordOutput(OutputTable& table, const OutputReplace& replace, const SpeltPath& canonical_path,
                      TaskFileRecord record, Announcement announced, bool predicted, OutputReplace::Step& step);
    void ClaimOutput(OutputTable& table, const std::wstring& canonical_path, Output& output, Announcement announced,
                     bool predicted);
    void SettleClaim(OutputTable& table, const std::wstring& canonical_path, Output& output);

    com::Ptr<IArxVaultEx> vault_;
    VaultRoot root_;
    std::weak_ptr<TaskFileRecord> current_source_;
    // By the spelling that the vault knows.
    std::set<std::wstring, base::LessNoCase> source_paths_;
    // The first refusal at each path.
    std::map<std::wstring, Dropped, base::LessNoCase> dropped_outputs_;
    // Made read-only for the save that was refused.
    std::set<std::wstring, base::LessNoCase> held_paths_;
    std::vector<Refusal> refusals_;
    std::vector<OutputPathShape> output_shapes_;  // Of a Convert task's output paths.
    std::wstring log_path_;                       // As the vault knows it.
};
