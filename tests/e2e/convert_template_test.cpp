/*
 * Runs the script of the convert task against a simulated application and vault, and checks which
 * files it writes, with which preferences, and what it logs. A test may first set faults or a
 * release in the shared behaviour; Convert then merges the test's variables over a PDF default and
 * runs the task. Afterwards the journal, the log and the report describe that latest run, so they
 * are read before the next Convert. The tables of formats and options feed one parameterized test,
 * and the remaining tests go through sheets, paths, sheet metal, 3D PDF and bad input.
 */
#include <regex>

#include "common/api/korvapp.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;
using sandbox::Mishap;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::UnorderedElementsAreArray;

constexpr char kUnexpected[] =
    "An unexpected error occurred while executing the generated script. Script syntax error?";
constexpr char kEmbeddedObjects[] =
    "This document contains OLE objects. Such objects can't be converted outside of Korvane. Please open the document "
    "and perform the conversion from Korvane.";

// The caller supplies the quotation marks within the first argument, because it may name a sheet
// or configuration too, as in "'D.kvpdrw' and sheet 'Sheet1'".
std::string NotConvertible(const std::string& what, const std::string& extension) {
    return "The file " + what + " can't be converted to the file extension '" + extension + "'.";
}

std::string FailedSave(const std::string& what, int code) {
    return "Method call IKorvappModelDoc::SaveAs for document " + what + " failed. Error code " + std::to_string(code) +
           " returned.";
}

class ConvertTemplate : public TemplateTest {
protected:
    // Variables given by the test replace the default format or add to it. The last argument
    // carries the rest of the scenario, such as the selection, the vault's variables or faults.
    void Convert(std::string_view files, std::string_view variables, std::string_view more = "{}") {
        json all{{"FileFormat", "Adobe PDF (*.pdf)"}};
        all.update(json::parse(variables));
        RunTask("convert", files, all, more);
    }

    // The application wrote just these files, and the vault has them checked in.
    void ExpectOutputs(const Texts& paths) const {
        // The journal is compared in order, so the sequence of saves and any repetition count. A
        // save that failed is not in it.
        Texts written;
        for (const sandbox::SaveEntry& save : Journal().saves) {
            // Paths are brought into one form first, since an output path such as
            // "<Path>\\..\\Out" need not reach the application in its shortest spelling.
            written.push_back(Utf8(play->vault.RelativePath(base::CanonicalPath(save.path))));
        }
        EXPECT_EQ(written, paths);
        // A second look, at the vault itself: nothing else may have appeared there but logs. An
        // empty list of paths therefore also proves that no output was left behind.
        Texts added = NewFiles();
        std::erase_if(added, [](const std::string& path) { return path.ends_with(".log"); });
        EXPECT_THAT(added, UnorderedElementsAreArray(paths));
        for (const json& file : report.at("files")) EXPECT_EQ(file.at("checkedOut"), false) << file;
    }

    // What was active at each save.
    Texts Labels() const {
        Texts labels;
        for (const sandbox::SaveEntry& save : Journal().saves) labels.push_back(Utf8(save.label));
        return labels;
    }

    void ExpectPreferencesRestored() const {
        // Each macro must end with the preferences that were in force before the first one
        // started, also where a conversion failed in between.
        const sandbox::ApplicationJournal journal = Journal();
        for (const auto& end : journal.macro_ends) EXPECT_EQ(end.preferences, journal.starts.at(0).preferences);
    }
};

// Formats

struct Option {
    // Ties a variable of the task to the application's preference that it controls. The value is
    // either a boolean, expected as "True", or a whole number, expected as its digits.
    const char* key;
    const wchar_t* preference;
    json value;
};

using Options = std::vector<Option>;

const Options kPdf{{"PdfInColor", L"kvPdfColor", true},
                   {"PdfEmbedFonts", L"kvPdfFontsEmbedded", true},
                   {"PdfHighQuality", L"kvPdfFine", true},
                   {"PdfPrintHeaderFooter", L"kvPdfHeaderAndFooter", true},
                   {"PdfUsePrinterLineWeights", L"kvPdfPrinterLineWeights", true}};
// The geometry preference is shared with STEP, whose table wants 1 where this one wants 2, so a
// mix-up between the two formats cannot pass unnoticed.
const Options kAcis{{"AcisGeometry", L"kvSolidGeometry", 2},
                    {"AcisVersion", L"kvAcisRelease", 18},
                    {"AcisOutputAsUnit", L"kvAcisUnit", 3}};
const Options kImage{{"TifImageType", L"kvImageColors", 1}, {"TifCompressionScheme", L"kvImagePacking", 2}};
// Serves both DXF and DWG.
const Options kDxf{{"Dxf_Version", L"kvDxfRelease", 3},
                   {"Dxf_Font", L"kvDxfFonts", 0},
                   {"Dxf_Line_Style", L"kvDxfLineStyles", 1},
                   {"Dxf_High_Quality", L"kvDxfFine", true}};
const Options kLumeview{{"MdrwOkayToMeasure", L"kvViewerMeasuring", true},
                        {"MdrwAllowExportOfSTL", L"kvViewerStlExport", true},
                        {"MdrwSaveShadedData", L"kvViewerShading", true},
                        {"MdrwSaveBOM", L"kvViewerPartsLists", true},
                        {"MdrwSaveMotionStudies", L"kvViewerMotion", true},
                        {"MdrwSaveMotionStudiesToAllConfs", L"kvViewerMotionEverywhere", true},
                        {"MdrwRecalcMotionStudies", L"kvViewerMotionRefresh", true}};
