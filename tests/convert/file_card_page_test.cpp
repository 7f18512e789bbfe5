/*
 * Checks the file card page against the text kept under FileCardData, where each line reads
 * destination;type;text. Open defines the vault's variables, stores the text and loads the page;
 * the tests then work its controls and compare what Saved writes back.
 */
#include "convert/file_card_page_dlg.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace driver;

class FileCardPage : public ConvertFixture {
protected:
    void Open(const Texts& variables, const wchar_t* stored) {
        for (const std::wstring& name : variables) vault.DefineVariable(name);
        setup.variables[L"FileCardData"] = stored;
        page.Create(frame.Handle());
        EXPECT_EQ(page.Load(setup), S_OK);
        frame.ShowPage(page);
    }

    std::wstring Saved() {
        EXPECT_EQ(page.Save(setup), S_OK);
        return setup.Text(L"FileCardData").value();
    }

    CFileCardPageDlg page{vault};
};

TEST_F(FileCardPage, ShowsTheLinesWhoseVariablesTheVaultHas) {
    // Three of the six lines survive. Gone is no variable of the vault, neither as a destination
    // nor as a source, and title does not match Title, because case counts. The text is all that
    // follows the second semicolon, so "Made by;conversion" keeps its own.
    Open({L"Title", L"Revision", L"Description", L"Unused"},
         L"Description;8;Made by;conversion\nGone;1;\nRevision;4;\nTitle;100;Gone\ntitle;1;\nRevision;100;Title\n");
    EXPECT_EQ(Rows(page, IDC_CARD_LIST), (std::vector<Texts>{{L"Made by;conversion", L"Description"},
                                                             {L"Source Revision Number", L"Revision"},
                                                             {L"Title", L"Revision"}}));
    for (const int id : {IDC_CARD_REMOVE, IDC_CARD_SOURCE, IDC_CARD_TEXT, IDC_CARD_DESTINATION})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    // Moving between rows and back must not carry a text or type from one to another; the save
    // below would show it.
    for (const int row : {1, 0, 2, 0}) Choose(page, IDC_CARD_LIST, row);
    EXPECT_EQ(Text(page, IDC_CARD_TEXT), L"Made by;conversion");
    Inspect(page, "file-card");

    EXPECT_EQ(Saved(), L"Description;8;Made by;conversion\nRevision;4;\nRevision;100;Title\n");
    EXPECT_EQ(vault.calls.Count("IArxTaskSetup::AddVariableById"), 3);
}

TEST_F(FileCardPage, AddsChangesAndRemovesRows) {
    Open({L"Title", L"Author"}, L"Title;5;\n");
    Click(page, IDC_CARD_ADD);
    EXPECT_TRUE(HasFocus(page, IDC_CARD_DESTINATION));
    // The new row starts as free text, type 8, with Author as its destination, without the test
    // choosing either.
    Type(page, IDC_CARD_TEXT, L"Us");
    EXPECT_EQ(Saved(), L"Title;5;\nAuthor;8;Us\n");

    for (int type = 1; type <= 7; ++type) {
        // Types 1 to 7 are entries 0 to 6 of the source list. They take no text, so the typed "Us"
        // is dropped: entry 2 gives "Author;3;".
        Choose(page, IDC_CARD_SOURCE, type - 1);
        EXPECT_EQ(Saved(), base::Format(L"Title;5;\nAuthor;%d;\n", type));
    }
    Choose(page, IDC_CARD_SOURCE, L"Author");
    Choose(page, IDC_CARD_DESTINATION, L"Title");
    EXPECT_FALSE(IsEnabled(page, IDC_CARD_TEXT));
    EXPECT_EQ(Saved(), L"Title;5;\nTitle;100;Author\n");
    Choose(page, IDC_CARD_SOURCE, L"Free Text");

    Choose(page, IDC_CARD_LIST, 0);
    Click(page, IDC_CARD_REMOVE);
    EXPECT_EQ(Saved(), L"Title;8;\n");
    // Nothing is chosen in between, so the first removal must have moved the selection to the row
    // that is left.
    Click(page, IDC_CARD_REMOVE);
    EXPECT_EQ(Saved(), L"");
    EXPECT_EQ(Selection(page, IDC_CARD_DESTINATION), -1);
    EXPECT_FALSE(IsEnabled(page, IDC_CARD_TEXT));
}

TEST_F(FileCardPage, TellsAVariableFromALabelOrNameThatBeginsLikeIt) {
    Open({L"SOURCES", L"Source"}, L"Source;100;Source\n");
    // A match by prefix could land on SOURCES, or on a label such as Source Revision Number, so
    // both lists have to compare the whole name.
    Choose(page, IDC_CARD_LIST, 0);
    EXPECT_EQ(Text(page, IDC_CARD_SOURCE), L"Source");
    EXPECT_EQ(Text(page, IDC_CARD_DESTINATION), L"Source");
}

TEST_F(FileCardPage, OffersNothingInAVaultWithoutVariables) {
    Open({}, L"");
    EXPECT_FALSE(IsEnabled(page, IDC_CARD_ADD));
    Inspect(page, "file-card-empty");
    EXPECT_EQ(Saved(), L"");
}

TEST_F(FileCardPage, KeepsTheStoredLinesInAVaultWithoutAVariableManager) {
    // Cleared before Open, so that the page loads without a variable manager. The list stays
    // empty, and saving must not write that empty list over the stored line.
    vault.manages_variables = false;
    Open({L"Title"}, L"Title;5;\n");
    EXPECT_EQ(Items(page, IDC_CARD_LIST), Texts());
    EXPECT_TRUE(SUCCEEDED(page.Save(setup)));
    ExpectStored(setup, {{L"FileCardData", L"Title;5;\n"}});
}

}  // namespace
