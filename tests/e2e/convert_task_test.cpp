// A Convert task as a person sets it up and launches it, through the DLL.
#include <bit>

#include <gtest/gtest.h>

#include "resources/convert_ids.h"
#include "resources/convert_options_ids.h"
#include "sandbox/host/play.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_driver.h"

namespace {

using namespace driver;

// "Part" is also the beginning of "Part,No", which tests how names are told apart in a list
// separated by commas. The values belong to the Default configuration of P, and D has no card of
// its own.
constexpr char kScenario[] = R"({
    "vault": {"variables": ["Description", "Origin", "Part", "Part,No", "Project"],
              "files": [{"path": "P.kvpprt", "revision": "B",
                         "card": {"Default": {"Project": "P-17", "Part": "Lid", "Part,No": "7"}}},
                        {"path": "D.kvpdrw"}]},
    "task": {"name": "Export", "type": "convert"}})";

constexpr wchar_t kSettings[] = L"Conversion Settings";
constexpr wchar_t kLumeview[] = L"Lumeview (*.mprt; *.masm; *.mdrw)";

// What a key holds after an untouched save, and what it holds once everything has been changed.
// ExpectJust picks one of the two columns for a whole table.
struct Setting {
    const wchar_t* key;
    com::Variant initial;
    com::Variant changed;
};

// The changed values are the result of the clicks and typing in ChangeConversionSettings,
// ChangeOutputDetails and AddCardRow, and must follow them. For instance, OutputConfs goes from 3
// to 8: 8 for named, with the "allow" bit 1 cleared. UsedVariables is derived from both output
// paths and is sorted, so Origin precedes Project.
const Setting kPageSettings[] = {
    {L"FileFormat", L"<Prompt the user>", kLumeview},
    {L"SourceRefs", 6, 1},
    {L"OutputConfs", 3, 8},
    {L"FileConfs", 5, 2},
    {L"OutputSheets", 3, 8},
    {L"FileSheets", 5, 2},
    {L"Asm3DPDFThemePath", L"theme.xml", L"C:\\Asm\\theme.xml"},
    {L"AsmThemeAndViewsChecks", 13, 2},
    {L"AsmPrimaryViews", 0, 16},
    {L"Part3DPDFThemePath", L"theme.xml", L"C:\\Part\\theme.xml"},
    {L"PartThemeAndViewsChecks", 13, 2},
    {L"PartPrimaryViews", 0, 8},
    {L"FileCardData", L"", L"Description;8;Ω; and more\n"},
    {L"ErrorLogPath", L"\\Logs\\Export", L"Errors"},
    {L"OutputPath", L"<Path>\\<Filename>_<Extension>_<Configuration>", L"%Project%\\<Filename>"},
    {L"OutputPath2", L"", L"%Origin%"},
    {L"RefToSource", false, true},
    {L"ReplaceOutput", true, false},
    {L"PromptOutput", true, false},
    {L"UsedVariables", L"", L"Origin,Project"},
};

