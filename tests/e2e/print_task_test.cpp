// A Print task from its set-up to its details, in the real windows.
#include <gmock/gmock.h>

#include "resources/pages_ids.h"
#include "resources/print_ids.h"
#include "sandbox/client/reftree/tree_ids.h"
#include "sandbox/host/printers.h"
#include "sandbox/korvapp/control.h"
#include "tests/support/host_fixture.h"

namespace {

using namespace driver;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class PrintTask : public HostFixture {
protected:
    void SetUpAPrinterPerPaperSize() {
        // Plotter goes into row 8, and each Down moves one row on, so Laser lands in row 9 and
        // Office in row 10. A paper size added above A3 would shift all three.
        constexpr int kA3Row = 8;
        host.OpenSetup(setup);
        Answer(IDOK, [&] { Choose(Page(L"Script"), IDC_SCRIPT_TYPE, L"Printing"); });
        EXPECT_TRUE(host.Press().Accepted());

        host.OpenSetup(setup);
        const HWND page = Page(L"Printer");
        Click(page, IDC_PRINTER_BY_PAPER);
        ClickCell(page, IDC_PRINTER_PAPERS, kA3Row, 1);
        TypeKeys(L"Plotter");
        Press(VK_DOWN);
        TypeKeys(L"Laser");
        Press(VK_DOWN);
        TypeKeys(L"Office");  // For whatever has no sheet.
        Click(Page(L"Files"), IDC_FILES_SELECT_ALL);
        Click(Frame(), IDOK);
        EXPECT_TRUE(host.Conclude({}).Accepted());
        // Only the TaskData part is assigned, so whatever instance holds beyond it stays as it
        // was.
        static_cast<sandbox::TaskData&>(instance) = setup;
    }

    static void ChooseWhatToPrint(HWND dialog) {
        EXPECT_THAT(Items(dialog, sandbox::kTreeListId),
                    ElementsAre(L"Top.kvpasm", L"Bolt.kvpprt", L"Bolt.kvpdrw", L"Nut.kvpprt"));
        // Space toggles the row that was just chosen, so Nut.kvpprt loses its check and three of
        // the four files remain. With 2 copies of each, the total below is 3 * 2 = 6.
        Choose(dialog, sandbox::kTreeListId, L"Nut.kvpprt");
        Press(VK_SPACE);
        Type(dialog, IDC_PRINT_COPIES, L"2");
        EXPECT_EQ(Text(dialog, IDC_PRINT_TOTAL), L"Total: 6");
        // The drawing goes by its sheet's size whatever the paper, and the models to the row Default's printer.
        for (const wchar_t* paper : {L"A3", L"B", L"A4"}) {
            // A4 comes last in the loop and so stays chosen when the dialog is accepted: the
            // models are then expected on paper 9, while the A3 drawing keeps 8.
            Choose(dialog, IDC_PRINT_PAPER, paper);
            EXPECT_THAT(Items(dialog, IDC_PRINT_PRINTER), ElementsAre(L"Drawings: by sheet size, other files: Office"));
        }
        Choose(dialog, IDC_PRINT_TABS, L"Margins");
        Check(dialog, IDC_HEADER_USE);
        // This edit is the middle of the header's three parts, as the journal shows after the run.
        // The quotes check that the text reaches the print unaltered.
        Type(dialog, IDC_HEADER_EDIT + 1, L"For \"review\"");
        Click(dialog, IDOK);
    }
};

TEST_F(PrintTask, PrintsExactlyTheCheckedFilesAsChosen) {
    const sandbox::Printers printers({L"Plotter", L"Laser", L"Office"});
    vault.Put({.path = L"Bolt.kvpprt"});
    vault.Put({.path = L"Nut.kvpprt"});
    vault.Put({.path = L"Top.kvpasm", .references = {{L"Bolt.kvpprt"}, {L"Nut.kvpprt"}}});
    // Nothing refers to this drawing; it refers to Bolt.kvpprt, and the launch lists it all the
    // same. Its A3 sheet is what sends it to Plotter.
    vault.Put({.path = L"Bolt.kvpdrw",
               .references = {{L"Bolt.kvpprt"}},
               .content = sandbox::DocumentBytes({.sheets = {sandbox::SheetOfSize(L"Sheet1", L"A3")}})});
    SetUpAPrinterPerPaperSize();

    sandbox::CommandItemArray items = Select({{L"Top.kvpasm"}});
    WithDialog([&] { EXPECT_TRUE(host.OpenLaunch(instance, items).Accepted()); }, ChooseWhatToPrint);

    const sandbox::ApplicationControl application(temp / L"Application", {});
    EXPECT_EQ(host.Run(instance, items).result, S_OK);
    EXPECT_EQ(instance.state, TaskDone);
    Texts prints;
    for (const sandbox::PrintEntry& print : application.Journal().prints) {
        prints.push_back(base::Format(L"%s: %s %d", vault.RelativePath(print.path), print.printer, print.paper));
        EXPECT_EQ(print.copies, 2);
        EXPECT_THAT(print.header, ElementsAre(L"", L"For \"review\"", L""));
        EXPECT_TRUE(print.footer.empty() && print.margins.empty());
    }
    // Two copies are one print with copies set to 2, not two prints, so three entries are expected
    // and the unchecked Nut.kvpprt has none.
    EXPECT_THAT(prints,
                UnorderedElementsAre(L"Top.kvpasm: Office 9", L"Bolt.kvpprt: Office 9", L"Bolt.kvpdrw: Plotter 8"));

    host.OpenDetails(instance);
    EXPECT_THAT(PageTitles(), ElementsAre(L"Printed Files"));
    Texts printed;
    for (const Texts& row : Rows(Frame(), IDC_DETAILS_LIST)) printed.push_back(row.at(0) + L": " + row.at(2));
    EXPECT_THAT(printed, UnorderedElementsAre(L"Top.kvpasm: Office", L"Bolt.kvpprt: Office", L"Bolt.kvpdrw: Plotter"));
    Inspect("details_printed");
}

}  // namespace
