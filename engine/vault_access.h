// Steps on the vault that the engine's parts share. Every failure is thrown.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/api/arx.h"
#include "platform/base/file_identity.h"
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

// A path in the vault's own spelling, however it was spelt where it came from (short names, letter case, a second
// mapping of a folder): the root as the vault gives it, in long names, and the steps below by the names that their
// folders hold. Spelling a path opens its folders up to the root, so the run spells each path that comes to it as text
// once, and carries the spelling in this. A path that the vault gives is in its spelling already.
class SpeltPath {
public:
    SpeltPath() = default;  // Empty, outside the vault.

    const std::wstring& Text() const { return text_; }
    operator const std::wstring&() const { return text_; }
    operator std::wstring_view() const { return text_; }
    // Outside it, the vault is not asked.
    bool IsInVault() const { return is_in_vault_; }

private:
    friend class VaultRoot;
    SpeltPath(std::wstring text, bool is_in_vault) : text_(std::move(text)), is_in_vault_(is_in_vault) {}

    std::wstring text_;
    bool is_in_vault_ = false;
};

// The vault's root, known once for a run, which spells the paths that come to the run as text.
class VaultRoot {
public:
    VaultRoot() = default;
    explicit VaultRoot(std::wstring path) : path_(std::move(path)), folder_(path_) {}

    // As the vault gave it.
    const std::wstring& Path() const { return path_; }
    // Nothing for a path outside the vault. Without a root, the path as Windows reads it.
    std::optional<SpeltPath> SpellingOf(std::wstring_view path) const;
    // Outside the vault, the path with the long names of the steps that exist.
    SpeltPath Spell(std::wstring_view path) const;
    // A path of the vault's that it gave, as it stands.
    static SpeltPath AsTheVaultGave(std::wstring path) { return SpeltPath(std::move(path), true); }
    // The vault may give its root in short names, which a spelling has long: a path that it gave, to compare with
    // those that were spelt.
    std::wstring InLongNames(const SpeltPath& path) const;
    // Whether a path is the vault's own spelling by its text alone, opening nothing: below the root as the vault gives
    // it or in long names, with no step that may be a short name. A path that is not may still be; only its spelling
    // tells.
    bool IsPlainlySpelt(std::wstring_view path) const;

private:
    std::wstring path_;
    base::KnownFolder folder_{L""};
};

// The vault's file at the path, as the spelling stands. A path outside the vault is not in it.
FileLookup LookUpFile(IArxVault& vault, const SpeltPath& path);
// Throws E_POINTER for a path that the vault does not hold.
com::Ptr<IArxFile> RequireFile(IArxVault& vault, const SpeltPath& path);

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
