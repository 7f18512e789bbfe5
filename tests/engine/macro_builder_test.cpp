/*
 * Checks the macro text that the builder makes from a script, the task's settings and a file's
 * data, and the error log it keeps. Prepare takes the vault, the task and the script, SetFile adds
 * one file, and Build gives the text; the log needs only Prepare. Several tests make a chosen
 * vault call fail, to see whether the failure reaches the caller or may be passed over.
 */
#include "engine/macro_builder.h"

#include "common/task_var_names.h"
#include "engine/output_pattern.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "tests/support/vault_fixture.h"

namespace {

class Macro : public VaultFixture {
protected:
    // The part of the macro that comes from the script.
    std::wstring Build(const std::wstring& script, const std::wstring& build_text = L"kv2020") {
        const std::wstring head =
            L"' Please look at at ui_MacroFileAuthorized if you modify this macro.\n' Start Task Customization\n";
        const std::wstring tail = L"\n' End Task Customization";
        // One builder serves all builds of a test, so Prepare has to take up settings that changed
        // since the last one.
        builder.Prepare(vault, instance, script);
        // The configuration's name holds a quote and something that looks like a placeholder: the
        // quote must be doubled inside a literal, and <Today> must stay as it is.
        builder.SetFile(VaultRoot::AsTheVaultGave(Local(file->path)), L"1\" <Today>", file->id, file->folder_id, 2);
        const std::wstring macro = builder.Build(build_text);
        EXPECT_TRUE(macro.starts_with(head) && macro.ends_with(tail)) << macro;
        return macro.substr(head.size(), macro.size() - head.size() - tail.size());
    }

    // Count is set for all configurations, under "@", and Title only for the one named 1". A test
    // may point this at another file before it calls Build.
    const sandbox::File* file =
        &vault.Put({.path = L"Parts\\Part.kvpprt",
                    .version = 2,
                    .revision = L"B",
                    .state = L"Approved",
                    .configurations = {L"", L"1\""},
                    .card = {{L"@", {{L"Count", 7}}}, {L"1\"", {{L"Title", L"a\n\"b\" <Path>"}}}}});
    MacroBuilder builder;
};

TEST_F(Macro, ExpandsVariables) {
    // Self holds markers of its own, which must arrive as plain text and not be expanded again.
    instance.variables = {{L"Text", L"a\"b"}, {L"Flag", true}, {L"Real", 1.5f}, {L"Self", L"[Text]{Note}"}};
    instance.card = {{L"Note", L"\"[Text]\r\n"}, {L"Title", L"by id"}, {L"1", L"by name"}};
    // The id has to be 1 for the cases below: {#1} looks up the variable with id 1, which is
    // Title, while {1} looks up one that is named "1".
    ASSERT_EQ(vault.DefineVariable(L"Title"), 1);
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"F \"[Text][Absent]{Absent}[Text]\", [Flag], [Real]", L"F \"a\"\"ba\"\"b\", True, 1.500000"},
        {L"\"{Note}\"", L"\"\"\"[Text]\"+vbLf+\"\""},
        {L"\"[Self][Text]\"", L"\"[Text]{Note}a\"\"b\""},
        {L"\"{#1}, {1}\"", L"\"by id, by name\""},
        {L"[[Flag]] {a{Title} ] } [Flag {Title", L"True] \"\" ] } [Flag {Title"},
    };
    // Inside quotes, a quote in a value is doubled and a line break leaves the literal: the Note
    // ends in "+vbLf+". An absent name gives nothing, and a bracket without its partner stays.
    for (const auto& [script, macro] : cases) EXPECT_EQ(Build(script), macro);
}

TEST_F(Macro, ReplacesPlaceholdersInsideSettingsButNeverInsideWhatTheyBring) {
    // The setting's own placeholders are expanded, so [OutputPath2] ends as the file's folder and
    // revision, Parts\B. Names are matched by case: <filepath> stays.
    instance.variables = {{vars::kOutputPath2, L"<Path>\\<Revision>"}};
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"<Filepath>|<VaultPath>|<filepath>", Local(file->path) + L'|' + vault.Root() + L"|<filepath>"},
        {L"<TaskInstanceGuid> <Version> <WorkflowState>", instance.id + L" 2 Approved"},
        {L"[OutputPath2]", Local(L"Parts\\B")},
        {L"<SelCfgOrSheet>", L"1\"\" <Today>"},
    };
    for (const auto& [script, macro] : cases) EXPECT_EQ(Build(L'"' + script + L'"'), L'"' + macro + L'"');

    instance.variables.clear();
    // Without any settings the revision comes out empty, although the file has revision B.
    EXPECT_EQ(Build(L"\"<Revision>\""), L"\"\"");
}

