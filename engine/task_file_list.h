#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/task_vars.h"
#include "engine/file_card_data.h"
#include "engine/file_types.h"
#include "engine/output_path_notice.h"
#include "engine/output_pattern.h"
#include "engine/task_file_record.h"
#include "engine/vault_access.h"
#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/com/ptr.h"

class FailureLog;
class MacroBuilder;
struct DataCard;

// The files of a run: finds its sources, records what the application saves and prints, and brings the outputs into
// the vault. A member that returns an HRESULT returns every failure; the others throw theirs.
class TaskFileList {
public:
    // Starts a run with an empty list.
    HRESULT Init(IArxVaultEx* vault, TaskType task_type, bool replace_outputs);

    // Sources

    // Appends the files that a command's array of CommandDataItem names, with folders expanded. With `get_files`,
    // which needs Init, it also gets their local copies and resolves their versions.
    void BuildFileList(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY* items, SourceRecords& sources,
                       bool get_files);
    HRESULT ResolveVersions(std::vector<TaskFileRecord>& records) const;
    static HRESULT GetTaskType(IArxTaskInstance& instance, TaskType& type);
    static bool IsNativeCadFile(const TaskFileRecord& record) { return IsNativeFileType(record.path); }

    // Outputs

    void SetCurrentSource(const std::shared_ptr<TaskFileRecord>& source) { current_source_ = source; }

    // Makes way for a file that the application is about to save, and records it. When that fails the output is not
    // recorded, and AddOutputsToVault reports it. So is a path whose name would lead out of its folder, that Windows
    // takes for a device or whose names it would not make, which is neither touched nor recorded, and one that another
    // source's output has taken: the later output keeps it. Paths are compared where Windows opens them.
    void PrepareOutputPath(const std::wstring& path, const std::wstring& label);
    // The same for a file beside another that the application names after one of its own, and may have no reason to
    // write.
    void PreparePredictedOutput(const std::wstring& beside, const std::wstring& name, const std::wstring& label);
    void AddRelatedEntry(const std::wstring& printed_path, const std::wstring& label, const std::wstring& printer);
    int CountExistingOutputs(bool include_log, bool include_outside_root) const;
    bool LogFileExists() const;
    HRESULT CollectOutputIds(std::vector<TaskResultRecord>& results, bool include_log) const;
    const std::vector<TaskFileRecord>& Records() const { return records_; }

    // Stored lists

    // Writes the selection into __selection_list or, without one, the list's own records into __output_list.
    HRESULT WriteListVariable(IArxTaskInstance& instance, TaskType mode, const SourceRecords* selection) const;

    // Appends the records of a stored list. S_FALSE when the instance has none.
    static HRESULT ReadListVariable(IArxTaskInstance& instance, std::vector<TaskFileRecord>& records,
                                    bool output_wanted);

    // The vault

    // Adds the outputs, gives those of a Convert task their card values and references, and checks them in. Failures
    // go to the error log. The result is the first one that could not be written there, and must fail the run.
    [[nodiscard]] HRESULT AddOutputsToVault(IArxVault& vault, IArxTaskInstance& instance, MacroBuilder& builder);

    // For the error log. S_FALSE when there is no file at the path.
    HRESULT AddAndCheckInFile(const std::wstring& path);

    // For the error log: checks the file out if the vault holds it, and keeps every output away from its path. A
    // failure shows when the file is written or checked in.
    void LockExistingVaultFile(const std::wstring& path);

    // Expands <VaultPath> in the path. False when the vault refuses access to the file.
    bool CheckVaultPath(std::wstring& path) const;

private:
    // What the application said it would save: a retry says it again, another output of the same source does not. A
    // file that the macro saves is one however its path is spelt; one that the application names after a feature of its
    // own, such as a flat pattern, is that feature's.
    struct Announcement {
        std::weak_ptr<TaskFileRecord> source;
        std::wstring beside;  // Of a predicted output, the file that the application named, canonical.
        std::wstring name;    // Of a predicted output, as the application spells it.
        std::wstring label;

        bool operator==(const Announcement& other) const {
            return source.lock() == other.source.lock() && base::EqualsNoCase(beside, other.beside) &&
                   name == other.name && label == other.label;
        }
    };

    // Another output, announced at a path that an output has taken already.
    struct Claim {
        Announcement announced;
        bool predicted = false;
        std::optional<base::FileTime> write_before;  // Of what lay at the path when the claim was made.
    };

    // A vault file at an output's path, and what becomes of it when the output is in.
    enum class Predecessor {
        kNone,
        kInPlace,     // A source's own file, checked out and written over.
        kNewVersion,  // Its local copy waits aside; the output becomes its next version.
        kReplaced,    // Its local copy waits aside; it is removed once the vault can take the output.
    };

