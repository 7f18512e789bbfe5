/*
 * Drives real dialog windows to check the layer that wraps them: the exchange between fields and
 * controls, the routing of messages, errors in handlers, modal running, the keyboard and the
 * lifetimes of objects and windows. Most tests share a page hosted in a frame, with a nested
 * dialog, a subclassed list and recorded errors. A test installs its handlers on the page, acts as
 * a user would through the driver, and then reads the page's members or the controls. The last
 * test turns to the driver itself.
 */
#include "platform/ui/dialog.h"

#include <memory>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/up_down.h"
#include "tests/platform/test_dialog_ids.h"
#include "tests/support/ui_driver.h"

namespace {

using namespace driver;

// Opens up what a derived class may do, so that each test can say it in place.
template <class Base>
struct Open : Base {
    using Base::AfterMessage;
    using Base::Base;
    using Base::Default;
    using Base::OnClick;
    using Base::OnCommand;
    using Base::OnMessage;
    using Base::OnNotify;
    using Base::OnReflectedNotify;
};

// Carries one control of each kind that the exchange supports. Its initial values are what the
// controls show once the window is made, and its errors are collected instead of shown, so that a
// test can compare them.
struct Page : Open<ui::Dialog> {
    // One handler serves a range of ids and is told which was clicked, so the three colours must
    // keep consecutive ids.
    Page() : Open(IDD_TEST_PAGE) { OnClick(IDC_RED, IDC_BLUE, &Page::OnColour); }

    // The same list of bindings serves both directions: UpdateData(false) writes the members to
    // the controls, and UpdateData() reads them back.
    void DoDataExchange(ui::DataExchange& exchange) override {
        exchange.Bind(IDC_LIST, list);
        exchange.Text(IDC_NAME, name, 5);
        exchange.Number(IDC_COPIES, copies);
        exchange.Number(IDC_MARGIN, margin);
        exchange.Check(IDC_COLLATE, collate);
        exchange.Radio(IDC_RED, colour);
    }

    void OnInitDialog() override {
        Item<ui::UpDown>(IDC_COPIES_SPIN).SetBuddy(Item(IDC_COPIES));
        const auto tabs = Item<ui::TabControl>(IDC_TABS);
        tabs.Add(L"First");
        tabs.Add(L"Second");
        nested.Create(Handle());
        // The nested dialog is a child of the page, not of the tab control, and is only laid over
        // the area below the tabs.
        nested.Move(tabs.PageRect());
        list.SetImageList(ui::ShellImages());
        list.AddColumn(L"File", 90);
        list.AddColumn(L"Note", 60);
        // Other tests count on these three rows and on their order.
        for (const wchar_t* file : {L"a.txt", L"b.pdf", L"c"}) list.AddRow(file, ui::ShellFileImage(file));
    }

    void OnColour(int id) { clicked = id; }
    void ShowError(HRESULT error) override { errors.push_back(error); }

    std::wstring name = L"Ann";
    int copies = 2;
    float margin = 12.7f;
    bool collate = true;
    // A place within the group, counted from zero in the template's order: 1 is blue and 2 is
    // green.
    int colour = 1;
    int clicked = 0;
    std::vector<HRESULT> errors;
    Open<ui::Subclassed<ui::ListView>> list;
    ui::Dialog nested{IDD_TEST_NESTED};
};

// What happens while it initialises is an action that a test can replace, so one form serves for
// failures, nested dialogs and ordinary use.
struct Form : Open<ui::Dialog> {
    Form() : Open(IDD_TEST_FORM) {}

    void DoDataExchange(ui::DataExchange& exchange) override { exchange.Number(IDC_ANSWER, answer); }
    void OnInitDialog() override { initialize(); }

    Action initialize = [] {};
    int answer = 0;
};

class DialogTest : public testing::Test {
protected:
    DialogTest() {
        page_.Create(host_.Handle());
        host_.ShowPage(page_);
    }