// Each marker asks for at least its year: 2018 makes both True, 2017 only the first. An empty
// build text counts as too old for both.
TEST_F(Macro, TellsTheApplicationsYear) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"False False"}, {L"kv2016", L"False False"}, {L"kv2017", L"True False"}, {L"kv2018", L"True True"}};
    for (const auto& [build_text, macro] : cases) {
        EXPECT_EQ(Build(L"<Supported_2017KV> <Supported_2018KV>", build_text), macro);
    }
}

// A configuration without a value of its own has the one for all configurations.
TEST_F(Macro, FillsTheDictionaryOnlyWhereTheScriptAsks) {
    EXPECT_EQ(Build(L"<VarReplacerScript>"), L"");
    instance.variables = {{vars::kUsedVariables, L"Title,,Count"}, {L"Whole", L"<VarReplacerScript>"}};
    instance.card = {{L"Half", L"Script>"}};
    // Only the marker in the script itself is filled. The one that the setting Whole brings, and
    // the one that forms when the card's Half is joined to "<VarReplacer", remain text. The empty
    // name in "Title,,Count" is dropped, and Title is empty for the configuration "", where the
    // card has no value.
    EXPECT_EQ(Build(L"<VarReplacerScript>x = \"[Whole] <VarReplacer{Half}\""),
              L"varDictionary.Add \"\", CreateObject(\"Scripting.Dictionary\") \r\n"
              L"varDictionary(\"\").Add \"Title\", \"\" \r\n"
              L"varDictionary(\"\").Add \"Count\", \"7\" \r\n"
              L"varDictionary.Add \"1\"\"\", CreateObject(\"Scripting.Dictionary\") \r\n"
              L"varDictionary(\"1\"\"\").Add \"Title\", \"a\"+vbLf+\"\"\"b\"\" <Path>\" \r\n"
              L"varDictionary(\"1\"\"\").Add \"Count\", \"7\" \r\n"
              L"x = \"<VarReplacerScript> <VarReplacerScript>\"");
}

// The list is split at its commas, but a name may hold a comma itself, which shows only where a
// path has it between percent signs. "Part,Part,No" with %Part,No% gives Part, then Part,No, then
// No, each once. %B,A% adds nothing to "A,B", as the list does not hold those names in that order.
TEST(UsedVariables, ReadAsBeforeAndFindTheNamesThatHoldCommas) {
    const struct {
        const wchar_t* list;
        std::vector<std::wstring> paths;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"", {L"%%"}, {}},
        {L"Title,,Count", {L"%Title%", L""}, {L"Title", L"Count"}},
        {L"A,B", {L"%A%%B%", L"%B,A%"}, {L"A", L"B"}},
        {L"Part,Part,No", {L"%Part,No%\\%Part%", L""}, {L"Part", L"Part,No", L"No"}},
        {L"Part,No,Size", {L"", L"%Part,No,Size%"}, {L"Part", L"Part,No,Size", L"No", L"Size"}},
        {L"Note,,B", {L"%Note,%", L"%,B%"}, {L"Note", L"Note,", L",B", L"B"}},
    };
    for (const auto& [list, paths, names] : cases) EXPECT_EQ(UsedVariableNames(list, paths), names) << list;
}

TEST_F(Macro, NoFailingCallLeavesAValueOutUnnoticed) {
    instance.variables = {{vars::kUsedVariables, L"Title"}, {vars::kOutputPath, L"<WorkflowState>"}};
    const auto build = [&] { Build(L"<VarReplacerScript> \"[OutputPath] {Note}\""); };
    // The first build goes through undisturbed and records which vault calls are made.
    build();
    std::map<std::string, int> seen;
    // The recorded calls are copied, since the loop clears the record. Each round fails one of
    // them: for the second call of an operation, seen gives 2, so the first one passes and the
    // second fails. The build has to end with that failure instead of a macro that lacks a value.
    for (const sandbox::Call& call : std::vector(vault.calls.All())) {
        const std::string operation(call.operation);
        vault.calls.Clear();
        vault.calls.Fail({.at = operation, .call = ++seen[operation]});
        EXPECT_EQ(com::Attempt(build), E_FAIL) << operation;
    }
}

TEST_F(Macro, AForeignFileNeedsNoConfigurations) {
    instance.variables = {{vars::kUsedVariables, L"Title"}};
    file = &vault.Put({.path = L"Bought.step", .version = 2});
    // This call would fail if it were made, yet the build must succeed and leave the marker's
    // place empty.
    vault.calls.Fail({.at = "IArxFile::GetConfigurationNames"});
    EXPECT_EQ(Build(L"<VarReplacerScript>"), L"");
}

