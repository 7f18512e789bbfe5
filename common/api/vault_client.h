// Where the vault client keeps its settings, how it is installed, and how it is told of output paths.
#pragma once

// Under HKEY_LOCAL_MACHINE for the installation, under HKEY_CURRENT_USER for a user's settings.
inline constexpr wchar_t kVaultClientKey[] = L"Software\\Korvane\\Applications\\Ornaval Enterprise";
inline constexpr wchar_t kVaultClientLocationValue[] = L"Location";

// What Windows Installer knows the client and its workflow-icon library by.
inline constexpr wchar_t kVaultClientProductCode[] = L"{6DE1D069-45B4-4781-975D-1AB8C6344518}";
inline constexpr const wchar_t* kVaultClientUpgradeCodes[] = {L"{ACD5AAC1-B47A-47B4-AFC1-ECC684C76F9C}",
                                                              L"{1FE73879-6636-41DC-9A08-0C5E5D84FB04}"};
inline constexpr wchar_t kStateIconComponentCode[] = L"{230C39BC-235F-4B20-9EF8-D0D00DAB5790}";

inline constexpr wchar_t kOutputPathNoticeMutex[] = L"{1ED3CA21-B9B6-4034-95C3-6339C11924B1}";
inline constexpr wchar_t kOutputPathNoticePipe[] = L"\\\\.\\pipe\\9A6F1707-7611-4A62-96F3-C5FC1750A3C9";
