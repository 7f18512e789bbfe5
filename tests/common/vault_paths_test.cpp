#include "common/vault_paths.h"

#include "platform/base/text.h"
#include "platform/ui/data_exchange.h"
#include "tests/support/bare_window.h"
#include "tests/support/vault_fixture.h"

namespace {

// A path field as the pages wire it.
struct VaultPaths : VaultFixture, TokenEditCallback {
    VaultPaths() {
        field.BindControl(ui::DataExchange(dialog.Handle(), false), edit.Id());
        field.SetCallback(this);
    }

    void OnTokenEditChanged(TokenEdit& control) override {
        example = BuildVaultPathExample(control, &vault);
        NormalizeVaultPath(control, &vault);
    }

    const std::wstring root = vault.Root();
    BareWindow dialog{300, 100};
    ui::Window edit = dialog.AddRichEdit(10);
    TokenEdit field;
    std::wstring example;
};

TEST_F(VaultPaths, LeadingRootBecomesThePlaceholderAndTheExamplePutsItBack) {
    const struct {
        std::wstring entered, stored, shown;
    } cases[] = {
        {base::ToUpper(root) + L"\\Parts", L"<VaultPath>\\Parts", root + L"\\Parts"},
        {root + L"2", L"<VaultPath>2", root + L"2"},
        {L"x" + root, L"x" + root, L"x" + root},
        {L"<VaultPath><vaultpath><VaultPath>", L"<VaultPath><vaultpath><VaultPath>", root + L"<vaultpath>" + root},
        {L"", L"", L""},
    };
    for (const auto& [entered, stored, shown] : cases) {
        edit.SetText(entered);
        EXPECT_EQ(edit.Text(), stored);
        EXPECT_EQ(example, L"Example: " + shown);
    }
}

TEST_F(VaultPaths, WithoutARootTheTextStays) {
    vault.calls.Fail({.at = "IArxVault::GetRootPath"});
    field.SetText(root + L"<VaultPath>");
    NormalizeVaultPath(field, nullptr);
    EXPECT_EQ(field.GetText(), root + L"<VaultPath>");
    EXPECT_EQ(example, L"Example: " + root + L"<VaultPath>");
    EXPECT_EQ(com::Attempt([&] { BuildVaultPathExample(field, nullptr); }), E_POINTER);
}

}  // namespace
