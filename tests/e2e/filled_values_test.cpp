// What a run fills into its macros and output paths: the vault's values as they stand, each file's card values once,
// and a refusal of exactly the paths in which a marker of the administrator's was left unfilled.
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

// The helpers split what a run leaves into delivered files and refused paths, so that a test can
// demand both lists exactly: a refused output must be missing from the one and named in the other.
class FilledValues : public TemplateTest {
protected:
    // The variables are laid over the default file format, so a test may replace it by naming
    // FileFormat itself. What belongs to neither files nor variables, such as the vault's list of
    // variables, goes into the last argument.
    void Convert(const json& files, const json& variables, const json& more = json::object()) {
        json all{{"FileFormat", "Adobe PDF (*.pdf)"}};
        all.update(variables);
        RunTask("convert", files.dump(), all, more.dump());
    }

    // The vault's new files, less the log.
    Texts Outputs() const {
        Texts outputs = NewFiles();
        std::erase_if(outputs, [](const std::string& path) { return path.ends_with(".log"); });
        return outputs;
    }

    // The log's reasons for the outputs that it refused.
    Texts Refusals() const {
        Texts refusals;
        for (const std::string& line : LogLines()) {
            // The phrase must stay the same as the one in RefusalOf. Other log lines are passed
            // over, so a test that must notice them has to look at the status or the whole log as
            // well.
            if (line.find("was neither prepared nor checked in") != line.npos) refusals.push_back(line);
        }
        return refusals;
    }
};

// The path is the one the run arrived at, the marker is spelled as in the pattern, and the two can
// differ: a marker %Rev:A% is told of for the path 'P %RevA%.pdf', because the colon was dropped
// from the path only.
std::string RefusalOf(const std::string& path, const std::string& marker) {
    return "An error occured: The output file '" + path + "' was neither prepared nor checked in, because '" + marker +
           "' in its path was not filled in.";
}

// No case lists Projekt among its variables, so that marker stays unfilled wherever a pattern has
// it. Searching the finished path for a marker would not do: it would miss %Rev:A%, which has lost
// its colon, and would refuse 'P %Projekt% x.pdf', where the text came from the card. The last
// case holds both sides: its first path is delivered and its second refused.
TEST_F(FilledValues, RefuseJustThePathsThatStillHoldAMarkerWhereThePatternHasIt) {
    const struct {
        const char* what;
        json file;
        const char* first_path;
        const char* second_path;
        const char* used_variables;
        Texts outputs;
        Texts refusals;
    } cases[] = {
        {"a card value holds the marker",
         {{"path", "P.kvpprt"}, {"card", {{"Default", {{"Description", "see %Projekt%"}}}}}},
         "<Path>\\%Projekt% %Description%",
         "",
         "Description",
         {},
         {RefusalOf("%Projekt% see %Projekt%.pdf", "%Projekt%")}},
        {"a folder is named like the marker",
         {{"path", "%Projekt%\\P.kvpprt"}},
         "<Path>\\%Projekt% <Filename>",
         "",
         "",
         {},
         {RefusalOf("%Projekt%\\%Projekt% P.pdf", "%Projekt%")}},
        {"the macro drops a character of the marker",
         {{"path", "P.kvpprt"}},
         "<Path>\\<Filename> %Rev:A%",
         "",
         "",
         {},
         {RefusalOf("P %RevA%.pdf", "%Rev:A%")}},
        {"the macro drops the point that ends the marker's step",
         {{"path", "P.kvpprt"}},
         "<Path>\\%Projekt%.<Revision>\\<Filename>",
         "",
         "",
         {},
         {RefusalOf("%Projekt%\\P.pdf", "%Projekt%")}},
        {"the macro renames a step that Windows takes for a device",
         {{"path", "P.kvpprt"}},
         "<Path>\\Aux\\%Projekt% <Filename>",
         "",
         "",
         {},
         {RefusalOf("_Aux\\%Projekt% P.pdf", "%Projekt%")}},
        {"the values bring percent signs of their own",
         {{"path", "P.kvpprt"}, {"card", {{"Default", {{"Project", "50%"}, {"Number", "%3"}}}}}},
         "<Path>\\%Project%-%Number%",
         "",
         "Project,Number",
         {"50%-%3.pdf"},
         {}},
        {"a value brings the other path's marker",
         {{"path", "P.kvpprt"}, {"card", {{"Default", {{"Description", "P %Projekt% x"}}}}}},
         "<Path>\\%Description%",
         "<Path>\\<Filename> %Projekt%",
         "Description",
         {"P %Projekt% x.pdf"},
         {RefusalOf("P %Projekt%.pdf", "%Projekt%")}},
    };
    for (const auto& [what, file, first_path, second_path, used_variables, outputs, refusals] : cases) {
        SCOPED_TRACE(what);
        Convert(json::array({file}),
                {{"OutputPath", first_path}, {"OutputPath2", second_path}, {"UsedVariables", used_variables}},
                {{"vault", {{"variables", {"Project", "Number", "Description"}}}}});
        EXPECT_THAT(Outputs(), UnorderedElementsAreArray(outputs));
        EXPECT_THAT(Refusals(), ElementsAreArray(refusals));
        // One refused path is enough for 9, even in the last case, where the other output is
        // checked in.
        EXPECT_EQ(report.at("status"), refusals.empty() ? 7 : 9) << report.at("text");
    }
}

