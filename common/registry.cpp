#include "common/registry.h"

namespace {

bool ExpandEnvironment(const std::wstring& text, std::wstring& result) {
    std::wstring expanded(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
    const DWORD size = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    if (size == 0 || size > expanded.size()) return false;
    result.assign(expanded, 0, size - 1);
    return true;
}

}  // namespace

bool Registry::Open(HKEY parent, const wchar_t* subkey, REGSAM access, bool create) {
    if (create && subkey) {
        last_result_ =
            RegCreateKeyExW(parent, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key_.Put(), nullptr);
    } else {
        last_result_ = RegOpenKeyExW(parent, subkey, 0, access, key_.Put());
    }
    return last_result_ == ERROR_SUCCESS;
}

bool Registry::QueryString(const wchar_t* name, std::wstring& text) {
    const base::RegistryValue value = Read(name);
    const auto stored = value.AsText();
    if (!stored) return false;
    if (value.type == REG_EXPAND_SZ) return ExpandEnvironment(*stored, text);
    text = *stored;
    return true;
}

bool Registry::QueryDWORD(const wchar_t* name, DWORD& number) {
    const auto stored = Read(name).AsNumber();
    if (stored) number = *stored;
    return stored.has_value();
}

bool Registry::HasValue(const wchar_t* name) {
    Read(name);
    return last_result_ == ERROR_SUCCESS;
}

base::RegistryValue Registry::Read(const wchar_t* name) {
    base::RegistryValue value;
    last_result_ = value.Read(key_.Get(), name);
    return value;
}
