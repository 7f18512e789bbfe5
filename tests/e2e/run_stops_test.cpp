// Runs that the user, or the task's own settings, bring to a stop.
#include "common/error_text.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"
#include "tests/support/path_forms.h"
#include "tests/support/temp_folder.h"

namespace {

class RunStops : public RunFixture {
protected:
    // The state is read once before the files are listed, and then before each.
    void BeforeSecondFile(std::initializer_list<ArxTaskState> states) {
        instance.coming_states = {TaskRunning, TaskRunning};
        instance.coming_states.insert(instance.coming_states.end(), states);
    }

    std::vector<ArxTaskState> StatesSet() const {
        std::vector<ArxTaskState> states;
        for (const sandbox::Status& status : instance.statuses) states.push_back(status.state);
        return states;
    }
};

TEST_F(RunStops, ACancelKeepsWhatWasDone) {
    UseBuiltDll();
    BeforeSecondFile({TaskCancelled});
    EXPECT_EQ(Run(), S_FALSE);
    EXPECT_TRUE(cancel_flag);
    EXPECT_TRUE(instance.statuses.empty());
    EXPECT_EQ(CheckedIn(), Texts{all_outputs[0]});
}

TEST_F(RunStops, ACancelAtOnceLeavesTheLaunchsListAndAnEarlierLogAlone) {
    vault.Put({.path = LogFile()});
    instance.variables[vars::kSelectionList] = L"as launched";
    instance.coming_states = {TaskCancelled};
    EXPECT_EQ(Run(), S_FALSE);
    EXPECT_TRUE(journal.starts.empty());
    EXPECT_EQ(instance.Text(vars::kSelectionList), L"as launched");
}

TEST_F(RunStops, ASuspendedRunWaitsForResumeOrCancel) {
    BeforeSecondFile({TaskSuspendRequested, TaskSuspended, TaskCancelled});
    EXPECT_EQ(Run(), S_FALSE);
    EXPECT_EQ(StatesSet(), std::vector{TaskSuspended});
    EXPECT_EQ(CheckedIn(), Texts{all_outputs[0]});

    BeforeSecondFile({TaskSuspendRequested, TaskSuspended, TaskSuspended, TaskResumeRequested});
    ExpectDone();
    EXPECT_EQ(StatesSet(), (std::vector{TaskSuspended, TaskRunning, TaskDone}));
    EXPECT_EQ(CheckedIn(), all_outputs);
}

TEST_F(RunStops, WithoutFilesOrAScriptNothingIsStarted) {
    selection.clear();
    EXPECT_EQ(Run(), S_FALSE);
    EXPECT_TRUE(cancel_flag);
    ExpectFailed(S_FALSE, L"No file selected.");
    EXPECT_TRUE(journal.starts.empty());

    selection = {{L"a.kvpprt"}};
    instance.variables.erase(vars::kScript);
    EXPECT_EQ(Run(), E_UNEXPECTED);
    ExpectFailed(E_UNEXPECTED, L"The task has no macro: give it one in the task's set-up.");
    EXPECT_TRUE(journal.starts.empty());
}

// A drawing, which needs neither map nor theme, and then a part.
class RunFormatFiles : public RunFixture {
protected:
    static constexpr wchar_t kDrawingOutput[] = L"d.kvpdrw.pdf";
    static constexpr wchar_t kMap[] = L"Maps\\layers.map";

    RunFormatFiles() {
        vault.Put({.path = L"d.kvpdrw"});
        selection = {{L"d.kvpdrw"}, {L"a.kvpprt"}};
        instance.variables[vars::kFileFormat] = L"dwg format (*.dwg)";
        instance.variables[vars::kMapFilePath] = L"<VaultPath>\\Maps\\layers.map";
    }

    // The drawing's output is in the vault all the same, and listed, and the progress is complete.
    void ExpectStoppedAtThePart(HRESULT code, const std::wstring& text) {
        EXPECT_EQ(Run(), code);
        ExpectFailed(code, text);
        EXPECT_EQ(journal.macros.size(), 1u);
        EXPECT_FALSE(vault.FileAt(kDrawingOutput).checked_out);
        EXPECT_TRUE(base::Contains(instance.Text(vars::kOutputList).value_or(L""), Local(kDrawingOutput)));
        EXPECT_TRUE(base::Contains(instance.Text(vars::kSelectionList).value_or(L""), Local(L"d.kvpdrw")));
        ASSERT_FALSE(instance.progress.empty());
        EXPECT_EQ(instance.progress.back().step, instance.progress.back().steps);
    }