const Options kIges{{"IgesExportSolidSurface", L"kvIgesSolids", true},
                    {"IgesRepresentation", L"kvIgesSolidForm", 3},
                    {"IgesExportWireframe", L"kvIgesWires", true},
                    {"IgesCurveRepresentation", L"kvIgesCurveForm", 1},
                    {"IgesSystem", L"kvIgesTarget", 10},
                    {"IgesExportFreeCurves", L"kvIgesFreeCurves", true},
                    {"IgesExportSketchEntities", L"kvIgesSketches", true},
                    {"IgesHighCurveAccuracy", L"kvIgesFineCurves", true},
                    {"IgesComponentsIntoOneFile", L"kvIgesOneFile", true},
                    {"IgesFlattenAssemblyHierarchy", L"kvIgesFlat", true}};
const Options kParasolid{{"ParasolidVersion", L"kvParasolidRelease", 17},
                         {"ParasolidFlattenHierarchy", L"kvParasolidFlat", true}};
const Options kStep{{"StepGeometry", L"kvSolidGeometry", 1}, {"StepVersion", L"kvStepProtocol", 214}};
const Options kStl{{"StlOutputAs", L"kvStlBinary", true},
                   {"StlOutputAsUnit", L"kvStlUnit", 4},
                   {"StlQuality", L"kvStlResolution", 2},
                   {"StlDontTranslatePositive", L"kvStlKeepOrigin", true},
                   {"StlComponentsIntoOneFile", L"kvStlOneFile", true},
                   {"StlCheckForInterferences", L"kvStlFindClashes", true}};
const Options kVrml{{"VrmlOutputAsUnit", L"kvVrmlUnit", 2}, {"VrmlSaveAssemblyAsOneFile", L"kvVrmlOneFile", true}};

// What a format makes of the part P, the assembly A and the drawing D.
struct Format {
    // The outputs stand in the order in which P, A and D are converted, and the log holds a line
    // for each of them that the format refuses.
    const char* label;
    Texts outputs;
    Options options;
    Texts log;
};

Format OfAll(const char* label, const std::string& extension, Options options = {}) {
    return {label, {"P" + extension, "A" + extension, "D" + extension}, std::move(options)};
}

// For formats that take no drawings: the drawing D yields a log line in place of a file. It is
// given no sheets by the test, so the line speaks of "Sheet1".
Format OfModels(const char* label, const std::string& extension, Options options = {}) {
    return {label,
            {"P" + extension, "A" + extension},
            std::move(options),
            {NotConvertible("'D.kvpdrw' and sheet 'Sheet1'", extension)}};
}

// DXF and DWG have no output for the assembly, and 3D PDF has none for the drawing. The log line
// about the extension ends in a blank, which is part of the text.
const Format kFormats[] = {
    {"3D PDF - MBD (*.pdf)", {"P.pdf", "A.pdf"}, kPdf, {"The file extension 'kvpdrw' is not supported."}},
    OfModels("Vexa XML (*.vexaxml)", ".vexaxml"),
    OfModels("ACIS (*.sat)", ".sat", kAcis),
    OfAll("Adobe Illustrator (*.ai)", ".ai"),
    OfAll("Adobe PDF (*.pdf)", ".pdf", kPdf),
    OfAll("Adobe Photoshop (*.psd)", ".psd", kImage),
    OfModels("Brevane Graphics (*.cgr)", ".cgr"),
    {"DXF Format (*.dxf)", {"P.dxf", "D.dxf"}, kDxf, {"Unsupported KORVANE file extension "}},
    {"DWG Format (*.dwg)", {"P.dwg", "D.dwg"}, kDxf, {"Unsupported KORVANE file extension "}},
    {"Lumeview (*.mprt; *.masm; *.mdrw)", {"P.mprt", "A.masm", "D.mdrw"}, kLumeview},
    OfModels("Zyvo-File (*.zyv)", ".zyv"),
    OfModels("HOOPS HSF (*.hsf)", ".hsf"),
    OfModels("IGES (*.igs)", ".igs", kIges),
    OfAll("JPEG (*.jpg)", ".jpg"),
    OfModels("Microsoft XAML (*.xaml)", ".xaml"),
    OfModels("Parasolid (*.x_t)", ".x_t", kParasolid),
    OfModels("Parasolid Binary (*.x_b)", ".x_b", kParasolid),
    OfModels("STEP (*.step)", ".step", kStep),
    OfModels("STL (*.stl)", ".stl", kStl),
    OfAll("TIF (*.tif)", ".tif", kImage),
    OfModels("VDAFS (*.vda)", ".vda"),
    OfModels("VRML (*.wrl)", ".wrl", kVrml),
};

class ConvertFormat : public ConvertTemplate, public testing::WithParamInterface<Format> {};

TEST_P(ConvertFormat, WritesWhatItCanWithItsOwnOptionsAlone) {
    json variables{{"FileFormat", GetParam().label},
                   {"OutputPath", "<Path>\\<Filename>"},
                   {"Part3DPDFThemePath", ""},
                   {"Asm3DPDFThemePath", ""}};
    // The task holds the options of all formats at once, so that an option applied for the wrong
    // format changes a preference that should have stayed as it was.
    for (const Format& format : kFormats) {
        for (const Option& option : format.options) variables[option.key] = option.value;
    }
    options.create_add_in = sandbox::CreateAddIn;
    // The flat pattern gives DXF and DWG something to export from the part, and the named views do
    // the same for 3D PDF; without them these formats would log a refusal instead.
    Convert(R"([{"path": "P.kvpprt", "flatPatterns": ["Flat"], "namedViews": ["V"]},
                {"path": "A.kvpasm", "namedViews": ["V"]}, {"path": "D.kvpdrw"}])",
            variables.dump());

    ExpectLog(GetParam().log);
    ExpectOutputs(GetParam().outputs);
    // Starts from everything the application had set and replaces just this format's options. As
    // the whole set is compared, a stray change to any other preference fails the test.
    sandbox::Preferences expected = Journal().starts.at(0).preferences;
    for (const Option& option : GetParam().options) {
        expected.at(option.preference) = option.value.is_boolean() ? L"True" : std::to_wstring(option.value.get<int>());
    }
    // Lumeview also sets a scope that is no option of the dialog, so it is not in the table.
    if (std::string_view(GetParam().label).starts_with("Lumeview")) expected.at(L"kvViewerScope") = L"10";
    for (const sandbox::SaveEntry& save : Journal().saves) EXPECT_EQ(save.preferences, expected);
}

