#include <gmock/gmock.h>

#include "common/api/file_ref.h"
#include "common/error_text.h"
#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tab_control.h"
#include "resources/print_ids.h"
#include "sandbox/client/reftree/tree_ids.h"
#include "tests/support/host_fixture.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/stored_values.h"

namespace {

using namespace driver;
using sandbox::kTreeListId;
using testing::ElementsAre;
using testing::StartsWith;

class PrintLaunch : public HostFixture {
protected:
    // The tree's rows.
    enum Row { kAssembly, kPart, kDrawing, kNotes };

    // The assembly was built with the first of the part's two versions.
    PrintLaunch() {
        vault.Put({.path = L"Notes.txt"});
        vault.Put({.path = L"Bolt.kvpprt"});
        vault.Put({.path = L"Bolt.kvpdrw", .references = {{L"Bolt.kvpprt"}}});
        vault.Put({.path = L"Top.kvpasm", .references = {{L"Bolt.kvpprt", 0, L"Long"}, {L"Notes.txt"}}});
        vault.Put({.path = L"Bolt.kvpprt"});
        Given({});
    }

    // The variables are named without the "__printer_" that they all begin with.
    void Given(const sandbox::Values& variables) {
        instance.variables = {{L"__type", 2},
                              {L"__printer_refversiontype", 2},
                              {L"__printer_prseltype", 0},
                              {L"__printer_prname", L"Laser"}};
        for (const auto& [name, value] : variables) instance.variables[L"__printer_" + name] = value;
        items = Select({{L"Top.kvpasm"}});
    }

    std::optional<std::wstring> Stored(const std::wstring& name) const { return instance.Text(L"__printer_" + name); }

    bool Launch() {
        const sandbox::Reply reply = host.OpenLaunch(instance, items);
        EXPECT_EQ(reply.result, S_OK);
        EXPECT_EQ(instance.Text(L"__selection_list").has_value(), !reply.cancelled);
        return !reply.cancelled;
    }

    bool Launch(const std::function<void(HWND)>& script) {
        bool launched = false;
        WithDialog([&] { launched = Launch(); }, script);
        return launched;
    }

    // "Path version" of each file of the command.
    Texts Launched() const {
        Texts files;
        for (const CommandDataItem& item : items)
            files.push_back(base::Format(L"%s %d", vault.RelativePath(com::View(item.path)), item.version));
        return files;
    }

    static void Toggle(HWND dialog, int row) {
        SelectRows(dialog, kTreeListId, {row});
        Press(VK_SPACE);
    }

    static std::wstring Refusal(HWND dialog, const std::string& picture = {}) {
        const std::wstring text = Answer(
                                      IDOK, [&] { Click(dialog, IDOK); }, picture)
                                      .text;
        EXPECT_TRUE(IsWindowVisible(dialog));
        return text;
    }

    static void ResizeToSmallest(HWND dialog, int more_width = 0, int more_height = 0) {
        MINMAXINFO limits{};
        ui::Window(dialog).Send(WM_GETMINMAXINFO, 0, &limits);
        ui::Window(dialog).Move({0, 0, limits.ptMinTrackSize.x + more_width, limits.ptMinTrackSize.y + more_height});
    }

    static void InspectTab(HWND dialog, const wchar_t* tab, const std::string& name) {
        Choose(dialog, IDC_PRINT_TABS, tab);
        ExpectSoundLayout(dialog);
        Screenshot(dialog, name);
    }

