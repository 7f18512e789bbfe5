#include "platform/base/text.h"
#include "tests/cad/driver_fixture.h"
#include "tests/support/scoped_registry.h"

namespace {

class DocumentSink : public DriverFixture {
protected:
    void BeginStarted(const sandbox::ApplicationBehaviour& behaviour = {}, TaskType type = TaskType::Convert) {
        Begin(behaviour, type);
        com::Check(driver.Start());
    }

    // The statements know the vault's folder as `root`.
    void RunOn(const std::wstring& file, const std::wstring& statements) {
        const sandbox::DocumentContent content{
            .configurations = {L"Short", L"Long"}, .sheets = {{L"Front"}, {L"Back"}}, .flat_patterns = {L"P1", L"P2"}};
        const std::wstring path = WriteLocal(file, sandbox::DocumentBytes(content));
        EXPECT_EQ(RunMacro(MacroWith(path, L"root = \"" + vault.Root() + L"\\\"\n" + statements)), S_OK);
        EXPECT_EQ(Journal().macro_ends.back().failure, L"");
    }

    // Each as "PATH=LABEL".
    Texts Recorded() const {
        Texts recorded;
        for (const TaskFileRecord& record : files.Records()) {
            recorded.push_back(vault.RelativePath(record.related_entry ? record.extra : record.path) + L'=' +
                               record.label);
        }
        return recorded;
    }

    static std::wstring ExportSheetMetal(const std::wstring& path, bool single_file) {
        return base::Format(
            LR"vba(
            For Each pattern In doc.GetFeatureManager().GetFlatPatternFolder().GetFlatPatterns()
                pattern.AddToSelection
            Next
            Dim alignment(11) As Double
            doc.ExportSheetMetal root & "%s", %s, alignment, 1)vba",
            path, single_file ? L"True" : L"False");
    }
};

TEST_F(DocumentSink, RecordsWhatEachTypeOfDocumentWritesUnderItsLabel) {
    BeginStarted();
    RunOn(L"a.kvpprt",
          LR"(Save root & "a.igs"
        doc.GetConfigurationManager().SwitchTo "Long"
        app.ActivateDocument doc.GetTitle()
        Save root & "a.step")");
    RunOn(L"a.kvpprt", ExportSheetMetal(L"a.DWG", true));
    RunOn(L"b.kvpasm",
          LR"(Set publication = app.NewPublication()
        publication.Target = root & "b.pdf"
        publication.Theme = root & "b.kvpasm"
        publication.IncludeStandardViews Array(101, 0, 0, 0, 0, 0, 0, 0, 0, 0)
        doc.Publish publication)");
    RunOn(L"c.kvpdrw",
          LR"(doc.TurnToSheet "Back"
        Save root & "c.dxf")");

    EXPECT_EQ(Recorded(), (Texts{L"a.igs=Short", L"a.step=Long", L"a.DWG=Short", L"b.pdf=Short", L"c.dxf=Back"}));
    EXPECT_EQ(driver.EventFailure(), S_OK);
}

TEST_F(DocumentSink, FlatPatternsLieInThePathsOwnFolder) {
    instance.variables = {
        {vars::kSheetMetalExportAs, 1}, {vars::kFileConfs, 2}, {vars::kOutputConfs, 8}, {vars::kNamedConf, L"Named"}};
    vault.MakeFolder(L"a.dxf files");
    BeginStarted();
    RunOn(L"a.kvpprt", ExportSheetMetal(L"a.dxf files\\a.dxf", false));

    EXPECT_EQ(Recorded(), (Texts{L"a.dxf files\\P1 - a.dxf=Named", L"a.dxf files\\P2 - a.dxf=Named"}));
    EXPECT_EQ(files.CountExistingOutputs(false, false), 2);
}

TEST_F(DocumentSink, FlatPatternsThatCannotBeListedAreAFailure) {
    instance.variables = {{vars::kSheetMetalExportAs, 1}};
    BeginStarted({.faults = {{L"GetFlatPatterns", 2, Fail, E_ABORT}}});  // The first call is the macro's own.
    RunOn(L"a.kvpprt", ExportSheetMetal(L"a.dxf", false));

    EXPECT_EQ(Journal().saves.size(), 2u);
    EXPECT_EQ(driver.EventFailure(), E_ABORT);
}