// Names, revisions and states of the vault's files that look like placeholders or markers.
TEST_F(FilledValues, FromTheVaultReachAnOutputPathAsTheyAre) {
    Convert(json::parse(R"([
                {"path": "A%Project%\\P.kvpprt", "revision": "%Project%", "state": "<Version>%Number%",
                 "card": {"Default": {"Project": "P-17", "Number": "7"}}},
                {"path": "Q.kvpprt", "revision": "<Today>", "state": "[OutputPath]",
                 "card": {"Default": {"Project": "Q-1", "Number": "8"}}}])"),
            {{"OutputPath", "<Path>\\<Filename> <Revision> <WorkflowState> %Project%"}, {"UsedVariables", "Project"}},
            {{"vault", {{"variables", {"Project", "Number"}}}}});
    // In the first path only the last %Project% belongs to the pattern and becomes P-17. Those in
    // the folder's name and in the revision stay, and so does the state's %Number%, though the
    // card has 7 for it. Angle brackets can't stand in a file name, so they are dropped and the
    // word between them is left, not filled in.
    EXPECT_THAT(Outputs(), UnorderedElementsAreArray(
                               {"A%Project%\\P %Project% Version%Number% P-17.pdf", "Q Today [OutputPath] Q-1.pdf"}));
    EXPECT_EQ(report.at("status"), 7) << report.at("text");
}

TEST_F(FilledValues, FromTheVaultReachAPrintAsTheyAre) {
    const char* const configurations[] = {"Cfg<Version>", "Cfg<Today>", "Cfg<Filepath>", "Cfg%Project%"};
    json files, selection;
    for (const char* configuration : configurations) {
        // A json that is still null has size 0, so the first part is P0.kvpprt; the first
        // push_back then turns it into an array.
        const std::string path = "P" + std::to_string(files.size()) + ".kvpprt";
        files.push_back({{"path", path}, {"configurations", {"Default", configuration}}});
        selection.push_back({{"path", path}, {"configuration", configuration}});
    }
    files.push_back({{"path", "D.kvpdrw"}, {"sheets", {"Sheet1", "S<Today>"}}});
    // For a drawing, the selection's configuration names a sheet, which is why this print is
    // checked by its sheets and not by its label.
    selection.push_back({{"path", "D.kvpdrw"}, {"configuration", "S<Today>"}});
    RunTask("print", files.dump(), {{"__printer_prname", "Usual"}},
            json{{"printers", {"Usual"}}, {"selection", selection}}.dump());
    ExpectLog({});

    const std::vector<sandbox::PrintEntry> prints = Journal().prints;
    // The checks below index the prints and take the last one, so a wrong count has to end the
    // test here. They also rely on the prints coming in the order of the selection, with the
    // drawing at the end.
    ASSERT_EQ(prints.size(), std::size(configurations) + 1);
    for (size_t i = 0; i < std::size(configurations); ++i) EXPECT_EQ(Utf8(prints[i].label), configurations[i]);
    EXPECT_THAT(prints.back().sheets, ElementsAre(L"S<Today>"));
}

