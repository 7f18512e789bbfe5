// Where the vault client keeps its settings, and how it is told of output paths.
#pragma once

// Under HKEY_LOCAL_MACHINE for the installation, under HKEY_CURRENT_USER for a user's settings.
inline constexpr wchar_t kVaultClientKey[] = L"Software\\Korvane\\Applications\\Ornaval Enterprise";
inline constexpr wchar_t kVaultClientLocationValue[] = L"Location";

inline constexpr wchar_t kOutputPathNoticeMutex[] = L"{1ED3CA21-B9B6-4034-95C3-6339C11924B1}";
inline constexpr wchar_t kOutputPathNoticePipe[] = L"\\\\.\\pipe\\9A6F1707-7611-4A62-96F3-C5FC1750A3C9";