INSTANTIATE_TEST_SUITE_P(Each, ConvertFormat, testing::ValuesIn(kFormats));

// What the option dialogs cannot take reaches the macro as they read it: their default.
TEST_F(ConvertTemplate, ReadsEachStoredOptionAsTheDialogsDo) {
    // The rows mix three kinds of values. Numbers out of range, such as version 99, give the
    // default 18; fractions and decimal commas, such as "1.5" or "1,3", give the default 0; and
    // blanks around a good value are ignored, so " 17 " is 17.
    const struct {
        const char* file;
        json stored;
        sandbox::Preferences expected;
    } cases[] = {
        {"P.kvpprt",
         {{"FileFormat", "ACIS (*.sat)"}, {"AcisVersion", 99}, {"AcisGeometry", 7}, {"AcisOutputAsUnit", "1,3"}},
         {{L"kvAcisRelease", L"18"}, {L"kvSolidGeometry", L"0"}, {L"kvAcisUnit", L"0"}}},
        {"P.kvpprt",
         {{"FileFormat", "ACIS (*.sat)"}, {"AcisVersion", " 17 "}, {"AcisGeometry", "1.5"}, {"AcisOutputAsUnit", 3.5}},
         {{L"kvAcisRelease", L"17"}, {L"kvSolidGeometry", L"0"}, {L"kvAcisUnit", L"0"}}},
        {"D.kvpdrw",
         {{"FileFormat", "DXF Format (*.dxf)"}, {"Dxf_Version", 99}, {"Dxf_Line_Style", " 1 "}},
         {{L"kvDxfRelease", L"3"}, {L"kvDxfLineStyles", L"1"}}},
        {"P.kvpprt",
         {{"FileFormat", "STL (*.stl)"}, {"StlQuality", 3}, {"StlOutputAsUnit", "0,4"}, {"StlOutputAs", " False "}},
         {{L"kvStlResolution", L"1"}, {L"kvStlUnit", L"0"}, {L"kvStlBinary", L"False"}}},
    };
    for (const auto& [file, stored, expected] : cases) {
        SCOPED_TRACE(stored.dump());
        json variables = stored;
        variables["OutputPath"] = "<Path>\\<Filename>";
        Convert(json::array({{{"path", file}}}).dump(), variables.dump());
        ExpectLog({});
        ASSERT_EQ(Journal().saves.size(), 1u);
        // Compares just the preferences named in the row, since the save carries all the others
        // too.
        EXPECT_THAT(Journal().saves[0].preferences, IsSupersetOf(expected));
    }
}

// Configurations and sheets

constexpr char kThreeOfEach[] = R"([{"path": "P.kvpprt", "configurations": ["Mid", "Long/1", "Long [2]"]},
                                    {"path": "D.kvpdrw", "sheets": ["Mid", "Long/1", "Long [2]"]}])";

// Makes the same choice for configurations and sheets, so that one call covers the part and the
// drawing. With files as 5 or 4 each gets its own file, and with 2 they share one.
json Choice(const json& which, int files, const char* pattern) {
    return {{"OutputConfs", which},  {"FileConfs", files},  {"NamedConf", pattern},
            {"OutputSheets", which}, {"FileSheets", files}, {"NamedSheet", pattern}};
}

TEST_F(ConvertTemplate, WritesAFileForEachChosenConfigurationAndSheet) {
    // A character that a file name cannot hold is dropped, which turns "Long/1" into "Long1".
    // Where the path does not tell several outputs apart they are numbered "_0" and "_1", but a
    // single one gets no number. The brackets in "Long [2]" are matched literally, while "Lo*"
    // takes both long names.
    const struct {
        json which;
        const char* pattern;
        const char* output_path;
        Texts labels;
        Texts endings;
    } cases[] = {
        {3, "", "<Filename>-<Configuration>", {"Mid", "Long/1", "Long [2]"}, {"-Mid", "-Long1", "-Long [2]"}},
        {4, "", "<Filename>", {"Mid"}, {""}},
        {" 4 ", "", "<Filename>", {"Mid"}, {""}},
        // What the pages refuse is read as their default, all of them.
        {-7, "", "<Filename>-<Configuration>", {"Mid", "Long/1", "Long [2]"}, {"-Mid", "-Long1", "-Long [2]"}},
        {"0,4", "", "<Filename>-<Configuration>", {"Mid", "Long/1", "Long [2]"}, {"-Mid", "-Long1", "-Long [2]"}},
        {8, "Lo*", "<Filename>", {"Long/1", "Long [2]"}, {"_0", "_1"}},
        {9, "Long [2]", "<Filename>", {"Long [2]"}, {""}},
    };
    for (const auto& each : cases) {
        json variables = Choice(each.which, 5, each.pattern);
        variables["OutputPath"] = std::string("<Path>\\") + each.output_path;
        SCOPED_TRACE(variables);
        Convert(kThreeOfEach, variables.dump());

        Texts outputs, labels;
        // Expects all outputs of the part before those of the drawing, each in the order of its
        // configurations or sheets.
        for (const char* stem : {"P", "D"}) {
            for (const std::string& ending : each.endings) outputs.push_back(stem + ending + ".pdf");
            labels.insert(labels.end(), each.labels.begin(), each.labels.end());
        }
        ExpectLog({});
        ExpectOutputs(outputs);
        EXPECT_EQ(Labels(), labels);
        // The last save is the drawing's, and it must contain the one sheet that it is labelled
        // with.
        const sandbox::SaveEntry sheet = Journal().saves.back();
        EXPECT_THAT(sheet.sheets, ElementsAre(sheet.label));
        EXPECT_EQ(sheet.flags, kvSaveQuietly | kvSaveRefreshViews);
    }
}

