// A save that the run refuses keeps the application from writing over what lies at its path, and only for that save:
// a later output may take the path, and nothing stays read-only after the run, however it ends.
#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/support/scenario.h"
#include "tests/support/small_macros.h"

namespace {

using nlohmann::json;

// The host ends at the look-up of the last flat pattern that an export into Out\Sub announces.
const nlohmann::json kEndsAtTheLastPattern{
    {"at", "IArxVault::FindFileByPath"}, {"subject", "Out\\Sub\\Zed - X.dxf"}, {"call", 1}, {"do", "die"}};

class HeldPaths : public ScenarioTest {
protected:
    HeldPaths() { options.with_setup = options.with_launch = options.with_details = false; }

    static json ScriptTask(const json& files, const std::wstring& statements) {
        json selection = json::array();
        for (const json& file : files) {
            if (file.at("path").get<std::string>().ends_with(".kvpprt")) selection.push_back(file.at("path"));
        }
        return {{"vault", {{"files", files}}},
                {"task",
                 {{"type", "script"},
                  {"variables", {{"ErrorLogPath", "Logs"}}},
                  {"script", base::Narrow(MacroWith(L"<Filepath>", statements), CP_UTF8)}}},
                {"selection", selection}};
    }

    // A Convert task whose script exports the part's flat patterns into each folder below the vault's root; with
    // `once`, only when the script has not run before.
    static json FlatPatternExports(const json& files, const std::vector<std::wstring>& folders, bool once) {
        std::wstring each_folder;
        for (const std::wstring& folder : folders)
            each_folder += (each_folder.empty() ? L"\"" : L", \"") + folder + L'"';
        std::wstring statements =
            LR"(place = Array(0#, 0#, 0#, 1#, 0#, 0#, 0#, 1#, 0#, 0#, 0#, 1#)
    For Each folder In Array()" +
            each_folder +
            LR"()
        For Each feature In doc.GetFeatureManager().GetFlatPatternFolder().GetFlatPatterns()
            feature.AddToSelection
        Next feature
        done = doc.ExportSheetMetal("<VaultPath>\" & folder & "\X.dxf", False, place, 1)
    Next folder)";
        if (once) {
            statements =
                LR"(Set files = CreateObject("Scripting.FileSystemObject")
    If Not files.FileExists("<VaultPath>\Out\Ran.txt") Then
        files.CreateTextFile("<VaultPath>\Out\Ran.txt").Close
        )" + statements +
                LR"(
    End If)";
        }
        json scenario = ScriptTask(files, statements);
        scenario["task"]["type"] = "convert";
        scenario["task"]["variables"].update({{"FileFormat", "DXF Format (*.dxf)"}, {"SheetMetalExportAs", 1}});
        return scenario;
    }

    bool IsReadOnly(const std::wstring& path) const {
        return GetFileAttributesW(play->vault.LocalPath(path).c_str()) & FILE_ATTRIBUTE_READONLY;
    }

    std::string Log() const { return report.at("log"); }
};

