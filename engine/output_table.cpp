#include "engine/output_table.h"

#include <algorithm>
#include <chrono>

#include "platform/base/path.h"

// File times move in steps of the system's timer, so a file that was written a moment ago is waited for.
std::optional<base::FileTime> SettledWriteTime(const std::wstring& path) {
    constexpr std::chrono::milliseconds kTimerStep{20};
    const auto written = base::LastWriteTime(path);
    if (written && std::chrono::abs(base::FileTimeNow() - *written) < kTimerStep) Sleep(kTimerStep.count());
    return written;
}

void OutputTable::Add(const SpeltPath& canonical_path, TaskFileRecord record, Output output) {
    output.record = records_.size();
    records_.push_back(std::move(record));
    outputs_.emplace(canonical_path, std::move(output));
}

namespace {

template <class Outputs>
auto& EntryIn(Outputs& outputs, std::wstring_view path) {
    const auto found = outputs.find(path);
    if (found == outputs.end()) com::Throw(E_UNEXPECTED);
    return *found;
}

}  // namespace

OutputTable::OutputMap::value_type& OutputTable::EntryAt(std::wstring_view path) {
    return EntryIn(outputs_, path);
}

const OutputTable::OutputMap::value_type& OutputTable::EntryAt(std::wstring_view path) const {
    return EntryIn(outputs_, path);
}

void OutputTable::AddLog(const SpeltPath& spelt, TaskFileRecord record) {
    log_path_ = spelt;
    records_.push_back(std::move(record));
}

// A folder that a script made at the path is no output.
bool OutputTable::WasWritten(const Output& output) const {
    const std::wstring& path = records_[output.record].path;
    if (output.dropped || base::IsFolder(path)) return false;
    const auto written = base::LastWriteTime(path);
    return written && written != output.old_write;
}

// What was put back at the path of an output is not the run's.
bool OutputTable::IsExistingOutput(const TaskFileRecord& record, bool include_log, bool include_outside_root) const {
    if (record.related_entry || (!include_log && record.log_file)) return false;
    if (!include_outside_root && !record.under_vault_root) return false;
    const auto output = record.log_file ? outputs_.end() : outputs_.find(base::CanonicalPath(record.path));
    return (output == outputs_.end() || !output->second.dropped) && base::PathExists(record.path);
}

int OutputTable::CountExistingOutputs(bool include_log, bool include_outside_root) const {
    return static_cast<int>(std::ranges::count_if(records_, [&](const TaskFileRecord& record) {
        return IsExistingOutput(record, include_log, include_outside_root);
    }));
}

bool OutputTable::LogFileExists() const {
    return std::ranges::any_of(
        records_, [](const TaskFileRecord& record) { return record.log_file && base::PathExists(record.path); });
}

HRESULT OutputTable::CollectOutputIds(IArxVault* vault, std::vector<TaskResultRecord>& results,
                                      bool include_log) const {
    return com::Attempt([&] {
        for (const TaskFileRecord& record : records_) {
            if (!IsExistingOutput(record, include_log, /*include_outside_root=*/false)) continue;
            const SpeltPath& spelt = record.log_file ? *log_path_ : EntryAt(base::CanonicalPath(record.path)).first;
            const FileLookup output = LookUpFile(com::Require(vault), spelt);
            if (com::Check(output.result) != S_OK) continue;
            results.push_back({output.DocumentId(), ArxItem_File, output.FolderId(), output.CurrentVersion()});
        }
    });
}

std::vector<ConvertedFile> OutputTable::ConvertedFiles() const {
    std::vector<ConvertedFile> files;
    for (const TaskFileRecord& record : records_) {
        const auto source = record.source.lock();
        if (record.checked_out && source && WasWritten(OutputAt(base::CanonicalPath(record.path)))) {
            files.push_back({record, source});
        }
    }
    return files;
}
