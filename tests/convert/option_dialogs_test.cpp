/*
 * Drives the advanced options dialog of the conversion formats and compares what it leaves among
 * the task's stored values. Work opens the dialog and runs a script against its window, Confirm
 * only clicks OK, and SaveSilently saves from a dialog object without running it modally. The
 * dialogs of a test share one setup, so what one stores the next one loads, unless the test sets
 * the variables anew.
 */
#include <gmock/gmock.h>

#include "common/error_text.h"
#include "convert/advanced_conv_op_dlg.h"
#include "resources/convert_options_ids.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace driver;
using enum ConvFormatId;

class OptionDialogs : public ConvertFixture {
protected:
    void Work(ConvFormatId format, const std::function<void(HWND)>& script) {
        // The format's number serves as its index, so kConvFormats has to stay in the order of the
        // enumeration.
        const std::wstring label = kConvFormats[static_cast<int>(format)].label.english;
        // DoModal returns only once the dialog has closed, so the script cannot simply follow it
        // and is handed to WithDialog to run meanwhile.
        WithDialog([&] { CAdvancedConvOpDlg(setup, format, label, vault, frame.Handle()).DoModal(); }, script);
    }

    void Confirm(ConvFormatId format) {
        Work(format, [](HWND host) { Click(host, IDOK); });
    }

    void SaveSilently(ConvFormatId format, OptionReport report = OptionReport::None) {
        CAdvancedConvOpDlg(setup, format, L"", vault, frame.Handle()).SaveOptionsSilently(report);
    }

    static void ClickIcon(HWND host, int caption) {
        // The point lies 2 pixels in from the left and 2 up from the bottom of the caption: (2,
        // 18) in one that is 20 high.
        ClickAt(host, caption, {2, ui::Window(Find(host, caption)).ClientRect().bottom - 2});
    }
};

TEST_F(OptionDialogs, OpenForThirteenFormatsAndWriteNothingWhenCancelled) {
    std::vector<int> with_options;
    for (const ConvFormat& format : kConvFormats) {
        if (HasOptions(format.id)) with_options.push_back(static_cast<int>(format.id));
    }
    // The list holds the formats' numbers in table order, so a format that gains or loses its
    // options, or is renumbered, fails here. Thirteen formats have options; ten of them are opened
    // below.
    EXPECT_EQ(with_options, (std::vector{3, 5, 6, 8, 9, 10, 13, 16, 17, 18, 19, 20, 22}));

    const std::pair<ConvFormatId, const wchar_t*> cases[] = {
        {Acis, L"ACIS"},           {Pdf, L"Adobe PDF"}, {Dxf, L"DXF Format"}, {Lumeview, L"Lumeview"}, {Iges, L"IGES"},
        {Parasolid, L"Parasolid"}, {Step, L"STEP"},     {Stl, L"STL"},        {Tif, L"TIF"},           {Vrml, L"VRML"}};
    for (const auto& [format, name] : cases) {
        Work(format, [&](HWND host) {
            EXPECT_EQ(Text(host), base::Format(L"Advanced Scripting Options (%s)", name));
            // A button such as OK is a child of the host itself, while an option lies deeper, so
            // the parent of the focused control tells them apart.
            EXPECT_NE(GetParent(GetFocus()), host) << "The first option has the focus.";
            Inspect(host, "options-" + base::Narrow(name, CP_UTF8));
            // Reset All can change what is shown, as it does for the VRML unit, so that Cancel has
            // something to throw away.
            Click(host, IDC_OPTIONS_RESET);
            Click(host, IDCANCEL);
        });
    }
    ExpectStoredOnly(setup, {});
}

