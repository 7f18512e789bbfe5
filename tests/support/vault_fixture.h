// A vault in a temporary folder, with one task.
//
//     vault.Put({.path = L"Parts\\Bracket.kvpprt", .version = 3, .card = {{L"@", {{L"Project", L"P-17"}}}}});
//     instance.variables = {{L"__type", 1}, {L"RefToSource", true}};
//     vault.calls.Fail({.at = "IArxBatchCheckIn::Run"});
//     ...
//     EXPECT_TRUE(vault.FileAt(L"Parts\\Bracket.pdf").checked_out);
#pragma once

#include <gtest/gtest.h>

#include "sandbox/vault/selection.h"
#include "sandbox/vault/task.h"
#include "sandbox/vault/vault.h"
#include "tests/support/temp_folder.h"

class VaultFixture : public testing::Test {
protected:
    // The members of a derived fixture are gone by now, so any reference that is left is a leak.
    ~VaultFixture() override;

    // The local path of a path below the vault's root.
    std::wstring Local(std::wstring_view path) const { return vault.LocalPath(path); }

    // Writes a file as the application would, without telling the vault, and returns its local path.
    std::wstring WriteLocal(std::wstring_view path, std::string_view content = "output") const;

    // A value of a file's card as text, or none.
    std::optional<std::wstring> CardText(std::wstring_view path, std::wstring_view variable,
                                         std::wstring_view configuration = {}) const;

    RecordArray<CommandDataItem> Select(const std::vector<sandbox::Selected>& selection) const {
        return sandbox::CommandItems(vault, selection);
    }

    TempFolder temp;  // The vault is its folder "Vault".
    sandbox::Vault vault{temp / L"Vault"};
    sandbox::TaskSetup setup{vault};
    sandbox::TaskInstance instance{vault};
};
