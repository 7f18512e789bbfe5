// What a run has set aside at the paths of its outputs, written down before each step, where the next run on the same
// vault finds it if this one never comes to an end.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/file.h"

// One output's path, and what of the vault's and the run's waits beside it.
struct SetAsideStep {
    std::wstring path;     // Canonical.
    std::wstring aside;    // What lay at the path: a vault file's local copy, or a file of nobody's. Empty for none.
    std::wstring written;  // The output, while the vault's local copy is back at the path. Empty for none.
    long removed_id = 0;   // The vault file that is being removed to make way for the output.
    // The vault's file at the path is checked out, or was added, for the run's check-in; the output is its local copy.
    bool checked_out = false;
    bool held = false;  // What lies at the path is read-only against a save that the run refused.
    // When what lies at the path was last written before it was held, so that a later run lets go of that file alone.
    // Unknown in a record that did not tell it.
    std::optional<base::FileTime> held_written;

    // A hold, and nothing else, also in a record that did not tell holds apart.
    bool IsHoldAlone() const { return aside.empty() && written.empty() && removed_id == 0 && !checked_out; }
};

// The steps of one run, in a file of its own in the per-user application data, under a folder for the vault.
// The file is replaced whole, so that it holds either the record before a change or the one after it.
class UnfinishedSteps {
public:
    // Starts the record of a run on the vault of that name and root. Steps that are still recorded are forgotten.
    void Begin(const std::wstring& vault_name, const std::wstring& vault_root);

    // Records the step before it is taken. A record that cannot be written is thrown, and the step must not follow.
    void Set(const SetAsideStep& step);
    // The vault's files at the paths are checked out for the run's check-in, whatever else of their steps waits.
    void SetCheckedOut(const std::vector<std::wstring>& paths);
    // The step is over: nothing of it waits anywhere. A hold at the path is no part of it, and stays until let go.
    void Clear(const std::wstring& path);
    // What lies at the path, last written at `written`, is made read-only, and then writable again; the hold and a
    // step at the path come and go apart. Hold throws when the record cannot be written, and has the hold all the
    // same, as the run does.
    void Hold(const std::wstring& path, std::optional<base::FileTime> written);
    void LetGo(const std::wstring& path);
    bool IsHeld(const std::wstring& path) const;
    // The check-in has come, or the run has told of each file that it left checked out.
    void ForgetCheckOuts();

    // The records that runs which have ended without finishing left on the vault, each now this run's alone.
    struct LeftOver {
        std::wstring file;
        std::vector<SetAsideStep> steps;
        std::wstring ended_run_file;  // Where the run that ended left it.
        HRESULT unread = S_OK;        // Why the record could not be read, which leaves its steps unknown.
    };
    std::vector<LeftOver> TakeOver() const;
    // All of its steps are over.
    static void Forget(const LeftOver& left_over);
    // Some could not be finished.
    static void GiveBack(const LeftOver& left_over);

private:
    std::vector<SetAsideStep>::iterator Known(const std::wstring& path);
    void Write() const;

    std::wstring folder_;
    std::wstring earlier_folder_;  // Of records written while the vault was known by its root's spelling alone.
    std::wstring file_;
    std::vector<SetAsideStep> steps_;
};