// These changed values are put into the task directly rather than clicked. Each has to be one that
// its dialog accepts, because a dialog replaces what it cannot take by the default and the round
// trip would then fail.
const Setting kOptionSettings[] = {
    {L"AcisGeometry", 0, 2},
    {L"AcisVersion", 18, 9},
    {L"AcisOutputAsUnit", 0, 4},
    {L"MdrwOkayToMeasure", false, true},
    {L"MdrwAllowExportOfSTL", false, true},
    {L"MdrwSaveShadedData", true, false},
    {L"MdrwSaveBOM", true, false},
    {L"MdrwSaveMotionStudies", true, false},
    {L"MdrwSaveMotionStudiesToAllConfs", false, true},
    {L"MdrwRecalcMotionStudies", true, false},
    {L"IgesExportSolidSurface", true, false},
    {L"IgesRepresentation", 0, 3},
    {L"IgesExportWireframe", false, true},
    {L"IgesCurveRepresentation", 0, 1},
    {L"IgesSystem", 0, 10},
    {L"IgesExportFreeCurves", true, false},
    {L"IgesExportSketchEntities", false, true},
    {L"IgesHighCurveAccuracy", true, false},
    {L"IgesComponentsIntoOneFile", true, false},
    {L"IgesFlattenAssemblyHierarchy", true, false},
    {L"ParasolidVersion", 17, 1},
    {L"ParasolidFlattenHierarchy", false, true},
    {L"PdfInColor", true, false},
    {L"PdfEmbedFonts", true, false},
    {L"PdfHighQuality", false, true},
    {L"PdfPrintHeaderFooter", false, true},
    {L"PdfUsePrinterLineWeights", true, false},
    {L"StepGeometry", 0, 1},
    {L"StepVersion", 203, 214},
    {L"StlOutputAs", true, false},
    {L"StlOutputAsUnit", 0, 3},
    {L"StlQuality", 1, 2},
    {L"StlDontTranslatePositive", false, true},
    {L"StlComponentsIntoOneFile", false, true},
    {L"StlCheckForInterferences", false, true},
    {L"TifImageType", 1, 0},
    {L"TifCompressionScheme", 0, 2},
    {L"VrmlOutputAsUnit", 0, 1},
    {L"VrmlSaveAssemblyAsOneFile", false, true},
    {L"SheetMetalGeometry", 1, 0},
    {L"SheetMetalHiddenEdges", 1, 0},
    {L"SheetMetalBendLines", 1, 1},  // The dialog insists on one entity.
    {L"SheetMetalSketches", 1, 0},
    {L"SheetMetalLibraryFeatures", 1, 0},
    {L"SheetMetalFormingTools", 1, 0},
    {L"SheetMetalBoundingBox", 1, 0},
    {L"SheetMetalMergeCoplanar", 0, 1},
    {L"SheetMetalExportAs", 0, 1},
    {L"SheetMetalOptions", 2175, 4},
    {L"EnableMapFile", 0, 1},
    {L"MapFilePath", L"", L"<VaultPath>\\My.map"},
    {L"Dxf_Version", 3, 8},
    {L"Dxf_Font", 0, 1},
    {L"Dxf_Line_Style", 0, 1},
    {L"Dxf_Enable_Endpoint_Merging", false, true},
    {L"Dxf_High_Quality", false, true},
    {L"Dxf_End_Point_Merging", L"", L"0,5"},
    {L"Dxf_Splines_Export", 0, 1},
};

// A check box, or the radio buttons for on and off.
struct Toggle {
    const wchar_t* preference;
    int on;
    // The id of the second radio button, or 0 for a check box, which has none.
    int off = 0;
};

// An item of a list, or without one a button.
struct Pick {
    const wchar_t* preference;
    // The text that the preference must have at the save, which need not resemble the item:
    // "R2013" arrives as 7.
    const wchar_t* value;
    int id;
    const wchar_t* item = nullptr;
};

struct FormatOptions {
    const wchar_t* label;
    std::vector<Toggle> toggles;  // Each comes before those that it enables.
    std::vector<Pick> picks;
    // The file to convert. DWG takes the drawing instead of the part.
    const wchar_t* source = L"P.kvpprt";
};