// The vault could not say what it holds at the path the first time; the second save there, its own user's source,
// is written in place and checked in.
TEST_F(HeldPaths, ALaterSaveAtAPathThatWasRefusedIsWritten) {
    const json files{{{"path", "P.kvpprt"}, {"checkedOut", true}}};
    const json faults{{{"at", "IArxVault::FindFileByPath"}, {"subject", "P.kvpprt"}, {"call", 1}, {"do", "fail"}}};
    Play(ScriptTask(files, L"Save \"<Filepath>\"\n    Save \"<Filepath>\"").dump(), json{{"faults", faults}}.dump());

    EXPECT_EQ(report.at("status"), 9) << report;
    const std::string told = base::Narrow(
        base::Format(L"A save of the output file '%s' was refused, because the vault could not tell what it holds at "
                     L"that path. What lay at that path stayed as it was for that save, and a later save there made "
                     L"the output.",
                     play->vault.LocalPath(L"P.kvpprt")),
        CP_UTF8);
    EXPECT_NE(Log().find(told), std::string::npos) << Log();
    EXPECT_EQ(Log().find("was not saved"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("neither saved nor added"), std::string::npos) << Log();
    const sandbox::File& source = play->vault.FileAt(L"P.kvpprt");
    EXPECT_EQ(source.version, 2);
    EXPECT_FALSE(source.checked_out);
    EXPECT_NE(source.content.find("\"source\""), std::string::npos) << source.content;
}

// A file of nobody's is held for a refused save, and let go when the next save is announced, before the task host
// ends at that save's look-up. The run that comes after, its macro finding that it ran before, saves nothing there.
TEST_F(HeldPaths, AreLetGoByTheRunAfterAHostThatEnded) {
    const json files{{{"path", "P.kvpprt"}}};
    const std::wstring statements =
        LR"(Set files = CreateObject("Scripting.FileSystemObject")
    If Not files.FileExists("<VaultPath>\Out\Ran.txt") Then
        files.CreateTextFile("<VaultPath>\Out\Ran.txt").Close
        Save "<VaultPath>\Out\Stray.pdf"
        Save "<VaultPath>\Out\Other.pdf"
    End If)";
    const json faults{{{"at", "IArxVault::FindFileByPath"}, {"subject", "Out\\Stray.pdf"}, {"call", 1}, {"do", "fail"}},
                      {{"at", "IArxVault::FindFileByPath"}, {"subject", "Out\\Other.pdf"}, {"call", 1}, {"do", "die"}}};
    options.before_run = [](sandbox::Play& stage) {
        base::CreateFolders(stage.vault.LocalPath(L"Out"));
        base::WriteBytes(stage.vault.LocalPath(L"Out\\Stray.pdf"), "stray");
    };
    Play(ScriptTask(files, statements).dump(), json{{"faults", faults}}.dump());

    ASSERT_TRUE(report.at("first").at("endedHost")) << report;
    EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(L"Out\\Stray.pdf")), "stray");
    EXPECT_FALSE(IsReadOnly(L"Out\\Stray.pdf"));
    EXPECT_EQ(FilesBelow(UnfinishedRunsFolder()), std::vector<std::wstring>()) << "a run left steps unfinished";
}

// Flat patterns whose names lead back out of the second export's folder are refused, and what lies where they would
// be written held for that save: the run's own new output of the first export, and a file of nobody's. The host ends
// before the save is over; the run after lets both be written again.
TEST_F(HeldPaths, OfAnOutputAndOfNobodysAreLetGoByTheRunAfterAHostThatEnded) {
    const json files{{{"path", "P.kvpprt"}, {"flatPatterns", {"Lid", "..\\Lid", "..\\Stray", "Zed"}}}};
    const json scenario = FlatPatternExports(files, {L"Out", L"Out\\Sub"}, /*once=*/true);
    const json faults = json::array({kEndsAtTheLastPattern});
    options.before_run = [](sandbox::Play& stage) {
        base::CreateFolders(stage.vault.LocalPath(L"Out\\Sub"));
        base::WriteBytes(stage.vault.LocalPath(L"Out\\Stray - X.dxf"), "stray");
    };
    Play(scenario.dump(), json{{"faults", faults}}.dump());

    ASSERT_TRUE(report.at("first").at("endedHost")) << report;
    ASSERT_TRUE(base::PathExists(play->vault.LocalPath(L"Out\\Lid - X.dxf")));
    EXPECT_FALSE(IsReadOnly(L"Out\\Lid - X.dxf"));
    EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(L"Out\\Stray - X.dxf")), "stray");
    EXPECT_FALSE(IsReadOnly(L"Out\\Stray - X.dxf"));
    EXPECT_EQ(FilesBelow(UnfinishedRunsFolder()), std::vector<std::wstring>()) << "a run left steps unfinished";
}

// What lies at the path of a flat pattern that the export's look-up of the vault could not place, twice of one name,
// is held for the first and set aside for the second; the export then writes nothing. It comes back as it was before
// the hold, writable.
TEST_F(HeldPaths, AFileHeldAndThenSetAsideComesBackWritable) {
    const json files{{{"path", "P.kvpprt"}, {"flatPatterns", {"W", "W"}}}};
    const json scenario = FlatPatternExports(files, {L"Out"}, /*once=*/false);
    const json faults{{{"at", "IArxVault::FindFileByPath"}, {"subject", "Out\\W - X.dxf"}, {"call", 1}, {"do", "fail"}},
                      {{"at", "save"}, {"do", "fail"}}};
    options.before_run = [](sandbox::Play& stage) {
        base::CreateFolders(stage.vault.LocalPath(L"Out"));
        base::WriteBytes(stage.vault.LocalPath(L"Out\\W - X.dxf"), "stray");
    };
    Play(scenario.dump(), json{{"faults", faults}}.dump());

    EXPECT_EQ(report.at("status"), 9) << report;
    EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(L"Out\\W - X.dxf")), "stray");
    EXPECT_FALSE(IsReadOnly(L"Out\\W - X.dxf"));
}

