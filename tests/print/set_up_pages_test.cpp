#include <gmock/gmock.h>

#include "resources/print_ids.h"
#include "sandbox/host/printers.h"
#include "tests/support/host_fixture.h"

namespace {

using namespace driver;
using testing::ElementsAre;

constexpr wchar_t kPaperPage[] = L"Paper Size, Scale and Orientation";

class PrintPages : public HostFixture {
protected:
    // The variables are named without the "__printer_" that they all begin with.
    void Open(const sandbox::Values& variables = {}) {
        setup.variables = {{L"__type", 2}};
        for (const auto& [name, value] : variables) setup.variables[L"__printer_" + name] = value;
        ASSERT_TRUE(host.OpenSetup(setup).Accepted());
    }

    void ExpectStored(const sandbox::Values& variables) const {
        for (const auto& [name, value] : variables) {
            SCOPED_TRACE(testing::PrintToString(name));
            EXPECT_EQ(setup.Text(L"__printer_" + name), com::ToText(value));
            EXPECT_EQ(setup.variables.at(L"__printer_" + name).vt, value.vt);
        }
    }

    static std::wstring PrinterOfRow(HWND page, int row) { return Rows(page, IDC_PRINTER_PAPERS).at(row).at(1); }
    static bool IsEditing(HWND page) { return GetDlgItem(Find(page, IDC_PRINTER_PAPERS), IDC_PRINTER_CELL_EDITOR); }
};

TEST_F(PrintPages, ANewTaskIsSavedWithTheDefaults) {
    setup.name = L"..\\..\\To: Paper?";
    Open();
    EXPECT_THAT(PageTitles(), ElementsAre(L"Menu Command", L"Printer", kPaperPage, L"Margins", L"Files"));
    for (const auto& [title, picture] : {std::pair{L"Printer", "print_printer"},
                                         {kPaperPage, "print_paper"},
                                         {L"Margins", "print_margins"},
                                         {L"Files", "print_files"}}) {
        Page(title);
        Inspect(picture);
    }
    EXPECT_FALSE(IsEnabled(Page(kPaperPage), IDC_PAPER_SCALE));
    EXPECT_TRUE(SpinsItsEdit(Page(kPaperPage), IDC_PAPER_SPIN, IDC_PAPER_SCALE));
    EXPECT_FALSE(IsEnabled(Page(L"Margins"), IDC_MARGINS_EDIT));

    Type(Page(L"Printer"), IDC_PRINTER_NAME, L"Laser");
    EXPECT_TRUE(host.Press().Accepted());
    ExpectStored({{L"prseltype", 0},
                  {L"prname", L"Laser"},
                  {L"papsize_DEF", L""},
                  {L"usedrwnfo", true},
                  {L"defpapsize", 10},
                  {L"deforientation", 1},
                  {L"scalefit", true},
                  {L"scalevalue", 100},
                  {L"margintype", 1},
                  {L"headertype", 1},
                  {L"footertype", 1},
                  {L"margintop", 0.0f},
                  {L"showprintdlg", true},
                  {L"autoselectrefstype", 1},
                  {L"refversiontype", 2}});
    EXPECT_EQ(setup.Text(L"ErrorLogPath"), L"\\Logs\\To Paper") << "the log's default lies in the vault";
}

TEST_F(PrintPages, StoredSettingsSurviveASetUp) {
    const sandbox::Values stored{{L"prseltype", 1},
                                 {L"prname", L"Laser"},
                                 {L"prnamelist", L"One\r\nTwo"},
                                 {L"papsize_B", L"Wide"},
                                 {L"papsize_DEF", L"Any"},
                                 {L"usedrwnfo", false},
                                 {L"defpapsize", 0},
                                 {L"usersizechange", false},
                                 {L"deforientation", 0},
                                 {L"userorientchange", false},
                                 {L"scalefit", false},
                                 {L"scalevalue", 999},
                                 {L"userscalechange", false},
                                 {L"margintype", 2},
                                 {L"headertype", 0},
                                 {L"footertype", 2},
                                 {L"margintop", 12.7f},
                                 {L"marginbottom", 2.0f},
                                 {L"marginleft", 3.0f},
                                 {L"marginright", 4.0f},
                                 {L"headerleft", L"a\r\nb"},
                                 {L"footerright", L"z"},
                                 {L"showprintdlg", false},
                                 {L"autoselectrefstype", 3},
                                 {L"refversiontype", 0}};
    Open(stored);
    const HWND margins = Page(L"Margins");
    EXPECT_EQ(Text(margins, IDC_MARGINS_EDIT), L"12.7");
    EXPECT_TRUE(IsChecked(margins, IDC_HEADER_NONE) && IsEnabled(margins, IDC_FOOTER_EDIT));
    EXPECT_TRUE(IsEnabled(Page(kPaperPage), IDC_PAPER_SCALE));
    std::erase_if(setup.variables, [](const auto& variable) { return variable.first.starts_with(L"__printer_"); });
    EXPECT_TRUE(host.Press().Accepted());
    ExpectStored(stored);
}

TEST_F(PrintPages, ValuesOfOtherTypesAreConverted) {
    Open({{L"prname", L"Laser"},
          {L"papsize_A", 42},
          {L"usedrwnfo", L"0"},
          {L"usersizechange", 0x10000},
          {L"deforientation", L"0"},
          {L"scalevalue", L"75"},
          {L"margintop", 12},
          {L"showprintdlg", L"0"},
          {L"defpapsize", 1}});
    EXPECT_TRUE(host.Press().Accepted());
    ExpectStored({{L"papsize_A", L"42"},
                  {L"usedrwnfo", false},
                  {L"usersizechange", true},
                  {L"deforientation", 0},
                  {L"scalevalue", 75},
                  {L"margintop", 12.0f},
                  {L"showprintdlg", false},
                  {L"defpapsize", 10}});
}

TEST_F(PrintPages, ATaskThatNamesNoPrinterIsRefused) {
    const struct {
        sandbox::Values stored;
        int field;
        const wchar_t* typed;
    } cases[] = {
        {{}, IDC_PRINTER_NAME, L"Laser"},
        {{{L"prseltype", 0}, {L"prname", L" "}, {L"prnamelist", L"Laser"}, {L"papsize_A4", L"Laser"}},
         IDC_PRINTER_NAME,
         L"Laser"},
        {{{L"prseltype", 1}}, IDC_PRINTER_NAMES, L"Laser\r\nPlotter"},
        {{{L"prseltype", 2}, {L"prnamelist", L"Laser"}}, IDC_PRINTER_PAPERS, nullptr},
    };
    for (const auto& [stored, field, typed] : cases) {
        SCOPED_TRACE(testing::PrintToString(field));
        Open(stored);
        sandbox::Reply reply;
        EXPECT_EQ(Answer(
                      IDOK, [&] { reply = host.Press(); }, "print_printer_refused")
                      .text,
                  L"No printer selected.");
        EXPECT_TRUE(reply.cancelled);
        EXPECT_EQ(reply.text, L"Printer");
        EXPECT_TRUE(HasFocus(Page(L"Printer"), field));
        EXPECT_FALSE(setup.Text(L"__printer_papsize_DEF")) << "nothing is saved";
        if (typed) {
            Type(Page(L"Printer"), field, typed);
        } else {
            ClickCell(Page(L"Printer"), IDC_PRINTER_PAPERS, 10, 1);
            TypeKeys(L"Laser");
            Press(VK_RETURN);
        }
        EXPECT_TRUE(host.Press().Accepted());
    }
    // By paper size, a size without a printer of its own prints on the fixed one.
    Open({{L"prseltype", 2}, {L"prname", L"Laser"}});
    EXPECT_TRUE(host.Press().Accepted());
}

TEST_F(PrintPages, WhatIsNoNumberIsRefusedAndNothingIsSaved) {
    Open({{L"scalefit", false}, {L"margintype", 2}, {L"prname", L"Laser"}});
    const auto refusing_page = [&] {
        sandbox::Reply reply;
        EXPECT_THAT(Answer(IDOK, [&] { reply = host.Press(); }).text, testing::HasSubstr(L"number"));
        EXPECT_TRUE(reply.cancelled);
        EXPECT_FALSE(setup.Text(L"__printer_prseltype"));
        return reply.text;
    };
    Type(Page(L"Margins"), IDC_MARGINS_EDIT + 2, L"wide");
    for (const wchar_t* scale : {L"", L"0", L"1000", L"-1"}) {
        Type(Page(kPaperPage), IDC_PAPER_SCALE, scale);
        EXPECT_EQ(refusing_page(), L"Paper Size and Orientation");
    }
    Inspect("print_paper_scale_refused");
    Type(Page(kPaperPage), IDC_PAPER_SCALE, L"50");
    for (const wchar_t* margin : {L"wide", L"-0.5", L"1000.5"}) {
        Type(Page(L"Margins"), IDC_MARGINS_EDIT + 2, margin);
        EXPECT_EQ(refusing_page(), L"Margins");
    }
    Type(Page(L"Margins"), IDC_MARGINS_EDIT + 2, L"7.5");
    EXPECT_TRUE(host.Press().Accepted());
    ExpectStored({{L"scalevalue", 50}, {L"marginleft", 7.5f}});
}

TEST_F(PrintPages, AFailedReadOrWriteFailsTheSetUp) {
    vault.calls.Fail({.at = "IArxTaskSetup::ReadValue", .subject = L"__printer_prname"});
    Open({{L"prname", L"Laser"}});
    EXPECT_EQ(host.Press().result, E_FAIL);
    ExpectStored({{L"prname", L"Laser"}});

    vault.calls.Clear();
    vault.calls.Fail({.at = "IArxTaskSetup::WriteValue", .subject = L"__printer_headertype"});
    Open({{L"prname", L"Laser"}});
    EXPECT_EQ(host.Press().result, E_FAIL);
    EXPECT_FALSE(setup.Text(L"__printer_footertype") || setup.Text(L"__printer_showprintdlg"));
}

TEST_F(PrintPages, OffersTheSpoolersPrintersAndTabsFromEachChoiceToItsField) {
    const sandbox::Printers printers({L"Plotter", L"Laser"});
    Open();
    const HWND page = Page(L"Printer");
    EXPECT_THAT(Items(page, IDC_PRINTER_NAME), ElementsAre(L"Laser", L"Plotter"));

    Focus(page, IDC_PRINTER_FIXED);
    for (const auto& [choice, field] : {std::pair{IDC_PRINTER_FIXED, IDC_PRINTER_NAME},
                                        {IDC_PRINTER_PROMPT, IDC_PRINTER_NAMES},
                                        {IDC_PRINTER_BY_PAPER, IDC_PRINTER_PAPERS}}) {
        EXPECT_TRUE(HasFocus(page, choice) && IsChecked(page, choice)) << choice;
        Press(VK_TAB);
        EXPECT_TRUE(HasFocus(page, field)) << field;
        Press(VK_TAB);
        EXPECT_FALSE(IsChild(page, GetFocus())) << field;
        Focus(page, choice);
        Press(VK_DOWN);
    }
}

TEST_F(PrintPages, PrintersAreTypedIntoTheirCells) {
    Open({{L"prseltype", 2}, {L"papsize_B", L"Old"}});
    const HWND page = Page(L"Printer");
    EXPECT_THAT(Items(page, IDC_PRINTER_PAPERS),
                ElementsAre(L"A", L"B", L"C", L"D", L"E", L"A0", L"A1", L"A2", L"A3", L"A4", L"Default"));
    // A printer has no image in front of it, nor the room for one.
    EXPECT_NEAR(CellTextLeft(page, IDC_PRINTER_PAPERS, 1, 1), ColumnTitleLeft(page, IDC_PRINTER_PAPERS, 1),
                GetSystemMetrics(SM_CXSMICON) / 2);

    ClickCell(page, IDC_PRINTER_PAPERS, 0, 1);
    EXPECT_EQ(Selection(page, IDC_PRINTER_PAPERS), -1);
    TypeKeys(L"First");
    Press(VK_TAB);
    EXPECT_EQ(Text(page, IDC_PRINTER_CELL_EDITOR), L"Old");
    TypeKeys(L"Undone");
    WaitUntil([&] { return PrinterOfRow(page, 1) == L"Undone"; });
    Inspect("print_printer_editing");
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsEditing(page));