TEST_F(DocumentSink, OnlyAPrintTaskRecordsPrintsAndOnlyAConvertTaskHasOptions) {
    const ScopedRegistryValue printer(HKEY_LOCAL_MACHINE, LR"(System\CurrentControlSet\Control\Print\Printers\Plotter)",
                                      L"Name", base::RegistryValue::Text(L"Plotter"));
    instance.variables = {{vars::kOutputSheets, 2}, {vars::kFileSheets, 2}};
    const std::pair<TaskType, Texts> cases[] = {
        {TaskType::Convert, {L"c.pdf=All sheets"}},
        {TaskType::Print, {L"c.kvpdrw=Front", L"c.pdf=Front"}},
    };
    for (const auto& [type, recorded] : cases) {
        BeginStarted({}, type);
        RunOn(L"c.kvpdrw",
              LR"(app.ActivateDocument doc.GetTitle()
            doc.SendToPrinter 1, 1, False, "Plotter", ""
            Save root & "c.pdf")");
        EXPECT_EQ(Recorded(), recorded);
    }
}

TEST_F(DocumentSink, ViewLabelsAreAlignedOnlyForOldRevisionsInRegressionMode) {
    const auto aligns = [&](sandbox::ApplicationBehaviour behaviour) {
        BeginStarted(behaviour);
        RunOn(L"c.kvpdrw", LR"(Save root & "c.pdf")");
        return CallsOf(L"SetLabel") > 0;
    };
    EXPECT_FALSE(aligns({.major_revision = 21, .minor_revision = 2}));
    EXPECT_TRUE(aligns({.major_revision = 21, .minor_revision = 2, .faults = {{L"macro", 1, Scheduler}}}));
    EXPECT_FALSE(aligns({.major_revision = 21, .minor_revision = 3}));
    EXPECT_FALSE(aligns({.major_revision = 21, .minor_revision = 2, .labels_follow_names = true}));
}

TEST_F(DocumentSink, AFileWhoseLabelCannotBeHadIsRecordedWithoutOne) {
    BeginStarted({.faults = {{L"GetActiveConfiguration"}}});
    RunOn(L"a.kvpprt", LR"(Save root & "a.igs")");
    EXPECT_EQ(Recorded(), Texts{L"a.igs="});
    EXPECT_EQ(driver.EventFailure(), S_OK);
}

TEST_F(DocumentSink, AFailureInAHandlerIsKeptUnlessTheMacroRanAgain) {
    BeginStarted({.faults = {{L"GetFirstDocument", 0, Fail, E_ABORT}}});
    RunOn(L"a.kvpprt", LR"(Save root & "a.igs")");
    EXPECT_EQ(driver.EventFailure(), E_ABORT);

    BeginStarted({.faults = {{L"GetFirstDocument", 1, Fail}, {L"save", 1, Crash}}});
    RunOn(L"a.kvpprt", LR"(Save root & "a.igs")");
    EXPECT_EQ(driver.EventFailure(), S_OK);
    EXPECT_EQ(Recorded(), Texts{L"a.igs=Short"});
}

using OutputLabels = VaultFixture;

TEST_F(OutputLabels, FollowTheTasksOptions) {
    const struct {
        int files;
        int outputs;
        const wchar_t* configuration;
        const wchar_t* sheet;
    } cases[] = {
        {5, 10, L"Actual", L"Actual"},
        {2, 10, L"All configurations", L"All sheets"},
        {2, 9, L"Conf", L"Sheet"},
        {2, 4, L"Actual", L"Actual"},
    };
    for (const auto& row : cases) {
        instance.variables = {
            {vars::kFileConfs, row.files}, {vars::kOutputConfs, row.outputs}, {vars::kNamedConf, L"Conf"}};
        EXPECT_EQ(OutputOptions::Read(&instance).ConfigurationLabel(L"Actual"), row.configuration);
        instance.variables = {
            {vars::kFileSheets, row.files}, {vars::kOutputSheets, row.outputs}, {vars::kNamedSheet, L"Sheet"}};
        EXPECT_EQ(OutputOptions::Read(&instance).SheetLabel(L"Actual"), row.sheet);
    }
    // As the pages read it: as their default, one file for each configuration, which the user may change.
    instance.variables = {{vars::kFileConfs, L"many"}, {vars::kOutputConfs, 9}, {vars::kNamedConf, L"Conf"}};
    const std::wstring unreadable = OutputOptions::Read(&instance).ConfigurationLabel(L"Actual");
    instance.variables[vars::kFileConfs] = 5;
    EXPECT_EQ(unreadable, OutputOptions::Read(&instance).ConfigurationLabel(L"Actual"));
}

}  // namespace