// A choice that the task does not hold is its page's default, for the labels of the outputs as for the macro.
TEST_F(ConvertTemplate, LabelTheOutputsOfAChoiceThatIsAbsentAsItsPageShowsIt) {
    // Each row leaves out one half of the choice. Without FileConfs the outputs are separate
    // files, and without OutputConfs all configurations are taken, so the second row gives one
    // file called "All".
    const struct {
        json variables;
        Texts endings;
        Texts labels;  // Of the part's outputs, then the drawing's.
    } cases[] = {
        {{{"OutputConfs", 2}, {"OutputSheets", 2}},
         {"-Mid", "-Long1", "-Long [2]"},
         {"Mid", "Long/1", "Long [2]", "Mid", "Long/1", "Long [2]"}},
        {{{"FileConfs", 2}, {"FileSheets", 2}}, {"-All"}, {"All configurations", "All sheets"}},
    };
    for (const auto& [variables, endings, labels] : cases) {
        json all = variables;
        all["OutputPath"] = "<Path>\\<Filename>-<Configuration>";
        SCOPED_TRACE(all);
        Convert(kThreeOfEach, all.dump());
        ExpectLog({});
        Texts outputs;
        for (const char* stem : {"P", "D"}) {
            for (const std::string& ending : endings) outputs.push_back(stem + ending + ".pdf");
        }
        ExpectOutputs(outputs);

        // The run leaves its list of outputs in this variable as marked-up text. The labels in it
        // are the original names, so "Long/1" keeps the slash that its file name has lost.
        const std::string list = report.at("variables").at("__output_list");
        const std::regex label("<conf>([^<]*)</conf>");
        Texts listed;
        for (auto found = std::sregex_iterator(list.begin(), list.end(), label); found != std::sregex_iterator();
             ++found) {
            listed.push_back((*found)[1]);
        }
        EXPECT_EQ(listed, labels);
    }
}

// Every name that the add-in would refuse as a device is one that the template renames, in any case and with what
// may follow a point.
TEST_F(ConvertTemplate, GivesEveryDeviceNameThatTheAddInKnowsAnUnderscore) {
    json configurations;
    Texts outputs;
    for (const std::wstring& device : base::DeviceNames()) {
        // Every second name is put in lower case and given " .x", so both forms are tried. If CON
        // came second, the configuration would be "con .x" and its file "_con .x.pdf". The size of
        // the still empty list is 0, so the first name stays plain.
        const std::wstring name = configurations.size() % 2 ? base::ToLower(device) + L" .x" : device;
        configurations.push_back(Utf8(name));
        outputs.push_back("_" + Utf8(name) + ".pdf");
    }
    json variables = Choice(2, 4, "");
    variables["OutputPath"] = "<Path>\\<Configuration>";
    Convert(json{{{"path", "P.kvpprt"}, {"configurations", configurations}}}.dump(), variables.dump());
    ExpectLog({});
    ExpectOutputs(outputs);
}

TEST_F(ConvertTemplate, PutsTheChosenOnesIntoOneFile) {
    // The names are passed on just for a listed scope, with a line break between them; for the
    // other two scopes the preference has to be empty.
    const struct {
        int which;
        int scope;
        const wchar_t* names;
    } cases[] = {{2, kvScopeAll, L""}, {4, kvScopeActive, L""}, {8, kvScopeListed, L"Long/1\nLong [2]"}};
    for (const auto& each : cases) {
        json variables = Choice(each.which, 2, "Lo*");
        variables["FileFormat"] = "Lumeview (*.mprt; *.masm; *.mdrw)";
        Convert(kThreeOfEach, variables.dump());
        ExpectLog({});
        // No output path is given, so the default pattern applies: file name, extension and
        // configuration joined by underscores, with "All" as the configuration of a joined file.
        ExpectOutputs({"P_kvpprt_All.mprt", "D_kvpdrw_All.mdrw"});
        for (const sandbox::SaveEntry& save : Journal().saves) {
            EXPECT_EQ(save.preferences.at(L"kvViewerScope"), std::to_wstring(each.scope));
            EXPECT_EQ(save.preferences.at(L"kvViewerNames"), each.names);
        }
    }

    // A PDF has no scope preference to carry the choice. The matching sheets of the drawing are
    // handed to a single save instead.
    Convert(kThreeOfEach, Choice(8, 2, "Lo*").dump(), R"({"selection": ["D.kvpdrw"]})");
    ExpectOutputs({"D_kvpdrw_All.pdf"});
    EXPECT_THAT(Journal().saves.at(0).sheets, ElementsAre(L"Long/1", L"Long [2]"));
}