    void ExpectRefused(const std::wstring& text, const std::wstring& path) {
        ExpectStoppedAtThePart(kArxNoPermission, text);
        const sandbox::File& log = vault.FileAt(LogFile());
        EXPECT_FALSE(log.checked_out);
        EXPECT_TRUE(base::Widen(log.content, CP_ACP).ends_with(text + L" '" + path + L"' \r\n")) << log.content;
    }
};

TEST_F(RunFormatFiles, ARefusedMapFileLosesNoReplacedOutput) {
    UseBuiltDll();
    vault.Put({.path = kMap});
    vault.Deny(sandbox::Right::kRead, L"Maps");
    vault.Put({.path = kDrawingOutput});
    instance.variables[vars::kReplaceOutput] = true;
    ExpectRefused(L"No Permission to access map file", Local(kMap));

    instance.variables[vars::kMapFilePath] = temp / L"missing.map";
    ExpectRefused(L"No Permission to access map file", temp / L"missing.map");

    // Out of the vault, where it is not found, even though a file lies there.
    base::WriteBytes(temp / L"outside.map", "layers");
    instance.variables[vars::kMapFilePath] = L"<VaultPath>\\..\\outside.map";
    ExpectRefused(L"No Permission to access map file", vault.Root() + L"\\..\\outside.map");

    // In the vault's folder, where the vault holds no file, even though one lies there.
    base::CreateFolders(Local(L"Stray"));
    base::WriteBytes(Local(L"Stray\\layers.map"), "layers");
    instance.variables[vars::kMapFilePath] = L"<VaultPath>\\Stray\\layers.map";
    ExpectRefused(L"No Permission to access map file", Local(L"Stray\\layers.map"));
}

TEST_F(RunFormatFiles, AMapFileIsFetchedFromTheVaultOrTheRunFails) {
    ExpectRefused(L"No Permission to access map file", Local(kMap));

    vault.Put({.path = kMap, .content = "layers"});
    base::RemoveFile(Local(kMap));
    vault.calls.Fail({.at = "IArxFile::FetchLocalCopy", .call = 1, .result = E_ABORT});
    ExpectStoppedAtThePart(E_ABORT, L"Can't get map file ");

    // The log of the failed runs would fail this one.
    instance.id = L"{5A17D0B0-0000-4000-8000-000000000002}";
    ExpectDone();
    EXPECT_EQ(base::ReadBytes(Local(kMap)), "layers");

    // However the path is spelt, the vault's file is the one that is fetched.
    instance.variables[vars::kMapFilePath] = L"\\\\.\\<VaultPath>/maps.\\LAYERS.map";
    base::RemoveFile(Local(kMap));
    ExpectDone();
    EXPECT_EQ(base::ReadBytes(Local(kMap)), "layers");

    // And through the short name of its folder.
    constexpr wchar_t kLongMap[] = L"Layer Maps\\layers.map";
    vault.Put({.path = kLongMap, .content = "long"});
    const std::wstring short_folder = base::FileName(ShortPath(Local(L"Layer Maps")));
    ASSERT_NE(short_folder, L"Layer Maps");
    instance.variables[vars::kMapFilePath] = L"<VaultPath>\\" + short_folder + L"\\LAYERS.MAP";
    base::RemoveFile(Local(kLongMap));
    ExpectDone();
    EXPECT_EQ(base::ReadBytes(Local(kLongMap)), "long");
}

// A map file of the vault given by a path of its folder, in any spelling, is the vault's: fetched where it may be read,
// refused where not. One beside the vault, that a path field stored as the placeholder and more of a name, is that
// folder's, as it was typed.
TEST_F(RunFormatFiles, AMapFileIsTheVaultsByAnySpellingAndOneBesideItIsNot) {
    vault.Put({.path = kMap, .content = "layers"});
    for (const std::wstring& spelling : {Local(kMap), base::ToLower(ThroughSecondDrive(Local(kMap)))}) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        instance.variables[vars::kMapFilePath] = spelling;
        base::RemoveFile(Local(kMap));
        ExpectDone();
        EXPECT_EQ(base::ReadBytes(Local(kMap)), "layers");
    }

    ASSERT_TRUE(base::CreateFolders(vault.Root() + L"2") && base::WriteBytes(vault.Root() + L"2\\My.map", "beside"));
    instance.variables[vars::kMapFilePath] = L"<VaultPath>2\\My.map";
    ExpectDone();

    vault.Deny(sandbox::Right::kRead, L"Maps");
    instance.variables[vars::kMapFilePath] = Local(kMap);
    ExpectRefused(L"No Permission to access map file", Local(kMap));
}

TEST_F(RunFormatFiles, AThemeMustBeSetAndReadable) {
    instance.variables[vars::kFileFormat] = L"3D PDF - MBD (*.pdf)";
    instance.variables[vars::kAsm3DPDFThemePath] = L"<VaultPath>\\Themes\\plain.theme";
    vault.Put({.path = L"Themes\\plain.theme"});
    vault.Deny(sandbox::Right::kSee, L"Themes");
    ExpectStoppedAtThePart(E_UNEXPECTED,
                           L"The task has no setting 'Part3DPDFThemePath': give it one in the task's set-up.");

    vault.Put({.path = L"e.kvpasm"});
    selection[1] = {L"e.kvpasm"};
    ExpectRefused(L"No Permission to access 3dPDF Theme Path", Local(L"Themes\\plain.theme"));

    // Without a format, no file is converted.
    instance.variables.erase(vars::kFileFormat);
    EXPECT_EQ(Run(), E_UNEXPECTED);
    ExpectFailed(E_UNEXPECTED, L"The task has no setting 'FileFormat': give it one in the task's set-up.");
    EXPECT_TRUE(journal.macros.empty());
}

}  // namespace
