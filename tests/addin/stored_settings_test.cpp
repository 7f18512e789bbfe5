// Stored settings that the pages cannot take, on every page that reads them.
#include <gmock/gmock.h>

#include "common/task_vars.h"
#include "platform/base/text.h"
#include "tests/support/host_fixture.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Opens a set-up on given variables and presses OK at once, so that comparing what was stored with
// what is saved shows how the pages read each value.
class StoredSettings : public HostFixture {
protected:
    // With nobody attending, messages are collected in host.messages. Tests that want the real
    // message box set this back to true and answer it through the driver.
    StoredSettings() { host.attended = false; }

    // What the set-up saves, OK pressed at once; the messages that it showed are in the host.
    sandbox::Values SetUp(const sandbox::Values& stored) {
        // Both the variables and the messages start afresh, so a test may call this repeatedly and
        // check each round by itself. The result holds what the save added as well as what was
        // given.
        setup.variables = stored;
        host.messages.clear();
        EXPECT_TRUE(host.Conclude(host.OpenSetup(setup)).Accepted());
        return setup.variables;
    }
};

TEST_F(StoredSettings, AValueThatAPageCannotTakeIsNamedShownAsItsDefaultAndSaved) {
    const sandbox::Values print{{L"__type", 2}, {L"__printer_prname", L"Laser"}};
    const sandbox::Values convert{{L"__type", 1}};
    // Options of one format are tried in a task that already stores that format, so that the
    // set-up reads them.
    const sandbox::Values acis{{L"__type", 1}, {L"FileFormat", L"ACIS (*.sat)"}};
    const sandbox::Values step{{L"__type", 1}, {L"FileFormat", L"STEP (*.step)"}};
    const sandbox::Values stl{{L"__type", 1}, {L"FileFormat", L"STL (*.stl)"}};
    const sandbox::Values dxf{{L"__type", 1}, {L"FileFormat", L"DXF Format (*.dxf)"}};
    const sandbox::Values script{{L"__type", 3}};
    const struct {
        // Only a reference, so the task sets above have to outlive the table.
        const sandbox::Values& task;
        const wchar_t* name;
        // May be text, a whole number or a fraction, and the message quotes it as text: -5.0f is
        // named as "-5", and an empty text as "".
        com::Variant stored;
        const wchar_t* named;
        const wchar_t* shown = nullptr;  // When it is not what a new task shows.
    } cases[] = {
        {print, L"__printer_usedrwnfo", L"yes",
         L"Use paper size, scale and orientation stored in drawing if available holds \"yes\", not True or False"},
        {print, L"__printer_scalefit", L"yes", L"Scale to fit holds \"yes\", not True or False"},
        {print, L"__printer_scalevalue", L"", L"Scale holds \"\", not a whole number from 1 to 999"},
        {print, L"__printer_scalevalue", 1500, L"Scale holds \"1500\", not a whole number from 1 to 999"},
        {print, L"__printer_prseltype", 3, L"Printer holds \"3\", not a whole number from 0 to 2"},
        {print, L"__printer_deforientation", 7, L"Default orientation holds \"7\", not a whole number from 0 to 1"},
        {print, L"__printer_margintype", L"some", L"Paper margins holds \"some\", not a whole number from 0 to 2"},
        {print, L"__printer_margintop", L"wide", L"Top margin holds \"wide\", not a number from 0 to 1000"},
        {print, L"__printer_marginleft", -5.0f, L"Left margin holds \"-5\", not a number from 0 to 1000"},
        {print, L"__printer_footertype", 9, L"Custom footer holds \"9\", not a whole number from 0 to 2"},
        {print, L"__printer_showprintdlg", L"yes", L"Show print dialog box holds \"yes\", not True or False"},
        {print, L"__printer_autoselectrefstype", 4,
         L"Auto-select references to print holds \"4\", not a whole number from 0 to 3"},
        {print, L"__printer_refversiontype", L"",
         L"Version of referenced files holds \"\", not a whole number from 0 to 2"},
        {print, L"__menucmd_display", L"yes",
         L"Display a menu command in the explorer for this task holds \"yes\", not True or False"},
        {convert, L"SourceRefs", L"yes", L"Source file references holds \"yes\", not one of 1, 2, 5, 6"},
        {convert, L"SourceRefs", 99, L"Source file references holds \"99\", not one of 1, 2, 5, 6"},
        {convert, L"OutputConfs", -7, L"Configurations to output holds \"-7\", not one of 2, 3, 4, 5, 8, 9"},
        {convert, L"FileConfs", 123456, L"Multi-configuration output holds \"123456\", not one of 2, 3, 4, 5"},
        {convert, L"AsmThemeAndViewsChecks", L"",
         L"Assembly: Select Views to include holds \"\", not a whole number from 0 to 15"},
        {convert, L"PartPrimaryViews", 3,
         L"Part: Primary Views holds \"3\", not a sum of some of 4, 8, 16, 32, 64, 128, 256, 512, 1024"},
        // Shown as what a run takes it for: a new version, which removes no vault file.
        {convert, L"ReplaceOutput", L"yes", L"Duplicate File Name Handling holds \"yes\", not True or False", L"0"},
        {convert, L"FileFormat", L"ACIS (*.stp)",
         L"Output file format holds \"ACIS (*.stp)\", not one of the formats of the list"},
        {acis, L"AcisVersion", 99, L"ACIS: Version holds \"99\", not a whole number from 0 to 18"},
        {acis, L"AcisGeometry", 7, L"ACIS: Output as holds \"7\", not one of 0, 1, 2"},
        {step, L"StepGeometry", 3, L"STEP: Output as holds \"3\", not one of 0, 1, 2"},
        {stl, L"StlOutputAs", L"yes", L"STL: Output as holds \"yes\", not True or False"},
        {dxf, L"Dxf_Splines_Export", 2, L"DXF/DWG: Spline export options holds \"2\", not a whole number from 0 to 1"},
        {script, L"__kv_version", L"latest", L"Korvane version to use holds \"latest\", not a whole number"},
    };
    for (const auto& [task, name, stored, named, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        // A first round without the value gives the default to compare with. It must raise no
        // message, or the one expected below could not be put down to the stored value.
        const com::Variant fresh = SetUp(task).at(name);
        EXPECT_THAT(host.messages, testing::IsEmpty());

        // A copy, because several rows share the same task.
        sandbox::Values given = task;
        given[name] = stored;
        const com::Variant saved = SetUp(given).at(name);
        // Exactly one message is allowed. The full stop matters: without it, an expected "from 0
        // to 1" would also be found in "from 0 to 18".
        ASSERT_THAT(host.messages, ElementsAre(HasSubstr(std::wstring(named) + L".")));
        EXPECT_THAT(host.messages[0], testing::StartsWith(L"Some of the stored settings of this task cannot be read."));
        // The bad value's own type must not survive either. A scale stored as the text "" is saved
        // in the number type that a new task uses.
        EXPECT_EQ(saved.vt, fresh.vt);
        // A scale of 1500, for instance, lies outside 1 to 999, so it is named and the default is
        // saved in its place. Only the row that fills in the last column expects something else
        // than the default.
        EXPECT_EQ(com::ToText(saved), shown ? shown : com::ToText(fresh));
    }
}

// A numeric setting, in a task that a page reads it in.
struct NumericSetting {
    TaskType type;
    const wchar_t* name;
    const wchar_t* plain;  // Not the default, so that it shows when it was taken.
    // A well-formed number that the page does not take, because it lies beyond a range, such as
    // 1000 for the scale, or is missing from a list, such as 3 for the source references.
    const wchar_t* outside;
    const wchar_t* format = nullptr;  // Whose options it is.
};

// GoogleTest finds this by the type of its argument, which is why it stands in the same namespace.
// Failures then show the setting's name instead of the raw bytes of the struct.
void PrintTo(const NumericSetting& setting, std::ostream* out) {
    *out << base::Narrow(setting.name, CP_UTF8);
}

class StoredNumbers : public StoredSettings, public testing::WithParamInterface<NumericSetting> {
protected:
    // Without the setting.
    static sandbox::Values Task(const NumericSetting& setting) {
        // A print task is complete with its type and a printer. The code below this line is for
        // conversions only.
        if (setting.type == TaskType::Print) return {{L"__type", 2}, {L"__printer_prname", L"Laser"}};
        sandbox::Values task{{L"__type", 1}};
        if (setting.format) task[L"FileFormat"] = setting.format;
        // Primary views with none chosen would be asked about.
        if (std::wstring_view(setting.name).ends_with(L"PrimaryViews")) {
            // Fills in both kinds of model, whichever of the two is being tested, so that neither
            // page has a question to ask.
            task.insert({{L"AsmThemeAndViewsChecks", 2},
                         {L"PartThemeAndViewsChecks", 2},
                         {L"AsmPrimaryViews", 4},
                         {L"PartPrimaryViews", 4}});
        }
        // Has to come last, since the block above may just have added the setting under test. For
        // AsmPrimaryViews it is taken out again while PartPrimaryViews stays, and the first set-up
        // then shows the default.
        task.erase(setting.name);
        return task;
    }
};

// Each number in the form that its page writes and takes, and no other: a comma is no decimal point, nor a separator
// of thousands, and a fraction is no whole number. Blanks around a number do not count.
TEST_P(StoredNumbers, AreReadAsTheyWereWrittenOrNamedAndReadAsTheirDefaults) {
    const auto& [type, name, plain, outside, format] = GetParam();
    const sandbox::Values task = Task(GetParam());
    const com::Variant fresh = SetUp(task).at(name);
    // The type that the page saves tells which rule holds: a setting saved as VT_I4 must refuse
    // fractions, and another one must take them.
    const bool is_whole = fresh.vt == VT_I4;
    const std::wstring text = plain;
    const size_t point = text.find(L'.');
    // "50,5" reads as 505 by the thousands, "0,8" as 8.
    const std::wstring comma =
        point != text.npos ? text.substr(0, point) + L"," + text.substr(point + 1) : L"0," + text;
    // For a whole setting with the plain value 50 the forms are "50", "  50 ", "0,50", "50.5", the
    // number 50.5, an empty text and the outside value; only the first two are taken. For a margin
    // of 12.5 the fourth is "12.5" again and the fifth is the number 13, and both are taken.
    const struct {
        com::Variant stored;
        bool is_taken;
    } forms[] = {
        {text, true},
        {L"  " + text + L" ", true},
        {comma, false},
        {point == text.npos ? text + L".5" : text, !is_whole},
        {std::stod(text) + 0.5, !is_whole},
        {L"", false},
        {outside, false},
    };
    for (const auto& [stored, is_taken] : forms) {
        SCOPED_TRACE(testing::PrintToString(com::ToText(stored)));
        sandbox::Values given = task;
        given[name] = stored;
        // The save has to write the setting even when it refused the stored form, as at() throws
        // for a name that is missing.
        const com::Variant saved = SetUp(given).at(name);
        EXPECT_EQ(saved.vt, fresh.vt);
        if (is_taken) {
            EXPECT_THAT(host.messages, testing::IsEmpty());
            // Compared as numbers because the types differ: the text "  50 " is saved as the whole
            // number 50. As the plain value is not the default, a page that quietly fell back to
            // its default fails here.
            EXPECT_EQ(com::ToDouble(saved), com::ToDouble(com::ChangeType(stored, VT_R8)));
        } else {
            // Only the start of the sentence is looked for, up to the quoted value. What it says
            // the page would take is checked row by row in the test above.
            EXPECT_THAT(host.messages, Contains(HasSubstr(L" holds \"" + com::ToText(stored) + L"\", not ")));
            EXPECT_EQ(com::ToText(saved), com::ToText(fresh));
        }
    }
}

constexpr wchar_t kAcis[] = L"ACIS (*.sat)";
constexpr wchar_t kDxf[] = L"DXF Format (*.dxf)";
constexpr wchar_t kIges[] = L"IGES (*.igs)";
constexpr wchar_t kParasolid[] = L"Parasolid (*.x_t)";
constexpr wchar_t kStep[] = L"STEP (*.step)";
constexpr wchar_t kStl[] = L"STL (*.stl)";
constexpr wchar_t kTif[] = L"TIF (*.tif)";
constexpr wchar_t kVrml[] = L"VRML (*.wrl)";
constexpr TaskType kPrint = TaskType::Print;
constexpr TaskType kConvert = TaskType::Convert;

// A new numeric setting needs a row here, with a plain value that is not its default and, for an
// option of one format, that format. A setting that takes a sum needs an outside value that no sum
// can reach: PartPrimaryViews takes up to 1024 as a single term, and 2048 is not among its terms.
INSTANTIATE_TEST_SUITE_P(EveryOne, StoredNumbers,
                         testing::Values(NumericSetting{kPrint, L"__printer_prseltype", L"1", L"3"},
                                         NumericSetting{kPrint, L"__printer_defpapsize", L"5", L"13"},
                                         NumericSetting{kPrint, L"__printer_deforientation", L"0", L"2"},
                                         NumericSetting{kPrint, L"__printer_scalevalue", L"50", L"1000"},
                                         NumericSetting{kPrint, L"__printer_margintype", L"2", L"3"},
                                         NumericSetting{kPrint, L"__printer_margintop", L"12.5", L"1000.5"},
                                         NumericSetting{kPrint, L"__printer_marginbottom", L"2.5", L"-1"},
                                         NumericSetting{kPrint, L"__printer_marginleft", L"7", L"2000"},
                                         NumericSetting{kPrint, L"__printer_marginright", L"0.5", L"-0.5"},
                                         NumericSetting{kPrint, L"__printer_headertype", L"2", L"3"},
                                         NumericSetting{kPrint, L"__printer_footertype", L"0", L"-1"},
                                         NumericSetting{kPrint, L"__printer_autoselectrefstype", L"2", L"4"},
                                         NumericSetting{kPrint, L"__printer_refversiontype", L"0", L"3"},
                                         NumericSetting{kConvert, L"SourceRefs", L"1", L"3"},
                                         NumericSetting{kConvert, L"OutputConfs", L"8", L"-7"},
                                         NumericSetting{kConvert, L"FileConfs", L"2", L"123456"},
                                         NumericSetting{kConvert, L"OutputSheets", L"4", L"6"},
                                         NumericSetting{kConvert, L"FileSheets", L"4", L"1"},
                                         NumericSetting{kConvert, L"AsmThemeAndViewsChecks", L"5", L"16"},
                                         NumericSetting{kConvert, L"PartThemeAndViewsChecks", L"4", L"-1"},
                                         NumericSetting{kConvert, L"AsmPrimaryViews", L"20", L"2"},
                                         NumericSetting{kConvert, L"PartPrimaryViews", L"1024", L"2048"},
                                         NumericSetting{kConvert, L"AcisGeometry", L"1", L"7", kAcis},
                                         NumericSetting{kConvert, L"AcisVersion", L"9", L"99", kAcis},
                                         NumericSetting{kConvert, L"AcisOutputAsUnit", L"3", L"5", kAcis},
                                         NumericSetting{kConvert, L"Dxf_Version", L"5", L"99", kDxf},
                                         NumericSetting{kConvert, L"Dxf_Font", L"1", L"2", kDxf},
                                         NumericSetting{kConvert, L"Dxf_Line_Style", L"1", L"-1", kDxf},
                                         NumericSetting{kConvert, L"Dxf_Splines_Export", L"1", L"2", kDxf},
                                         NumericSetting{kConvert, L"SheetMetalExportAs", L"1", L"2", kDxf},
                                         NumericSetting{kConvert, L"EnableMapFile", L"1", L"2", kDxf},
                                         NumericSetting{kConvert, L"IgesRepresentation", L"3", L"1", kIges},
                                         NumericSetting{kConvert, L"IgesCurveRepresentation", L"1", L"2", kIges},
                                         NumericSetting{kConvert, L"IgesSystem", L"8", L"11", kIges},
                                         NumericSetting{kConvert, L"ParasolidVersion", L"9", L"0", kParasolid},
                                         NumericSetting{kConvert, L"StepGeometry", L"2", L"3", kStep},
                                         NumericSetting{kConvert, L"StepVersion", L"214", L"204", kStep},
                                         NumericSetting{kConvert, L"StlOutputAsUnit", L"4", L"5", kStl},
                                         NumericSetting{kConvert, L"StlQuality", L"2", L"0", kStl},
                                         NumericSetting{kConvert, L"TifImageType", L"2", L"3", kTif},
                                         NumericSetting{kConvert, L"TifCompressionScheme", L"1", L"3", kTif},
                                         NumericSetting{kConvert, L"VrmlOutputAsUnit", L"1", L"-2", kVrml}),
                         [](const testing::TestParamInfo<NumericSetting>& each) {
                             std::string name = base::Narrow(each.param.name, CP_UTF8);
                             // GoogleTest uses underscores as separators in the names it builds,
                             // so they are left out: "__printer_margintop" becomes
                             // "printermargintop". The results still have to differ from one
                             // another, because duplicate names are rejected.
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(StoredSettings, BlanksAroundAFlagAreTakenAsAroundANumber) {
    const sandbox::Values print{{L"__type", 2}, {L"__printer_prname", L"Laser"}};
    const sandbox::Values pdf{{L"__type", 1}, {L"FileFormat", L"Adobe PDF (*.pdf)"}};
    // Tabs count as blanks like spaces do, the case of the letters does not matter, and 0 is read
    // as False.
    const std::tuple<const sandbox::Values&, const wchar_t*, const wchar_t*, bool> cases[] = {
        {print, L"__printer_scalefit", L" False ", false}, {print, L"__printer_usersizechange", L"\tfalse", false},
        {print, L"__printer_showprintdlg", L" 0 ", false}, {pdf, L"ReplaceOutput", L"False  ", false},
        {pdf, L"PdfHighQuality", L" True", true},
    };
    for (const auto& [task, name, stored, flag] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        sandbox::Values given = task;
        given[name] = stored;
        const com::Variant saved = SetUp(given).at(name);
        EXPECT_THAT(host.messages, testing::IsEmpty());
        // The text must have been turned into a real flag, not saved again as it was found.
        EXPECT_EQ(saved.vt, VT_BOOL);
        EXPECT_EQ(com::ToBool(saved), flag);
    }
}

// The set-up names a line that it cannot read, and keeps the others.
TEST_F(StoredSettings, AFileCardLineThatCannotBeReadIsNamed) {
    // Both names exist in the vault, so the lines below can only be refused for their form.
    vault.DefineVariable(L"Project");
    vault.DefineVariable(L"Title");
    // Of the four lines only the second can be read. The first has a source type that is no
    // number, the third lacks its separators, and the fourth has a fraction as its source type.
    const sandbox::Values saved =
        SetUp({{L"__type", 1}, {L"FileCardData", L"Project;abc;X\nTitle;8;T\nProject\nProject;1.5;Y\n"}});
    // The text spans a line break, so it also shows that the refused lines share one message and
    // are named in the order in which they are stored.
    ASSERT_THAT(host.messages, ElementsAre(HasSubstr(L"File Card holds \"Project;abc;X\", not a line of a destination "
                                                     L"variable, a source type and a value, each after a \";\".\n"
                                                     L"File Card holds \"Project\", not ")));
    EXPECT_THAT(host.messages[0], HasSubstr(L"File Card holds \"Project;1.5;Y\", not "));
    // Just the readable line is saved, with its line end. The refused ones are dropped, not
    // replaced by a default.
    EXPECT_EQ(com::ToText(saved.at(L"FileCardData")), L"Title;8;T\n");
}

// However often the set-up reads it.
TEST_F(StoredSettings, EachIsNamedOnce) {
    SetUp({{L"__type", L" x"}});
    // The blank line before the sentence belongs to the introduction, so matching from there to
    // the end of the message rules out a second mention. The stored blank is quoted as it is.
    EXPECT_THAT(host.messages,
                ElementsAre(testing::EndsWith(L":\n\nTask user interface type holds \" x\", not a whole number.")));
}

TEST_F(StoredSettings, AllThatCannotBeTakenAreNamedInOneMessage) {
    // The message is now a real box that has to be answered, so the set-up is opened inside Answer
    // and would otherwise wait for the user.
    host.attended = true;
    setup.variables = {{L"__type", 2},
                       {L"__printer_prname", L"Laser"},
                       {L"__printer_scalefit", L"yes"},
                       {L"__printer_scalevalue", L""},
                       {L"__printer_margintop", L"wide"}};
    const driver::ShownMessage message = driver::Answer(
        IDOK, [&] { host.OpenSetup(setup); }, "set_up_refused_settings");
    // The whole text is compared, so the order counts too: the scale settings come before the
    // margin, as their pages do.
    EXPECT_EQ(message.text,
              L"Some of the stored settings of this task cannot be read. Each shows its default, which OK saves:\n\n"
              L"Scale to fit holds \"yes\", not True or False.\n"
              L"Scale holds \"\", not a whole number from 1 to 999.\n"
              L"Top margin holds \"wide\", not a number from 0 to 1000.");
    EXPECT_EQ(message.caption, L"KORVANE VTX Administration");
    Page(L"Paper Size, Scale and Orientation");
    Inspect("print_paper_refused");
    // The message only informs. OK is accepted afterwards although none of the settings was
    // corrected by hand.
    EXPECT_TRUE(host.Press().Accepted());
}

// A Convert task's options among them, which OK then saves without a message of their own.
TEST_F(StoredSettings, AConvertTasksAreNamedInOneMessageToo) {
    host.attended = true;
    vault.DefineVariable(L"Project");
    // "1,6" is the telling value: with the comma read as a separator of thousands it would be 16,
    // which lies within 0 to 18 and would be taken without a word.
    setup.variables = {{L"__type", 1},       {L"FileFormat", L"ACIS (*.sat)"},
                       {L"SourceRefs", 99},  {L"AcisVersion", L"1,6"},
                       {L"AcisGeometry", 7}, {L"FileCardData", L"Project;abc;X\n"}};
    const driver::ShownMessage message = driver::Answer(
        IDOK, [&] { host.OpenSetup(setup); }, "set_up_refused_convert");
    EXPECT_EQ(message.text,
              L"Some of the stored settings of this task cannot be read. Each shows its default, which OK saves:\n\n"
              L"ACIS: Output as holds \"7\", not one of 0, 1, 2.\n"
              L"ACIS: Version holds \"1,6\", not a whole number from 0 to 18.\n"
              L"Source file references holds \"99\", not one of 1, 2, 5, 6.\n"
              L"File Card holds \"Project;abc;X\", not a line of a destination variable, a source type and a value, "
              L"each after a \";\".");
    // Forgets what opening the set-up reported, so that the check below speaks for the press of OK
    // alone.
    host.messages.clear();
    EXPECT_TRUE(host.Press().Accepted());
    EXPECT_THAT(host.messages, testing::IsEmpty());
    // The defaults that the pages showed in place of "1,6", 7 and 99 are now what the task stores,
    // so the next set-up has nothing left to report about these three.
    EXPECT_EQ(com::ToInt(setup.variables.at(L"AcisVersion")), 18);
    EXPECT_EQ(com::ToInt(setup.variables.at(L"AcisGeometry")), 0);
    EXPECT_EQ(com::ToInt(setup.variables.at(L"SourceRefs")), 6);
}

}  // namespace