    sandbox::CommandItemArray items;
};

TEST_F(PrintLaunch, IsLaidOutAtEverySize) {
    Launch([](HWND dialog) {
        for (const auto& [more, size] : {std::pair{0, "smallest"}, {250, "large"}}) {
            ResizeToSmallest(dialog, more, more / 2);
            InspectTab(dialog, L"Margins", std::string("print_launch_margins_") + size);
            InspectTab(dialog, L"Files", std::string("print_launch_files_") + size);
            EXPECT_TRUE(SpinsItsEdit(dialog, IDC_PRINT_SPIN, IDC_PRINT_SCALE)) << size;

            // The version controls lie on the tab control, but only where it is blank: beside the tabs.
            const ui::TabControl tabs(Find(dialog, IDC_PRINT_TABS));
            for (const int id : {IDC_PRINT_VERSION_LABEL, IDC_PRINT_AS_BUILT, IDC_PRINT_LATEST}) {
                const RECT control = ui::Window(Find(dialog, id)).Rect();
                EXPECT_GT(control.left, tabs.Rect().left + tabs.TabRect(1).right);
                EXPECT_LT(control.bottom, tabs.Rect().top + tabs.TabRect(1).bottom);
            }
        }
    });
}

TEST_F(PrintLaunch, TheKeyboardReachesTheTreeAndBothTabs) {
    Launch([](HWND dialog) {
        EXPECT_TRUE(HasFocus(dialog, kTreeListId));
        for (const int next : {IDC_PRINT_PORTRAIT, IDC_PRINT_PAPER, IDC_PRINT_COPIES, IDOK}) {
            Press(VK_TAB);
            EXPECT_TRUE(HasFocus(dialog, next)) << next;
        }
        Focus(dialog, IDC_PRINT_LATEST);
        Press(VK_TAB);
        EXPECT_EQ(GetFocus(), Find(dialog, IDC_PRINT_TABS));
        Press(VK_TAB);
        EXPECT_TRUE(HasFocus(dialog, kTreeListId));

        Press(VK_TAB, VK_SHIFT);
        Press(VK_RIGHT);
        EXPECT_TRUE(HasFocus(dialog, IDC_MARGINS_NONE));
        for (const int next : {IDC_HEADER_USE, IDC_FOOTER_USE, IDC_PRINT_PORTRAIT}) {
            Press(VK_TAB);
            EXPECT_TRUE(HasFocus(dialog, next)) << next;
        }
        Focus(dialog, IDC_MARGINS_NONE);
        Press(VK_TAB, VK_SHIFT);
        Press(VK_LEFT);
        EXPECT_TRUE(HasFocus(dialog, kTreeListId));
    });
}

TEST_F(PrintLaunch, ShowsTheFilesAndLaunchesThoseCheckedAtTheChosenVersion) {
    EXPECT_TRUE(Launch([&](HWND dialog) {
        const std::wstring root = vault.Root();
        EXPECT_THAT(
            Rows(dialog, kTreeListId),
            ElementsAre(Texts{L"Top.kvpasm", L"", L"1/1", L"", root}, Texts{L"Bolt.kvpprt", L"Long", L"2/2", L"", root},
                        Texts{L"Bolt.kvpdrw", L"", L"1/1", L"", root},
                        Texts{L"Notes.txt", L"", L"1/1", L"Unsupported File Format", root}));
        EXPECT_EQ(Text(dialog, IDC_PRINT_TOTAL), L"Total: 2");
        Type(dialog, IDC_PRINT_COPIES, L"3");
        Toggle(dialog, kNotes);
        const RECT icon = ui::ListView(Find(dialog, kTreeListId)).CellRect(kPart, 0, LVIR_ICON);
        ClickAt(dialog, kTreeListId, {icon.left - ui::Width(icon) / 2, (icon.top + icon.bottom) / 2});
        EXPECT_EQ(Text(dialog, IDC_PRINT_TOTAL), L"Total: 9");
        Toggle(dialog, kDrawing);

        Click(dialog, IDC_PRINT_AS_BUILT);
        EXPECT_EQ(Rows(dialog, kTreeListId).at(kPart).at(2), L"1/2");
        Click(dialog, IDOK);
    }));
    EXPECT_THAT(Launched(), ElementsAre(L"Top.kvpasm 1", L"Bolt.kvpprt 1"));
    EXPECT_EQ(Stored(L"refversiontype"), L"0");
    EXPECT_EQ(Stored(L"copycount"), L"3");
}

TEST_F(PrintLaunch, WhatTheSetUpFixesIsNeitherOfferedNorWritten) {
    Given({{L"refversiontype", 1},
           {L"usersizechange", false},
           {L"userorientchange", false},
           {L"userscalechange", false},
           {L"scalefit", false},
           {L"margintype", 2},
           {L"headertype", 0},
           {L"footertype", 2}});
    EXPECT_TRUE(Launch([](HWND dialog) {
        EXPECT_THAT(Items(dialog, IDC_PRINT_TABS), ElementsAre(L"Files"));
        for (const int id : {IDC_PRINT_PRINTER, IDC_PRINT_PAPER, IDC_PRINT_SCALE}) EXPECT_FALSE(IsEnabled(dialog, id));
        for (const int id : {IDC_PRINT_LATEST, IDC_PRINT_PORTRAIT}) EXPECT_FALSE(IsVisible(dialog, id));
        InspectTab(dialog, L"Files", "print_launch_fixed");
        Click(dialog, IDOK);
    }));
    EXPECT_THAT(vault.calls.Subjects("IArxTaskInstance::WriteValue"),
                ElementsAre(L"__printer_copycount", L"__selection_list"));
}

TEST_F(PrintLaunch, WritesTheUsersChoices) {
    Given({{L"prseltype", 1},
           {L"prnamelist", L"B\r\nA\r\n"},
           {L"prname", L"c"},
           {L"scalefit", false},
           {L"scalevalue", 80},
           {L"headertype", 0},
           {L"margintop", 12.7f},
           {L"footerleft", L"Draft"}});
    EXPECT_TRUE(Launch([](HWND dialog) {
        EXPECT_THAT(Items(dialog, IDC_PRINT_PRINTER), ElementsAre(L"A", L"B", L"c"));
        EXPECT_EQ(Text(dialog, IDC_PRINT_PRINTER), L"c");
        EXPECT_EQ(Text(dialog, IDC_PRINT_SCALE), L"80");
        Choose(dialog, IDC_PRINT_PRINTER, L"B");
        Choose(dialog, IDC_PRINT_PAPER, L"A2");
        Click(dialog, IDC_PRINT_LANDSCAPE);
        Type(dialog, IDC_PRINT_SCALE, L"50");

        Choose(dialog, IDC_PRINT_TABS, L"Margins");
        EXPECT_FALSE(IsVisible(dialog, IDC_HEADER_USE) || IsEnabled(dialog, IDC_MARGINS_EDIT));
        Click(dialog, IDC_MARGINS_FIXED);
        EXPECT_EQ(Text(dialog, IDC_MARGINS_EDIT), L"12.7");
        Type(dialog, IDC_MARGINS_EDIT + 2, L"2.5");
        Type(dialog, IDC_MARGINS_EDIT + 3, L"4");
        Check(dialog, IDC_FOOTER_USE);
        InspectTab(dialog, L"Margins", "print_launch_no_header");
        Click(dialog, IDOK);
    }));
    const std::pair<const wchar_t*, const wchar_t*> written[] = {
        {L"prname", L"B"},     {L"defpapsize", L"8"},   {L"deforientation", L"1"}, {L"scalevalue", L"50"},
        {L"margintype", L"1"}, {L"margintop", L"12.7"}, {L"marginleft", L"2.5"},   {L"marginright", L"4"},
        {L"headertype", L"0"}, {L"footertype", L"2"},   {L"footerleft", L"Draft"}};
    for (const auto& [name, value] : written) EXPECT_EQ(Stored(name), value) << testing::PrintToString(name);
}

// By paper size a drawing goes to the printer of the chosen paper or of its sheets' sizes, and any other file to the
// printer of the row Default: the box names those that the checked files go to.
TEST_F(PrintLaunch, ByPaperSizeShowsThePrintersThatTheCheckedFilesGoTo) {
    const struct {
        sandbox::Values set_up;
        bool by_sheets;
        const wchar_t* both;
        const wchar_t* drawing_alone;
        const wchar_t* assembly_alone;
    } cases[] = {
        {{{L"usedrwnfo", false}}, false, L"Drawings: Laser, other files: Office", L"Laser", L"Office"},
        {{{L"usedrwnfo", true}},
         true,
         L"Drawings: by sheet size, other files: Office",
         L"Drawings: by sheet size",
         L"Office"},
        {{{L"usedrwnfo", false}, {L"papsize_DEF", L""}},
         false,
         L"Drawings: Laser, other files: Fixed",
         L"Laser",
         L"Fixed"},
        {{{L"usedrwnfo", false}, {L"papsize_DEF", L"LASER"}}, false, L"Laser", L"Laser", L"LASER"},
    };
    for (const auto& [set_up, by_sheets, both, drawing_alone, assembly_alone] : cases) {
        sandbox::Values variables{{L"prseltype", 2},
                                  {L"prname", L"Fixed"},
                                  {L"papsize_A4", L"Laser"},
                                  {L"papsize_A3", L"Plotter"},
                                  {L"papsize_DEF", L"Office"}};
        for (const auto& [name, value] : set_up) variables[name] = value;
        Given(variables);
        EXPECT_TRUE(Launch([&, by_sheets, both, drawing_alone, assembly_alone](HWND dialog) {
            EXPECT_FALSE(IsEnabled(dialog, IDC_PRINT_PRINTER));
            EXPECT_THAT(Items(dialog, IDC_PRINT_PRINTER), ElementsAre(both));
            if (by_sheets) InspectTab(dialog, L"Files", "print_launch_printers_by_kind");  // The longest.
            Toggle(dialog, kAssembly);
            EXPECT_THAT(Items(dialog, IDC_PRINT_PRINTER), ElementsAre(drawing_alone));
            Toggle(dialog, kDrawing);
            Toggle(dialog, kAssembly);
            EXPECT_THAT(Items(dialog, IDC_PRINT_PRINTER), ElementsAre(assembly_alone));
            Toggle(dialog, kAssembly);
            Choose(dialog, IDC_PRINT_PAPER, L"A3");  // With nothing checked, for all that are listed.
            EXPECT_THAT(Items(dialog, IDC_PRINT_PRINTER),
                        ElementsAre(!by_sheets ? L"Drawings: Plotter, other files: " + std::wstring(assembly_alone)
                                               : std::wstring(both)));
            Toggle(dialog, kAssembly);
            Click(dialog, IDOK);
        }));
        EXPECT_EQ(Stored(L"prname"), L"Fixed");
    }
}

TEST_F(PrintLaunch, BadInputKeepsTheDialogOpen) {
    Given({{L"prseltype", 1}, {L"prname", L""}});
    EXPECT_FALSE(Launch([](HWND dialog) {
        EXPECT_EQ(Refusal(dialog), L"No printer selected.");
        EXPECT_TRUE(HasFocus(dialog, IDC_PRINT_PRINTER));
    }));

    Given({{L"scalefit", false}});
    EXPECT_FALSE(Launch([](HWND dialog) {
        for (const wchar_t* copies : {L"0", L"", L"two", L"-1", L"99999999999"}) {
            Type(dialog, IDC_PRINT_COPIES, copies);
            EXPECT_EQ(Text(dialog, IDC_PRINT_TOTAL), L"Total: 0");
            EXPECT_EQ(Refusal(dialog), L"Enter number of copies to print.");
            EXPECT_TRUE(HasFocus(dialog, IDC_PRINT_COPIES));
        }
        Type(dialog, IDC_PRINT_COPIES, L"1");
        for (const wchar_t* scale : {L"", L"0", L"1000", L"1500", L"-1"}) {
            Type(dialog, IDC_PRINT_SCALE, scale);
            EXPECT_EQ(Refusal(dialog), L"Please enter a whole number from 1 to 999.");
            EXPECT_TRUE(HasFocus(dialog, IDC_PRINT_SCALE));
        }
        Type(dialog, IDC_PRINT_SCALE, L"100");
        Choose(dialog, IDC_PRINT_TABS, L"Margins");
        Click(dialog, IDC_MARGINS_FIXED);
        for (const wchar_t* margin : {L"-5", L"wide", L"1001", L"12,5", L"1000.5"}) {
            Type(dialog, IDC_MARGINS_EDIT + 1, margin);
            EXPECT_EQ(Refusal(dialog), L"Please enter a number from 0 to 1000, such as 12 or 12.5.");
            EXPECT_TRUE(HasFocus(dialog, IDC_MARGINS_EDIT + 1));
        }
        InspectTab(dialog, L"Margins", "print_launch_margin_refused");
        Refusal(dialog, "print_launch_margin_message");
        Type(dialog, IDC_MARGINS_EDIT + 1, L"");
        Choose(dialog, IDC_PRINT_TABS, L"Files");
        Toggle(dialog, kAssembly);
        Toggle(dialog, kDrawing);
        EXPECT_EQ(Refusal(dialog), L"Please select at least one file.");
    }));
    EXPECT_THAT(Launched(), ElementsAre(L"Top.kvpasm 1"));
}

TEST_F(PrintLaunch, ATaskThatNamesNoPrinterIsRefusedShownOrHidden) {
    const sandbox::Values cases[] = {
        {{L"prname", L""}},
        {{L"prname", L""}, {L"prnamelist", L"Laser"}},
        {{L"prseltype", 1}, {L"prname", L""}},
        {{L"prseltype", 2}, {L"prname", L""}},
        // Blanks name no printer, on the Printer page as here.
        {{L"prname", L" \t"}},
        {{L"prseltype", 1}, {L"prname", L" "}, {L"prnamelist", L" \r\n"}},
        {{L"prseltype", 2}, {L"prname", L" "}, {L"papsize_DEF", L" "}},
    };
    for (const sandbox::Values& stored : cases) {
        SCOPED_TRACE(testing::PrintToString(stored.size()));
        Given(stored);
        host.attended = true;
        EXPECT_FALSE(Launch([](HWND dialog) {
            EXPECT_EQ(Refusal(dialog), L"No printer selected.");
            InspectTab(dialog, L"Files", "print_launch_no_printer");
        }));
        sandbox::Values hidden = stored;
        hidden[L"showprintdlg"] = false;
        Given(hidden);
        host.attended = false;
        host.messages.clear();
        EXPECT_FALSE(Launch());
        EXPECT_THAT(host.messages, ElementsAre(L"No printer selected."));
    }
}

// By paper size, the checked assembly goes to the printer of the row Default or else the fixed one, and the checked
// drawing to the chosen paper's printer, or each sheet to its size's; the fixed one stands in for a size without one.
TEST_F(PrintLaunch, ByPaperSizeEachCheckedKindNeedsAPrinter) {
    const struct {
        sandbox::Values stored;
        bool launched;
    } cases[] = {
        {{}, true},
        {{{L"prname", L""}, {L"papsize_A3", L"Plotter"}}, false},
        {{{L"prname", L""}, {L"papsize_A3", L"Plotter"}, {L"papsize_DEF", L"Office"}}, true},
        // A sheet of a size of its own goes to the row Default too.
        {{{L"prname", L""}, {L"papsize_DEF", L"Office"}}, true},
        {{{L"prname", L""}, {L"papsize_DEF", L"Office"}, {L"usedrwnfo", false}, {L"papsize_A3", L"Plotter"}}, false},
        {{{L"prname", L""},
          {L"papsize_DEF", L"Office"},
          {L"usedrwnfo", false},
          {L"papsize_A3", L"Plotter"},
          {L"defpapsize", 9}},
         true},
        {{{L"usedrwnfo", false}, {L"papsize_A3", L"Plotter"}}, false},
        // Papers that the list does not offer go where the macro sends them.
        {{{L"usedrwnfo", false},
          {L"defpapsize", 11},
          {L"papsize_A4", L"Laser"},
          {L"prname", L""},
          {L"papsize_DEF", L"Office"}},
         true},
        {{{L"usedrwnfo", false}, {L"defpapsize", 11}, {L"papsize_A3", L"Plotter"}, {L"papsize_DEF", L"Office"}}, false},
        {{{L"usedrwnfo", false}, {L"defpapsize", 12}, {L"prname", L""}, {L"papsize_DEF", L"Office"}}, true},
        {{{L"usedrwnfo", false}, {L"defpapsize", -1}, {L"papsize_DEF", L"Office"}}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [stored, launched] = cases[i];
        SCOPED_TRACE(i);
        sandbox::Values variables = stored;
        variables[L"prseltype"] = 2;
        variables[L"showprintdlg"] = false;
        Given(variables);
        host.attended = false;
        host.messages.clear();
        EXPECT_EQ(Launch(), launched);
        EXPECT_THAT(host.messages, launched ? Texts{} : Texts{L"No printer selected."});
    }
    // Files come first: with none checked, none lacks a printer.
    Given({{L"prseltype", 2}, {L"prname", L""}, {L"papsize_A3", L"Plotter"}});
    host.attended = true;
    EXPECT_FALSE(Launch([](HWND dialog) {
        Toggle(dialog, kAssembly);
        Toggle(dialog, kDrawing);
        EXPECT_EQ(Refusal(dialog), L"Please select at least one file.");
        Toggle(dialog, kPart);
        EXPECT_EQ(Refusal(dialog), L"No printer selected.");
    }));
    // A drawing that takes its paper from its sheets, whatever their sizes, has no printer when no size and no fixed
    // one has any.
    Given({{L"prseltype", 2}, {L"prname", L""}});
    EXPECT_FALSE(Launch([](HWND dialog) {
        Toggle(dialog, kAssembly);
        EXPECT_EQ(Refusal(dialog), L"No printer selected.");
    }));
}

// The launch reads each stored value as the set-up pages do, and so does the run.
TEST_F(PrintLaunch, ReadsWhatItCannotTakeAsThePagesDo) {
    const struct {
        sandbox::Values stored;
        bool printer_enabled;
        bool scale_enabled;
        const wchar_t* scale;
        int orientation;
    } cases[] = {
        {{{L"prseltype", 3}, {L"prnamelist", L"Plotter"}}, false, false, L"100", IDC_PRINT_PORTRAIT},
        {{{L"prseltype", -1}, {L"prnamelist", L"Plotter"}}, false, false, L"100", IDC_PRINT_PORTRAIT},
        {{{L"scalefit", L"False"}, {L"scalevalue", 1500}}, false, true, L"100", IDC_PRINT_PORTRAIT},
        {{{L"scalefit", L"yes"}, {L"scalevalue", 40}}, false, false, L"40", IDC_PRINT_PORTRAIT},
        {{{L"scalefit", false}, {L"userscalechange", L"False"}}, false, false, L"100", IDC_PRINT_PORTRAIT},
        {{{L"deforientation", 7}, {L"scalevalue", L""}}, false, false, L"100", IDC_PRINT_LANDSCAPE},
        {{{L"deforientation", L"1"}}, false, false, L"100", IDC_PRINT_LANDSCAPE},
    };
    for (const auto& [stored, printer_enabled, scale_enabled, scale, orientation] : cases) {
        SCOPED_TRACE(testing::PrintToString(stored.begin()->first));
        Given(stored);
        EXPECT_TRUE(Launch([&](HWND dialog) {
            EXPECT_EQ(IsEnabled(dialog, IDC_PRINT_PRINTER), printer_enabled);
            EXPECT_EQ(IsEnabled(dialog, IDC_PRINT_SCALE), scale_enabled);
            EXPECT_EQ(Text(dialog, IDC_PRINT_SCALE), scale);
            EXPECT_TRUE(IsChecked(dialog, orientation));
            Click(dialog, IDOK);
        }));
        EXPECT_EQ(Stored(L"prname"), L"Laser");
    }
}

TEST_F(PrintLaunch, AFailedWriteIsShownAndTheNextTryWritesWhatIsChosenThen) {
    EXPECT_TRUE(Launch([&](HWND dialog) {
        const auto refuse = [&](const std::wstring& variable) {
            vault.calls.Fail({.at = "IArxTaskInstance::WriteValue", .subject = L"__printer_" + variable});
            EXPECT_EQ(Refusal(dialog), ErrorText(E_FAIL));
            vault.calls.ClearFaults();
        };
        refuse(L"copycount");
        refuse(L"headertype");
        EXPECT_TRUE(IsVisible(dialog, IDC_HEADER_USE) && HasFocus(dialog, IDC_HEADER_USE));
        Click(dialog, IDC_MARGINS_FIXED);
        refuse(L"marginleft");
        Click(dialog, IDC_PRINT_AS_BUILT);
        Click(dialog, IDOK);
    }));
    EXPECT_EQ(Stored(L"margintype"), L"1");
    EXPECT_EQ(Stored(L"refversiontype"), L"0");
}

TEST_F(PrintLaunch, AFailedRefreshIsShownOnceAndChangesNothing) {
    EXPECT_TRUE(Launch([&](HWND dialog) {
        Toggle(dialog, kPart);
        vault.calls.Fail({.at = "IArxListing::GetResults"});
        EXPECT_EQ(Answer(IDOK, [&] { Click(dialog, IDC_PRINT_AS_BUILT); }).text,
                  L"Failed to read information about selected files.\n" + ErrorText(E_FAIL));
        EXPECT_TRUE(IsChecked(dialog, IDC_PRINT_LATEST) && !IsChecked(dialog, IDC_PRINT_AS_BUILT));
        Toggle(dialog, kDrawing);
        Click(dialog, IDOK);
    }));
    EXPECT_THAT(Launched(), ElementsAre(L"Top.kvpasm 1", L"Bolt.kvpprt 2"));
    EXPECT_EQ(Stored(L"refversiontype"), L"1");
}

TEST_F(PrintLaunch, HiddenItLaunchesWhatWouldBeProposed) {
    vault.Put({.path = L"Top.kvpasm", .references = {{L"Bolt.kvpprt"}, {L"Top.kvpasm"}}});
    Given({{L"showprintdlg", false}});
    host.attended = false;
    EXPECT_TRUE(Launch());
    EXPECT_THAT(host.messages, testing::IsEmpty());
    EXPECT_THAT(Launched(), ElementsAre(L"Top.kvpasm 2", L"Bolt.kvpdrw 1"));
    EXPECT_EQ(Stored(L"copycount"), L"1");
}

TEST_F(PrintLaunch, HiddenItWritesWhatTheDialogWritesWhenConfirmedUntouched) {
    const sandbox::Values set_ups[] = {
        {},  // Like a new task, it leaves the margins, the header and the footer to the user.
        {{L"prseltype", 1},
         {L"prnamelist", L"Plotter\r\nLaser"},
         {L"scalefit", false},
         {L"scalevalue", 80},
         {L"margintype", 1},
         {L"margintop", 12.7f},
         {L"headertype", 2},
         {L"footertype", 1},
         {L"footerleft", L"Draft"}},
    };
    for (const sandbox::Values& set_up : set_ups) {
        Given(set_up);
        host.attended = true;
        EXPECT_TRUE(Launch([](HWND dialog) { Click(dialog, IDOK); }));
        sandbox::Values written = instance.variables;

        sandbox::Values hidden = set_up;
        hidden[L"showprintdlg"] = false;
        Given(hidden);
        host.attended = false;
        EXPECT_TRUE(Launch());
        written[L"__printer_showprintdlg"] = false;
        ExpectStoredOnly(instance, written);
        EXPECT_THAT(host.messages, testing::IsEmpty());
        ExpectStored(instance, {{L"__printer_margintype", 0}, {L"__printer_footertype", 0}});
    }
}

TEST_F(PrintLaunch, HiddenItCancelsTheLaunchOnAnyFailure) {
    const std::wstring no_listing = L"Failed to read information about selected files.\n" + ErrorText(E_FAIL);
    const std::wstring no_tree = L"Could not create the IXRefTreeListCtrl control.\n" + ErrorText(E_FAIL);
    const std::wstring not_printable = L"The launch was cancelled: these selected files can't be printed.\n";
    const std::wstring unsupported = L": Unsupported File Format";
    const struct {
        Action arrange;
        Texts messages;
    } cases[] = {
        {[&] {
             Given({{L"showprintdlg", 0}, {L"prseltype", 1}, {L"prname", L""}});
         },
         {L"No printer selected."}},
        {[&] { items = Select({{L"Notes.txt"}}); }, {not_printable + Local(L"Notes.txt") + unsupported}},
        {[&] {
             items = Select({{L"Top.kvpasm"}, {L"Notes.txt"}, {L"Bolt.kvpdrw", L"Sheet9"}});
         },
         {not_printable + Local(L"Notes.txt") + unsupported}},
        {[&] { vault.calls.Fail({.at = "IArxTaskInstance::WriteValue", .call = 1}); }, {ErrorText(E_FAIL)}},
        {[&] { vault.calls.Fail({.at = "IArxTaskInstance::WriteValue", .subject = L"__printer_copycount"}); },
         {ErrorText(E_FAIL)}},
        {[&] { vault.calls.Fail({.at = "IArxListing::CreateList"}); }, {no_listing, no_tree}},
        {[&] { vault.calls.Fail({.at = "IArxListing::AddFile"}); }, {no_listing, no_tree}},
    };
    host.attended = false;
    for (const auto& [arrange, messages] : cases) {
        Given({{L"showprintdlg", false}});
        vault.calls.Clear();
        host.messages.clear();
        arrange();
        EXPECT_FALSE(Launch());
        EXPECT_EQ(host.messages, messages);
    }
}

TEST_F(PrintLaunch, AMissingTreeControlCancelsTheLaunch) {
    const ScopedRegistryValue server(HKEY_CLASSES_ROOT,
                                     L"CLSID\\" + com::GuidText(CLSID_XRefTreeListCtrl) + L"\\InprocServer32", L"",
                                     base::RegistryValue::Text(L"Missing.dll"));
    const ShownMessage message = Answer(IDOK, [&] { EXPECT_FALSE(Launch()); });
    EXPECT_THAT(message.text, StartsWith(L"Could not create the IXRefTreeListCtrl control.\n"));
    EXPECT_EQ(message.caption, L"Print Task");
}

}  // namespace