TEST_F(OptionDialogs, EnableAControlWithTheButtonsThatItDependsOn) {
    const struct {
        ConvFormatId format;
        int button;
        std::vector<int> turned_over;
    } cases[] = {
        {Acis, IDC_ACIS_CURVES, {IDC_ACIS_SKETCHES}},
        {Step, IDC_STEP_CURVES, {IDC_STEP_SKETCHES}},
        {Iges, IDC_IGES_SOLIDS, {IDC_IGES_SURFACE_KIND}},
        {Iges, IDC_IGES_WIREFRAME, {IDC_IGES_CURVE_KIND}},
        {Stl, IDC_STL_ONE_FILE, {IDC_STL_INTERFERENCES}},
        {Lumeview, IDC_LUMEVIEW_MOTION, {IDC_LUMEVIEW_EVERY_CONF, IDC_LUMEVIEW_LAST_CONF, IDC_LUMEVIEW_RECALCULATE}},
        {Lumeview, IDC_LUMEVIEW_EVERY_CONF, {IDC_LUMEVIEW_RECALCULATE}},
        {Dwg, IDC_DXF_USE_MAP, {IDC_DXF_MAP_PATH, IDC_DXF_MAP_MENU}},
        {Dwg, IDC_DXF_MERGE, {IDC_DXF_MERGE_DISTANCE, IDC_DXF_QUALITY}},
    };
    for (const auto& each : cases) {
        Work(each.format, [&](HWND host) {
            // The first control stands for all of them, so those of one case must start out alike.
            // Whether the button enables or disables them is left open: the click has to turn each
            // one over, and Reset All has to bring back the state as well as the values.
            const bool before = IsEnabled(host, each.turned_over.front());
            Click(host, each.button);
            for (const int id : each.turned_over) EXPECT_NE(IsEnabled(host, id), before) << id;
            Click(host, IDC_OPTIONS_RESET);
            for (const int id : each.turned_over) EXPECT_EQ(IsEnabled(host, id), before) << id;
        });
    }
}

TEST_F(OptionDialogs, MoveWithTheArrowKeysOnlyAmongTheRadiosOfAGroup) {
    const std::tuple<ConvFormatId, int, int> cases[] = {
        {Lumeview, IDC_LUMEVIEW_EVERY_CONF, IDC_LUMEVIEW_LAST_CONF},
        {Acis, IDC_ACIS_SOLIDS, IDC_ACIS_CURVES},
        {Stl, IDC_STL_BINARY, IDC_STL_ASCII},
        {Stl, IDC_STL_COARSE, IDC_STL_FINE},
    };
    for (const auto& [format, first, second] : cases) {
        Work(format, [&](HWND host) {
            Focus(host, first);
            // In a group of two the second press wraps round to the first radio. A group that ran
            // on past its last radio would send the focus elsewhere.
            for (const int next : {second, first}) {
                Press(VK_DOWN);
                EXPECT_TRUE(HasFocus(host, next)) << next;
            }
            Click(host, IDCANCEL);
        });
    }
}

TEST_F(OptionDialogs, ResetAllShowsWhatWillBeSaved) {
    // Each value differs from its default, so the reset has to change them all: version 6 is R2010
    // and goes back to 3, which is R2000-2002.
    setup.variables = {
        {L"EnableMapFile", 1}, {L"MapFilePath", L"My.map"}, {L"Dxf_End_Point_Merging", L"2"}, {L"Dxf_Version", 6}};
    Work(Dxf, [](HWND host) {
        EXPECT_EQ(Text(host, IDC_DXF_MAP_PATH), L"My.map");
        EXPECT_EQ(Text(host, IDC_DXF_VERSION), L"R2010");
        Click(host, IDC_OPTIONS_RESET);
        EXPECT_EQ(Text(host, IDC_DXF_MAP_PATH), L"");
        EXPECT_EQ(Text(host, IDC_DXF_VERSION), L"R2000-2002");
        Click(host, IDOK);
    });
    // With nothing stored the unit shows Millimeters, yet Reset All turns it to Meters. OK must
    // write what is shown then, which is stored as 2.
    Work(Vrml, [](HWND host) {
        EXPECT_EQ(Text(host, IDC_VRML_UNIT), L"Millimeters");
        Click(host, IDC_OPTIONS_RESET);
        EXPECT_EQ(Text(host, IDC_VRML_UNIT), L"Meters");
        Click(host, IDOK);
    });
    ExpectStored(setup, {{L"EnableMapFile", 0},
                         {L"MapFilePath", L""},
                         {L"Dxf_End_Point_Merging", L""},
                         {L"Dxf_Version", 3},
                         {L"VrmlOutputAsUnit", 2},
                         {L"VrmlSaveAssemblyAsOneFile", true}});
}

