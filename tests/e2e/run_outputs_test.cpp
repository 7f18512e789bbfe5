// Runs that reach their end, and what they leave in the vault and tell the task.
#include "common/error_text.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"
#include "tests/support/path_forms.h"

namespace {

using RunOutputs = RunFixture;
using Steps = std::vector<sandbox::Progress>;

// The status text of a run that returns S_OK yet failed, where the reason itself stands in the
// log. Without a log the status has to carry the reason.
constexpr wchar_t kSeeLog[] = L"Task finished with errors. Please see the log-file for more details.";

TEST_F(RunOutputs, AreAddedFilledReferencedAndCheckedIn) {
    UseBuiltDll();
    vault.Put({.path = L"a.kvpprt", .version = 3, .configurations = {L"@"}, .card = {{L"@", {{L"Project", L"P-17"}}}}});
    instance.variables[vars::kFileCardData] = L"Project;100;Project\n";
    instance.variables[vars::kRefToSource] = true;
    // The two odd versions come out differently in the result checked at the end: -1 is reported
    // as version 2 of b.kvpprt, while 0 is reported as 0.
    selection[1].version = -1;
    selection[2].version = 0;
    std::optional<base::RegistryValue> entry_during_run;
    // Each progress report overwrites the value, so what is compared after the run is the entry as
    // it stood at the last report.
    instance.on_progress = [&](const auto&) { entry_during_run = startup_entry.Get(); };

    ExpectDone();
    EXPECT_EQ(CheckedIn(), all_outputs);
    EXPECT_EQ(CardText(all_outputs[0], L"Project"), L"P-17");
    for (size_t i = 0; i < all_outputs.size(); ++i) {
        EXPECT_EQ(vault.FileAt(all_outputs[i]).references.at(0).path, selection[i].path);
        EXPECT_TRUE(base::Contains(*instance.Text(vars::kOutputList), Local(all_outputs[i])));
        EXPECT_TRUE(base::Contains(*instance.Text(vars::kSelectionList), Local(selection[i].path)));
    }
    EXPECT_EQ(entry_during_run, base::RegistryValue::Text(L""));
    EXPECT_EQ(journal.starts.size(), 1u);
    // The total is one step per selected file and one for adding the outputs, here 3 + 1 = 4. The
    // step number counts what is finished, so the first file is reported at 0 and the closing
    // report has 4 of 4 with no text.
    EXPECT_EQ(instance.progress, (Steps{{0, 4, Local(L"a.kvpprt")},
                                        {1, 4, Local(L"b.kvpprt")},
                                        {2, 4, Local(L"c.kvpprt")},
                                        {3, 4, L"Adding files to vault..."},
                                        {4, 4, L""}}));

    // Ids are turned back into paths, since the status holds only ids and versions. The order
    // matters: the outputs come first, each new at version 1, then the sources in the order of the
    // selection.
    Texts reported;
    for (const TaskResultRecord& file : LastStatus().files) {
        reported.push_back(vault.FileOf(file.document_id, file.folder_id).path + base::Format(L" %d", file.version));
    }
    EXPECT_EQ(reported, (Texts{L"a.kvpprt.pdf 1", L"b.kvpprt.pdf 1", L"c.kvpprt.pdf 1", L"a.kvpprt 3", L"b.kvpprt 2",
                               L"c.kvpprt 0"}));
}

TEST_F(RunOutputs, BecomeANewVersionOrReplaceTheOldFile) {
    UseBuiltDll();
    selection.resize(1);
    const long old_id = vault.Put({.path = all_outputs[0], .version = 4, .content = "old"}).id;

    ExpectDone();
    // The same id with version 5 after 4 shows that the file lives on and keeps its history.
    EXPECT_EQ(vault.FileAt(all_outputs[0]).id, old_id);
    EXPECT_EQ(vault.FileAt(all_outputs[0]).version, 5);
    EXPECT_NE(vault.FileAt(all_outputs[0]).content, "old");

    instance.variables[vars::kReplaceOutput] = true;
    ExpectDone();
    // Replacing gives another id and starts again at version 1, so the earlier versions do not
    // carry over.
    EXPECT_NE(vault.FileAt(all_outputs[0]).id, old_id);
    EXPECT_EQ(vault.FileAt(all_outputs[0]).version, 1);
    EXPECT_EQ(CheckedIn(), Texts{all_outputs[0]});
}

// Only a setting that says so removes the vault's file: one that is absent or cannot be read makes a new version.
TEST_F(RunOutputs, ReplaceTheOldFileOnlyWhenTheTaskSaysSo) {
    UseBuiltDll();
    selection.resize(1);
    vault.Put({.path = all_outputs[0], .version = 4, .content = "old"});
    // The cases share one vault file, and each starts from what the one before it left. The six
    // that do not replace take it from version 4 to 10; each of the three that do leaves a new
    // file at version 1.
    const std::pair<std::optional<com::Variant>, bool> cases[] = {
        {std::nullopt, false}, {false, false}, {L" False ", false}, {L"yes", false}, {L"", false},
        {L"0,5", false},       {true, true},   {L" True ", true},   {L"1", true},
    };
    for (const auto& [stored, replaces] : cases) {
        SCOPED_TRACE(stored ? testing::PrintToString(com::ToText(*stored)) : "absent");
        // Erased first, so that the absent case does not see the value of an earlier run.
        instance.variables.erase(vars::kReplaceOutput);
        if (stored) instance.variables[vars::kReplaceOutput] = *stored;
        // A copy, not a reference: the run changes or removes this file, and the old id and
        // version are needed afterwards.
        const sandbox::File before = vault.FileAt(all_outputs[0]);
        ExpectDone();
        const sandbox::File& after = vault.FileAt(all_outputs[0]);
        EXPECT_EQ(after.id != before.id, replaces);
        EXPECT_EQ(after.version, replaces ? 1 : before.version + 1);
    }
}

// The vault's file at an output's path stays as it was, with its versions, until the output can take its place. The
// rights are denied one after the other, the change right first: without the add right nothing gets that far.
TEST_F(RunOutputs, TakeTheirPredecessorsPlaceOnlyOnceTheyAreIn) {
    UseBuiltDll();
    selection.resize(1);
    const long old_id = vault.Put({.path = all_outputs[0], .version = 4, .content = "old"}).id;
    const struct {
        bool replaces;
        bool save_fails;
        std::optional<sandbox::Right> denied;
        const wchar_t* logged;
    } cases[] = {
        {true, true, std::nullopt, L"The output file '%s' was not saved."},
        {false, true, std::nullopt, L"The output file '%s' was not saved."},
        {true, false, sandbox::Right::kChange, L"The output file '%s' could not replace the vault's file."},
        {false, false, sandbox::Right::kChange,
         L"The output file '%s' could not become the next version of the vault's file."},
        {true, false, sandbox::Right::kAdd, L"The vault did not take the output file '%s'."},
    };
    for (const auto& [replaces, save_fails, denied, logged] : cases) {
        SCOPED_TRACE(testing::Message() << replaces << save_fails << logged);
        instance.variables[vars::kReplaceOutput] = replaces;
        behaviour.faults.clear();
        if (save_fails) behaviour.faults.push_back({L"save", 1, Fail});
        if (denied) vault.Deny(*denied, all_outputs[0]);
        // The log may already hold entries of earlier cases. Its size before the run marks where
        // this run's entries begin, so an old entry cannot satisfy the check; it is 0 while there
        // is no log yet.
        const size_t logged_before = vault.FindFile(LogFile()) ? vault.FileAt(LogFile()).content.size() : 0;

        // An output that fails does not fail the call: the run returns S_OK and only the status
        // tells of the failure.
        EXPECT_EQ(Run(), S_OK);
        ExpectFailed(S_OK, kSeeLog);
        const sandbox::File& kept = vault.FileAt(all_outputs[0]);
        // The id rules out a replacement and the version rules out a new version, so both are
        // needed.
        EXPECT_EQ(kept.id, old_id);
        EXPECT_EQ(kept.version, 4);
        EXPECT_FALSE(kept.checked_out);
        // The local copy must be back as well, not just the file in the vault.
        EXPECT_EQ(base::ReadBytes(Local(all_outputs[0])), "old");
        const std::wstring entry =
            base::Format(logged, Local(all_outputs[0])) + L" The vault's file at that path stays as it was.";
        const std::string logged_now = vault.FileAt(LogFile()).content.substr(logged_before);
        EXPECT_TRUE(base::Contains(base::Widen(logged_now, CP_ACP), entry)) << logged_now;
        // The full list shows that nothing set aside or half written is left beside the files.
        EXPECT_EQ(FilesBelow(vault.Root()), (Texts{LogFile(), L"a.kvpprt", all_outputs[0], L"b.kvpprt", L"c.kvpprt"}));
    }
}

// A file that the vault does not hold is put back when nothing was saved in its place, and goes when something was.
TEST_F(RunOutputs, PutBackWhatLayAtTheirPathWhenNothingWasSaved) {
    UseBuiltDll();
    selection.resize(1);
    // With no log to check in, the vault has nothing to take from the failed run.
    instance.variables.erase(vars::kErrorLogPath);
    WriteLocal(all_outputs[0], "someone's");
    behaviour.faults = {{L"save", 1, Fail}};
    Run();
    EXPECT_EQ(LastStatus().state, TaskFailed);
    EXPECT_EQ(base::ReadBytes(Local(all_outputs[0])), "someone's");
    EXPECT_FALSE(vault.FindFile(all_outputs[0]));

    behaviour.faults.clear();
    ExpectDone();
    EXPECT_NE(vault.FileAt(all_outputs[0]).content, "someone's");
    EXPECT_EQ(base::ReadBytes(Local(all_outputs[0])), vault.FileAt(all_outputs[0]).content);
}

TEST_F(RunOutputs, AreOwedOnlyByAConvertTask) {
    selection = {{L"a.kvpprt", L"", -1}};
    // The placeholders stand in a comment line, so they leave the macro's work alone, and the
    // journal shows what they became: 2 and True.
    instance.variables[vars::kScript] = L"' <Version> <Supported_2018KV>\n" + std::wstring(kIdleMacro);

    instance.variables.erase(vars::kType);
    ExpectDone();
    EXPECT_NE(journal.macros.at(0).find("' 2 True"), std::string::npos);
    EXPECT_EQ(instance.progress.size(), 3u);
    EXPECT_FALSE(instance.Text(vars::kSelectionList));

    instance.variables[vars::kType] = 2;
    ExpectDone();
    // One file makes one step here: a task of type 2 has no step for adding outputs, and no output
    // list is written.
    EXPECT_EQ(instance.progress, (Steps{{0, 1, Local(L"a.kvpprt")}, {1, 1, L""}}));
    EXPECT_TRUE(instance.Text(vars::kSelectionList));
    EXPECT_FALSE(instance.Text(vars::kOutputList));

    // The same idle macro now fails the task, because type 1 must produce a file.
    instance.variables[vars::kType] = 1;
    EXPECT_EQ(Run(), S_OK);
    ExpectFailed(S_OK, L"No file converted.");
}

TEST_F(RunOutputs, ThatTheVaultRefusesFailTheRunWithOrWithoutALog) {
    selection.resize(1);
    // Only the first commit fails. The log is added by a later one, so it still reaches the vault
    // and is the one file in the result.
    vault.calls.Fail({.at = "IArxBatchAdd::Commit", .call = 1, .result = E_ABORT});
    EXPECT_EQ(Run(), S_OK);
    ExpectFailed(S_OK, kSeeLog);
    EXPECT_EQ(CheckedIn(), Texts{LogFile()});
    EXPECT_EQ(LastStatus().files.at(0).document_id, vault.FileAt(LogFile()).id);

    // With no log to point to, the status gives the reason and the run returns the error itself.
    instance.variables.erase(vars::kErrorLogPath);
    vault.calls.Fail({.at = "IArxBatchCheckIn::Run", .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, L"Adding the output files to the vault failed: " + ErrorText(E_ABORT));
}

TEST_F(RunOutputs, ThatAnEventHandlerMissedFailTheRunButNotTheOtherFiles) {
    behaviour.faults = {{L"GetFirstDocument", 1, Fail, E_ABORT}};
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, L"Following the application's saves failed: " + ErrorText(E_ABORT));
    // Only the output of the first file is missing; the failure neither stops the run nor keeps
    // the later outputs out.
    EXPECT_EQ(CheckedIn(), (Texts{LogFile(), all_outputs[1], all_outputs[2]}));
}

TEST_F(RunOutputs, AListThatCannotBeWrittenDoesNotKeepTheLogCheckedOut) {
    selection.resize(1);
    // The log is already in the vault, so the run has to check it out to write to it, and must
    // check it in again although writing the list fails.
    vault.Put({.path = LogFile()});
    vault.calls.Fail({.at = "IArxTaskInstance::WriteValue", .result = E_ABORT, .subject = vars::kOutputList});
    EXPECT_EQ(Run(), E_ABORT);
    EXPECT_EQ(vault.calls.Subjects("IArxFile::CheckOut"), Texts{LogFile()});
    EXPECT_EQ(CheckedIn(), (Texts{LogFile(), all_outputs[0]}));
    EXPECT_TRUE(instance.Text(vars::kSelectionList));
}

// A file that the command names by its short names, or through a second mapping of the vault's folder, is opened and
// named as the vault names it: its output is named after its long name, beside it.
TEST_F(RunOutputs, OfAFileNamedInAnotherSpellingAreNamedAsTheVaultNamesIt) {
    UseBuiltDll();
    const std::wstring path = L"Long Folder Name\\Long Part.kvpprt";
    vault.Put({.path = path});
    for (const std::wstring& spelling :
         {ShortPath(Local(path)), ShortPath(Local(L"Long Folder Name")) + L"\\LONG PART.kvpprt",
          ThroughSecondDrive(Local(path))}) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        // If the spelling already compared equal to the long path, the case would prove nothing.
        ASSERT_FALSE(base::IsSamePath(spelling, Local(path)));
        selection = {{.path = path, .spelling = spelling}};
        ExpectDone();
        EXPECT_EQ(CheckedIn(), (Texts{L"Long Folder Name\\Long Part.kvpprt.pdf"}));
        ASSERT_EQ(journal.saves.size(), 1u);
        EXPECT_EQ(journal.saves[0].source, Local(path));
        // Removed so that the next spelling starts without an output in the vault and adds its
        // own.
        vault.Remove(vault.FileAt(L"Long Folder Name\\Long Part.kvpprt.pdf").id, true);
    }
}

}  // namespace
