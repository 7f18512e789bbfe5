// Where a run's outputs go when names from outside, or sources that meet, would send them elsewhere.
#include <cstring>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "tests/e2e/template_test.h"
#include "tests/support/path_forms.h"
#include "tests/support/small_macros.h"

namespace {

using nlohmann::json;
using testing::Contains;
using testing::HasSubstr;

// What the application may call a flat pattern, a configuration or a sheet. The output goes to "Out", beside the
// vault's "Victim - P.dxf"; the vault lies in a folder that holds "Bait - P.dxf".
const Texts kHostileNames = {
    "..",
    ".",
    "..\\Victim",
    "..\\..\\Bait",
    "Out/../../../Bait",
    "A\\B",
    "A/B",
    "C:\\Bait",
    "\\\\server\\share",
    "a:b",
    "?*",
    "NUL",
    "con.1",
    "",
    std::string(300, 'x'),
};

enum class NameOf { kFlatPattern, kConfiguration, kSheet };

class HostileNames : public TemplateTest {
protected:
    HostileNames() {
        options.before_run = [this, set_up = options.before_run](sandbox::Play& stage) {
            set_up(stage);
            bait_ = *temp / L"Bait - P.dxf";
            base::WriteBytes(bait_, "bait");
            SetFileAttributesW(bait_.c_str(), FILE_ATTRIBUTE_READONLY);
            files_before_ = stage.vault.Files();
        };
    }

    void Convert(const std::string& name, NameOf carrier, bool replaces) {
        json source{{"path", carrier == NameOf::kSheet ? "P.kvpdrw" : "P.kvpprt"}};
        source["card"] = {{"@", {{"Project", source["path"]}}}};
        json variables{{"FileCardData", "Project;100;Project\n"}, {"RefToSource", true}, {"ReplaceOutput", replaces}};
        switch (carrier) {
            case NameOf::kFlatPattern:
                source["flatPatterns"] = {name};
                variables.update({{"FileFormat", "DXF Format (*.dxf)"},
                                  {"OutputPath", "<VaultPath>\\Out\\<Filename>"},
                                  {"SheetMetalExportAs", 1}});
                break;
            case NameOf::kConfiguration:
                source["configurations"] = {name};
                variables.update({{"FileFormat", "Adobe PDF (*.pdf)"},
                                  {"OutputPath", "<VaultPath>\\Out\\<Filename> <Configuration>"}});
                break;
            case NameOf::kSheet:
                source["sheets"] = {name};
                variables.update({{"FileFormat", "Adobe PDF (*.pdf)"},
                                  {"OutputPath", "<VaultPath>\\Out\\<Filename> <Configuration>"}});
                break;
        }
        const json victim{{"path", "Victim - P.dxf"}, {"content", "victim"}};
        RunTask("convert", json{source, victim}.dump(), variables,
                json{{"vault", {{"variables", {"Project"}}}}, {"selection", {source["path"]}}}.dump());
    }

    void ExpectSoundEnd() const {
        EXPECT_EQ(play->outcome.running, 0);
        const int status = report.at("status");
        EXPECT_TRUE(status == 7 || status == 9) << status;
        if (status != 7) {
            EXPECT_NE(report.at("text"), "") << "a failure without a reason";
        }
        ExpectNothingTouchedElsewhere();
        if (status == 7) ExpectEveryOutputDelivered();
    }

private:
    // Outside the vault, and in it outside the output's folder.
    void ExpectNothingTouchedElsewhere() const {
        EXPECT_EQ(base::ReadBytes(bait_), "bait");
        for (const auto& [id, before] : files_before_) {
            const sandbox::File* const file = play->vault.FindFile(before.path);
            ASSERT_TRUE(file) << Utf8(before.path) << " is gone";
            EXPECT_EQ(file->id, before.id) << Utf8(before.path);
            EXPECT_EQ(file->version, before.version) << Utf8(before.path);
            EXPECT_FALSE(file->checked_out) << Utf8(before.path);
            EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(before.path)), before.content) << Utf8(before.path);
        }
        for (const std::string& path : NewFiles()) {
            EXPECT_TRUE(path.starts_with("Out\\") || path.starts_with("Logs\\")) << path;
        }
    }

    // Each file that the application wrote is in the vault, checked in, with its own source's value and reference.
    void ExpectEveryOutputDelivered() const {
        const std::vector<sandbox::SaveEntry> saves = Journal().saves;
        EXPECT_FALSE(saves.empty());
        for (const sandbox::SaveEntry& save : saves) {
            const std::wstring path = play->vault.RelativePath(base::CanonicalPath(save.path));
            const std::wstring source = play->vault.RelativePath(save.source);
            const sandbox::File* const file = play->vault.FindFile(path);
            ASSERT_TRUE(file) << Utf8(path);
            EXPECT_FALSE(file->checked_out) << Utf8(path);
            const com::Variant* const project = file->Value(L"Project");
            EXPECT_EQ(project ? com::ToText(*project) : L"", source) << Utf8(path);
            ASSERT_EQ(file->references.size(), 1u) << Utf8(path);
            EXPECT_EQ(file->references[0].path, source) << Utf8(path);
        }
    }

    std::wstring bait_;
    std::map<long, sandbox::File> files_before_;
};

