#include "common/settings_light.h"

#include "common/api/vault_client.h"
#include "platform/base/path.h"

Registry* SettingsLight::OpenUserKey() {
    const bool is_open =
        user_key_.Key() || user_key_.Open(HKEY_CURRENT_USER, kVaultClientKey, KEY_READ | KEY_WRITE, true);
    return is_open ? &user_key_ : nullptr;
}

Registry* SettingsLight::OpenMachineKey() {
    const bool is_open = machine_key_.Key() || machine_key_.Open(HKEY_LOCAL_MACHINE, kVaultClientKey, KEY_READ);
    return is_open ? &machine_key_ : nullptr;
}

bool SettingsLight::OpenAddInKey(Registry& key) {
    const Registry* const user = OpenUserKey();
    return user && key.Open(user->Key(), L"KVTaskAddIn", KEY_READ | KEY_WRITE, true);
}

const std::wstring& SettingsLight::GetPath(PathId) {
    if (installation_folder_.empty()) {
        Registry* const machine = OpenMachineKey();
        std::wstring location;
        if (machine && machine->QueryString(kVaultClientLocationValue, location) && !location.empty()) {
            installation_folder_ = base::WithTrailingBackslash(location);
        }
    }
    return installation_folder_;
}

bool SettingsLight::OpenVaultKey(const std::wstring& vault_name, Registry& key, const wchar_t* value_name, bool create,
                                 unsigned flags) {
    if (vault_name.empty()) return false;
    const Registry* const user = OpenUserKey();
    const Registry* const machine = OpenMachineKey();
    if (!user || !machine) return false;

    const REGSAM access = (flags & kRead ? KEY_READ : 0) | (flags & kWrite ? KEY_WRITE : 0);
    const auto open_below = [&](const Registry& side, const wchar_t* list_name, REGSAM view) {
        Registry list;
        return list.Open(side.Key(), list_name, access | view, create) &&
               key.Open(list.Key(), vault_name.c_str(), access | view, create) &&
               (!value_name || key.HasValue(value_name));
    };
    const auto on_machine = [&] {
        return open_below(*machine, L"Databases", flags & kMachine32BitView ? KEY_WOW64_32KEY : 0);
    };
    const auto for_user = [&] { return open_below(*user, L"Vaults", 0); };

    switch (LOBYTE(flags)) {
        case kMachineOnly:
            return on_machine();
        case kUserOnly:
            return for_user();
        case kMachineThenUser:
            return on_machine() || for_user();
        case kUserThenMachine:
            return for_user() || on_machine();
        default:
            return false;
    }
}

DWORD SettingsLight::GetDateStyle(const std::wstring& vault_name) {
    constexpr wchar_t kDateStyle[] = L"DateFmt";
    DWORD style = 0;
    Registry key;
    if (OpenVaultKey(vault_name, key, kDateStyle, false, kUserOnly | kRead | kWrite)) key.QueryDWORD(kDateStyle, style);
    return style;
}

std::wstring ClientLibraryPath(const wchar_t* file_name) {
    return SettingsLight().GetPath(SettingsLight::PathId::InstallationFolder) + file_name;
}
