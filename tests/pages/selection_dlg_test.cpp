#include "pages/selection_dlg.h"

#include <gmock/gmock.h>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "resources/pages_ids.h"
#include "tests/support/path_forms.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_driver.h"
#include "tests/support/vault_fixture.h"

namespace {

using testing::ElementsAre;

class SelectionDialog : public VaultFixture {
protected:
    SelectionDialog() {
        vault.Put({.path = L"Parts\\b.kvpprt", .version = 4});
        vault.Put({.path = L"A.kvpasm"});
        vault.pick_files = [this](HWND, std::wstring_view, std::wstring_view given) {
            filter = given;
            return picked;
        };
        vault.pick_folder = [this](HWND, std::wstring_view) { return Local(L"Parts"); };
    }

    RecordArray<CommandDataItem> Work(const std::function<void(HWND)>& script) {
        CSelectionDlg dialog(vault, L"100%s", nullptr);
        SAFEARRAY* items = nullptr;
        driver::WithDialog(
            [&] {
                if (dialog.DoModal() == IDOK) dialog.GetSelection(items);
            },
            script);
        return RecordArray<CommandDataItem>::Adopt(items);
    }

    std::vector<std::wstring> picked;
    std::wstring filter;
};

// A pick that the vault does not hold, in its folder or outside, is named: the list would not show it.
TEST_F(SelectionDialog, GivesEachPickOnceInTheOrderOfThePaths) {
    const std::wstring other_case = base::ToUpper(vault.Root()) + L"\\A.kvpasm";
    const std::wstring outside = temp / L"Vault2\\Outside.kvpprt";
    picked = {Local(L"Parts\\b.kvpprt"), Local(L"Unknown.kvpprt"), other_case, outside, Local(L"Parts\\b.kvpprt")};
    const auto items = Work([&](HWND dialog) {
        EXPECT_EQ(driver::Text(dialog), L"Select Files and Folders for 100%s");
        EXPECT_EQ(driver::Answer(
                      IDOK, [&] { driver::Click(dialog, IDC_SELECTION_ADD_FILES); }, "selection-not-in-vault")
                      .text,
                  L"These files were not added, as the vault does not hold them:\n" + Local(L"Unknown.kvpprt") + L"\n" +
                      outside);
        driver::Click(dialog, IDC_SELECTION_ADD_FOLDER);
        EXPECT_THAT(driver::Items(dialog, IDC_SELECTION_LIST),
                    ElementsAre(L"\\Parts\\b.kvpprt", L"\\A.kvpasm", L"\\Parts"));
        driver::ExpectSoundLayout(dialog);
        driver::Screenshot(dialog, "selection");
        driver::Click(dialog, IDOK);
    });

    ASSERT_EQ(items.GetCount(), 3u);
    const sandbox::File& part = vault.FileAt(L"Parts\\b.kvpprt");
    // As the vault spells it.
    EXPECT_EQ(com::View(items[0].path), Local(L"A.kvpasm"));
    EXPECT_EQ(std::tuple(items[1].kind, items[1].document_id), std::tuple(ArxItem_Folder, part.folder_id));
    EXPECT_EQ(std::tuple(items[2].document_id, items[2].folder_id, items[2].version),
              std::tuple(part.id, part.folder_id, 4));
    EXPECT_THAT(filter,
                testing::StartsWith(L"Korvane Files (*.kvpasm;*.kvpprt;*.kvpdrw)|*.kvpasm; *.kvpprt; *.kvpdrw|"));
    EXPECT_THAT(filter, testing::EndsWith(L"|Rhino (*.3dm)|*.3dm|All files (*.*)|*.*||"));
}

// Short names, letter case and a second mapping of the vault's folder all lead to the file of the vault that lies
// there.
TEST_F(SelectionDialog, TakesAVaultFileThroughAnySpellingOfItsPath) {
    const sandbox::File& file = vault.Put({.path = L"Long Folder Name\\Long Part.kvpprt"});
    const std::wstring path = Local(file.path);
    const std::wstring spellings[] = {
        ShortPath(path),
        ShortPath(Local(L"Long Folder Name")) + L"\\long part.KVPPRT",
        ThroughSecondDrive(path),
        base::ToLower(ThroughSecondDrive(vault.Root())) + L"\\" +
            base::FileName(ShortPath(Local(L"Long Folder Name"))) + L"\\Long Part.kvpprt",
    };
    for (const std::wstring& spelling : spellings) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        ASSERT_FALSE(base::IsSamePath(spelling, path));
        picked = {spelling};
        const auto items = Work([](HWND dialog) {
            driver::Click(dialog, IDC_SELECTION_ADD_FILES);
            EXPECT_THAT(driver::Items(dialog, IDC_SELECTION_LIST),
                        ElementsAre(L"\\Long Folder Name\\Long Part.kvpprt"));
            driver::Click(dialog, IDOK);
        });
        ASSERT_EQ(items.GetCount(), 1u);
        EXPECT_EQ(com::View(items[0].path), path);
        EXPECT_EQ(std::tuple(items[0].document_id, items[0].folder_id), std::tuple(file.id, file.folder_id));
    }
}