TEST_F(ConvertTemplate, ConvertsImportsAndVirtualComponentsToBothPaths) {
    // Bought.STEP is both selected and referenced by the assembly, yet it is converted once. The
    // virtual component follows its assembly and counts as lying in the same folder. The second
    // path is relative, so it starts at the vault's root, and its doubled slash becomes a single
    // separator.
    Convert(R"([{"path": "In\\Frame.KVPASM", "virtualComponents": ["Shim.kvpprt"], "references": ["In\\Bought.STEP"]},
                {"path": "In\\Bought.STEP"}, {"path": "In\\Plan.dwg"}])",
            R"({"OutputPath": "<Path>\\..\\Out\\<Filename>", "OutputPath2": "Copies//<Extension>\\<Filename>"})");
    ExpectLog({});
    ExpectOutputs({"Out\\Frame.pdf", "Copies\\KVPASM\\Frame.pdf", "Out\\Shim.pdf", "Copies\\kvpprt\\Shim.pdf",
                   "Out\\Bought.pdf", "Copies\\STEP\\Bought.pdf", "Out\\Plan.pdf", "Copies\\dwg\\Plan.pdf"});
}

// Output paths

TEST_F(ConvertTemplate, PutsCardValuesIntoPathsButNeverLetsThemLeadElsewhere) {
    // Each value is paired with the folder it may lead to. Parts made of dots and blanks vanish,
    // so "..\\..\\Up" is just "Up", and a drive or server prefix turns into ordinary folders.
    // Placeholders inside a value are not filled in: "%Other%" stays as it is although Other has a
    // value, and "<Filename>" merely loses its brackets.
    const std::pair<const char*, const char*> cases[] = {
        {"P-17", "P-17\\"},
        {"A\\B/C", "A\\B\\C\\"},
        {"", ""},
        {"..\\..\\Up", "Up\\"},
        {".*.\\.. \\.\r\n.", ""},
        {"C:\\Windows", "C\\Windows\\"},
        {"\\\\server\\share", "server\\share\\"},
        {"Acme Inc.", "Acme Inc\\"},
        {"\"a\" & [b] {c}\r\n<Filename>|?", "a & [b] {c}Filename\\"},
        {"%Other%", "%Other%\\"},
        {"Проект 図面", "Проект 図面\\"},
    };
    json files;
    Texts outputs;
    for (const auto& [value, folder] : cases) {
        // Numbers the files F0, F1 and so on, so that values leading to the same folder still give
        // separate outputs.
        const std::string stem = "F" + std::to_string(files.size());
        files.push_back({{"path", stem + ".kvpprt"}, {"card", {{"@", {{"Project", value}, {"Other", "x"}}}}}});
        outputs.push_back("Out\\" + (folder + stem) + ".pdf");
        outputs.push_back(folder + stem + " copy.pdf");
    }
    Convert(files.dump(), R"({"OutputPath": "<VaultPath>\\Out\\%Project%\\<Filename>", "FileConfs": 2,
                              "OutputPath2": "%Project%\\<Filename> copy", "UsedVariables": "Project,Other"})",
            R"({"vault": {"variables": ["Project", "Other"]}})");
    ExpectLog({});
    ExpectOutputs(outputs);
}

TEST_F(ConvertTemplate, TakesNamesOfFilesFoldersAndConfigurationsLiterally) {
    // Here names look like placeholders or paths. A configuration called ".." adds no folder, so
    // its output is "2.pdf" beside the folder AB, and "%No%" remains a literal folder while the
    // real variable next to it becomes 3. The assembly's name without its extension is also "..",
    // which leaves "In\\Own\\5.pdf".
    Convert(R"([{"path": "%No%\\a & [b] {c} %No% Ж.kvpprt", "configurations": ["A/B", "..", "%No%"],
                 "card": {"A/B": {"No": "1"}, "..": {"No": "2"}, "%No%": {"No": "3"}}},
                {"path": "In\\...kvpasm", "virtualComponents": ["<Configuration>.kvpprt"],
                 "configurations": ["Own"], "card": {"@": {"No": "4"}, "Own": {"No": "5"}}}])",
            R"({"OutputPath": "<Path>\\<Filename>\\<Configuration>\\%No%", "UsedVariables": "No"})",
            R"({"vault": {"variables": ["No"]}})");
    const std::string folder = "%No%\\a & [b] {c} %No% Ж\\";
    ExpectLog({});
    ExpectOutputs({folder + "AB\\1.pdf", folder + "2.pdf", folder + "%No%\\3.pdf", "In\\Own\\5.pdf",
                   "In\\Configuration\\Default\\4.pdf"});
}

TEST_F(ConvertTemplate, FillsInAVariableWhoseNameIsNoFileName) {
    // The names contain a slash, a colon and quotation marks, so the variables must be found
    // before the path is split into folders and stripped of characters that files cannot have.
    Convert(R"([{"path": "P.kvpprt", "card": {"Default": {"P/N": "7", "Size: \"Ж\"": "8"}}}])",
            R"({"OutputPath": "Out/%P/N% %Size: \"Ж\"%", "UsedVariables": "P/N,Size: \"Ж\""})",
            R"({"vault": {"variables": ["P/N", "Size: \"Ж\""]}})");
    ExpectLog({});
    ExpectOutputs({"Out\\7 8.pdf"});
}

