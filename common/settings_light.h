#pragma once

#include <string>

#include "common/registry.h"

// Reads the vault client's registry settings. Make one where it is needed: it opens each key once and keeps it open.
class SettingsLight {
public:
    enum class PathId { InstallationFolder = 5 };

    // For OpenVaultKey: one of the four orders, combined with any of the rest.
    enum VaultKeyFlags : unsigned {
        kMachineOnly = 1,
        kUserOnly = 2,
        kMachineThenUser = 4,
        kUserThenMachine = 8,
        kRead = 0x100,
        kWrite = 0x200,
        kMachine32BitView = 0x400,
    };

    // Null when the key cannot be had. The user's is created when it is missing.
    Registry* OpenUserKey();
    Registry* OpenMachineKey();

    // The add-in's own key below the user's, created when it is missing.
    bool OpenAddInKey(Registry& key);

    // With a trailing backslash; empty when it is not set.
    const std::wstring& GetPath(PathId id);

    // Opens a vault's key. With a value name, only a key that has this value counts.
    bool OpenVaultKey(const std::wstring& vault_name, Registry& key, const wchar_t* value_name, bool create,
                      unsigned flags);

    // The user's date style for a vault; 0 when there is none.
    DWORD GetDateStyle(const std::wstring& vault_name);

private:
    Registry user_key_;
    Registry machine_key_;
    std::wstring installation_folder_;
};

// The full path of a library in the vault client's folder; its bare name when that folder is not set.
std::wstring ClientLibraryPath(const wchar_t* file_name);