// The expected values are those that reach the application, in its own terms. Where two picks of a
// format share a preference, as the curves and sketches of ACIS do, they must agree, because
// ClickOptions keeps one value for each preference.
const FormatOptions kFormats[] = {
    {L"Adobe PDF (*.pdf)",
     {{L"kvPdfColor", IDC_PDF_COLOR},
      {L"kvPdfFontsEmbedded", IDC_PDF_FONTS},
      {L"kvPdfFine", IDC_PDF_QUALITY},
      {L"kvPdfHeaderAndFooter", IDC_PDF_HEADER},
      {L"kvPdfPrinterLineWeights", IDC_PDF_WEIGHTS}}},
    {kLumeview,
     {{L"kvViewerMeasuring", IDC_LUMEVIEW_MEASURE},
      {L"kvViewerStlExport", IDC_LUMEVIEW_STL},
      {L"kvViewerShading", IDC_LUMEVIEW_SHADED},
      {L"kvViewerPartsLists", IDC_LUMEVIEW_BOM},
      {L"kvViewerMotion", IDC_LUMEVIEW_MOTION},
      {L"kvViewerMotionEverywhere", IDC_LUMEVIEW_EVERY_CONF, IDC_LUMEVIEW_LAST_CONF},
      {L"kvViewerMotionRefresh", IDC_LUMEVIEW_RECALCULATE}}},
    {L"IGES (*.igs)",
     {{L"kvIgesSolids", IDC_IGES_SOLIDS},
      {L"kvIgesWires", IDC_IGES_WIREFRAME},
      {L"kvIgesFreeCurves", IDC_IGES_FREE_CURVES},
      {L"kvIgesSketches", IDC_IGES_SKETCHES},
      {L"kvIgesFineCurves", IDC_IGES_ACCURACY},
      {L"kvIgesOneFile", IDC_IGES_ONE_FILE},
      {L"kvIgesFlat", IDC_IGES_FLATTEN}},
     {{L"kvIgesSolidForm", L"3", IDC_IGES_SURFACE_KIND, L"Manifold Solid B-rep Objectsurface (type 186)"},
      {L"kvIgesCurveForm", L"1", IDC_IGES_CURVE_KIND, L"Parametric Splines (Entity type 112)"},
      {L"kvIgesTarget", L"10", IDC_IGES_SYSTEM, L"ALIAS"}}},
    {L"STL (*.stl)",
     {{L"kvStlBinary", IDC_STL_BINARY, IDC_STL_ASCII},
      {L"kvStlKeepOrigin", IDC_STL_KEEP_POSITION},
      {L"kvStlOneFile", IDC_STL_ONE_FILE},
      {L"kvStlFindClashes", IDC_STL_INTERFERENCES}},
     {{L"kvStlUnit", L"3", IDC_STL_UNIT, L"Inches"}, {L"kvStlResolution", L"2", IDC_STL_FINE}}},
    {L"DWG Format (*.dwg)",
     {{L"kvDxfJoinEnds", IDC_DXF_MERGE},
      {L"kvDxfFine", IDC_DXF_QUALITY},
      {L"kvDxfKeepSplines", IDC_DXF_AS_SPLINES, IDC_DXF_AS_POLYLINES}},
     {{L"kvDxfRelease", L"7", IDC_DXF_VERSION, L"R2013"},
      {L"kvDxfFonts", L"1", IDC_DXF_FONT, L"TrueType"},
      {L"kvDxfLineStyles", L"0", IDC_DXF_LINE_STYLE, L"AutoCAD Standard Styles"}},
     L"D.kvpdrw"},
    {L"ACIS (*.sat)",
     {},
     {{L"kvSolidGeometry", L"2", IDC_ACIS_CURVES},
      {L"kvSolidGeometry", L"2", IDC_ACIS_SKETCHES},
      {L"kvAcisRelease", L"9", IDC_ACIS_VERSION, L"8.0"},
      {L"kvAcisUnit", L"4", IDC_ACIS_UNIT, L"Feets"}}},
    {L"STEP (*.step)",
     {},
     {{L"kvSolidGeometry", L"1", IDC_STEP_CURVES}, {L"kvStepProtocol", L"214", IDC_STEP_VERSION, L"AP214"}}},
    {L"Parasolid Binary (*.x_b)",
     {{L"kvParasolidFlat", IDC_PARASOLID_FLATTEN}},
     {{L"kvParasolidRelease", L"8", IDC_PARASOLID_VERSION, L"12.1"}}},
    {L"VRML (*.wrl)", {{L"kvVrmlOneFile", IDC_VRML_ONE_FILE}}, {{L"kvVrmlUnit", L"1", IDC_VRML_UNIT, L"Centimeters"}}},
    {L"TIF (*.tif)",
     {},
     {{L"kvImageColors", L"2", IDC_TIF_IMAGE_TYPE, L"Gray scale"},
      {L"kvImagePacking", L"1", IDC_TIF_COMPRESSION, L"Packbits"}}},
};

