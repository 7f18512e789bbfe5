#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One file of a task: a source, an output, a printed document or the error log.
struct TaskFileRecord {
    std::wstring path;  // Of an output, as the application names it. Empty for a related entry.
    std::wstring revision;
    std::wstring workflow_state;
    std::wstring label;    // The configuration or sheet under which an output was saved.
    std::wstring extra;    // The printed document of a related entry, or what a stored list holds as "extra".
    std::wstring printer;  // The one that a related entry went to.
    std::wstring prints;   // What a stored list says went out of a source: each sheet or configuration, and how often.
    // Whether a stored list says that its file was printed. Lists written before they said so don't know.
    std::optional<bool> printed;
    long document_id = 0;
    long folder_id = 0;
    long version = 0;  // 0 or -1 when the selection names none.
    long resolved_version = -1;
    std::wstring configuration;
    bool checked_out = false;  // To be checked in at the end of the run.
    bool log_file = false;
    bool native = false;
    bool related_entry = false;  // A printed document, not an output file.
    bool under_vault_root = false;
    long not_fetched = 0;  // The HRESULT with which the vault refused a source's local copy: the run leaves it out.
    std::weak_ptr<TaskFileRecord> source;

    long EffectiveVersion() const { return version == 0 || version == -1 ? resolved_version : version; }
};

// The selected files. The command owns them; whatever else refers to one finds it gone after the command.
using SourceRecords = std::vector<std::shared_ptr<TaskFileRecord>>;
