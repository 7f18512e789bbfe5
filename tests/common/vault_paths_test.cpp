#include "common/vault_paths.h"

#include "platform/base/file.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/data_exchange.h"
#include "tests/support/bare_window.h"
#include "tests/support/path_forms.h"
#include "tests/support/vault_fixture.h"

namespace {

// A path field as the pages wire it.
struct VaultPaths : VaultFixture, TokenEditCallback {
    VaultPaths() {
        field.BindControl(ui::DataExchange(dialog.Handle(), false), edit.Id());
        field.SetCallback(this);
    }

    void OnTokenEditChanged(TokenEdit& control) override {
        example = BuildVaultPathExample(control, field_vault);
        NormalizeVaultPath(control, field_vault);
    }

    IArxVault* field_vault = &vault;

    const std::wstring root = vault.Root();
    BareWindow dialog{300, 100};
    ui::Window edit = dialog.AddRichEdit(10);
    TokenEdit field;
    std::wstring example;
};

// However the text spells the root, once a separator follows it. A folder beside the vault whose name begins with the
// root's, and a path that leads out of the vault, stay as they are typed; what was stored before shows as it did.
TEST_F(VaultPaths, LeadingRootBecomesThePlaceholderAndTheExamplePutsItBack) {
    const std::wstring second_drive = ThroughSecondDrive(root);
    ASSERT_FALSE(second_drive.empty());
    const struct {
        std::wstring entered, stored, shown;
    } cases[] = {
        {base::ToUpper(root) + L"\\Parts", L"<VaultPath>\\Parts", root + L"\\Parts"},
        {root + L"/Parts\\", L"<VaultPath>/Parts\\", root + L"/Parts\\"},
        {root + L"\\", L"<VaultPath>\\", root + L"\\"},
        {base::ToLower(second_drive) + L"\\Parts\\<Filename>", L"<VaultPath>\\Parts\\<Filename>",
         root + L"\\Parts\\<Filename>"},
        {root + L"\\x\\..\\%Project%", L"<VaultPath>\\x\\..\\%Project%", root + L"\\x\\..\\%Project%"},
        {root + L"2\\Out", root + L"2\\Out", root + L"2\\Out"},
        {root + L"2", root + L"2", root + L"2"},
        {root, root, root},
        {root + L"\\..\\Other", root + L"\\..\\Other", root + L"\\..\\Other"},
        {root + L"\\x\\..\\..\\Vault2\\x", root + L"\\x\\..\\..\\Vault2\\x", root + L"\\x\\..\\..\\Vault2\\x"},
        {base::ParentFolder(root) + L"\\<VaultPath>\\Out", base::ParentFolder(root) + L"\\<VaultPath>\\Out",
         base::ParentFolder(root) + L"\\" + root + L"\\Out"},
        {L"<VaultPath>2\\Out", L"<VaultPath>2\\Out", root + L"2\\Out"},
        {L"x" + root + L"\\Parts", L"x" + root + L"\\Parts", L"x" + root + L"\\Parts"},
        {L"<VaultPath><vaultpath><VaultPath>", L"<VaultPath><vaultpath><VaultPath>", root + L"<vaultpath>" + root},
        {L"", L"", L""},
    };
    for (const auto& [entered, stored, shown] : cases) {
        SCOPED_TRACE(base::Narrow(entered, CP_UTF8));
        edit.SetText(entered);
        EXPECT_EQ(edit.Text(), stored);
        EXPECT_EQ(example, L"Example: " + shown);
    }
}

// Nothing on a share is opened, as the field asks at each keystroke and one whose server does not answer would hold the
// page each time: the vault's folder reached through a share stays as it is typed, and a root on a share is found as it
// is spelt.
TEST_F(VaultPaths, AShareIsKnownByItsSpellingAlone) {
    const std::wstring host = base::FileName(temp.Path());
    const std::wstring folder = ShareFolder(host);
    ASSERT_FALSE(folder.empty());
    const std::wstring share = L"\\\\" + host + L"\\files";
    sandbox::Vault local{folder + L"\\Vault"};
    sandbox::Vault shared{share + L"\\Vault"};
    ASSERT_TRUE(base::IsSameFile(shared.Root(), local.Root()));

    const struct {
        sandbox::Vault& vault;
        std::wstring entered, stored;
    } cases[] = {
        {local, base::ToUpper(folder) + L"\\Vault\\Parts", L"<VaultPath>\\Parts"},
        {local, share + L"\\Vault\\Parts", share + L"\\Vault\\Parts"},
        {shared, base::ToUpper(share) + L"\\Vault/Parts", L"<VaultPath>/Parts"},
        {shared, folder + L"\\Vault\\Parts", folder + L"\\Vault\\Parts"},
    };
    for (const auto& [on, entered, stored] : cases) {
        SCOPED_TRACE(base::Narrow(entered, CP_UTF8));
        field_vault = &on;
        edit.SetText(entered);
        EXPECT_EQ(edit.Text(), stored);
    }
    field_vault = &vault;
    base::RemoveFolder(base::ParentFolder(folder));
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
