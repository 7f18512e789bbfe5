// The Conversion Settings page at set-up, with its four tabs.
#include "tests/convert/convert_fixture.h"

namespace {

using namespace driver;

// Drives one settings page over a setup that the test owns. Open replaces the setup's variables
// and shows the page. ExpectSaves writes the page back into that same setup, so several calls in
// one test build on each other.
class SetUpPage : public ConvertFixture {
protected:
    HWND Open(sandbox::Values variables = {}) {
        setup.variables = std::move(variables);
        OpenSettings(setup, PageMode::SetUp);
        return settings->Handle();
    }

    // The list names just the values that a test cares about, since a save stores many more keys
    // than these.
    void ExpectSaves(const sandbox::Values& expected) {
        EXPECT_EQ(settings->Save(setup), S_OK);
        ExpectStored(setup, expected);
    }

    // The page may put a question to the user before it answers, so a test that expects one makes
    // this call inside Answer.
    bool Objects() const { return settings->Send(WM_USER + 101) != 0; }
};

TEST_F(SetUpPage, ShowsTheTabsAndGroupsThatGoWithTheFormat) {
    const HWND page = Open();
    EXPECT_FALSE(IsVisible(page, IDC_CONVERSION_PATH));
    const struct {
        const wchar_t* format;
        const char* name;
        int position;
        bool options, configuration_files, sheet_files, paper_space;
    } cases[] = {
        {L"<Prompt the user>", "prompt", 0, false, true, true, false},
        {kDxf, "dxf", 8, true, false, false, true},
        {kPdf, "pdf", 5, true, false, true, false},
        {kLumeview, "lumeview", 10, true, true, true, false},
        {L"JPEG (*.jpg)", "jpeg", 14, false, false, false, false},
    };
    // One page serves all rows, so each format must also undo what the one before it showed: DXF
    // hides the sheet files that PDF, next in turn, has to bring back.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ChooseFormat(each.format);
        EXPECT_EQ(settings->Send(WM_USER + 102), each.position);
        EXPECT_EQ(IsEnabled(page, IDC_CONVERSION_OPTIONS), each.options);
        // A control is looked for with its own tab in front, so that a hidden one is the format's
        // doing and not the tab's.
        Choose(page, IDC_CONVERSION_OUTPUT_TABS, L"Configurations");
        EXPECT_EQ(IsVisible(page, IDC_CONFS_JOINED), each.configuration_files);
        Inspect(page, std::string("configurations-") + each.name);
        Choose(page, IDC_CONVERSION_OUTPUT_TABS, L"Sheets");
        EXPECT_EQ(IsVisible(page, IDC_SHEETS_JOINED), each.sheet_files);
        // Allowed is only what stores a choice.
        EXPECT_EQ(IsVisible(page, IDC_SHEETS_ALLOW_FILES), each.sheet_files);
        EXPECT_EQ(IsVisible(page, IDC_SHEETS_PAPER_SPACE), each.paper_space);
        if (each.paper_space) ExpectInPlaceOfTheRadios(page, IDC_SHEETS_PAPER_SPACE);
        Inspect(page, std::string("sheets-") + each.name);
    }

    ChooseFormat(k3dPdf);
    EXPECT_FALSE(IsVisible(page, IDC_SHEETS_ALL));
    Inspect(page, "assembly");
    Choose(page, IDC_CONVERSION_VIEW_TABS, L"Part");
    Check(page, IDC_PART_PRIMARY_VIEWS);
    Click(page, IDC_PART_FIRST_VIEW + VIEW_FRONT);
    Type(page, IDC_PART_PATH, L"<VaultPath>\\Themes");
    Inspect(page, "part");
}

TEST_F(SetUpPage, FindsTheStoredFormatByItsWholeLabelOrElsePrompts) {
    // Case does not matter, but part of a label is no match, and neither is a number. The other
    // values show that text "1" comes back as the number 1, and that AcisVersion, which this page
    // does not edit, keeps even 77.
    const std::pair<com::Variant, const wchar_t*> cases[] = {
        {L"adobe pdf (*.PDF)", kPdf}, {L"Adobe", L"<Prompt the user>"}, {7, L"<Prompt the user>"}};
    for (const auto& [stored, chosen] : cases) {
        Open({{L"FileFormat", stored}, {L"SourceRefs", L"1"}, {L"FileSheets", 2}, {L"AcisVersion", 77}});
        ExpectSaves({{L"FileFormat", chosen}, {L"SourceRefs", 1}, {L"FileSheets", 2}, {L"AcisVersion", 77}});
    }
}

TEST_F(SetUpPage, TakesAValueThatCannotBeConvertedForItsDefaultAndThrowsOnAFailedWrite) {
    Open({{L"OutputConfs", L"many"}});
    ExpectSaves({{L"OutputConfs", 3}});
    Open();
    // The write that fails is one of many in a save, and its error has to leave Save as an
    // exception, which Attempt turns back into a result.
    vault.calls.Fail({.at = "IArxTaskSetup::WriteValue", .result = E_ACCESSDENIED, .subject = L"StlQuality"});
    EXPECT_EQ(com::Attempt([&] { return settings->Save(setup); }), E_ACCESSDENIED);
}