// A flat pattern whose name leads back out of the export's folder is refused, and someone's checked-out work where it
// would be written is held; the host ends before the save is over. What the run after does with the hold depends on
// what became of the file meanwhile: only the file that the run held, still as it left it, is made writable again.
constexpr wchar_t kHeld[] = L"Out\\W - X.dxf";

struct HeldMeanwhile {
    const char* name;
    void (*change)(sandbox::Vault& vault, const std::wstring& held);
    bool stays_read_only;
    const char* told;
};

const HeldMeanwhile kHeldMeanwhile[] = {
    {"NothingHappened", [](sandbox::Vault&, const std::wstring&) {}, false, "It can be written again."},
    {"TheVaultCheckedItIn",
     [](sandbox::Vault& vault, const std::wstring& held) { vault.CheckIn(vault.FileAt(held).id); }, true,
     "It stays read-only: the vault's file there is checked in now, and the vault keeps its local copy so."},
    {"AnotherFileWasWrittenThere",
     [](sandbox::Vault& vault, const std::wstring& held) {
         const std::wstring local = vault.LocalPath(held);
         base::RemoveFile(local);
         base::WriteBytes(local, "another's");
         const base::Handle file(
             CreateFileW(local.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         const FILETIME long_ago{.dwLowDateTime = 1, .dwHighDateTime = 0x01D00000};
         SetFileTime(file.Get(), nullptr, nullptr, &long_ago);
         SetFileAttributesW(local.c_str(), FILE_ATTRIBUTE_READONLY);
     },
     true, "It stays read-only: the file there has been written since, and is not the one that run held."},
};

class HeldPathsAfterAHostThatEnded : public HeldPaths, public testing::WithParamInterface<HeldMeanwhile> {};

TEST_P(HeldPathsAfterAHostThatEnded, AreLetGoOnlyAsTheRunLeftThem) {
    const json files{{{"path", "P.kvpprt"}, {"flatPatterns", {"..\\W", "Zed"}}},
                     {{"path", base::Narrow(kHeld, CP_UTF8)}, {"checkedOut", true}, {"content", "work"}}};
    const json scenario = FlatPatternExports(files, {L"Out\\Sub"}, /*once=*/true);
    const json faults = json::array({kEndsAtTheLastPattern});
    options.before_run = [](sandbox::Play& stage) {
        base::CreateFolders(stage.vault.LocalPath(L"Out\\Sub"));
        SetFileAttributesW(stage.vault.LocalPath(kHeld).c_str(), FILE_ATTRIBUTE_NORMAL);
    };
    options.before_second_run = [&](sandbox::Play& stage) {
        ASSERT_TRUE(IsReadOnly(kHeld)) << "the run did not hold the file";
        GetParam().change(stage.vault, kHeld);
    };
    Play(scenario.dump(), json{{"faults", faults}}.dump());

    ASSERT_TRUE(report.at("first").at("endedHost")) << report;
    EXPECT_EQ(IsReadOnly(kHeld), GetParam().stays_read_only);
    const std::string told = base::Narrow(
        base::Format(L"A run on this vault that did not come to an end had made '%s' read-only against a save that "
                     L"it refused. ",
                     play->vault.LocalPath(kHeld)),
        CP_UTF8);
    EXPECT_NE(Log().find(told + GetParam().told), std::string::npos) << Log();
    EXPECT_EQ(FilesBelow(UnfinishedRunsFolder()), std::vector<std::wstring>()) << "a run left steps unfinished";
}

INSTANTIATE_TEST_SUITE_P(, HeldPathsAfterAHostThatEnded, testing::ValuesIn(kHeldMeanwhile),
                         [](const testing::TestParamInfo<HeldMeanwhile>& held) {
                             return std::string(held.param.name);
                         });

}  // namespace