    // The host comes first because members are destroyed in reverse: the page goes before the
    // window that holds it.
    HostFrame host_;
    Page page_;
};

TEST_F(DialogTest, ExchangesFieldsInBothDirections) {
    EXPECT_EQ(Text(page_, IDC_MARGIN), L"12.7");
    EXPECT_TRUE(IsChecked(page_, IDC_COLLATE));
    EXPECT_TRUE(IsChecked(page_, IDC_BLUE)) << "a group counts in the template's order, not by id";
    ExpectSoundLayout(page_);
    Screenshot(page_, "dialog_layer_page");

    Focus(page_, IDC_NAME);
    // Clearing the field first matters, as the keys that follow add to what is there. They then
    // meet the limit of five characters, and "Beatrice" ends as "Beatr".
    Type(page_, IDC_NAME, L"");
    TypeKeys(L"Beatrice");
    Type(page_, IDC_COPIES, L" -7 ");
    Type(page_, IDC_MARGIN, L"+.5");
    Check(page_, IDC_COLLATE, false);
    Click(page_, IDC_GREEN);
    // A click in another group must not alter the colour, which stays at green.
    Click(page_, IDC_OTHER_GROUP);
    ASSERT_TRUE(page_.UpdateData());
    EXPECT_EQ(std::tie(page_.name, page_.copies, page_.margin, page_.collate, page_.colour, page_.clicked),
              std::tuple(L"Beatr", -7, .5f, false, 2, IDC_GREEN));
}

TEST_F(DialogTest, RefusesBadInputWithAMessageAndTheFocus) {
    // Setting the text directly gets past the limit on typing, so the exchange itself has to
    // refuse eight characters where five are allowed. 9999999999 does not fit an int, which ends
    // at 2147483647, and 1e99 does not fit a float, which ends near 3.4e38.
    const std::pair<int, const wchar_t*> cases[] = {
        {IDC_NAME, L"Too long"}, {IDC_COPIES, L""},     {IDC_COPIES, L"1.5"}, {IDC_COPIES, L"9999999999"},
        {IDC_MARGIN, L"12,7"},   {IDC_MARGIN, L"1e99"}, {IDC_MARGIN, L"nan"},
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        page_.SetItemText(id, text);
        // With the focus elsewhere beforehand, finding it on the bad field proves that UpdateData
        // moved it there.
        Focus(page_, IDC_MORE);
        const ShownMessage message = Answer(IDOK, [&] { EXPECT_FALSE(page_.UpdateData()); });
        EXPECT_TRUE(message.text.starts_with(L"Please enter"));
        EXPECT_EQ(message.caption, L"Host");
        EXPECT_TRUE(HasFocus(page_, id));
        // "1" is good in text and number fields alike, so the next case has just one bad field.
        page_.SetItemText(id, L"1");
    }
}

TEST_F(DialogTest, TheExchangeIsNoChangeByTheUser) {
    int changes = 0;
    page_.OnCommand(IDC_NAME, EN_CHANGE, [&] { ++changes; });
    page_.name = L"Bo";
    // Setting the text of an edit control makes it send EN_CHANGE, so the exchange has to hold
    // that back. Otherwise a handler would take the program's own writing for the user's.
    page_.UpdateData(false);
    EXPECT_EQ(changes, 0);
    Type(page_, IDC_NAME, L"Cy");
    EXPECT_EQ(changes, 1);
}

TEST_F(DialogTest, RoutesMessagesAndReflectsNotifications) {
    std::vector<int> columns;
    page_.list.OnReflectedNotify(LVN_COLUMNCLICK, [&](const NMLISTVIEW& click) { columns.push_back(click.iSubItem); });
    page_.OnNotify(IDC_LIST, LVN_COLUMNCLICK, [&] { columns.push_back(-1); });
    ClickColumn(page_, IDC_LIST, 1);
    // The list's own handler runs first, and the parent still gets the notification afterwards.
    EXPECT_EQ(columns, (std::vector{1, -1}));

    // The handler holds this by reference, so changing it below changes the answer without a
    // second handler. A true answer to TCN_SELCHANGING keeps the old tab.
    bool veto = true;
    page_.OnNotify(IDC_TABS, TCN_SELCHANGING, [&] { return veto; });
    Choose(page_, IDC_TABS, L"Second");
    EXPECT_EQ(Selection(page_, IDC_TABS), 0);
    veto = false;
    Choose(page_, IDC_TABS, L"Second");
    EXPECT_EQ(Selection(page_, IDC_TABS), 1);

    page_.list.OnMessage(LVM_GETITEMCOUNT,
                         [&](const ui::Message& message) { return page_.list.Default(message) * 10; });
    // Default passes the message on to the control, which answers 3, and the handler's tenfold
    // result is what the caller sees.
    EXPECT_EQ(page_.list.Count(), 30);

    std::wstring seen_afterwards;
    page_.AfterMessage(WM_SETTEXT, [&] { seen_afterwards = page_.Text(); });
    // The handler runs once the text is set and returns nothing, so the result of the default
    // handling must reach the sender.
    EXPECT_TRUE(page_.Send(WM_SETTEXT, 0, L"New"));
    EXPECT_EQ(seen_afterwards, L"New");
}

TEST_F(DialogTest, AHandlersErrorIsReportedByItsDialog) {
    page_.OnClick(IDC_MORE, [] { com::Throw(E_ACCESSDENIED); });
    page_.list.OnMessage(WM_PAINT, [] { throw std::bad_alloc(); });
    Click(page_, IDC_MORE);
    page_.list.Invalidate();
    Pump();
    // The list's error also ends up at the page. A paint that leaves its area invalid is asked for
    // again and again, so a single E_OUTOFMEMORY also shows that the failed paint is not repeated.
    EXPECT_EQ(page_.errors, (std::vector{E_ACCESSDENIED, E_OUTOFMEMORY}));
}

TEST_F(DialogTest, AnErrorWhileInitialisingIsRethrownAndLeavesNoWindow) {
    Form form;
    form.OnCommand(IDC_ANSWER, EN_CHANGE, [] { throw std::range_error("in a handler"); });
    // The second action fails indirectly: setting the text calls the EN_CHANGE handler, and its
    // exception has to travel out through the window procedure to whoever opened the dialog. Once
    // a dialog is up, such an error is reported instead.
    for (const Action& initialize :
         {Action([] { throw std::range_error("directly"); }), Action([&] { form.SetItemText(IDC_ANSWER, L"1"); })}) {
        form.initialize = initialize;
        EXPECT_THROW(form.DoModal(page_.Handle()), std::range_error);
        EXPECT_THROW(form.Create(host_.Handle()), std::range_error);
        EXPECT_EQ(form.Handle(), nullptr);
        // A modal dialog disables its owner, which must be enabled again even when the dialog
        // never opens.
        EXPECT_TRUE(host_.IsEnabled());
    }
    // This is the id of a control, for which there is no dialog template.
    EXPECT_THROW(ui::Dialog(IDC_NAME).Create(host_.Handle()), com::Exception);
}

TEST_F(DialogTest, AModalDialogClosesOnlyOnGoodInputOrCancel) {
    Form form;
    ui::Dialog inner(IDD_TEST_NESTED);
    form.initialize = [&] { inner.Create(form.Handle()); };
    int result = 0;
    page_.OnClick(IDC_MORE, [&] { result = form.DoModal(page_.Handle()); });
    // The click returns only when DoModal does, so the work on the open dialog has to be handed
    // over as a second action.
    const Action open = [&] { Click(page_, IDC_MORE); };

    WithDialog(open, [&](HWND dialog) {
        EXPECT_EQ(FindDialog(L"Form"), dialog);
        EXPECT_FALSE(host_.IsEnabled());
        Screenshot(dialog, "dialog_layer_form");
        Type(dialog, IDC_ANSWER, L"many");
        // "many" is no number, so OK brings up a message instead of closing the form, and the
        // steps below still find it open.
        Answer(IDOK, [&] { Click(dialog, IDOK); });
        Type(dialog, IDC_ANSWER, L"42");
        Focus(dialog, IDC_NESTED_EDIT);
        // Return is pressed inside the nested dialog and still has to reach the OK button of the
        // form around it.
        Press(VK_RETURN);
    });
    EXPECT_EQ(std::pair(result, form.answer), std::pair(IDOK, 42));

    WithDialog(open, [&](HWND dialog) {
        Type(dialog, IDC_ANSWER, L"7");
        Press(VK_ESCAPE);
        EXPECT_FALSE(IsWindowVisible(dialog));
    });
    // Cancelling reads nothing back: the 7 is dropped and the answer of the first round stays.
    EXPECT_EQ(std::pair(result, form.answer), std::pair(IDCANCEL, 42));
}

TEST_F(DialogTest, TheKeyboardWorksInALoopThatKnowsNothingOfThePage) {
    Focus(page_, IDC_NAME);
    Press(VK_TAB);
    EXPECT_TRUE(HasFocus(page_, IDC_COPIES));
    Press(VK_TAB, VK_SHIFT);
    // The first step leads back to the name, the second wraps round to the last stop, which lies
    // inside the nested dialog.
    Press(VK_TAB, VK_SHIFT);
    EXPECT_TRUE(HasFocus(page_, IDC_NESTED_EDIT));
    Press(VK_RETURN);
    // Neither Return nor Escape may close or hide an embedded page; the last line of this test
    // checks that both are still shown.
    Press(VK_ESCAPE);
    Press(VK_TAB);
    EXPECT_TRUE(HasFocus(page_, IDC_NAME));
    Press('C', VK_MENU);
    EXPECT_FALSE(IsChecked(page_, IDC_COLLATE));
    Focus(page_, IDC_BLUE);
    // The arrow goes from blue to green because the group follows the template's order.
    Press(VK_DOWN);
    EXPECT_TRUE(IsChecked(page_, IDC_GREEN));
    Focus(page_, IDC_COMBO_EX);
    // An extended combo box has an inner combo box of its own, but one Tab must be enough to leave
    // it.
    Press(VK_TAB);
    EXPECT_TRUE(HasFocus(page_, IDC_LIST));

    Type(page_, IDC_SCRIPT, L"a");
    Press(VK_RETURN);
    Press('B');
    Press(VK_ESCAPE);
    // A multi-line control keeps Return as a new line, and Escape leaves its text as it is.
    EXPECT_EQ(Text(page_, IDC_SCRIPT), L"a\r\nb");
    EXPECT_TRUE(page_.IsShown() && page_.nested.IsShown());
}

TEST_F(DialogTest, EitherTheObjectOrTheWindowMayGoFirst) {
    auto other = std::make_unique<Page>();
    other->Create(host_.Handle());
    bool told = false;
    other->OnNotify(IDC_LIST, LVN_DELETEALLITEMS, [&] { told = true; });
    // Destroying the window sends both of these. By then the derived part of the object is already
    // gone, so neither may reach a handler.
    other->OnMessage(WM_PARENTNOTIFY, [&] { told = true; });
    const HWND window = other->Handle();
    other.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(told) << "a handler ran on a half-destroyed object";

    // Here the window goes first and takes its children along. Each object must notice that and
    // give up its handle, after which calls on it do nothing and the members keep their values.
    DestroyWindow(host_.Handle());
    EXPECT_FALSE(page_.Handle() || page_.list.Handle() || page_.nested.Handle());
    EXPECT_FALSE(page_.UpdateData());
    EXPECT_EQ(page_.name, L"Ann");
    EXPECT_TRUE(page_.list.SelectedRows().empty());
}

TEST_F(DialogTest, ComboBoxesFindAndSelectByTextAndData) {
    const auto plain = page_.Item<ui::ComboBox>(IDC_COMBO);
    const auto extended = page_.Item<ui::ComboBoxEx>(IDC_COMBO_EX);
    extended.SetImageList(ui::ShellImages());
    // The value -1 is also what a combo box returns for an error, so stored data must be told from
    // a failed lookup.
    for (const auto& [text, data] : {std::pair(L"Pear tree", 7), {L"Pear", -1}}) {
        plain.Add(text, data);
        extended.Add(text, data, ui::ShellFolderImage());
    }
    // The plain box sorts its items, while the extended one keeps the order in which they were
    // added.
    EXPECT_EQ(Items(page_, IDC_COMBO), (Texts{L"Pear", L"Pear tree"}));
    EXPECT_EQ(Items(page_, IDC_COMBO_EX), (Texts{L"Pear tree", L"Pear"}));

    for (const ui::ComboBox& combo : {plain, ui::ComboBox(extended)}) {
        EXPECT_EQ(combo.SelectedData(), std::nullopt);
        // Only a whole text matches, in any case. A search by prefix would stop at "Pear tree" in
        // the extended box, where it comes first, and yield 7.
        EXPECT_EQ(combo.ItemData(combo.Find(L"PEAR")), -1);
        EXPECT_EQ(combo.ItemData(combo.Find(L"pear tree")), 7);
        EXPECT_TRUE(combo.SelectData(7));
        // A value that is not there leaves the selection as it was, which the text below confirms.
        EXPECT_FALSE(combo.SelectData(8));
        EXPECT_EQ(Text(page_, combo.Id()), L"Pear tree");

        std::optional<LPARAM> chosen;
        page_.OnCommand(combo.Id(), CBN_SELCHANGE, [&] { chosen = combo.SelectedData(); });
        Choose(page_, combo.Id(), L"Pear");
        EXPECT_EQ(chosen, -1);
    }
}

TEST_F(DialogTest, ListsAndRichEditsKeepLongTexts) {
    const std::wstring note(1000, L'x');
    page_.list.SetCellText(1, 1, note);
    EXPECT_EQ(Rows(page_, IDC_LIST)[1], (Texts{L"b.pdf", note}));
    EXPECT_EQ(Columns(page_, IDC_LIST), (Texts{L"File", L"Note"}));
    SelectRows(page_, IDC_LIST, {2, 0});
    // The rows come back in ascending order, whatever the order of selecting.
    EXPECT_EQ(page_.list.SelectedRows(), (std::vector{0, 2}));
    ClickCell(page_, IDC_LIST, 1, 0);
    EXPECT_EQ(page_.list.SelectedRows(), std::vector{1});

    const auto script = page_.Item<ui::RichEdit>(IDC_SCRIPT);
    std::wstring text;
    while (text.size() < 70'000) text += L"Debug.Print 12345\r\n";
    bool changed = false;
    page_.OnCommand(IDC_SCRIPT, EN_CHANGE, [&] { changed = true; });
    // A rich edit takes about 32,000 characters unless told otherwise, and it sends no EN_CHANGE
    // until asked to, so both calls must come before the text is inserted.
    script.SetLimit(100'000);
    script.ReportChanges();
    script.ReplaceSelection(text + L"\nEnd");
    EXPECT_TRUE(changed);
    // The lone line feed before "End" comes back as a full line break, as do the breaks inside the
    // text.
    EXPECT_TRUE(script.Text() == text + L"\r\nEnd");
}

TEST_F(DialogTest, APopupMenuReturnsTheChosenCommand) {
    ui::PopupMenu submenu;
    submenu.Add(2, L"Two");
    submenu.Add(3, L"Three");
    ui::PopupMenu menu;
    menu.Add(1, L"One");
    menu.AddSeparator();
    // The submenu is moved in, so the menu that shows it also owns it.
    menu.AddSubmenu(L"More", std::move(submenu));
    int command = -1;
    const Action open = [&] { command = menu.TrackAt(page_.Item(IDC_MORE)); };

    EXPECT_EQ(ChooseFromMenu({L"More", L"Three"}, open), (Texts{L"Two", L"Three"}));
    EXPECT_EQ(command, 3);
    EXPECT_EQ(ChooseFromMenu({}, open), (Texts{L"One", L"More"}));
    // Zero stands for no choice, so no command may have it as its id. The -1 set beforehand shows
    // that the call did return something.
    EXPECT_EQ(command, 0);
    ChooseFromMenu({L"One"}, open);
    EXPECT_EQ(command, 1);
}

TEST_F(DialogTest, TheDriverFailsOnWhatItDoesNotExpect) {
    // A message that no test announced must fail the test by its text, not wait for an answer.
    EXPECT_NONFATAL_FAILURE(page_.ShowMessage(L"Surprise", MB_YESNO), "Surprise");
    EXPECT_NONFATAL_FAILURE(Form().DoModal(page_.Handle()), "Form");
    EXPECT_THROW(Answer(IDOK, [] {}), std::runtime_error);
    // A message with only an OK button cannot be answered with Yes.
    EXPECT_THROW(Answer(IDYES, [&] { page_.ShowMessage(L"Only OK"); }), std::runtime_error);
    page_.Item(IDC_MORE).Enable(false);
    EXPECT_THROW(Click(page_, IDC_MORE), std::runtime_error);

    ui::Dialog unsound(IDD_TEST_UNSOUND);
    unsound.Create(host_.Handle());
    EXPECT_EQ(LayoutFaults(unsound),
              (std::vector<std::string>{R"(1 "Too long a label" cuts its text off)", R"(2 "Tight" cuts its text off)",
                                        R"(5 "Edge" overlaps 3 "Box")", R"(6 "Out" leaves its dialog)"}));
}

}  // namespace