TEST_F(ConvertTemplate, NeverWritesOneOutputOverAnother) {
    // Three ways to clash: "A/B" loses its slash and becomes "AB", "a?" and "A" differ by no more
    // than case once cleaned, and an assembly shares its name with its virtual component. The
    // first output keeps the name and each later one is logged and left out.
    Convert(R"([{"path": "P.kvpprt", "configurations": ["A/B", "AB", "C"]}, {"path": "D.kvpdrw", "sheets": ["a?", "A"]},
                {"path": "F.kvpasm", "virtualComponents": ["F.kvpprt"]}])",
            R"({"OutputPath": "<Filename> <Configuration>"})");
    EXPECT_THAT(LogLines(),
                ElementsAre("The output of 'P.kvpprt' (AB) was not saved, because 'P AB.pdf' is the output of "
                            "'P.kvpprt' (A/B).",
                            testing::StartsWith("The output of 'D.kvpdrw' (A) was not saved"),
                            testing::EndsWith("'F Default.pdf' is the output of 'F.kvpasm' (Default).")));
    // The same status as for a task with a file that could not be converted, although four outputs
    // were written.
    EXPECT_EQ(report["status"], 9);
    ExpectOutputs({"P AB.pdf", "P C.pdf", "D a.pdf", "F Default.pdf"});
    EXPECT_THAT(Labels(), ElementsAre("A/B", "C", "a?", "Default"));
}

TEST_F(ConvertTemplate, WritesNothingWhereAVariableCouldNotBeFilledIn) {
    // The fault keeps the vault from giving any value for No. That differs from an empty value,
    // which just drops out of the path: here no file may be written at all, under whatever name.
    Convert(R"([{"path": "P.igs"}])", R"({"OutputPath": "<Path>\\%No%", "UsedVariables": "No"})",
            R"({"vault": {"variables": ["No"]}, "faults": [{"at": "IArxFile::GetConfigurationNames", "do": "fail"}]})");
    EXPECT_THAT(LogLines(), testing::Contains("Error description: 'The vault gave no value for the variable No.'"));
    ExpectOutputs({});
}

// DXF and DWG

constexpr char kSheetMetal[] = R"([{"path": "P.kvpprt", "flatPatterns": ["Lid", "Base"]}, {"path": "Solid.kvpprt"},
                                   {"path": "A.kvpasm", "virtualComponents": ["Solid.kvpprt"]}, {"path": "My.map"}])";

TEST_F(ConvertTemplate, ExportsFlatPatternsWithTheTasksPreferencesAndPutsTheUsersBack) {
    // Exporting as 1 gives each flat pattern a file of its own, named "Lid - P" and "Base - P".
    // The map file has to be in the vault but is left out of the selection, so that it is not
    // itself converted.
    Convert(kSheetMetal, R"-({"FileFormat": "DXF Format (*.dxf)", "OutputPath": "<Path>\\<Filename>",
                "SheetMetalExportAs": 1, "SheetMetalOptions": 77, "Dxf_Version": 2, "Dxf_Splines_Export": 1,
                "Dxf_Enable_Endpoint_Merging": true, "Dxf_End_Point_Merging": "0,5",
                "EnableMapFile": 1, "MapFilePath": "<VaultPath>\\My.map"})-",
            R"({"selection": ["P.kvpprt", "Solid.kvpprt", "A.kvpasm"]})");
    // The part without flat patterns fails twice, once by itself and once as the assembly's
    // component. The component's line is matched by its end, as a path may precede the name.
    EXPECT_THAT(LogLines(),
                ElementsAre(NotConvertible("'Solid.kvpprt'", ".dxf"), "Unsupported KORVANE file extension ",
                            testing::EndsWith("Solid.kvpprt' can't be converted to the file extension '.dxf'.")));
    ExpectOutputs({"Lid - P.dxf", "Base - P.dxf"});
    const sandbox::SaveEntry save = Journal().saves.at(0);
    EXPECT_EQ(save.entities, 77);
    // Some values change on the way: the distance "0,5" is passed with a decimal point, and
    // Dxf_Splines_Export 1 means that splines are not kept.
    EXPECT_THAT(save.preferences, IsSupersetOf(sandbox::Preferences{{L"kvDxfJoinEnds", L"True"},
                                                                    {L"kvDxfJoinDistance", L"0.5"},
                                                                    {L"kvDxfKeepSplines", L"False"},
                                                                    {L"kvDxfMapHidden", L"False"},
                                                                    {L"kvDxfMapOn", L"True"},
                                                                    {L"kvDxfMaps", play->vault.LocalPath(L"My.map")},
                                                                    {L"kvDxfMapChoice", L"0"}}));
    ExpectPreferencesRestored();
}

// A choice of entities that cannot be read is exported as one that the task does not hold: as the dialog's defaults.
TEST_F(ConvertTemplate, ExportsTheDefaultEntitiesForAChoiceThatIsAbsentOrCannotBeRead) {
    // Null stands for a variable that the task does not have. Blanks around 77 do no harm, but
    // text, a decimal comma, a fraction or a negative number all lead to 2175, the default of
    // SheetMetalOptions.
    const std::pair<json, long> cases[] = {
        {nullptr, 2175}, {77, 77}, {" 77 ", 77}, {"all", 2175}, {"7,7", 2175}, {7.5, 2175}, {-1, 2175},
    };
    for (const auto& [stored, entities] : cases) {
        json variables{{"FileFormat", "DXF Format (*.dxf)"}, {"OutputPath", "<Path>\\<Filename>"}};
        if (!stored.is_null()) variables["SheetMetalOptions"] = stored;
        SCOPED_TRACE(variables);
        Convert(R"([{"path": "P.kvpprt", "flatPatterns": ["Lid"]}])", variables.dump());
        ExpectLog({});
        ASSERT_EQ(Journal().saves.size(), 1u);
        EXPECT_EQ(Journal().saves[0].entities, entities);
    }
}