// The application writes a flat pattern's file under the pattern's own name, so a name that would lead elsewhere
// can be neither cleaned nor followed: it is refused, and the task fails.
TEST_F(HostileNames, OfAFlatPatternThatLeadsElsewhereIsRefused) {
    for (const bool replaces : {false, true}) {
        for (const char* name : {"..\\Victim", "..\\..\\Bait", "C:\\Bait", "a:b"}) {
            SCOPED_TRACE(name);
            Convert(name, NameOf::kFlatPattern, replaces);
            ExpectSoundEnd();
            EXPECT_EQ(report.at("status"), 9);
            EXPECT_THAT(LogLines(), Contains(HasSubstr("because its name leads out of the folder 'Out'.")));
        }
    }
}

using SweepCase = std::tuple<NameOf, bool>;  // What carries the name, whether outputs replace their vault files.

class HostileName : public HostileNames, public testing::WithParamInterface<SweepCase> {};

TEST_P(HostileName, EndsTheRunSoundlyAndTouchesNothingElsewhere) {
    const auto [carrier, replaces] = GetParam();
    for (const std::string& name : kHostileNames) {
        SCOPED_TRACE(name);
        Convert(name, carrier, replaces);
        ExpectSoundEnd();
    }
}

std::string CaseName(const testing::TestParamInfo<SweepCase>& info) {
    const auto [carrier, replaces] = info.param;
    const char* const names[] = {"FlatPattern", "Configuration", "Sheet"};
    return names[static_cast<int>(carrier)] + std::string(replaces ? "Replacing" : "NewVersion");
}

INSTANTIATE_TEST_SUITE_P(, HostileName,
                         testing::Combine(testing::Values(NameOf::kFlatPattern, NameOf::kConfiguration, NameOf::kSheet),
                                          testing::Bool()),
                         CaseName);

class OutputPath : public TemplateTest {};

