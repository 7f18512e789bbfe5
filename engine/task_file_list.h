#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/task_vars.h"
#include "engine/file_types.h"
#include "engine/output_intake.h"
#include "engine/output_replace.h"
#include "engine/output_table.h"
#include "engine/task_file_record.h"
#include "platform/com/ptr.h"

class FailureLog;
class MacroBuilder;

// The files of a run: finds its sources, records what the application saves and prints, and brings the outputs into
// the vault. It holds the run's table of files and hands each step to the piece that owns it. A member that returns an
// HRESULT returns every failure; the others throw theirs.
class TaskFileList {
public:
    // Starts a run with an empty list.
    HRESULT Init(IArxVaultEx* vault, TaskType task_type, bool replace_outputs);

    // Sources

    // Appends the files that a command's array of CommandDataItem names, with folders expanded. A folder is found by
    // any spelling of its path; one that the vault does not hold is left out. With `get_files`, which needs Init, it
    // also gets their local copies and resolves their versions, and keeps the paths of the folders left out.
    void BuildFileList(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY* items, SourceRecords& sources,
                       bool get_files);
    // As the selection named them.
    const std::vector<std::wstring>& MissingFolders() const { return missing_folders_; }
    HRESULT ResolveVersions(std::vector<TaskFileRecord>& records) const;
    static HRESULT GetTaskType(IArxTaskInstance& instance, TaskType& type);
    static bool IsNativeCadFile(const TaskFileRecord& record) { return IsNativeFileType(record.path); }

    // Outputs

    void SetCurrentSource(const std::shared_ptr<TaskFileRecord>& source) { intake_.SetCurrentSource(source); }

    // Makes way for a file that the application is about to save, and records it. When that fails the output is not
    // recorded, what lies at the path is kept from that save, and AddOutputsToVault reports it. So is a path whose name
    // would lead out of its folder, that Windows takes for a device or whose names it would not make, which is not
    // recorded and where nothing is moved, and one that another source's output has taken: the later output keeps it.
    // Paths are compared where Windows opens them. `document` is the path of the document that the application saves:
    // two documents saved at one path are two outputs, however alike.
    void PrepareOutputPath(const std::wstring& path, const std::wstring& label, const std::wstring& document = {});
    // The same for a file beside another that the application names after one of its own, and may have no reason to
    // write.
    void PreparePredictedOutput(const std::wstring& beside, const std::wstring& name, const std::wstring& label,
                                const std::wstring& document = {});
    // The application has done with the saves that it announced so far, as when it announces another or the macro
    // has returned. A save that was refused keeps the application from writing over what lies at its path only until
    // then: the add-in and the macros write into the log again, and a later output may take the path.
    void EndOfSaves();
    void AddRelatedEntry(const std::wstring& printed_path, const std::wstring& label, const std::wstring& printer);
    // What went out of a source: each sheet or configuration once, in the order of its first print, with how often. A
    // print without a label is one of its own.
    struct PrintCount {
        std::wstring label;
        int count = 0;
    };
    static std::vector<PrintCount> PrintsOf(const TaskFileRecord& source, const std::vector<TaskFileRecord>& records);
    // The same for every printed source, from one walk over the records.
    using PrintsBySource = std::map<const TaskFileRecord*, std::vector<PrintCount>>;
    static PrintsBySource PrintsOfSources(const std::vector<TaskFileRecord>& records);
    // A line for each sheet or configuration that went out more than once, as when a macro was tried again.
    std::vector<std::wstring> RepeatedPrints(const SourceRecords& sources) const;
    int CountExistingOutputs(bool include_log, bool include_outside_root) const;
    bool LogFileExists() const;
    HRESULT CollectOutputIds(std::vector<TaskResultRecord>& results, bool include_log) const;
    const std::vector<TaskFileRecord>& Records() const { return table_.Records(); }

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
    // False when the vault refuses access to the file at the path.
    bool MayRead(const SpeltPath& path) const;
    // Nothing for a path outside the vault.
    std::optional<SpeltPath> VaultSpelling(const std::wstring& path) const { return root_.SpellingOf(path); }
    FileLookup LookUp(const SpeltPath& path) const { return LookUpFile(*vault_, path); }

    // Puts back, or brings into the vault, what runs on this vault that never came to an end left aside, and says in
    // the error log what it found and did. The result is the first failure that could not be written there.
    [[nodiscard]] HRESULT FinishLeftOverSteps(MacroBuilder& builder);

private:
    static void AddFolderFiles(IArxFolder& folder, TaskType task_type, SourceRecords& sources);
    void ResolveSourceVersions(const SourceRecords& sources) const;

    OutputReplace Replace() { return {table_, steps_, notices_, vault_.Get(), root_, replace_outputs_}; }
    bool AddNewOutputs(IArxVault& vault, FailureLog& log);
    // False when the check-in did not take place.
    bool CheckInOutputs(IArxVault& vault, IArxTaskInstance& instance, FailureLog& log);

    com::Ptr<IArxVaultEx> vault_;
    VaultRoot root_;
    TaskType task_type_ = TaskType::Unknown;
    bool replace_outputs_ = false;
    OutputTable table_;
    OutputIntake intake_;
    UnfinishedSteps steps_;  // What waits aside, for the run that comes after one that never ended.
    OutputPathNotices notices_;
    // The error log's, as the run was given it and as it spelt it.
    struct LogPath {
        std::wstring given;
        SpeltPath spelt;
    };
    std::optional<LogPath> log_path_;
    std::vector<std::wstring> missing_folders_;
};