TEST_F(SetUpPage, StoresOneFileForAllOnlyWhereItCanBeHad) {
    const HWND page = Open({{L"FileConfs", 3}, {L"FileSheets", 2}});
    // The low bit of both values is the "allow" box and is kept: 3 becomes 5 and 2 becomes 4 where
    // one file for all cannot be had. The last row proves that the page remembers the wish,
    // although the saves before it stored 5 and 4.
    const std::tuple<const wchar_t*, int, int> cases[] = {{kPdf, 5, 2}, {kDxf, 5, 4}, {kStep, 5, 4}, {kLumeview, 3, 2}};
    for (const auto& [format, configurations, sheets] : cases) {
        ChooseFormat(format);
        ExpectSaves({{L"FileConfs", configurations}, {L"FileSheets", sheets}});
    }

    EXPECT_FALSE(IsEnabled(page, IDC_CONFS_NAME));
    Click(page, IDC_CONFS_ACTIVE);
    EXPECT_FALSE(IsEnabled(page, IDC_CONFS_JOINED));
    ExpectSaves({{L"OutputConfs", 5}, {L"FileConfs", 5}});
    Click(page, IDC_CONFS_NAMED);
    // 9 is 8 for named configurations plus 1 for the "allow" box. FileConfs returns to 3 because
    // leaving the active configuration makes the joined file available again.
    ExpectSaves({{L"OutputConfs", 9}, {L"NamedConf", L"Default"}, {L"FileConfs", 3}});
}

TEST_F(SetUpPage, GivesEachViewButtonItsBit) {
    const HWND page = Open({{L"FileFormat", k3dPdf}});
    EXPECT_FALSE(IsEnabled(page, IDC_ASM_FIRST_VIEW));
    Click(page, IDC_ASM_PRIMARY_VIEWS);
    int id = IDC_ASM_FIRST_VIEW, views = 0;
    // The buttons have consecutive ids, but their bits do not rise in that order. The sum grows
    // with each click: 16, 20, 52 and so on up to 2044.
    for (const int bit : {16, 4, 32, 128, 256, 512, 1024, 64, 8}) {
        Click(page, id++);
        ExpectSaves({{L"AsmPrimaryViews", views += bit}, {L"PartPrimaryViews", 0}});
    }
    Click(page, IDC_ASM_FIRST_VIEW);
    ExpectSaves({{L"AsmPrimaryViews", views - 16}});

    // Switching the primary views off and on again clears the buttons. The checks then hold 15,
    // the default 13 plus 2 for the primary views.
    Click(page, IDC_ASM_PRIMARY_VIEWS);
    Click(page, IDC_ASM_PRIMARY_VIEWS);
    ExpectSaves({{L"AsmPrimaryViews", 0}, {L"AsmThemeAndViewsChecks", 15}});
}

TEST_F(SetUpPage, EditsTheThemesFolderAndStoresItsFile) {
    // The folder's own name contains the file's name, so cutting at the first match instead of the
    // last part would spoil the path.
    const HWND page = Open({{L"FileFormat", k3dPdf}, {L"Asm3DPDFThemePath", L"C:\\theme.xml.d\\theme.xml"}});
    EXPECT_EQ(Text(page, IDC_ASM_PATH), L"C:\\theme.xml.d\\");
    ExpectSaves({{L"Asm3DPDFThemePath", L"C:\\theme.xml.d\\theme.xml"}});

    Type(page, IDC_ASM_PATH, L"");
    ChooseFromMenu({L"Vault Root Folder Path"}, [&] { Click(page, IDC_ASM_PATH_MENU); });
    EXPECT_EQ(Text(page, IDC_ASM_EXAMPLE), L"Example: " + vault.Root());
    // A folder inside the vault is stored relative to it, the trailing blanks go, and a backslash
    // is put before the file name.
    Type(page, IDC_ASM_PATH, Local(L"Themes") + L"  ");
    ExpectSaves({{L"Asm3DPDFThemePath", L"<VaultPath>\\Themes\\theme.xml"}});
}

TEST_F(SetUpPage, AsksBeforeATabWithoutViewsIsLeftOrConfirmed) {
    const HWND page = Open({{L"FileFormat", k3dPdf}});
    EXPECT_FALSE(Objects());
    Click(page, IDC_ASM_PRIMARY_VIEWS);
    const auto leave = [&] { Choose(page, IDC_CONVERSION_VIEW_TABS, L"Part"); };
    EXPECT_EQ(Answer(IDNO, leave).text, L"Are you sure you don't want to specify view(s) to publish at this time?");
    EXPECT_TRUE(IsVisible(page, IDC_ASM_PATH));
    Answer(IDYES, leave);
    EXPECT_FALSE(IsVisible(page, IDC_ASM_PATH));

    Click(page, IDC_PART_3D_VIEWS);
    // The question is still due after a switch from 3D PDF to plain PDF. No keeps the page open,
    // so it objects; yes lets it go.
    ChooseFormat(kPdf);
    Answer(IDNO, [&] { EXPECT_TRUE(Objects()); });
    Answer(IDYES, [&] { EXPECT_FALSE(Objects()); });
}

}  // namespace