// Someone's work lies where the application would write a refused output: a file of the vault that they have checked
// out, which is theirs to write. It stays as it was, and writable once the run is over.
TEST_F(OutputPath, ThatIsRefusedKeepsTheFileWhereItWouldBeWritten) {
    // Windows makes a short name from the long one alone.
    const std::wstring named_long = base::JoinPath(base::TempFolder(), L"Long Work Name.pdf");
    base::WriteBytes(named_long, "");
    const std::string short_name = Utf8(base::FileName(ShortPath(named_long)));
    base::RemoveFile(named_long);
    const json pdf{{"FileFormat", "Adobe PDF (*.pdf)"}, {"OutputPath", "<VaultPath>\\Out\\<Filename>"}};
    const json selected{{"selection", {"P.kvpprt"}}};
    const struct {
        const char* reason;
        const char* work;  // Where the application would write.
        json source;
        json variables;
        json more;
    } cases[] = {
        {"because its name leads out of the folder 'Out'.",
         "Victim - P.dxf",
         {{"path", "P.kvpprt"}, {"flatPatterns", {"..\\Victim"}}},
         {{"FileFormat", "DXF Format (*.dxf)"},
          {"OutputPath", "<VaultPath>\\Out\\<Filename>"},
          {"SheetMetalExportAs", 1}},
         selected},
        {"because '%Missing%' in its path was not filled in.",
         "Out\\P %Missing%.pdf",
         {{"path", "P.kvpprt"}},
         {{"FileFormat", "Adobe PDF (*.pdf)"}, {"OutputPath", "<VaultPath>\\Out\\<Filename> %Missing%"}},
         selected},
        {"because the vault could not tell what it holds at that path.",
         "Out\\P.pdf",
         {{"path", "P.kvpprt"}},
         pdf,
         {{"selection", {"P.kvpprt"}},
          {"faults", {{{"at", "IArxVault::FindFileByPath"}, {"subject", "Out\\P.pdf"}, {"do", "fail"}}}}}},
        {"is the short name of 'Long Work Name.pdf'",
         "Out\\Long Work Name.pdf",
         {{"path", "P.kvpprt"}},
         pdf,
         {{"selection", {"P.kvpprt"}},
          {"task",
           {{"script", Utf8(MacroWith(L"<Filepath>",
                                      L"Save \"<VaultPath>\\Out\\" + base::Widen(short_name, CP_UTF8) + L'"'))}}}}},
    };
    for (const bool replaces : {false, true}) {
        for (const auto& [reason, work, source, variables, more] : cases) {
            SCOPED_TRACE(testing::Message() << work << (replaces ? " replacing" : ""));
            json all = variables;
            all["ReplaceOutput"] = replaces;
            const json files{source, {{"path", work}, {"content", "work"}, {"checkedOut", true}}};
            RunTask("convert", files.dump(), all, more.dump());

            EXPECT_EQ(report.at("status"), 9);
            EXPECT_THAT(LogLines(), Contains(HasSubstr(reason)));
            const sandbox::File& file = play->vault.FileAt(base::Widen(work, CP_UTF8));
            EXPECT_TRUE(file.checked_out);
            EXPECT_EQ(file.version, 1);
            const std::wstring local = play->vault.LocalPath(file.path);
            EXPECT_EQ(base::ReadBytes(local), "work");
            EXPECT_EQ(GetFileAttributesW(local.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        }
    }
}

// The default path tells the two apart by their folders, this one does not. Whichever output lies at the path in the
// end is kept, as its own source's: when the later save fails, the earlier output stays.
TEST_F(OutputPath, OfTwoSourcesIsLoggedAndKeptWithItsOwnCardAndReference) {
    const struct {
        int failing_save;  // 0 for none.
        const wchar_t* kept;
        const char* kept_text;     // As the log names it.
        const char* kept_content;  // As the application's placeholder file names it.
    } cases[] = {{0, L"B\\Plate.kvpprt", "B\\Plate.kvpprt", "B\\\\Plate.kvpprt"},
                 {2, L"A\\Plate.kvpprt", "A\\Plate.kvpprt", "A\\\\Plate.kvpprt"}};
    json files;
    for (const char* path : {"A\\Plate.kvpprt", "B\\Plate.kvpprt"}) {
        files.push_back({{"path", path}, {"card", {{"@", {{"Project", path}}}}}});
    }
    for (const auto& [failing_save, kept, kept_text, kept_content] : cases) {
        SCOPED_TRACE(failing_save);
        behaviour.faults.clear();
        if (failing_save) behaviour.faults.push_back({.at = L"save", .call = failing_save});
        RunTask("convert", files.dump(),
                {{"FileFormat", "Adobe PDF (*.pdf)"},
                 {"OutputPath", "<VaultPath>\\PDF\\<Filename>"},
                 {"FileCardData", "Project;100;Project\n"},
                 {"RefToSource", true}},
                R"({"vault": {"variables": ["Project"]}})");
        EXPECT_EQ(report.at("status"), 9);
        EXPECT_THAT(LogLines(), Contains(std::string("An error occured: The outputs of 'A\\Plate.kvpprt' and "
                                                     "'B\\Plate.kvpprt' come to one path, 'PDF\\Plate.pdf'. Only the "
                                                     "output of '") +
                                         kept_text + "' was kept."));
        const sandbox::File& output = play->vault.FileAt(L"PDF\\Plate.pdf");
        EXPECT_FALSE(output.checked_out);
        EXPECT_THAT(output.content, HasSubstr(kept_content));
        EXPECT_EQ(com::ToText(*output.Value(L"Project")), kept);
        ASSERT_EQ(output.references.size(), 1u);
        EXPECT_EQ(output.references[0].path, kept);
    }
}

// Two outputs of one source at one path are as much a meeting as two sources' outputs are. A retry that announces
// the same output again is not.
TEST_F(OutputPath, OfOneSourceThatMeetsItselfIsLoggedUnlessItIsARetry) {
    options.create_add_in = sandbox::CreateAddIn;
    const struct {
        const char* flat_patterns;
        const char* second_path;  // Empty for none.
        bool crashes_once;
        const char* met;  // Empty when they do not meet.
    } cases[] = {
        {R"(["Lid", "LID"])", "", false, "Out\\Lid - P.dxf"},
        {R"(["A - B", "A"])", "<VaultPath>\\Out\\B - <Filename>", false, "Out\\A - B - P.dxf"},
        {R"(["Lid"])", "", true, ""},
    };
    for (const auto& [flat_patterns, second_path, crashes_once, met] : cases) {
        SCOPED_TRACE(flat_patterns);
        behaviour.faults.clear();
        if (crashes_once) behaviour.faults.push_back({.at = L"save", .call = 1, .mishap = sandbox::Mishap::Crash});
        json variables{{"FileFormat", "DXF Format (*.dxf)"},
                       {"SheetMetalExportAs", 1},
                       {"OutputPath", "<VaultPath>\\Out\\<Filename>"}};
        if (*second_path) variables["OutputPath2"] = second_path;
        RunTask("convert", std::string(R"([{"path": "P.kvpprt", "flatPatterns": )") + flat_patterns + "}]", variables,
                "{}");
        if (*met) {
            EXPECT_EQ(report.at("status"), 9);
            EXPECT_THAT(LogLines(), Contains("An error occured: Two outputs of 'P.kvpprt' come to one path, '" +
                                             std::string(met) + "'. Only the one that was saved last was kept."));
        } else {
            EXPECT_EQ(report.at("status"), 7) << report.at("log");
            EXPECT_EQ(NewFiles(), Texts{"Out\\Lid - P.dxf"});
        }
    }
}

// A folder and a file in it, or one file twice: the file is converted once.
TEST_F(OutputPath, OfAFileChosenTwiceIsItsOnly) {
    options.create_add_in = sandbox::CreateAddIn;
    RunTask("convert", R"([{"path": "Parts\\P.kvpprt"}])", {{"FileFormat", "Adobe PDF (*.pdf)"}},
            R"({"selection": ["Parts", "Parts\\P.kvpprt", "Parts\\P.kvpprt"]})");
    EXPECT_EQ(report.at("status"), 7) << report.at("log");
    EXPECT_EQ(Journal().macros.size(), 1u);
    EXPECT_EQ(NewFiles().size(), 1u);
}

// The file's own name holds a marker, which stays; the variable that the task does not list is never filled in.
TEST_F(OutputPath, WithAVariableLeftUnfilledIsNotCheckedIn) {
    RunTask("convert", R"([{"path": "%Project%.kvpprt", "card": {"Default": {"Project": "P-17"}}}])",
            {{"FileFormat", "Adobe PDF (*.pdf)"},
             {"OutputPath", "<Path>\\%Project% <Filename>"},
             {"OutputPath2", "<Path>\\<Filename> %Missing%"},
             {"UsedVariables", "Project"}},
            R"({"vault": {"variables": ["Project"]}})");
    EXPECT_EQ(report.at("status"), 9);
    EXPECT_THAT(LogLines(), Contains("An error occured: The output file '%Project% %Missing%.pdf' was neither prepared "
                                     "nor checked in, because '%Missing%' in its path was not filled in."));
    EXPECT_THAT(NewFiles(), testing::ElementsAre(testing::StartsWith("Logs\\"), "P-17 %Project%.pdf"));
}

// A macro of one's own need not look at what a save returns. It exports one of the part's two flat patterns.
constexpr char kCarelessMacro[] = R"(Sub main()
    Dim errors As Long
    Dim warnings As Long
    Set app = Application.Korvapp
    Set request = app.NewOpenRequest("<Filepath>")
    request.DocumentType = 1
    Set doc = app.OpenDocument(request)
    doc.SaveAs "<Filepath>.pdf", 16, Nothing, errors, warnings
    For Each feature In doc.GetFeatureManager().GetFlatPatternFolder().GetFlatPatterns()
        If feature.GetName() = "Lid" Then feature.AddToSelection
    Next feature
    done = doc.ExportSheetMetal("<Filepath>.dxf", False, Array(0#, 0#, 0#, 1#, 0#, 0#, 0#, 1#, 0#, 0#, 0#, 1#), 1)
    app.CloseDocument doc.GetTitle()
End Sub
)";

// The vault's file at the path of the flat pattern that was not written stays as it was, not a version more.
TEST_F(OutputPath, AskedForAndNeverWrittenFailsTheRunUnlessAFlatPatternPredictedIt) {
    options.create_add_in = sandbox::CreateAddIn;
    behaviour.faults = {{.at = L"save", .call = 1}};
    for (const bool replaces : {false, true}) {
        SCOPED_TRACE(replaces);
        RunTask("convert",
                R"([{"path": "P.kvpprt", "flatPatterns": ["Lid", "Base"]},
                    {"path": "Base - P.kvpprt.dxf", "version": 2, "content": "old"}])",
                {{"FileFormat", "DXF Format (*.dxf)"}, {"SheetMetalExportAs", 1}, {"ReplaceOutput", replaces}},
                json{{"task", {{"script", kCarelessMacro}}}, {"selection", {"P.kvpprt"}}}.dump());
        EXPECT_EQ(report.at("status"), 9);
        EXPECT_THAT(LogLines(), Contains(HasSubstr("The output file 'P.kvpprt.pdf' was not saved.")));
        EXPECT_THAT(LogLines(), testing::Not(Contains(HasSubstr("Base"))));
        EXPECT_EQ(NewFiles().at(0), "Lid - P.kvpprt.dxf");
        EXPECT_EQ(NewFiles().size(), 2u) << "and the log";
        const sandbox::File& untouched = play->vault.FileAt(L"Base - P.kvpprt.dxf");
        EXPECT_EQ(untouched.version, 2);
        EXPECT_FALSE(untouched.checked_out);
        EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(untouched.path)), "old");
    }
}

