// An Execute Script task from its first set-up to its details, in the real windows.
#include <gmock/gmock.h>

#include "platform/base/file.h"
#include "platform/base/text.h"
#include "resources/pages_ids.h"
#include "sandbox/host/host_ids.h"
#include "sandbox/korvapp/control.h"
#include "tests/support/host_fixture.h"
#include "tests/support/path_forms.h"

namespace {

using testing::ElementsAre;

// The windows themselves are driven here: a page or dialog is found by handle, clicked or typed
// into, and the result is read back from the set-up, the instance or the vault.
class ScriptTask : public HostFixture {
protected:
    // The click on OK only asks to close; Conclude then ends the set-up, and a page that refused
    // would show up as a result that is not accepted.
    void ConfirmSetUp() {
        driver::Click(Frame(), IDOK);
        EXPECT_TRUE(host.Conclude({}).Accepted());
    }

    // The click on the button opens a picker on top of the selection window, so it is passed to
    // WithDialog together with the work to do in that picker. The screenshot comes after the rows
    // are selected and before OK closes the window.
    static void Pick(HWND selection, int button, const std::vector<int>& rows, const std::string& screenshot) {
        driver::WithDialog([&] { driver::Click(selection, button); },
                           [&](HWND picker) {
                               driver::SelectRows(picker, IDC_PICKER_LIST, rows);
                               driver::Screenshot(picker, screenshot);
                               driver::Click(picker, IDOK);
                           });
    }
};

TEST_F(ScriptTask, IsSetUpLaunchedOnPickedFilesRunAndShown) {
    for (const wchar_t* path : {L"b.kvpprt", L"c.kvpprt", L"More\\a.kvpprt"}) vault.Put({.path = path});
    // The script runs once for each file and appends a line. Right(..., 8) cuts the drive and
    // folders off, as "a.kvpprt" is eight characters long, so the text can be compared wherever
    // the temporary vault lies.
    const std::wstring script =
        L"Sub main()\r\n    Open \"<VaultPath>\\seen.txt\" For Append As #1\r\n"
        L"    Print #1, Right(\"<Filepath>\", 8)\r\n    Close #1\r\nEnd Sub";

    host.OpenSetup(setup);
    EXPECT_THAT(driver::Text(Page(L"Script"), IDC_SCRIPT_TEXT), testing::StartsWith(L"Option Explicit"));
    Inspect("script");
    driver::Type(Page(L"Script"), IDC_SCRIPT_TEXT, script);
    ConfirmSetUp();
    // Only the TaskData part is assigned, so whatever else the instance holds stays as it was.
    static_cast<sandbox::TaskData&>(instance) = setup;

    sandbox::CommandItemArray items;
    driver::WithDialog([&] { EXPECT_TRUE(host.OpenLaunch(instance, items).Accepted()); },
                       [](HWND selection) {
                           // Two files are picked first and then the folder More, yet the run
                           // below takes a.kvpprt from that folder first: the order of picking is
                           // not the order of running.
                           Pick(selection, IDC_SELECTION_ADD_FILES, {0, 1}, "file_picker");
                           Pick(selection, IDC_SELECTION_ADD_FOLDER, {1}, "folder_picker");
                           driver::Click(selection, IDOK);
                       });

    // The control has to exist before Run and live until it returns, hence a named local and not a
    // temporary.
    const sandbox::ApplicationControl application(temp / L"Application", {});
    EXPECT_EQ(host.Run(instance, items).result, S_OK);
    EXPECT_EQ(instance.state, TaskDone);
    EXPECT_EQ(base::ReadBytes(Local(L"seen.txt")), "a.kvpprt\r\nb.kvpprt\r\nc.kvpprt\r\n");

    host.OpenDetails(instance);
    // The list opens in the order c, b, a. Two clicks on the same column have to turn it round;
    // the order after the first click is not checked.
    EXPECT_THAT(driver::Items(Frame(), IDC_DETAILS_LIST), ElementsAre(L"c.kvpprt", L"b.kvpprt", L"a.kvpprt"));
    driver::ClickColumn(Frame(), IDC_DETAILS_LIST, 0);
    driver::ClickColumn(Frame(), IDC_DETAILS_LIST, 0);
    EXPECT_THAT(driver::Items(Frame(), IDC_DETAILS_LIST), ElementsAre(L"a.kvpprt", L"b.kvpprt", L"c.kvpprt"));
    Inspect("details_selected");

    host.OpenSetup(setup);
    EXPECT_EQ(driver::Text(Page(L"Script"), IDC_SCRIPT_TEXT), script);
    // Choosing another type raises a question, so the choice is made inside Answer, which replies
    // with OK. The typed script then gives way to the default one for conversions.
    driver::Answer(IDOK, [&] { driver::Choose(Page(L"Script"), IDC_SCRIPT_TYPE, L"File Conversion"); });
    ConfirmSetUp();
    EXPECT_THAT(*setup.Text(L"__script"), testing::HasSubstr(L"Default Convert Task Script"));
    host.OpenSetup(setup);
    EXPECT_THAT(PageTitles(), testing::Contains(L"Conversion Settings"));
}

TEST_F(ScriptTask, ACancelledPickCancelsTheLaunch) {
    sandbox::CommandItemArray items;
    driver::WithDialog([&] { EXPECT_TRUE(host.OpenLaunch(instance, items).cancelled); },
                       [](HWND selection) { driver::Click(selection, IDCANCEL); });
    // A cancelled launch must leave no selection behind that a later run could take up.
    EXPECT_FALSE(instance.Text(L"__selection_list"));
}

// A folder that the launch is given in another spelling of its path, or that the vault does not hold.
TEST_F(ScriptTask, ALaunchListsTheFilesOfAFolderInAnySpelling) {
    vault.Put({.path = L"Long Folder Name\\a.kvpprt"});
    const std::wstring folder = Local(L"Long Folder Name");
    const std::wstring listed = L"<path>" + Local(L"Long Folder Name\\a.kvpprt") + L"</path>";
    for (const std::wstring& spelling :
         {ShortPath(folder), base::ToLower(ThroughSecondDrive(folder)), Local(L"Gone")}) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        // The same instance serves each spelling. The folder that is gone comes last, when the
        // list of the earlier launches still names the file, so its launch, though accepted, has
        // to replace that list.
        auto items = Select({{.path = L"Long Folder Name", .spelling = spelling, .is_folder = true}});
        EXPECT_TRUE(host.OpenLaunch(instance, items).Accepted());
        const bool is_there = spelling != Local(L"Gone");
        EXPECT_EQ(base::Contains(instance.Text(L"__selection_list").value_or(L""), listed), is_there);
    }
}

}  // namespace