// Plays a task from set-up to run. A test opens the pages with OpenSetup, changes them, and calls
// Confirm, which stores them in play.setup. LaunchAndRun then copies that into play.instance,
// launches and runs it. What the application was asked to do is read from its journal, and the
// results from the vault.
class ConvertTask : public testing::Test {
protected:
    // The tests work the open pages themselves. The one that merely collects messages turns this
    // off again.
    ConvertTask() { host.attended = true; }

    // An ASSERT in a helper leaves just the helper, so the test itself goes on after a failure
    // here.
    void OpenSetup() { ASSERT_EQ(host.OpenSetup(play.setup).result, S_OK); }
    void Confirm() { ASSERT_TRUE(host.Press().Accepted()); }

    // Brings one page to the front by its title and returns its window. With a title that no page
    // has, all pages end up hidden and the result is null.
    HWND TurnTo(const std::wstring& title) const {
        HWND wanted = nullptr;
        // The loop does not stop at the match, because the pages after it have to be hidden as
        // well.
        for (const sandbox::Page& page : host.Pages()) {
            ui::Window(page.window).Show(page.title == title);
            if (page.title == title) wanted = page.window;
        }
        return wanted;
    }

    // Opens the options dialog of a format, lets the caller work in it and then presses OK, so the
    // work must not close the dialog itself. The format stays chosen on the page afterwards; a
    // caller that wants another one must choose it again before Confirm.
    void SetOptions(const std::wstring& format, const std::function<void(HWND)>& work) const {
        const HWND page = TurnTo(kSettings);
        Choose(page, IDC_CONVERSION_FORMAT, format);
        WithDialog([&] { Click(page, IDC_CONVERSION_OPTIONS); },
                   [&](HWND dialog) {
                       work(dialog);
                       Click(dialog, IDOK);
                   });
    }

    void LaunchAndRun(
        const std::wstring& file, const Action& at_launch = [] {}) {
        // Assigns just the TaskData part, so whatever else the instance holds is kept. As this is
        // a copy, choices made at launch do not flow back into play.setup.
        static_cast<sandbox::TaskData&>(play.instance) = play.setup;
        play.instance.state = TaskRunning;
        sandbox::CommandItemArray items = sandbox::CommandItems(play.vault, {{file}});
        ASSERT_TRUE(host.OpenLaunch(play.instance, items).Accepted());
        // Runs while the launch pages are open, which is the last chance to change them before
        // they are confirmed.
        at_launch();
        Confirm();
        ASSERT_EQ(host.Run(play.instance, items).result, S_OK);
        ASSERT_EQ(play.instance.state, TaskDone);
    }

    // Of the Convert pages' variables.
    void ExpectJust(com::Variant Setting::*which, sandbox::Values expected = {}) const {
        // The tables come last and overwrite entries of the same key, so a caller can add keys
        // that they lack, such as NamedConf, but cannot override one that they have.
        for (const Setting& setting : kPageSettings) expected[setting.key] = setting.*which;
        for (const Setting& setting : kOptionSettings) expected[setting.key] = setting.*which;
        sandbox::TaskData task = play.setup;
        // Names that begin with two underscores are not settings of these pages. They are taken
        // out of a copy, so the stored task is left as it was.
        std::erase_if(task.variables, [](const auto& each) { return each.first.starts_with(L"__"); });
        ExpectStoredOnly(task, expected);
    }