// The id and the folder are set before Prepare, because the log's path is made from both: the
// folder of the setting, then the id with .log.
class ErrorLog : public VaultFixture {
protected:
    ErrorLog() {
        instance.id = L"{A1}";
        instance.variables = {{vars::kErrorLogPath, L"\\Logs\\Convert\\"}};
        builder.Prepare(vault, instance, L"");
    }

    const std::wstring path = Local(L"Logs\\Convert\\{A1}.log");
    MacroBuilder builder;
};

TEST_F(ErrorLog, LiesUnderTheRootUnlessItsFolderIsAbsolute) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", vault.Root()},
        {L"Logs\\..\\Other", Local(L"Logs\\Other")},
        {L"\\..\\..\\Logs\\To: PDF?\\.", Local(L"Logs\\To PDF")},
        {L"D:\\Logs", L"D:\\Logs"},
        {L"\\D:\\Logs\\..\\Other", L"D:\\Other"},
        {L"\\\\server\\logs", L"\\\\server\\logs"},
        {L"Logs.\\To PDF \\CONIN$", Local(L"Logs\\To PDF\\_CONIN$")},
        {L"D:\\Logs. \\Convert.", L"D:\\Logs\\Convert"},
        {L"\\\\?\\D:\\Logs\\<Version>", L"D:\\Logs\\Version"},
        {L"\\\\.\\D:\\Logs\\NUL", L"D:\\Logs\\_NUL"},
        {L"\\\\?\\UNC\\server\\logs\\a|b", L"\\\\server\\logs\\ab"},
        {L"//server/logs/To PDF ", L"\\\\server\\logs\\To PDF"},
        {L"D:\\Logs\\CON", L"D:\\Logs\\_CON"},
        {L"\\\\?\\D:\\Logs\\LPT1 \\Convert", L"D:\\Logs\\_LPT1\\Convert"},
        {L"\\\\server\\logs\\nul.", L"\\\\server\\logs\\_nul"},
        {std::wstring(300, L'a'), Local(std::wstring(300, L'a'))},
    };
    for (const auto& [setting, folder] : cases) {
        instance.variables[vars::kErrorLogPath] = setting;
        builder.Prepare(vault, instance, L"[ErrorLogPath]");
        EXPECT_EQ(builder.GetLogPath(), folder + L"\\{A1}.log") << setting;
    }
}

// A character that the code page lacks becomes a question mark, and a bare line feed becomes a
// full line end. When the vault can't give its texts, the entry is still written, with the number
// of the error and an empty description.
TEST_F(ErrorLog, EntriesFollowEachOtherWholeWithOrWithoutTheVaultsTexts) {
    EXPECT_TRUE(builder.LogError(E_FAIL, L"a\u4E2Db\nc"));
    vault.calls.Fail({.at = "IArxVault::GetErrorTexts"});
    EXPECT_TRUE(builder.LogError(E_ABORT, L"d"));
    EXPECT_EQ(base::ReadBytes(path),
              "An error occured: a?b\r\nc\r\n\tE_FAIL\r\n\tAn unspecified error occurred.\r\n"
              "An error occured: d\r\n\t0x80004004\r\n\t\r\n");
}

TEST_F(ErrorLog, TellsWhenNothingWasWritten) {
    // A folder with the log's own name keeps the file from being opened, so LogError has to return
    // false and not throw.
    base::CreateFolders(path);
    EXPECT_FALSE(builder.LogError(E_FAIL, L"A folder is in the way"));
    // Without the setting there is no log path at all, and logging reports that too.
    instance.variables.clear();
    builder.Prepare(vault, instance, L"");
    EXPECT_EQ(builder.GetLogPath(), L"");
    EXPECT_FALSE(builder.LogError(E_FAIL, L"There is no log"));
}

TEST_F(ErrorLog, ARunThatFailsToPrepareNeverUsesTheLogOfTheRunBefore) {
    instance.id = L"{A2}";
    const auto prepare = [&] { builder.Prepare(vault, instance, L"{Note}"); };
    vault.calls.Fail({.at = "IArxTaskInstance::GetCardValue"});
    // The card is read after the log's path is set, so this failure can still be logged, under the
    // new id and not in {A1}.log.
    EXPECT_EQ(com::Attempt(prepare), E_FAIL);
    EXPECT_EQ(base::FileName(builder.GetLogPath()), L"{A2}.log");

    vault.calls.Fail({.at = "IArxVault::GetRootPath"});
    // Without the root no path can be made. It has to be empty then, not the one left from the
    // Prepare before.
    EXPECT_EQ(com::Attempt(prepare), E_FAIL);
    EXPECT_EQ(builder.GetLogPath(), L"");
}

}  // namespace
