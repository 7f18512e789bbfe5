#include "common/settings_light.h"

#include <gtest/gtest.h>

#include "common/api/vault_client.h"
#include "tests/support/scoped_registry.h"

namespace {

using base::RegistryValue;

const std::wstring kClient = kVaultClientKey;

TEST(SettingsLight, LibraryPathFollowsTheLocation) {
    SetEnvironmentVariableW(L"KV_TEST_PROGRAMS", L"D:\\Programs");
    const std::wstring long_folder = L"D:\\" + std::wstring(400, L'x');
    const std::pair<std::optional<RegistryValue>, std::wstring> cases[] = {
        {RegistryValue::Text(L"D:\\Client\\"), L"D:\\Client\\"},
        {RegistryValue::Text(L"%KV_TEST_PROGRAMS%\\Vault", REG_EXPAND_SZ), L"D:\\Programs\\Vault\\"},
        {RegistryValue::Text(L"%KV_TEST_PROGRAMS%"), L"%KV_TEST_PROGRAMS%\\"},
        {RegistryValue::Text(long_folder), long_folder + L"\\"},
        {RegistryValue{REG_SZ, {"D\0:\0x", 5}}, L"D:x\\"},
        {RegistryValue::Text(L""), L""},
        {RegistryValue::Number(7), L""},
        {std::nullopt, L""},
    };
    for (const auto& [location, folder] : cases) {
        const ScopedRegistryValue value(HKEY_LOCAL_MACHINE, kClient, kVaultClientLocationValue, location);
        EXPECT_EQ(ClientLibraryPath(L"A.dll"), folder + L"A.dll");
    }
}

TEST(SettingsLight, DateStyleIsANumberOfFourBytes) {
    const std::pair<std::optional<RegistryValue>, DWORD> cases[] = {
        {RegistryValue::Number(104), 104},
        {RegistryValue{REG_DWORD_BIG_ENDIAN, {"\0\0\0\x68", 4}}, 104},
        {RegistryValue{REG_BINARY, {"\x68\0\0\0", 4}}, 0},
        {RegistryValue{REG_DWORD, {"\x68\0\0\0\0\0\0\0", 8}}, 0},
        {RegistryValue::Text(L"104"), 0},
        {std::nullopt, 0},
    };
    for (const auto& [stored, style] : cases) {
        const ScopedRegistryValue value(HKEY_CURRENT_USER, kClient + L"\\Vaults\\Dated", L"DateFmt", stored);
        EXPECT_EQ(SettingsLight().GetDateStyle(L"Dated"), style);
    }
}

TEST(SettingsLight, VaultKeyIsLookedForInTheOrderAsked) {
    enum Side : DWORD { kNeither, kMachine, kUser };
    const std::wstring user_key = kClient + L"\\Vaults\\Both";
    const ScopedRegistryValue machine(HKEY_LOCAL_MACHINE, kClient + L"\\Databases\\Both", L"Side",
                                      RegistryValue::Number(kMachine));
    const ScopedRegistryValue user(HKEY_CURRENT_USER, user_key, L"Side", RegistryValue::Number(kUser));
    const ScopedRegistryValue users_own(HKEY_CURRENT_USER, user_key, L"Own", RegistryValue::Number(1));

    const struct {
        const wchar_t* vault;
        const wchar_t* value;
        unsigned order;
        DWORD side;
    } cases[] = {
        {L"Both", nullptr, SettingsLight::kMachineThenUser, kMachine},
        {L"Both", nullptr, SettingsLight::kUserThenMachine, kUser},
        {L"Both", L"Own", SettingsLight::kMachineThenUser, kUser},
        {L"Both", L"Own", SettingsLight::kMachineOnly, kNeither},
        {L"Both", nullptr, 3, kNeither},
        {L"", nullptr, SettingsLight::kUserOnly, kNeither},
    };
    for (const auto& [vault, value, order, side] : cases) {
        Registry key;
        DWORD found = kNeither;
        const bool opened = SettingsLight().OpenVaultKey(vault, key, value, false, order | SettingsLight::kRead);
        EXPECT_EQ(opened, side != kNeither) << order;
        if (opened) key.QueryDWORD(L"Side", found);
        EXPECT_EQ(found, side) << order;
    }
}

}  // namespace
