#include "engine/vault_access.h"

#include "common/api/record_array.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
#include "platform/base/scope_exit.h"

bool HasMore(IArxPosition& position) {
    return com::Check(position.AtEnd()) == S_FALSE;
}

void FileLookup::EnsureCheckedOut() const {
    if (!com::Get(*file, &IArxFile::GetCheckedOut)) com::Check(file->CheckOut(FolderId(), kArxNoWindow, 0));
}

std::optional<std::wstring> VaultSpelling(const std::wstring& root, const std::wstring& path) {
    if (root.empty()) return base::CanonicalPath(path);
    return base::SpellingIn(path, root);
}

FileLookup LookUpFile(IArxVault& vault, const std::wstring& root, const std::wstring& path) {
    const auto spelling = VaultSpelling(root, path);
    return spelling ? LookUpSpelt(vault, *spelling) : FileLookup{};
}

FileLookup LookUpSpelt(IArxVault& vault, const std::wstring& spelling) {
    FileLookup lookup;
    lookup.result = vault.FindFileByPath(com::Bstr(spelling), lookup.folder.Put(), lookup.file.Put());
    return lookup;
}

com::Ptr<IArxFile> RequireFile(IArxVault& vault, const std::wstring& root, const std::wstring& path) {
    com::Ptr<IArxFile> file;
    if (const auto spelling = VaultSpelling(root, path)) {
        file = com::Get(vault, &IArxVault::FindFileByPath, com::Bstr(*spelling), nullptr);
    }
    com::Require(file.Get());
    return file;
}

DataCard ReadDataCard(IArxFile& file, long version, long folder_id, bool with_variables) {
    const auto reader = com::As<IArxCardReader>(com::Get(file, &IArxFile::OpenCard, 0));
    RecordArray<VARIANT> variables;
    RecordArray<BSTR> configurations;
    CardDetails details{};
    const base::ScopeExit free_details([&] {
        SysFreeString(details.revision);
        SysFreeString(details.state);
    });
    com::Check(
        reader->ReadCard(com::Variant(version), folder_id, variables.Receive(), configurations.Receive(), &details));

    DataCard card{details.version, std::wstring(com::View(details.revision)), std::wstring(com::View(details.state))};
    if (!with_variables) return card;
    for (const VARIANT& each : variables) {
        auto variable = com::As<IArxCardVariable>(com::ChangeType(each, VT_UNKNOWN).punkVal);
        const long id = com::Get(*variable, &IArxCardVariable::GetId);
        card.variables.try_emplace(id, std::move(variable));
    }
    return card;
}

std::vector<CardVariable> ListCardVariables(IArxVariableManager& manager) {
    std::vector<CardVariable> variables;
    for (const auto position = com::Get(manager, &IArxVariableManager::GetFirstPosition); HasMore(*position);) {
        const auto variable = com::Get(manager, &IArxVariableManager::GetNextVariable, position.Get());
        variables.push_back({com::Get(*variable, &IArxVariable::GetId), com::Get(*variable, &IArxVariable::GetName)});
    }
    return variables;
}

bool IsBlankValue(const VARIANT& value) {
    return value.vt == VT_EMPTY || (value.vt == VT_BSTR && com::View(value.bstrVal).empty());
}