    // What the list knows of an output beyond its record.
    struct Output {
        size_t record = 0;
        Predecessor predecessor = Predecessor::kNone;
        FileLookup vault_file;  // The predecessor.
        long predecessor_id = 0;
        bool was_checked_out = false;             // The predecessor was someone's work before the run.
        bool may_replace = false;                 // The vault answered that only the predecessor's name is in the way.
        bool taken_over = false;                  // The output has taken the predecessor's place.
        std::wstring aside;                       // Where what lay at the path waits. Empty for nothing.
        std::optional<base::FileTime> old_write;  // Of the predecessor's local copy, if that stayed in place.
        bool predicted = false;                   // It may stay unwritten.
        bool dropped = false;                     // Nothing of the run's is at the path: what lay there is back.
        Announcement announced;
        std::optional<Claim> claim;

        bool IsAwaitingItsPlace() const {
            return predecessor == Predecessor::kNewVersion || predecessor == Predecessor::kReplaced;
        }
    };

    struct Refusal {
        HRESULT reason;
        std::wstring text;
    };

    struct FileCardEntry {
        long destination_id = 0;
        long source_id = 0;
        FileCardSourceType source_type{};
        std::wstring text;
    };

    struct ConvertedFile {
        const TaskFileRecord& output;
        std::shared_ptr<TaskFileRecord> source;
    };

    static void AddFolderFiles(IArxFolder& folder, TaskType task_type, SourceRecords& sources);
    void ResolveSourceVersions(const SourceRecords& sources) const;

    void PrepareOutput(const std::wstring& path, const std::wstring& asked_for, const std::wstring& folder,
                       const std::wstring& label, bool predicted);
    void RecordOutput(const std::wstring& canonical_path, TaskFileRecord record, Announcement announced,
                      bool predicted);
    void ClaimOutput(const std::wstring& canonical_path, Output& output, Announcement announced, bool predicted);
    void SettleClaim(const std::wstring& canonical_path, Output& output);
    void SettleClaims();
    std::optional<std::wstring> UnfilledMarker(const std::wstring& announced) const;
    void ReportLostOutputs(FailureLog& log) const;
    bool WasWritten(const Output& output) const;
    bool IsExistingOutput(const TaskFileRecord& record, bool include_log, bool include_outside_root) const;
    void SettleUnwrittenOutputs(FailureLog& log);
    void KeepPredecessor(const std::wstring& canonical_path, Output& output, HRESULT reason, const wchar_t* text,
                         FailureLog& log);
    void PutBackWhatLayThere(const std::wstring& canonical_path, Output& output, FailureLog& log);
    void RestoreSetAside(FailureLog& log);
    void ReportHeldUpNotice(FailureLog& log) const;

    bool AddNewOutputs(IArxVault& vault, FailureLog& log);
    bool CommitNewOutputs(IArxBatchAdd& batch, std::set<std::wstring, base::LessNoCase> paths, FailureLog& log);
    void TakeOverPredecessors(IArxVault& vault, FailureLog& log);
    HRESULT WithPredecessorInPlace(const std::wstring& canonical_path, Output& output, std::wstring& written,
                                   const std::function<void()>& step, const wchar_t* failure_text, FailureLog& log);
    bool PutInPlace(const std::wstring& canonical_path, Output& output, const std::wstring& written, FailureLog& log);
    void AddNewVersion(const std::wstring& canonical_path, Output& output, FailureLog& log);
    bool RemovePredecessor(const std::wstring& canonical_path, Output& output, FailureLog& log);
    void CheckInOutputs(IArxVault& vault, IArxTaskInstance& instance, FailureLog& log);

    std::vector<ConvertedFile> ConvertedFiles() const;
    void UpdateOutputCards(IArxTaskInstance& instance) const;
    bool AddReferencesToSource(IArxTaskInstance& instance) const;
    std::vector<FileCardEntry> ParseFileCardData(IArxTaskInstance& instance) const;
    std::map<std::wstring, long> LoadVariableIds() const;
    static std::optional<com::Variant> CardValueByType(const ConvertedFile& file, const DataCard& source_card,
                                                       const FileCardEntry& entry);
    static std::optional<com::Variant> SourceCardValue(const ConvertedFile& file, const DataCard& source_card,
                                                       long variable_id);

    com::Ptr<IArxVaultEx> vault_;
    std::wstring root_path_;
    TaskType task_type_ = TaskType::Unknown;
    bool replace_outputs_ = false;
    std::weak_ptr<TaskFileRecord> current_source_;
    std::vector<TaskFileRecord> records_;

    // By canonical path.
    std::set<std::wstring, base::LessNoCase> source_paths_;
    std::map<std::wstring, Output, base::LessNoCase> outputs_;
    std::map<std::wstring, HRESULT, base::LessNoCase> dropped_outputs_;
    std::vector<Refusal> refusals_;
    std::vector<OutputPathShape> output_shapes_;  // Of a Convert task's output paths.
    std::wstring log_path_;                       // Canonical. The macros write there too.
    OutputPathNotices notices_;
};