TEST_F(OptionDialogs, KeepOddValuesAndGiveThemTheirType) {
    // More than the 32,767 characters that an edit control lets a user enter by default; the path
    // must still come back whole from the dialog.
    const std::wstring long_text(40'000, L'x');
    const sandbox::Values odd{{L"MapFilePath", long_text}, {L"Dxf_End_Point_Merging", 25},  {L"Dxf_Font", L"1"},
                              {L"Dxf_High_Quality", 5},    {L"SheetMetalMergeCoplanar", 1}, {L"SheetMetalOptions", 1}};
    // Values of another type are converted where they can be: 25 becomes text, the text 1 a
    // number, and 5 a true. SheetMetalOptions is worked out afresh from the single entries, so the
    // stored 1 has no say, and SheetMetalMergeCoplanar at 1 takes 16 from the full 2175, which
    // gives 2159.
    const sandbox::Values saved{{L"MapFilePath", long_text},
                                {L"Dxf_End_Point_Merging", L"25"},
                                {L"Dxf_Font", 1},
                                {L"Dxf_High_Quality", true},
                                {L"SheetMetalOptions", 2175 - 16}};
    setup.variables = odd;
    SaveSilently(Dwg);
    ExpectStored(setup, saved);

    // The silent save has already converted the values, so the odd ones are put back to see that
    // the dialog arrives at the same result.
    setup.variables = odd;
    Work(Dwg, [](HWND host) {
        EXPECT_EQ(Selection(host, IDC_DXF_FONT), 1);
        Click(host, IDOK);
    });
    ExpectStored(setup, saved);
}

TEST_F(OptionDialogs, NameEveryUnusableOptionWithWhatIsWrongAndKeepItWhenSavedUnseen) {
    // The first two values cannot be used and the last two can, so the message must name just the
    // first two, and 3 and 9 must come through every save here.
    const sandbox::Values stored{{L"IgesComponentsIntoOneFile", L"perhaps"},
                                 {L"IgesCurveRepresentation", L"none"},
                                 {L"IgesRepresentation", 3},
                                 {L"IgesSystem", 9}};
    const std::wstring refused =
        L"IGES: Save all components of an assembly in one file holds \"perhaps\", not True or False.\n"
        L"IGES: curve entity type holds \"none\", not a whole number from 0 to 1.";
    const std::wstring heading = L"These options of IGES could not be loaded, and show their defaults:\n\n";
    setup.variables = stored;
    // With the dialog open the message comes first, and OK then stores the defaults that the
    // controls show in place of the two refused values.
    EXPECT_EQ(Answer(
                  IDOK, [&] { Confirm(Iges); }, "options_refused")
                  .text,
              heading + refused);
    ExpectStored(setup, {{L"IgesComponentsIntoOneFile", true},
                         {L"IgesCurveRepresentation", 0},
                         {L"IgesRepresentation", 3},
                         {L"IgesSystem", 9}});

    // Unannounced, the task keeps them; announced, they get the defaults that the message spoke of.
    setup.variables = stored;
    SaveSilently(Iges);
    ExpectStored(setup, stored);
    setup.variables = stored;
    EXPECT_EQ(Answer(IDOK, [&] { SaveSilently(Iges, OptionReport::Shown); }).text, heading + refused);
    ExpectStored(setup, {{L"IgesComponentsIntoOneFile", true}, {L"IgesCurveRepresentation", 0}});

    // What could not be read at all keeps its value, announced or not.
    setup.variables = stored;
    // This failure is about reading and not about the value, as 3 is allowed. The message gives
    // such an option by its key, ahead of the refused ones, which go by their labels.
    vault.calls.Fail({.at = "IArxTaskSetup::ReadValue", .subject = L"IgesRepresentation"});
    EXPECT_EQ(Answer(IDOK, [&] { SaveSilently(Iges, OptionReport::Shown); }).text,
              heading + L"IgesRepresentation could not be read: " + ErrorText(E_FAIL) + L"\n" + refused);
    ExpectStored(setup, {{L"IgesRepresentation", 3}});
}

TEST_F(OptionDialogs, StayOpenAfterAFailedWrite) {
    // Only the first write fails. The second OK can succeed only if the dialog is still open after
    // the message, and PdfInColor ends up false only if the cleared box was kept.
    vault.calls.Fail({.at = "IArxTaskSetup::WriteValue", .call = 1});
    Work(Pdf, [](HWND host) {
        Click(host, IDC_PDF_COLOR);
        Answer(IDOK, [&] { Click(host, IDOK); });
        Click(host, IDOK);
    });
    ExpectStored(setup, {{L"PdfInColor", false}});
}

TEST_F(OptionDialogs, PackTheSheetMetalEntities) {
    // All entities together make 2175, and each box takes its own part away: without bend lines it
    // is 2175 - 4 = 2171. Geometry takes three others along, the hidden edges, library features
    // and forming tools: 2175 - 1 - 2 - 32 - 64 = 2076.
    const std::tuple<int, const wchar_t*, int> cases[] = {
        {IDC_DXF_GEOMETRY, L"SheetMetalGeometry", 2076},
        {IDC_DXF_HIDDEN_EDGES, L"SheetMetalHiddenEdges", 2175 - 2},
        {IDC_DXF_BEND_LINES, L"SheetMetalBendLines", 2175 - 4},
        {IDC_DXF_SKETCHES, L"SheetMetalSketches", 2175 - 8},
        {IDC_DXF_LIBRARY_FEATURES, L"SheetMetalLibraryFeatures", 2175 - 32},
        {IDC_DXF_FORMING_TOOLS, L"SheetMetalFormingTools", 2175 - 64},
        {IDC_DXF_BOUNDING_BOX, L"SheetMetalBoundingBox", 2175 - 2048}};
    for (const auto& [check, key, packed] : cases) {
        // Without this, the 0 stored for one entity would be loaded in the next round and lower
        // its total too.
        setup.variables.clear();
        Work(Dxf, [&](HWND host) {
            // The group starts folded, so it has to be opened before its boxes can be clicked.
            ClickIcon(host, IDC_DXF_COLLAPSED);
            Click(host, check);
            Click(host, IDC_DXF_SEPARATE_FILES);
            Click(host, IDOK);
        });
        ExpectStored(setup, {{key, 0}, {L"SheetMetalOptions", packed}, {L"SheetMetalExportAs", 1}});
    }
}

TEST_F(OptionDialogs, FoldTheSheetMetalGroupAndRefuseItEmpty) {
    Work(Dxf, [&](HWND host) {
        // Measured while the group is folded, for comparison once it has been opened and folded
        // again.
        const int height = ui::Height(ui::Window(host).ScreenRect());
        ClickIcon(host, IDC_DXF_COLLAPSED);
        Click(host, IDC_DXF_USE_MAP);
        Type(host, IDC_DXF_MAP_PATH, Local(L"My.map"));
        EXPECT_EQ(Text(host, IDC_DXF_MAP_PATH), L"<VaultPath>\\My.map");
        EXPECT_EQ(Text(host, IDC_DXF_MAP_EXAMPLE), L"Example: " + Local(L"My.map"));
        // Four clicks are enough to empty the group, because clearing the geometry also disables
        // the three boxes checked below. Of the 2076 left without geometry, taking 4, 8 and 2048
        // leaves 16, which belongs to none of these boxes.
        for (const int id : {IDC_DXF_GEOMETRY, IDC_DXF_BEND_LINES, IDC_DXF_SKETCHES, IDC_DXF_BOUNDING_BOX})
            Click(host, id);
        for (const int id : {IDC_DXF_HIDDEN_EDGES, IDC_DXF_LIBRARY_FEATURES, IDC_DXF_FORMING_TOOLS})
            EXPECT_FALSE(IsEnabled(host, id));
        Inspect(host, "options-sheet-metal");

        EXPECT_EQ(Answer(IDOK, [&] { Click(host, IDOK); }).text,
                  L"Please select at least one entity to proceed with conversion.");
        // The refused OK has left the dialog open, so the group can still be folded, and the
        // window must return to its first height.
        ClickIcon(host, IDC_DXF_EXPANDED);
        EXPECT_FALSE(IsVisible(host, IDC_DXF_GEOMETRY));
        EXPECT_EQ(ui::Height(ui::Window(host).ScreenRect()), height);
    });
    // Neither the map path nor the cleared boxes may have been written: the check for an empty
    // group comes before the first write.
    ExpectStoredOnly(setup, {});
}

}  // namespace