    // Relies on a page that still shows its defaults, because most of the clicks toggle. A second
    // run on the same page would not give the changed column of the table.
    void ChangeConversionSettings() const {
        const HWND page = TurnTo(kSettings);
        const auto click = [page](std::initializer_list<int> ids) {
            for (const int id : ids) Click(page, id);
        };
        // The view tabs are filled in while 3D PDF is chosen. Lumeview follows as the format to be
        // stored, since it can put both configurations and sheets into one file.
        Choose(page, IDC_CONVERSION_FORMAT, L"3D PDF - MBD (*.pdf)");
        // This folder is typed without a closing backslash and the part's with one; both must be
        // stored as the folder, one backslash and theme.xml.
        Type(page, IDC_ASM_PATH, L"C:\\Asm");
        // The primary views have to be switched on before a view button is clicked, because the
        // buttons are disabled until then. The other three clicks switch defaults off, which takes
        // the checks from 13 to 2.
        click({IDC_ASM_ALLOW_THEME, IDC_ASM_3D_VIEWS, IDC_ASM_PRIMARY_VIEWS, IDC_ASM_FIRST_VIEW + VIEW_TOP,
               IDC_ASM_ALLOW_VIEWS});
        Choose(page, IDC_CONVERSION_VIEW_TABS, L"Part");
        Type(page, IDC_PART_PATH, L"C:\\Part\\");
        click({IDC_PART_ALLOW_THEME, IDC_PART_3D_VIEWS, IDC_PART_PRIMARY_VIEWS, IDC_PART_FIRST_VIEW + VIEW_BACK,
               IDC_PART_ALLOW_VIEWS});

        Choose(page, IDC_CONVERSION_FORMAT, kLumeview);
        // Choosing the named configurations comes before typing the name, whose field is disabled
        // otherwise.
        click({IDC_CONFS_NAMED, IDC_CONFS_ALLOW_OUTPUT, IDC_CONFS_JOINED, IDC_CONFS_ALLOW_FILES});
        Type(page, IDC_CONFS_NAME, L"Long*");
        Choose(page, IDC_CONVERSION_OUTPUT_TABS, L"Sheets");
        click({IDC_SHEETS_NAMED, IDC_SHEETS_ALLOW_OUTPUT, IDC_SHEETS_JOINED, IDC_SHEETS_ALLOW_FILES});
        Type(page, IDC_SHEETS_NAME, L"Cover");
        click({IDC_CONVERSION_AS_BUILT, IDC_CONVERSION_ALLOW_REFERENCES});
    }

    // The clicks reverse the defaults of PromptOutput, RefToSource and ReplaceOutput, so this too
    // expects a page that nobody has changed.
    void ChangeOutputDetails() const {
        const HWND page = TurnTo(L"Output File Details");
        Type(page, IDC_OUTPUT_PATH, L"%Project%\\<Filename>");
        Type(page, IDC_OUTPUT_SECOND_PATH, L"%Origin%");
        Type(page, IDC_OUTPUT_LOG_FOLDER, L"Errors");
        for (const int id : {IDC_OUTPUT_ALLOW_PATH, IDC_OUTPUT_REFERENCE, IDC_OUTPUT_NEW_VERSION}) Click(page, id);
    }

    // The choices apply to the row that the click on Add has just made. Text is typed for the rows
    // whose source is free text; the others pass null and leave that field alone.
    void AddCardRow(const std::wstring& destination, const std::wstring& source, const wchar_t* text = nullptr) const {
        const HWND page = TurnTo(L"File Card");
        Click(page, IDC_CARD_ADD);
        Choose(page, IDC_CARD_DESTINATION, destination);
        Choose(page, IDC_CARD_SOURCE, source);
        if (text) Type(page, IDC_CARD_TEXT, text);
    }

    // The order of these three matters: the play keeps its vault and journal in the folder, and
    // the host works on the play's vault. They are destroyed in reverse, so the folder goes last.
    TempFolder temp;
    sandbox::Play play{sandbox::ParseScenario(kScenario), temp / L"vault", temp / L"journal"};
    sandbox::Host host{play.vault};
};

TEST_F(ConvertTask, SavedUntouchedHoldsEveryDefault) {
    OpenSetup();
    Confirm();
    ExpectJust(&Setting::initial);
}