// A script exports the flat pattern "Lid" through a spelling of its path that Windows writes as another: the file
// that the application writes is the one that is checked in, over the vault's file that lies there.
TEST_F(OutputPath, OfAFlatPatternIsWhereWindowsWritesItHoweverTheExportSpellsIt) {
    options.create_add_in = sandbox::CreateAddIn;
    const char* const spellings[] = {
        R"("<Filepath>.dxf")",
        R"("<Filepath>.dxf.")",
        R"("<Filepath>.DXF ")",
        R"(Replace("<Filepath>", "\", "/") & ".dxf")",
    };
    for (const bool replaces : {false, true}) {
        for (const char* const spelling : spellings) {
            SCOPED_TRACE(testing::Message() << spelling << (replaces ? " replacing" : ""));
            std::string macro = kCarelessMacro;
            macro.replace(macro.find(R"("<Filepath>.dxf")"), std::strlen(R"("<Filepath>.dxf")"), spelling);
            macro.erase(macro.find("    doc.SaveAs"), macro.find("    For Each") - macro.find("    doc.SaveAs"));
            RunTask("convert",
                    R"([{"path": "P.kvpprt", "flatPatterns": ["Lid", "Base"]},
                        {"path": "Lid - P.kvpprt.dxf", "version": 2, "content": "old"}])",
                    {{"FileFormat", "DXF Format (*.dxf)"}, {"SheetMetalExportAs", 1}, {"ReplaceOutput", replaces}},
                    json{{"task", {{"script", macro}}}, {"selection", {"P.kvpprt"}}}.dump());
            EXPECT_EQ(report.at("status"), 7) << report.at("log");
            const sandbox::File& output = play->vault.FileAt(L"Lid - P.kvpprt.dxf");
            EXPECT_FALSE(output.checked_out);
            EXPECT_EQ(output.version, replaces ? 1 : 3);
            EXPECT_NE(output.content, "old");
            EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(output.path)), output.content);
            EXPECT_EQ(FilesBelow(play->vault.Root()).size(), play->vault.Files().size());
        }
    }
}