TEST_F(ConvertTemplate, CleansUpAfterAnUnexpectedErrorAndGoesOn) {
    // Makes the first export fail, which is the one for Bad.kvpprt. The second file has to be
    // converted as if nothing had happened, and the preferences must be put back in spite of the
    // error.
    behaviour.faults = {{L"ExportSheetMetal", 1, Mishap::Fail, E_ACCESSDENIED}};
    Convert(
        R"([{"path": "Bad.kvpprt", "flatPatterns": ["Lid"]}, {"path": "P.kvpprt", "flatPatterns": ["Lid", "Base"]}])",
        R"-({"FileFormat": "DWG Format (*.dwg)", "Dxf_Splines_Export": 0, "Dxf_Enable_Endpoint_Merging": false,
                 "Dxf_End_Point_Merging": "3"})-");
    EXPECT_THAT(LogLines(),
                ElementsAre("Error while converting file 'Bad.kvpprt': ", kUnexpected,
                            testing::StartsWith("Error number: "), testing::StartsWith("Error description: '")));
    ExpectOutputs({"P_kvpprt_Default.dwg"});
    const sandbox::SaveEntry save = Journal().saves.at(0);
    // Without SheetMetalExportAs both flat patterns go into one file, so a single save lists the
    // two.
    EXPECT_THAT(save.flat_patterns, ElementsAre(L"Lid", L"Base"));
    // With merging off the distance is 0, whatever the task holds, here "3". No map is enabled, so
    // the user's own map file stays set.
    EXPECT_THAT(save.preferences, IsSupersetOf(sandbox::Preferences{{L"kvDxfJoinEnds", L"False"},
                                                                    {L"kvDxfJoinDistance", L"0"},
                                                                    {L"kvDxfKeepSplines", L"True"},
                                                                    {L"kvDxfMaps", L"User.map"}}));
    ExpectPreferencesRestored();
}

// 3D PDF

constexpr char kModelsWithViews[] = R"([{"path": "P.kvpprt", "configurations": ["On", "Off"], "namedViews": ["Cut"]},
    {"path": "A.kvpasm", "namedViews": ["Open", "Shut"]}, {"path": "Bare.kvpasm"}, {"path": "theme.xml"}])";

// The checks decide which kind of views is published, as the bit 2 in them stands for the primary
// views. The part has it (3) and gets the three views of its sum, but not its named view. The
// assembly lacks it (13), so its named views are taken and the 8 in AsmPrimaryViews has no effect.
json Publishing() {
    return {{"FileFormat", "3D PDF - MBD (*.pdf)"},
            {"OutputPath", "<Path>\\<Filename> <Configuration>"},
            {"OutputPath2", "<Path>\\Copy\\<Filename>"},
            {"Part3DPDFThemePath", "<VaultPath>\\theme.xml"},
            {"PartThemeAndViewsChecks", 3},
            {"PartPrimaryViews", 1024 + 64 + 4},
            {"Asm3DPDFThemePath", ""},
            {"AsmThemeAndViewsChecks", 13},
            {"AsmPrimaryViews", 8}};
}

TEST_F(ConvertTemplate, PublishesTheChosenViewsOfTheActiveConfiguration) {
    // Bare.kvpasm stands between the other two, to show that an assembly without views is logged
    // and does not stop the next file.
    Convert(kModelsWithViews, Publishing().dump(), R"({"selection": ["P.kvpprt", "Bare.kvpasm", "A.kvpasm"]})");
    ExpectLog({"The source file 'Bare.kvpasm' does not contain any view(s) to publish."});
    ExpectOutputs({"P On.pdf", "Copy\\P.pdf", "A Default.pdf", "Copy\\A.pdf"});
    const std::vector<sandbox::SaveEntry> saves = Journal().saves;
    // Saves 0 and 1 are the part's two paths, and 2 and 3 the assembly's. Looking at save 1 shows
    // that the second path gets the theme and views as well.
    EXPECT_EQ(saves.at(1).theme, play->vault.LocalPath(L"theme.xml"));
    EXPECT_THAT(saves.at(1).standard_views, ElementsAre(kvViewFront, kvViewLeft, kvViewTrimetric));
    EXPECT_THAT(saves.at(1).named_views, IsEmpty());
    EXPECT_THAT(saves.at(2).standard_views, IsEmpty());
    EXPECT_THAT(saves.at(2).named_views, ElementsAre(L"Open", L"Shut"));
}

TEST_F(ConvertTemplate, SetsNoPreferenceForADrawingThatHasNo3dPdf) {
    json variables = Publishing();
    // Stores PDF options that would change preferences if they were applied before the drawing is
    // refused.
    for (const Option& option : kPdf) variables[option.key] = option.value;
    Convert(R"([{"path": "D.kvpdrw"}])", variables.dump());
    ExpectLog({"The file extension 'kvpdrw' is not supported."});
    ExpectOutputs({});
    ExpectPreferencesRestored();
}

TEST_F(ConvertTemplate, LogsWhyAPublicationFailedAndLeavesOutTheSecond) {
    json files;
    for (const long outcome : {kvPublishBadPath, kvPublishBadTheme, kvPublishNoModule, kvPublishFailed}) {
        files.push_back({{"path", std::to_string(outcome) + ".kvpasm"}, {"namedViews", {"V"}}});
        // Faults are numbered by save, so the n-th file gets the n-th outcome just as long as each
        // file tries one save. If a failed file went on to its second path, the numbers would
        // shift and the messages would no longer match.
        behaviour.faults.push_back({.at = L"save", .call = static_cast<int>(files.size()), .error = outcome});
    }
    Convert(files.dump(), Publishing().dump());
    ExpectLog(WithNotSaved({"3D PDF - Invalid path.", "Couldn’t access Theme file",
                            "The MBD module of KORVANE failed to load.", "3D PDF - Unknown error."},
                           {"21 Default.pdf", "22 Default.pdf", "23 Default.pdf", "25 Default.pdf"}));
    ExpectOutputs({});
}

