// The files that a run records, and what it knows of each output beyond its record.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "engine/task_file_record.h"
#include "engine/vault_access.h"
#include "platform/base/file.h"
#include "platform/base/text.h"

// What the application said it would save: a retry says it again, another output of the same source does not. A file
// that the macro saves is one however its path is spelt; one that the application names after a feature of its own,
// such as a flat pattern, is that feature's.
struct Announcement {
    std::weak_ptr<TaskFileRecord> source;
    std::wstring beside;  // Of a predicted output, the file that the application named, canonical.
    std::wstring name;    // Of a predicted output, as the application spells it.
    std::wstring label;
    std::wstring document;  // The path of the document that the application saves, when it tells.

    bool operator==(const Announcement& other) const {
        return source.lock() == other.source.lock() && base::EqualsNoCase(beside, other.beside) && name == other.name &&
               label == other.label && base::EqualsNoCase(document, other.document);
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

struct Output {
    size_t record = 0;
    Predecessor predecessor = Predecessor::kNone;
    FileLookup vault_file;  // The predecessor.
    long predecessor_id = 0;
    bool was_checked_out = false;             // The predecessor was someone's work before the run.
    bool may_replace = false;                 // The vault answered that only the predecessor's name is in the way.
    bool taken_over = false;                  // The output has taken the predecessor's place.
    bool vault_took = false;                  // The vault's add answered that it holds a file at the path.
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

// An output of a Convert task that was written, with the source that it was made from.
struct ConvertedFile {
    const TaskFileRecord& output;
    std::shared_ptr<TaskFileRecord> source;
};

// A time of writing that the next write is sure to change.
std::optional<base::FileTime> SettledWriteTime(const std::wstring& path);

// The run's records in the order they came, and its outputs by the path as the vault would spell it.
class OutputTable {
public:
    using OutputMap = std::map<SpeltPath, Output, base::LessNoCase>;

    std::vector<TaskFileRecord>& Records() { return records_; }
    const std::vector<TaskFileRecord>& Records() const { return records_; }
    OutputMap& Outputs() { return outputs_; }
    const OutputMap& Outputs() const { return outputs_; }

    TaskFileRecord& RecordOf(const Output& output) { return records_[output.record]; }
    // Of an output that the table holds, however its path is spelt. The entry holds the spelling.
    OutputMap::value_type& EntryAt(std::wstring_view path);
    const OutputMap::value_type& EntryAt(std::wstring_view path) const;
    Output& OutputAt(std::wstring_view path) { return EntryAt(path).second; }
    const Output& OutputAt(std::wstring_view path) const { return EntryAt(path).second; }
    void Add(const SpeltPath& canonical_path, TaskFileRecord record, Output output);
    void AddRecord(TaskFileRecord record) { records_.push_back(std::move(record)); }
    void AddLog(const SpeltPath& spelt, TaskFileRecord record);

    bool WasWritten(const Output& output) const;
    int CountExistingOutputs(bool include_log, bool include_outside_root) const;
    bool LogFileExists() const;
    HRESULT CollectOutputIds(IArxVault* vault, std::vector<TaskResultRecord>& results, bool include_log) const;
    // An output that was not saved still has its old content, which the source no longer describes.
    std::vector<ConvertedFile> ConvertedFiles() const;

private:
    bool IsExistingOutput(const TaskFileRecord& record, bool include_log, bool include_outside_root) const;

    std::vector<TaskFileRecord> records_;
    OutputMap outputs_;
    std::optional<SpeltPath> log_path_;
};
