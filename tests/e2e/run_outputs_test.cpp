// Runs that reach their end, and what they leave in the vault and tell the task.
#include "common/error_text.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"

namespace {

using RunOutputs = RunFixture;
using Steps = std::vector<sandbox::Progress>;

constexpr wchar_t kSeeLog[] = L"Task finished with errors. Please see the log-file for more details.";

TEST_F(RunOutputs, AreAddedFilledReferencedAndCheckedIn) {
    UseBuiltDll();
    vault.Put({.path = L"a.kvpprt", .version = 3, .configurations = {L"@"}, .card = {{L"@", {{L"Project", L"P-17"}}}}});
    instance.variables[vars::kFileCardData] = L"Project;100;Project\n";
    instance.variables[vars::kRefToSource] = true;
    selection[1].version = -1;
    selection[2].version = 0;
    std::optional<base::RegistryValue> entry_during_run;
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
    EXPECT_EQ(instance.progress, (Steps{{0, 4, Local(L"a.kvpprt")},
                                        {1, 4, Local(L"b.kvpprt")},
                                        {2, 4, Local(L"c.kvpprt")},
                                        {3, 4, L"Adding files to vault..."},
                                        {4, 4, L""}}));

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
    EXPECT_EQ(vault.FileAt(all_outputs[0]).id, old_id);
    EXPECT_EQ(vault.FileAt(all_outputs[0]).version, 5);
    EXPECT_NE(vault.FileAt(all_outputs[0]).content, "old");

    instance.variables[vars::kReplaceOutput] = true;
    ExpectDone();
    EXPECT_NE(vault.FileAt(all_outputs[0]).id, old_id);
    EXPECT_EQ(vault.FileAt(all_outputs[0]).version, 1);
    EXPECT_EQ(CheckedIn(), Texts{all_outputs[0]});
}

TEST_F(RunOutputs, AreOwedOnlyByAConvertTask) {
    selection = {{L"a.kvpprt", L"", -1}};
    instance.variables[vars::kScript] = L"' <Version> <Supported_2018KV>\n" + std::wstring(kIdleMacro);

    instance.variables.erase(vars::kType);
    ExpectDone();
    EXPECT_NE(journal.macros.at(0).find("' 2 True"), std::string::npos);
    EXPECT_EQ(instance.progress.size(), 3u);
    EXPECT_FALSE(instance.Text(vars::kSelectionList));

    instance.variables[vars::kType] = 2;
    ExpectDone();
    EXPECT_EQ(instance.progress, (Steps{{0, 1, Local(L"a.kvpprt")}, {1, 1, L""}}));
    EXPECT_TRUE(instance.Text(vars::kSelectionList));
    EXPECT_FALSE(instance.Text(vars::kOutputList));

    instance.variables[vars::kType] = 1;
    EXPECT_EQ(Run(), S_OK);
    ExpectFailed(S_OK, L"No file converted.");
}

TEST_F(RunOutputs, ThatTheVaultRefusesFailTheRunWithOrWithoutALog) {
    selection.resize(1);
    vault.calls.Fail({.at = "IArxBatchAdd::Commit", .call = 1, .result = E_ABORT});
    EXPECT_EQ(Run(), S_OK);
    ExpectFailed(S_OK, kSeeLog);
    EXPECT_EQ(CheckedIn(), Texts{LogFile()});
    EXPECT_EQ(LastStatus().files.at(0).document_id, vault.FileAt(LogFile()).id);

    instance.variables.erase(vars::kErrorLogPath);
    vault.calls.Fail({.at = "IArxBatchCheckIn::Run", .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, ErrorText(E_ABORT));
}

TEST_F(RunOutputs, ThatAnEventHandlerMissedFailTheRunButNotTheOtherFiles) {
    behaviour.faults = {{L"GetFirstDocument", 1, Fail, E_ABORT}};
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, ErrorText(E_ABORT));
    EXPECT_EQ(CheckedIn(), (Texts{LogFile(), all_outputs[1], all_outputs[2]}));
}

TEST_F(RunOutputs, AListThatCannotBeWrittenDoesNotKeepTheLogCheckedOut) {
    selection.resize(1);
    vault.Put({.path = LogFile()});
    vault.calls.Fail({.at = "IArxTaskInstance::WriteValue", .result = E_ABORT, .subject = vars::kOutputList});
    EXPECT_EQ(Run(), E_ABORT);
    EXPECT_EQ(vault.calls.Subjects("IArxFile::CheckOut"), Texts{LogFile()});
    EXPECT_EQ(CheckedIn(), (Texts{LogFile(), all_outputs[0]}));
    EXPECT_TRUE(instance.Text(vars::kSelectionList));
}

}  // namespace
