#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace base {

// A registry value as it is stored: its type and its bytes. A null name is a key's default value.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::string data;

    static RegistryValue Text(std::wstring_view text, DWORD type = REG_SZ);
    static RegistryValue Number(DWORD number);

    // The text of a REG_SZ or REG_EXPAND_SZ, unexpanded and whether or not it was stored with its terminator.
    std::optional<std::wstring> AsText() const;

    // The number of a REG_DWORD or REG_DWORD_BIG_ENDIAN of four bytes.
    std::optional<DWORD> AsNumber() const;

    LSTATUS Read(HKEY key, const wchar_t* name);
    LSTATUS Write(HKEY key, const wchar_t* name) const;

    // Writes the value into a subkey, which is created when it is missing.
    LSTATUS Write(HKEY parent, const std::wstring& subkey, const wchar_t* name) const;

    bool operator==(const RegistryValue&) const = default;
};

// A value of a subkey, or none when it cannot be read. `view` is 0, KEY_WOW64_64KEY or KEY_WOW64_32KEY.
std::optional<RegistryValue> ReadRegistryValue(HKEY parent, const std::wstring& subkey, const wchar_t* name,
                                               REGSAM view = 0);

}  // namespace base