// Many such picks are named as far as the message stays on the screen, and the files that the vault holds are still
// taken.
TEST_F(SelectionDialog, NamesTheFirstPicksThatTheVaultDoesNotHoldAndCountsTheRest) {
    std::vector<std::wstring> named;
    for (int number = 1; number <= 25; ++number) picked.push_back(Local(base::Format(L"Loose %d.kvpprt", number)));
    named.assign(picked.begin(), picked.begin() + 10);
    named.push_back(L"15 more files were not added.");
    picked.push_back(Local(L"A.kvpasm"));
    Work([&](HWND dialog) {
        EXPECT_EQ(driver::Answer(
                      IDOK, [&] { driver::Click(dialog, IDC_SELECTION_ADD_FILES); }, "selection-many-not-in-vault")
                      .text,
                  L"These files were not added, as the vault does not hold them:\n" + base::Join(named, L"\n"));
        EXPECT_THAT(driver::Items(dialog, IDC_SELECTION_LIST), ElementsAre(L"\\A.kvpasm"));
        driver::Click(dialog, IDOK);
    });
}

TEST_F(SelectionDialog, RemovesRowsAndWillNotCloseEmpty) {
    picked = {Local(L"A.kvpasm"), Local(L"Parts\\b.kvpprt")};
    Work([](HWND dialog) {
        driver::Click(dialog, IDC_SELECTION_ADD_FILES);
        driver::Click(dialog, IDC_SELECTION_ADD_FOLDER);
        driver::SelectRows(dialog, IDC_SELECTION_LIST, {0, 2});
        driver::Click(dialog, IDC_SELECTION_REMOVE);
        EXPECT_THAT(driver::Items(dialog, IDC_SELECTION_LIST), ElementsAre(L"\\Parts\\b.kvpprt"));
        EXPECT_FALSE(driver::IsEnabled(dialog, IDC_SELECTION_REMOVE));

        driver::SelectRows(dialog, IDC_SELECTION_LIST, {0});
        driver::Press(VK_DELETE);
        EXPECT_EQ(driver::Answer(IDOK, [&] { driver::Click(dialog, IDOK); }).text,
                  L"Please select at least one folder or file.");
    });
}

TEST_F(SelectionDialog, ShowsAFailingVaultAndKeepsWhatItHas) {
    picked = {Local(L"A.kvpasm"), Local(L"Parts\\b.kvpprt")};
    vault.calls.Fail({.at = "IArxVault::FindFileByPath", .call = 2, .result = kArxNoPermission});
    const auto items = Work([](HWND dialog) {
        EXPECT_EQ(driver::Answer(IDOK, [&] { driver::Click(dialog, IDC_SELECTION_ADD_FILES); }).text,
                  L"You don't have permission to perform this action.");
        driver::Click(dialog, IDOK);
    });
    EXPECT_EQ(items.GetCount(), 1u);
}

}  // namespace
