#include "pages/selection_dlg.h"

#include <gmock/gmock.h>

#include "platform/com/bstr.h"
#include "resources/pages_ids.h"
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

TEST_F(SelectionDialog, GivesEachPickOnceInTheOrderOfThePaths) {
    const std::wstring other_case = base::ToUpper(vault.Root()) + L"\\A.kvpasm";
    picked = {Local(L"Parts\\b.kvpprt"), Local(L"Unknown.kvpprt"), other_case, Local(L"Parts\\b.kvpprt")};
    const auto items = Work([](HWND dialog) {
        EXPECT_EQ(driver::Text(dialog), L"Select Files and Folders for 100%s");
        driver::Click(dialog, IDC_SELECTION_ADD_FILES);
        driver::Click(dialog, IDC_SELECTION_ADD_FOLDER);
        EXPECT_THAT(driver::Items(dialog, IDC_SELECTION_LIST),
                    ElementsAre(L"\\Parts\\b.kvpprt", L"\\A.kvpasm", L"\\Parts"));
        driver::ExpectSoundLayout(dialog);
        driver::Screenshot(dialog, "selection");
        driver::Click(dialog, IDOK);
    });

    ASSERT_EQ(items.GetCount(), 3u);
    const sandbox::File& part = vault.FileAt(L"Parts\\b.kvpprt");
    EXPECT_EQ(com::View(items[0].path), other_case);
    EXPECT_EQ(std::tuple(items[1].kind, items[1].document_id), std::tuple(ArxItem_Folder, part.folder_id));
    EXPECT_EQ(std::tuple(items[2].document_id, items[2].folder_id, items[2].version),
              std::tuple(part.id, part.folder_id, 4));
    EXPECT_THAT(filter,
                testing::StartsWith(L"Korvane Files (*.kvpasm;*.kvpprt;*.kvpdrw)|*.kvpasm; *.kvpprt; *.kvpdrw|"));
    EXPECT_THAT(filter, testing::EndsWith(L"|Rhino (*.3dm)|*.3dm|All files (*.*)|*.*||"));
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
