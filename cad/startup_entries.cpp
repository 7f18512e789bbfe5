#include "cad/startup_entries.h"

#include "common/registry.h"

namespace {

using base::RegistryValue;

constexpr const wchar_t* kStartupKeys[] = {LR"(Software\Korvane\AddInsStartup)",
                                           LR"(Software\Korvane\Startup\Applications)"};

// The value that switches an entry off, or none when it is not on.
std::optional<RegistryValue> SwitchedOff(const RegistryValue& value) {
    if (value == RegistryValue::Number(1)) return RegistryValue::Number(0);
    if (!value.AsText().value_or(L"").empty()) return RegistryValue::Text(L"");
    return std::nullopt;
}

bool OpenEntry(const std::wstring& key_path, Registry& key) {
    return key.Open(HKEY_CURRENT_USER, key_path.c_str(), KEY_READ | KEY_WRITE);
}

}  // namespace

void StartupEntries::DisableStartupKeys() {
    old_values_.clear();
    for (const wchar_t* base_key : kStartupKeys) DisableStartupKey(base_key);
}

void StartupEntries::RestoreStartupKeys() const noexcept {
    for (const auto& [key_path, value] : old_values_) {
        if (Registry key; OpenEntry(key_path, key)) value.Write(key.Key(), nullptr);
    }
}

void StartupEntries::DisableStartupKey(const std::wstring& base_key) {
    Registry key;
    DWORD count = 0;
    if (!key.Open(HKEY_CURRENT_USER, base_key.c_str(), KEY_READ)) return;
    RegQueryInfoKeyW(key.Key(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);

    for (DWORD index = 0; index < count; ++index) {
        wchar_t name[MAX_PATH];
        if (RegEnumKeyW(key.Key(), index, name, MAX_PATH) == ERROR_SUCCESS) DisableEntry(base_key + L'\\' + name);
    }
}

void StartupEntries::DisableEntry(const std::wstring& key_path) {
    Registry key;
    RegistryValue value;
    if (!OpenEntry(key_path, key) || value.Read(key.Key(), nullptr) != ERROR_SUCCESS) return;
    const auto off = SwitchedOff(value);
    if (off && off->Write(key.Key(), nullptr) == ERROR_SUCCESS) old_values_.emplace(key_path, std::move(value));
}