TEST_F(ConvertTask, WithEverySettingChangedComesBackUnchanged) {
    // Has to happen before the pages open, since they load the task's variables at that point.
    for (const Setting& setting : kOptionSettings) play.setup.variables[setting.key] = setting.changed;
    OpenSetup();
    ChangeConversionSettings();
    AddCardRow(L"Description", L"Free Text", L"Ω; and more");
    ChangeOutputDetails();
    Confirm();
    const sandbox::Values names{{L"NamedConf", L"Long*"}, {L"NamedSheet", L"Cover"}};
    ExpectJust(&Setting::changed, names);

    OpenSetup();
    const HWND page = TurnTo(kSettings);
    EXPECT_EQ(Text(page, IDC_CONVERSION_FORMAT), kLumeview);
    // Opens each dialog and confirms it with nothing touched, so a dialog that misreads a stored
    // value or writes it back differently shows up in the comparison below. The loop leaves TIF
    // chosen, which is why Lumeview is chosen again before the page is confirmed.
    for (const FormatOptions& format : kFormats) SetOptions(format.label, [](HWND) {});
    Choose(page, IDC_CONVERSION_FORMAT, kLumeview);
    Confirm();
    ExpectJust(&Setting::changed, names);
}

// Each launch saves the options of every format, but only the chosen format's are of interest to the user.
TEST_F(ConvertTask, NamesOnlyTheChosenFormatsOptionsThatCannotBeUsedAndOnlyOnce) {
    // Two values cannot be read, but PdfInColor belongs to a format that is not chosen. It must go
    // unmentioned and keep its text, whereas AcisVersion is reported and replaced by 18.
    // AcisGeometry is valid and stays 2.
    play.setup.variables = {{L"__type", 1},
                            {L"FileFormat", L"ACIS (*.sat)"},
                            {L"AcisVersion", L"new"},
                            {L"AcisGeometry", 2},
                            {L"PdfInColor", L"perhaps"}};
    static_cast<sandbox::TaskData&>(play.instance) = play.setup;
    sandbox::CommandItemArray items = sandbox::CommandItems(play.vault, {{L"P.kvpprt"}});
    host.attended = false;
    const std::wstring named =
        L"These options of ACIS could not be loaded, and show their defaults:\n\n"
        L"ACIS: Version holds \"new\", not a whole number from 0 to 18.";
    for (int launch = 0; launch < 2; ++launch) {
        // The launch stores the default over the bad value, so without this reset the second round
        // would have nothing to report.
        play.instance.variables = play.setup.variables;
        host.messages.clear();
        ASSERT_TRUE(host.Conclude(host.OpenLaunch(play.instance, items)).Accepted());
        EXPECT_EQ(host.messages, std::vector{named});
        ExpectStored(play.instance, {{L"AcisVersion", 18}, {L"AcisGeometry", 2}, {L"PdfInColor", L"perhaps"}});
    }
}

TEST_F(ConvertTask, CannotBeSetUpWithoutAVariableManagerAndLosesNothing) {
    play.setup.variables[L"FileCardData"] = L"Project;4;\n";
    // Copied before the attempt, to show that a set-up that fails to open leaves the stored card
    // rows and everything else as they were.
    const sandbox::Values stored = play.setup.variables;
    play.vault.manages_variables = false;
    EXPECT_EQ(host.OpenSetup(play.setup).result, E_POINTER);
    ExpectStoredOnly(play.setup, stored);
}

TEST_F(ConvertTask, FillsTheCardOfTheFileThatTheUserAskedForAtLaunch) {
    OpenSetup();
    AddCardRow(L"Description", L"Free Text", L"Made by;conversion");
    AddCardRow(L"Origin", L"Project");
    // The output's Project becomes the revision "B", while its folder is still named after "P-17".
    // Paths are filled from the source's card, not from the card that these rows write.
    AddCardRow(L"Project", L"Source Revision Number");
    Confirm();

    LaunchAndRun(L"P.kvpprt", [&] {
        SetOptions(L"STEP (*.step)", [](HWND dialog) { Choose(dialog, IDC_STEP_VERSION, L"AP214"); });
        Type(TurnTo(kSettings), IDC_CONVERSION_PATH, L"<VaultPath>\\%Project%\\<Filename>");
    });
    ASSERT_EQ(play.application.Journal().saves.at(0).path, play.vault.LocalPath(L"P-17\\P.step"));
    const sandbox::File& output = play.vault.FileAt(L"P-17\\P.step");
    EXPECT_FALSE(output.checked_out);
    ExpectStoredOnly({.variables = output.card.at(L"@")},
                     {{L"Description", L"Made by;conversion"}, {L"Origin", L"P-17"}, {L"Project", L"B"}});
    EXPECT_EQ(play.application.Journal().saves.at(0).preferences.at(L"kvStepProtocol"), L"214");
    // The format and version chosen at launch belong to that launch; the task as set up still
    // prompts and still holds 203.
    ExpectStored(play.setup, {{L"FileFormat", L"<Prompt the user>"}, {L"StepVersion", 203}});
}

