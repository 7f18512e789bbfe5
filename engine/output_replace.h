// What lies at an output's path while the output is made: it waits aside, and either goes back or makes way, a vault
// file by becoming the output's predecessor, checked out for a new version or removed for a new file.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "engine/failure_log.h"
#include "engine/output_batch.h"
#include "engine/output_path_notice.h"
#include "engine/output_table.h"
#include "engine/unfinished_steps.h"
#include "engine/vault_access.h"

inline constexpr wchar_t kPredecessorKeptText[] = L" The vault's file at that path stays as it was.";
inline constexpr wchar_t kLeftCheckedOutText[] = L"The file '%s' is left checked out.";

// The steps on the outputs of one table. It keeps nothing of its own: what it knows of an output is in the table, and
// what waits aside is in the run's record of steps, written before each step.
class OutputReplace {
public:
    // The vault may be missing until a step needs it.
    OutputReplace(OutputTable& table, UnfinishedSteps& steps, OutputPathNotices& notices, IArxVault* vault,
                  const VaultRoot& root, bool replace_outputs)
        : table_(table),
          steps_(steps),
          notices_(notices),
          vault_(vault),
          root_(root),
          replace_outputs_(replace_outputs) {}

    // What MakeWay was doing when it failed.
    enum class Step { kAskingTheVault, kCheckingOut, kSettingAside };

    // Sets aside what lies at the path of an output about to be saved, or checks out the source that it writes over.
    // `existing` is the vault's file at the path. A failure is thrown, and leaves the path as it was.
    void MakeWay(const std::wstring& canonical_path, const FileLookup& existing, bool is_source, Output& output,
                 TaskFileRecord& record, Step& step) const;

    // What a save that the run refused finds at its path.
    enum class Kept {
        kNothing,  // Nothing lies there: the save may make a new file.
        kAlready,  // What lies there is read-only, or a folder, of itself.
        kHeld,     // The run has made the file read-only, until it lets go.
        kNotHeld,  // The file could not be made read-only, and the save may write over it.
    };

    // Keeps the application from writing over the file at the path, for a save that the run refused. The record of
    // steps has the hold, apart from any step of the path's own, so that a later run lets the file be written again
    // should this one never end.
    Kept Hold(const std::wstring& path) const;
    bool IsHeld(const std::wstring& path) const { return steps_.IsHeld(path); }
    // Only a file that is still held is let go: one that was set aside since took its hold with it.
    void LetGo(const std::wstring& path) const;

    // What lay at the path of an output that was never written goes back; of one that was, it goes. A vault file stays
    // aside until the vault has taken its successor.
    void SettleUnwrittenOutputs(FailureLog& log);

    // Commits a batch of outputs and takes in the vault's answers. False when the vault took none of them, or took one
    // that it cannot then tell apart: the check-in is not to follow.
    bool CommitOutputs(VaultBatch& batch, FailureLog& log);

    // Once the new files are in, the vault files that outputs replace or follow make way.
    void TakeOverPredecessors(FailureLog& log);

    // The vault files whose successors did not get in stay as they were.
    void RestoreSetAside(FailureLog& log);

    // Puts back, or brings into the vault, what runs on the vault that never came to an end left aside, and logs what
    // it found and did.
    void FinishLeftOverSteps(FailureLog& log);

private:
    void TakeAnswer(const std::wstring& canonical_path, bool asked, const BatchAddResult& result, FailureLog& log);
    void KeepPredecessor(const std::wstring& canonical_path, Output& output, HRESULT reason, const wchar_t* text,
                         FailureLog& log);
    void PutBackWhatLayThere(const std::wstring& canonical_path, Output& output, FailureLog& log);
    std::wstring SetAsideRecorded(const std::wstring& canonical_path) const;
    HRESULT WithPredecessorInPlace(const std::wstring& canonical_path, Output& output, std::wstring& written,
                                   const std::function<void()>& step, const wchar_t* failure_text, FailureLog& log,
                                   bool keeps_predecessor_aside);
    static bool PutInPlace(const std::wstring& canonical_path, Output& output, const std::wstring& written);
    void AddNewVersion(const std::wstring& canonical_path, Output& output, FailureLog& log);
    bool RemovePredecessor(const std::wstring& canonical_path, Output& output, std::wstring& unplaced, FailureLog& log);
    void ReplacePredecessors(const std::vector<std::wstring>& paths, FailureLog& log);
    std::set<std::wstring, base::LessNoCase> AddReplacingOutputs(const std::vector<std::wstring>& paths,
                                                                 FailureLog& log);
    std::wstring PutBackRemovedContent(const std::wstring& canonical_path, Output& output, FailureLog& log);
    void FinishLeftOverStep(const SetAsideStep& step, FailureLog& log);
    void FinishLeftOverSetAside(const SetAsideStep& step, const SpeltPath& spelt, FailureLog& log);
    void LetGoLeftOverHold(const SetAsideStep& step, const SpeltPath& spelt, FailureLog& log);
    void CheckInLeftOver(const FileLookup& now, const SpeltPath& canonical_path, FailureLog& log);

    OutputTable& table_;
    UnfinishedSteps& steps_;
    OutputPathNotices& notices_;
    IArxVault* vault_;
    const VaultRoot& root_;
    bool replace_outputs_;
};