    ClickCell(page, IDC_PRINTER_PAPERS, 3, 1);
    Press(VK_TAB, VK_SHIFT);
    TypeKeys(L"Entered");
    Press(VK_RETURN);
    EXPECT_FALSE(IsEditing(page));

    ClickCell(page, IDC_PRINTER_PAPERS, 10, 1);
    TypeKeys(L"Last");
    Press(VK_DOWN);
    EXPECT_FALSE(IsEditing(page));
    EXPECT_TRUE(HasFocus(page, IDC_PRINTER_PAPERS));

    ClickCell(page, IDC_PRINTER_PAPERS, 9, 1);
    TypeKeys(L"Unfinished");
    EXPECT_TRUE(host.Press().Accepted());
    ExpectStored({{L"papsize_A", L"First"},
                  {L"papsize_B", L"Old"},
                  {L"papsize_C", L"Entered"},
                  {L"papsize_D", L""},
                  {L"papsize_A4", L"Unfinished"},
                  {L"papsize_DEF", L"Last"}});
}

TEST_F(PrintPages, PickingAFolderChangesOnlyTheFolder) {
    vault.MakeFolder(L"Logs");
    Open({{L"prname", L"Laser"}});
    const HWND page = Page(L"Files");
    Check(page, IDC_FILES_SHOW_DIALOG, false);
    const std::pair<std::optional<std::wstring>, std::wstring> picks[] = {
        {L"", L"\\"}, {L"Logs", L"\\Logs\\"}, {std::nullopt, L"\\Logs\\"}};
    for (const auto& [picked, shown] : picks) {
        vault.pick_folder = [&](HWND, std::wstring_view) { return picked; };
        Click(page, IDC_FILES_BROWSE);
        EXPECT_EQ(Text(page, IDC_FILES_LOG_FOLDER), shown);
    }
    EXPECT_TRUE(host.Press().Accepted());
    ExpectStored({{L"showprintdlg", false}});
    EXPECT_EQ(setup.Text(L"ErrorLogPath"), L"\\Logs\\");
}

}  // namespace
