#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "engine/vault_access.h"
#include "platform/com/ptr.h"
#include "platform/com/variant.h"

class VbaWriter;

// Turns a task's script into the macro for each file, and writes the task's error log. Failures are thrown.
//
// The script names variables of the task's card in braces, task variables in square brackets, and placeholders in
// angle brackets. Such a setting of the task may bring placeholders of its own, but no variables and no code. What the
// vault and the application tell of a file, its name, configuration, revision, state or card, is data: it brings
// nothing.
class MacroBuilder {
public:
    // Once per run.
    void Prepare(IArxVault& vault, IArxTaskInstance& instance, const std::wstring& script);

    // Once per file. `build_text` is the application's: "kv" and a year.
    void SetFile(const SpeltPath& path, const std::wstring& configuration, long document_id, long folder_id,
                 long version);
    // What went out of the file so far, for a macro that is tried again.
    void SetPrintedSoFar(const std::vector<std::wstring>& labels);
    std::wstring Build(const std::wstring& build_text) const;

    // A value that stands where the macro takes a constant may be more than a constant can hold, and what a file
    // brings to it, itself or through a setting of the task, differs by file. Build each file's macro before the
    // application starts, then.
    bool HoldsFileValuesInConstants() const { return file_values_in_constants_; }

    static std::wstring VariantToText(const VARIANT& value);

    // Empty when the task has no error log, or when Prepare failed before it knew the place. A relative folder lies
    // under the vault root, whatever steps it has.
    std::wstring GetLogPath() const { return log_path_; }

    // The macros of a task that has no error log put their lines into the vault root, under the same name.
    bool LogExistsInVaultRoot() const;

    // These two tell whether the text was written. Only a failure to read the log's setting is thrown.
    bool AppendLog(const std::wstring& text) const;
    bool LogError(HRESULT code, const std::wstring& text) const;

private:
    // Values are kept apart from the script, and as they are, until the macro is written: so each is quoted once, and
    // none is taken for a part of the script.
    struct Piece {
        enum class Kind {
            Script,
            Setting,     // Of the task: its placeholders are filled in.
            OutputPath,  // A setting that names outputs.
            Data,        // Taken as it is.
        };
        std::wstring text;
        Kind kind = Kind::Script;
        std::wstring marker;  // As the script spells it, for a value.

        bool IsValue() const { return kind != Kind::Script; }
    };
    using Pieces = std::vector<Piece>;

    struct File {
        SpeltPath path;
        std::wstring configuration;
        long folder_id = 0;
        long version = 0;
        std::wstring revision;
        std::wstring workflow_state;
        std::wstring printed_so_far;
    };

    // A file's card values by configuration, then by variable.
    struct CardValues {
        std::wstring path;
        long version = 0;
        std::vector<std::pair<std::wstring, std::vector<std::wstring>>> configurations;
    };

    void ReplaceVariables(wchar_t opening, wchar_t closing,
                          const std::function<com::Variant(const std::wstring& name)>& read);
    Pieces ReplacePlaceholders(int application_year) const;
    // Without the card values, for a script whose file is not known yet.
    void Write(VbaWriter& macro, int application_year, bool with_card_values) const;
    std::wstring BuildVarReplacerScript(VbaWriter& macro) const;
    const CardValues& ReadCardValues(const std::vector<std::wstring>& names) const;
    std::wstring ReadLogPath() const;
    static std::wstring LogFolderOf(const std::wstring& setting);

    com::Ptr<IArxVault> vault_;
    com::Ptr<IArxTaskInstance> instance_;
    std::wstring root_;
    std::wstring instance_id_;
    std::wstring log_path_;
    std::wstring today_;
    std::vector<std::wstring> output_patterns_;  // As the task stores them.
    bool wants_revision_and_state_ = false;
    bool file_values_in_constants_ = false;
    Pieces script_;
    File file_;
    mutable std::optional<CardValues> card_values_;  // Of the last file that needed them.
};