// A flat pattern exported again through the short name of its folder is the same output, as when a macro is tried
// again: it is checked in once, and the run is done.
TEST_F(OutputPath, OfAFlatPatternExportedAgainByAnotherSpellingIsOne) {
    options.create_add_in = sandbox::CreateAddIn;
    // Windows makes a short name from the long one alone.
    const std::wstring long_folder = base::JoinPath(base::TempFolder(), L"Long Folder Name");
    base::CreateFolders(long_folder);
    const std::wstring short_name = base::FileName(ShortPath(long_folder));
    base::RemoveFolder(long_folder);
    ASSERT_NE(short_name, L"Long Folder Name");
    std::string macro = kCarelessMacro;
    macro.erase(macro.find("    doc.SaveAs"), macro.find("    For Each") - macro.find("    doc.SaveAs"));
    // The export takes the selection with it.
    const size_t selecting = macro.find("    For Each");
    const size_t export_line = macro.find("    done = doc.ExportSheetMetal");
    std::string again = macro.substr(selecting, macro.find('\n', export_line) + 1 - selecting);
    again.replace(again.find("<Filepath>"), std::strlen("<Filepath>"),
                  "<VaultPath>\\" + Utf8(short_name) + "\\P.kvpprt");
    macro.insert(macro.find("    app.CloseDocument"), again);
    RunTask("convert", R"([{"path": "Long Folder Name\\P.kvpprt", "flatPatterns": ["Lid", "Base"]}])",
            {{"FileFormat", "DXF Format (*.dxf)"}, {"SheetMetalExportAs", 1}},
            json{{"task", {{"script", macro}}}}.dump());
    EXPECT_EQ(report.at("status"), 7) << report.at("log");
    EXPECT_EQ(NewFiles(), Texts{"Long Folder Name\\Lid - P.kvpprt.dxf"});
    EXPECT_EQ(Journal().saves.size(), 2u);
}

}  // namespace
