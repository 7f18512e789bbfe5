#include "engine/vault_access.h"

#include "common/api/record_array.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"

bool HasMore(IArxPosition& position) {
    return com::Check(position.AtEnd()) == S_FALSE;
}

void FileLookup::EnsureCheckedOut() const {
    if (!com::Get(*file, &IArxFile::GetCheckedOut)) com::Check(file->CheckOut(FolderId(), kArxNoWindow, 0));
}

std::optional<SpeltPath> VaultRoot::SpellingOf(std::wstring_view path) const {
    if (path_.empty()) return SpeltPath(base::CanonicalPath(path), true);
    auto spelling = folder_.SpellingOf(path);
    if (!spelling) return std::nullopt;
    return SpeltPath(std::move(*spelling), true);
}

SpeltPath VaultRoot::Spell(std::wstring_view path) const {
    if (auto spelling = SpellingOf(path)) return std::move(*spelling);
    return SpeltPath(base::InLongNames(path), false);
}

std::wstring VaultRoot::InLongNames(const SpeltPath& path) const {
    const std::wstring& text = path.Text();
    const std::wstring& given = folder_.AsGiven();
    const bool is_below = !given.empty() && base::StartsWithNoCase(text, given) &&
                          (text.size() == given.size() || text[given.size()] == L'\\');
    return is_below ? folder_.InLongNames() + text.substr(given.size()) : text;
}

bool VaultRoot::IsPlainlySpelt(std::wstring_view path) const {
    if (base::CanonicalPath(path) != path) return false;
    for (const std::wstring& root : {folder_.AsGiven(), folder_.InLongNames()}) {
        if (!root.empty() && path.starts_with(root) && path.size() > root.size() && path[root.size()] == L'\\') {
            return path.find(L'~', root.size()) == path.npos;
        }
    }
    return false;
}

FileLookup LookUpFile(IArxVault& vault, const SpeltPath& path) {
    FileLookup lookup;
    if (!path.IsInVault()) return lookup;
    lookup.result = vault.FindFileByPath(com::Bstr(path.Text()), lookup.folder.Put(), lookup.file.Put());
    return lookup;
}

com::Ptr<IArxFile> RequireFile(IArxVault& vault, const SpeltPath& path) {
    com::Ptr<IArxFile> file;
    if (path.IsInVault()) file = com::Get(vault, &IArxVault::FindFileByPath, com::Bstr(path.Text()), nullptr);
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
