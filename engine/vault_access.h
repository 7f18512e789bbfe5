// Steps on the vault that the engine's parts share. Every failure is thrown.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "platform/com/get.h"

template <class Interface>
com::Ptr<Interface> OpenUtility(IArxVault& vault, ArxUtilityKind kind) {
    return com::As<Interface>(com::Get(vault, &IArxVault::OpenUtility, kind));
}

// A position that cannot tell is a failure: taken for the end, it would cut the enumeration short unnoticed.
bool HasMore(IArxPosition& position);

struct FileLookup {
    HRESULT result = S_FALSE;  // A failure of the look-up itself is told here.
    com::Ptr<IArxFolder> folder;
    com::Ptr<IArxFile> file;

    bool Found() const { return result == S_OK; }
    long DocumentId() const { return com::Get(*file, &IArxFile::GetId); }
    long FolderId() const { return com::Get(*folder, &IArxFolder::GetId); }
    long CurrentVersion() const { return com::Get(*file, &IArxFile::GetCurrentVersion); }
    void EnsureCheckedOut() const;
};

// The vault's own spelling of a path in it, however that is spelt (short names, letter case, a second mapping of a
// folder): the root as the vault gives it, in long names, and the steps below by the names that their folders hold.
// Nothing for a path outside the vault. Without a root, the path as Windows reads it.
std::optional<std::wstring> VaultSpelling(const std::wstring& root, const std::wstring& path);

// Both look a file up by the vault's own spelling of its path. A path outside the vault is not in it.
FileLookup LookUpFile(IArxVault& vault, const std::wstring& root, const std::wstring& path);
// For a path that is already in the vault's own spelling.
FileLookup LookUpSpelt(IArxVault& vault, const std::wstring& spelling);

// Throws E_POINTER for a path that the vault does not hold.
com::Ptr<IArxFile> RequireFile(IArxVault& vault, const std::wstring& root, const std::wstring& path);

// The data card of one version of a file.
struct DataCard {
    long version = 0;
    std::wstring revision;
    std::wstring workflow_state;
    std::map<long, com::Ptr<IArxCardVariable>> variables;  // By id: the first of each. Only when asked for.
};

// Each of the card's variables is asked for its id once, when `with_variables` wants them.
DataCard ReadDataCard(IArxFile& file, long version, long folder_id, bool with_variables = false);

// No value, or an empty text.
bool IsBlankValue(const VARIANT& value);

// A card value of one configuration of a model. Where the configuration has none of its own, the value for all
// configurations applies. `read` gives the card's value in a configuration, or nothing.
template <class Read>
auto ValueInConfiguration(const Read& read, const std::wstring& configuration) {
    auto value = read(configuration);
    if ((value && !IsBlankValue(*value)) || configuration == kArxAllConfigurations) return value;
    return read(kArxAllConfigurations);
}

struct CardVariable {
    long id;
    std::wstring name;
};

// In the vault's order.
std::vector<CardVariable> ListCardVariables(IArxVariableManager& manager);