TEST_F(ConvertTemplate, RefusesWhatAnOldReleaseCannotDo) {
    // The application counts its major revisions from a base year, so this makes it release 2016,
    // for which 3D PDF is refused.
    behaviour.major_revision = 2016 - kKorvappBaseYear;
    Convert(kModelsWithViews, Publishing().dump(), R"({"selection": ["P.kvpprt"]})");
    ExpectLog({"Unsupported KORVANE version found on the task host "});

    // One revision on is 2017, which the message for sheet metal still counts among the releases
    // that are too old.
    ++behaviour.major_revision;
    Convert(kSheetMetal, R"-({"FileFormat": "DXF Format (*.dxf)"})-", R"({"selection": ["P.kvpprt"]})");
    ExpectLog({"Unsupported version ( KORVANE 2017 or earlier) is found on the task host"});
}

// Bad input

TEST_F(ConvertTemplate, LogsEachBadFileAndConvertsTheNext) {
    // Both faults are meant for the two Stuck files, whose first switch is declined. This works
    // because the files before them fail earlier, without a matching name to switch to, and
    // Good.kvpdrw then makes the second call for a sheet.
    behaviour.faults = {{L"SwitchTo", 1, Mishap::Decline}, {L"TurnToSheet", 1, Mishap::Decline}};
    Convert(R"([{"path": "Notes Ж.txt"}, {"path": "Bad.kvpprt", "damaged": true}, {"path": "Bad.igs", "damaged": true},
                {"path": "New.kvpasm", "futureVersion": true}, {"path": "Other.kvpprt"}, {"path": "Other.kvpdrw"},
                {"path": "Stuck.kvpprt", "configurations": ["X", "[\"A"]}, {"path": "Stuck.kvpdrw", "sheets": ["X", "A1"]},
                {"path": "Good.kvpdrw", "sheets": ["A1"]}])",
            R"({"OutputConfs": 8, "NamedConf": "[\"A", "OutputSheets": 8, "NamedSheet": "A#"})");
    ExpectLog(
        {"The file extension 'txt' is not supported.",
         "Method call IKorvappApplication::OpenDocument for document 'Bad.kvpprt' failed. Error code 12 returned.",
         "Method call IKorvappApplication::OpenDocument for document 'Bad.igs' failed. Error code 12 returned.",
         "Document 'New.kvpasm' is future version.",
         "Document 'Other.kvpprt' didn't contain any configurations named '[\"A'.",
         "Document 'Other.kvpdrw' didn't contain any sheets named 'A#'.",
         NotConvertible("'Stuck.kvpprt' and configuration '[\"A'", ".pdf"),
         NotConvertible("'Stuck.kvpdrw' and sheet 'A1'", ".pdf")});
    ExpectOutputs({"Good_kvpdrw_A1.pdf"});
}

TEST_F(ConvertTemplate, LogsAFailedSaveAndMakesTheNext) {
    // Every failed save carries the warning about embedded objects, but the message about them is
    // expected just where the error is kvSaveNeedsUser.
    const auto fail = [](int call, long error) {
        return sandbox::ApplicationFault{.at = L"save", .call = call, .error = error, .warning = kvSaveEmbeddedObjects};
    };
    // Saves are counted across files: 1 and 2 are the part's configurations and 3 is the drawing's
    // first sheet. In each file the other save must still succeed. The log shows "?" for the
    // letter that it cannot hold.
    behaviour.faults = {fail(1, kvSaveNotWritten), fail(3, kvSaveNeedsUser)};
    Convert(R"([{"path": "Ж.kvpprt", "configurations": ["A", "B"]}, {"path": "D.kvpdrw", "sheets": ["A", "B"]}])",
            "{}");
    ExpectLog(WithNotSaved(
        {FailedSave("'?.kvpprt'", 8), FailedSave("'D_kvpdrw_A.pdf' and sheet 'A'", 4096), kEmbeddedObjects},
        {"D_kvpdrw_A.pdf", "?_kvpprt_A.pdf"}));
    ExpectOutputs({"Ж_kvpprt_B.pdf", "D_kvpdrw_B.pdf"});

    // With all configurations or sheets in one file, each source makes one save, so the three
    // errors fall on P, A and D in turn.
    behaviour.faults = {fail(1, kvSaveNeedsUser), fail(2, kvSaveWrongFormat), fail(3, kvSaveNotWritten)};
    Convert(R"([{"path": "P.kvpprt"}, {"path": "A.kvpasm"}, {"path": "D.kvpdrw"}])", Choice(2, 2, "").dump());
    ExpectLog(WithNotSaved(
        {FailedSave("'P.kvpprt' and configuration 'All'", 4096), kEmbeddedObjects,
         NotConvertible("'A.kvpasm' and configuration 'All'", ".pdf"), FailedSave("'D_kvpdrw_All.pdf'", 8)},
        {"A_kvpasm_All.pdf", "D_kvpdrw_All.pdf", "P_kvpprt_All.pdf"}));
    ExpectOutputs({});
}

TEST_F(ConvertTemplate, FailsTheTaskAlsoWhenTheLogIsNotSetOrCannotBeWritten) {
    constexpr char kFiles[] = R"([{"path": "P.kvpprt"}, {"path": "Notes.txt"}])";
    // First no log is set at all, and then its folder would lie beneath Notes.txt, which is a
    // file, so it cannot be created. In both cases the text file fails to convert, the status has
    // to tell so, and the part is still written.
    for (const char* variables : {R"({"ErrorLogPath": null})", R"({"ErrorLogPath": "\\Notes.txt\\Logs"})"}) {
        Convert(kFiles, variables);
        EXPECT_EQ(report["status"], 9) << variables;
        ExpectOutputs({"P_kvpprt_Default.pdf"});
    }
}

}  // namespace