// As the outputs' own cards get the value for all configurations, so do their paths.
TEST_F(FilledValues, ForAllConfigurationsFillAPathWhereAConfigurationHasNone) {
    // The part has P-17 for all configurations and L-1 for Long. Default has no entry and Short
    // has an empty one, and both must come out with P-17: an empty value counts as none.
    Convert(json::parse(R"([{"path": "Arm.kvpprt", "configurations": ["Default", "Long", "Short"],
                             "card": {"@": {"Project": "P-17"}, "Long": {"Project": "L-1"}, "Short": {"Project": ""}}}])"),
            {{"OutputPath", "%Project%-<Filename> <Configuration>"},
             {"FileConfs", 4},
             {"UsedVariables", "Project"},
             {"FileCardData", "Project;100;Project\n"}},
            {{"vault", {{"variables", {"Project"}}}}});
    EXPECT_EQ(report.at("status"), 7) << report.at("text");
    const std::pair<const char*, const wchar_t*> outputs[] = {
        {"P-17-Arm Default.pdf", L"P-17"}, {"L-1-Arm Long.pdf", L"L-1"}, {"P-17-Arm Short.pdf", L"P-17"}};
    // The value in each output's card must be the one in its path, so the two ways of looking it
    // up can't drift apart unnoticed.
    for (const auto& [path, project] : outputs) {
        const sandbox::File* const file = play->vault.FindFile(base::Widen(path, CP_UTF8));
        ASSERT_TRUE(file) << path;
        const com::Variant* const value = file->Value(L"Project");
        ASSERT_TRUE(value) << path;
        EXPECT_EQ(com::ToText(*value), project) << path;
    }
}

// The log's folder is the same for every file of the run, for the add-in and for the macros, so that their lines make
// the run fail, also where the setting names a drive or a share and holds what a placeholder would fill in.
TEST_F(FilledValues, OfTheFilesNeverMoveTheLog) {
    const TempFolder logs;
    // The folder that both settings must lead to: the angle brackets are gone, and the words
    // between them stand where a version and a file name would be if they were filled in.
    const std::wstring folder = logs / L"Version Filename";
    // The second setting is the first with one more backslash in front; the log must land in the
    // same folder.
    for (const std::wstring& setting : {logs / L"<Version> <Filename>", L"\\" + (logs / L"<Version> <Filename>")}) {
        SCOPED_TRACE(Utf8(setting));
        Convert(json::parse(R"([{"path": "Notes.txt"}, {"path": "P.kvpprt", "version": 2}])"),
                {{"ErrorLogPath", Utf8(setting)}});
        EXPECT_EQ(report.at("status"), 9) << report.at("text");
        // The comparison is with the whole log, so one more line would fail it too. A log that
        // isn't there reads as empty and fails the comparison without throwing.
        EXPECT_EQ(base::ReadBytes(base::JoinPath(folder, play->instance.id + L".log")).value_or(""),
                  "The file extension 'txt' is not supported.\r\n");
        // Both rounds write to the same folder, so the first log is removed to keep it from being
        // taken for the second's.
        base::RemoveFile(base::JoinPath(folder, play->instance.id + L".log"));
    }
}

// Each configuration more costs the macro the same, however many the part has: the statements that ran tell, whatever
// the machine's speed.
TEST_F(FilledValues, OfACardAreListedOnceForAllOutputsOfAFile) {
    std::vector<long long> statements;
    for (const int count : {10, 20, 30}) {
        json configurations, card;
        // Counting from 10 gives every name two digits, C10 to C39, so the names' length can't
        // change the cost from one configuration to the next.
        for (int i = 10; i < 10 + count; ++i) {
            const std::string name = "C" + std::to_string(i);
            configurations.push_back(name);
            card[name] = {{"Project", std::string(100, 'p')}};
        }
        Convert(json::array({{{"path", "P.kvpprt"}, {"configurations", configurations}, {"card", card}}}),
                {{"OutputPath", "<Path>\\<Configuration> %Project%"}, {"FileConfs", 4}, {"UsedVariables", "Project"}},
                {{"vault", {{"variables", {"Project"}}}}});
        ASSERT_EQ(report.at("status"), 7) << report.at("text");
        // The count is read from the first macro end, so there must be exactly one: with a second,
        // that entry would not hold the whole cost of the run.
        ASSERT_EQ(Journal().macro_ends.size(), 1u);
        statements.push_back(Journal().macro_ends[0].statements);
    }
    // Equal steps mean a cost that grows in a straight line. If the card were listed anew for each
    // output, part of the cost would grow with the square of the count, as 100, 400 and 900 do,
    // and the steps of 300 and 500 would differ. It takes three sizes to see this.
    EXPECT_EQ(statements[2] - statements[1], statements[1] - statements[0]);
}

}  // namespace
