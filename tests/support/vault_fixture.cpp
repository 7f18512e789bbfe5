#include "tests/support/vault_fixture.h"

#include "platform/base/file.h"
#include "platform/base/path.h"

VaultFixture::~VaultFixture() {
    setup.pages.clear();
    EXPECT_EQ(vault.LiveObjects(), 0) << "Objects of the vault are still referenced.";
    // A test may stop a run before its end, which would have put back what it set aside, and leave the run's record
    // of its steps. The next test's run would find it.
    base::RemoveFolder(UnfinishedRunsFolder());
}

std::wstring VaultFixture::WriteLocal(std::wstring_view path, std::string_view content) const {
    const std::wstring local = Local(path);
    com::CheckWin32(base::CreateFolders(base::ParentFolder(local)) && base::WriteBytes(local, content));
    return local;
}

std::optional<std::wstring> VaultFixture::CardText(std::wstring_view path, std::wstring_view variable,
                                                   std::wstring_view configuration) const {
    const com::Variant* const value = vault.FileAt(path).Value(variable, configuration);
    return value ? std::optional(com::ToText(*value)) : std::nullopt;
}
