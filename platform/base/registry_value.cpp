#include "platform/base/registry_value.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/handle.h"

namespace base {

RegistryValue RegistryValue::Text(std::wstring_view text, DWORD type) {
    const std::wstring terminated(text);
    return {type, {reinterpret_cast<const char*>(terminated.c_str()), (terminated.size() + 1) * sizeof(wchar_t)}};
}

RegistryValue RegistryValue::Number(DWORD number) {
    return {REG_DWORD, {reinterpret_cast<const char*>(&number), sizeof number}};
}

std::optional<std::wstring> RegistryValue::AsText() const {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring text((data.size() + 1) / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), data.size());
    return text.substr(0, text.find(L'\0'));
}

std::optional<DWORD> RegistryValue::AsNumber() const {
    DWORD number = 0;
    if (data.size() != sizeof number || (type != REG_DWORD && type != REG_DWORD_BIG_ENDIAN)) return std::nullopt;
    std::memcpy(&number, data.data(), sizeof number);
    return type == REG_DWORD ? number : _byteswap_ulong(number);
}

LSTATUS RegistryValue::Read(HKEY key, const wchar_t* name) {
    DWORD size = static_cast<DWORD>(data.size());
    LSTATUS status;
    do {
        data.resize(size);
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (status == ERROR_MORE_DATA);

    if (status == ERROR_SUCCESS) {
        data.resize(size);
    } else {
        *this = {};
    }
    return status;
}

LSTATUS RegistryValue::Write(HKEY key, const wchar_t* name) const {
    return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
}

LSTATUS RegistryValue::Write(HKEY parent, const std::wstring& subkey, const wchar_t* name) const {
    Key key;
    const LSTATUS status = RegCreateKeyExW(parent, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                           nullptr, key.Put(), nullptr);
    return status == ERROR_SUCCESS ? Write(key.Get(), name) : status;
}

std::optional<RegistryValue> ReadRegistryValue(HKEY parent, const std::wstring& subkey, const wchar_t* name,
                                               REGSAM view) {
    Key key;
    RegistryValue value;
    if (RegOpenKeyExW(parent, subkey.c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS ||
        value.Read(key.Get(), name) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

}  // namespace base
