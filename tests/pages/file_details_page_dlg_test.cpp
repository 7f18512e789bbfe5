#include <gmock/gmock.h>

#include "resources/pages_ids.h"
#include "tests/support/host_fixture.h"

namespace {

using testing::ElementsAre;

class DetailsPage : public HostFixture {
protected:
    std::wstring Entry(const std::wstring& path, int version, const wchar_t* extra, const wchar_t* more = L"") const {
        const sandbox::File* const file = vault.FindFile(path);
        return base::Format(
            L"<sel><doc_id>%d</doc_id><path>%s</path><ver>%d</ver><conf>Long</conf><extra>%s</extra>%s</sel>",
            file ? file->id : 999, Local(path), version, extra, more);
    }

    std::vector<Texts> RowsFor(int type, const wchar_t* variable, const std::wstring& list) {
        instance.variables = {{L"__type", type}, {variable, list}};
        instance.state = TaskDone;
        EXPECT_EQ(host.OpenDetails(instance).result, S_OK);
        return driver::Rows(Frame(), IDC_DETAILS_LIST);
    }

    const sandbox::File& part = vault.Put({.path = L"Parts\\a.kvpprt", .version = 7});
    const std::wstring folder = Local(L"Parts");
};

TEST_F(DetailsPage, ShowsOutputsBottomUpWithTheirVersions) {
    const std::wstring list =
        Entry(part.path, 0, L"C:\\Out\\a.pdf") + Entry(part.path, 3, L"") + Entry(L"Parts\\gone.kvpprt", 2, L"");
    EXPECT_THAT(RowsFor(1, L"__output_list", L"<sels>" + list + L"</sels>"),
                ElementsAre(Texts{L"gone.kvpprt", L"Long", L"2/-", folder, L""},
                            Texts{L"a.kvpprt", L"Long", L"3/7", folder, L""},
                            Texts{L"a.kvpprt", L"Long", L"7/7", folder, L"C:\\Out\\a.pdf"}));
    EXPECT_THAT(driver::Columns(Frame(), IDC_DETAILS_LIST),
                ElementsAre(L"Source File", L"Configuration", L"Version", L"Found in", L"Output File"));
    Inspect("details_converted");
}

// A list written before it told whether a file was printed names the printer that was set. One that no run wrote, as
// the launch left it, has printed nothing.
TEST_F(DetailsPage, ShowsThePrintersOfAPrintedFileAndMarksOneThatWasNot) {
    const std::wstring launched =
        base::Format(L"<sel><doc_id>%d</doc_id><path>%s</path><ver>7</ver></sel>", part.id, Local(part.path));
    const std::wstring list =
        launched + Entry(part.path, 7, L"A4, A1", L"<printed>1</printed><prints>Small, Big (2 times)</prints>") +
        Entry(part.path, 7, L"", L"<printed>0</printed>") + Entry(part.path, 7, L"Plotter");
    EXPECT_THAT(RowsFor(2, L"__selection_list", L"<sels>" + list + L"</sels>"),
                ElementsAre(Texts{L"a.kvpprt", L"Long", L"Plotter", L"", L"7/7", folder},
                            Texts{L"a.kvpprt", L"Long", L"Not printed", L"", L"7/7", folder},
                            Texts{L"a.kvpprt", L"Long", L"A4, A1", L"Small, Big (2 times)", L"7/7", folder},
                            Texts{L"a.kvpprt", L"", L"Not printed", L"", L"7/7", folder}));
    EXPECT_THAT(driver::Columns(Frame(), IDC_DETAILS_LIST),
                ElementsAre(L"File Name", L"Configuration", L"Printer", L"Printed", L"Version", L"Found in"));
    // A text without an image stands under its column's title, with no room kept for one.
    for (const int column : {1, 4}) {
        EXPECT_NEAR(driver::CellTextLeft(Frame(), IDC_DETAILS_LIST, 0, column),
                    driver::ColumnTitleLeft(Frame(), IDC_DETAILS_LIST, column), GetSystemMetrics(SM_CXSMICON) / 2)
            << column;
    }
    Inspect("details_printed");
}

TEST_F(DetailsPage, StaysEmptyWithoutASoundListOrVault) {
    for (const wchar_t* list : {L"", L"<sels><sel>", L"<sels><sel>text</sel></sels>"}) {
        EXPECT_THAT(RowsFor(3, L"__selection_list", list), testing::IsEmpty()) << list;
    }
    vault.calls.Fail({.at = "vault"});
    EXPECT_THAT(RowsFor(3, L"__selection_list", L"<sels>" + Entry(part.path, 7, L"") + L"</sels>"), testing::IsEmpty());
}

}  // namespace