TEST_F(ConvertTask, FillsInAVariableWhoseNameHoldsAComma) {
    OpenSetup();
    Choose(TurnTo(kSettings), IDC_CONVERSION_FORMAT, L"STEP (*.step)");
    Type(TurnTo(L"Output File Details"), IDC_OUTPUT_PATH, L"<VaultPath>\\%Part,No%\\%Part% <Filename>");
    Confirm();
    // Read naively, this list is Part, Part and No. The run has to find the variable "Part,No" in
    // it, or the folder would not be named 7.
    ExpectStored(play.setup, {{L"UsedVariables", L"Part,Part,No"}});

    LaunchAndRun(L"P.kvpprt");
    ASSERT_EQ(play.application.Journal().saves.at(0).path, play.vault.LocalPath(L"7\\Lid P.step"));
    EXPECT_FALSE(play.vault.FileAt(L"7\\Lid P.step").checked_out);
}

class ConvertTaskOptions : public ConvertTask, public testing::WithParamInterface<FormatOptions> {
protected:
    // Each toggle spells its own number in binary, one digit to a round, so no two are alike in all rounds.
    static sandbox::Preferences ClickOptions(HWND dialog, int round) {
        const auto& [label, toggles, picks, source] = GetParam();
        // Going forwards switches on each box that enables later ones, so that all controls can be
        // used below. A pair of radio buttons starts at off instead, so that the later call need
        // only deal with switching it on.
        for (const Toggle& toggle : toggles) Check(dialog, toggle.off ? toggle.off : toggle.on);

        sandbox::Preferences expected;
        for (const Pick& pick : picks) {
            pick.item ? Choose(dialog, pick.id, pick.item) : Check(dialog, pick.id);
            expected[pick.preference] = pick.value;
        }
        // Goes backwards, because a toggle that enables others stands before them. Were it
        // switched off first, those after it could no longer be set.
        for (size_t number = toggles.size(); number > 0; --number) {
            const Toggle& toggle = toggles[number - 1];
            // Numbers start at 1, so each toggle is on in at least one round. Number 5 is 101 in
            // binary: on in round 0, off in round 1 and on in round 2.
            const bool is_on = number >> round & 1;
            Check(dialog, toggle.on, is_on);
            expected[toggle.preference] = is_on ? L"True" : L"False";
        }
        return expected;
    }
};

TEST_P(ConvertTaskOptions, ArriveAsExportPreferences) {
    // As many rounds as the highest number has binary digits: seven toggles take three. A format
    // without toggles has a width of 0 and still needs one round for its picks.
    const int rounds = std::max<int>(std::bit_width(GetParam().toggles.size()), 1);
    for (int round = 0; round < rounds; ++round) {
        sandbox::Preferences expected;
        OpenSetup();
        SetOptions(GetParam().label, [&](HWND dialog) { expected = ClickOptions(dialog, round); });
        Confirm();
        LaunchAndRun(GetParam().source);

        // The journal goes on through all rounds and each round makes one save, so the round is
        // also the index of its save.
        const sandbox::Preferences used = play.application.Journal().saves.at(round).preferences;
        for (const auto& [name, value] : expected) EXPECT_EQ(used.at(name), value) << name << " in round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ConvertTaskOptions, testing::ValuesIn(kFormats));

}  // namespace
