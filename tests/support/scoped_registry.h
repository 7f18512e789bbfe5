// Registry changes that end with their test: the next test on the same desk finds the registry as this one did.
#pragma once

#include <optional>
#include <string>

#include "platform/base/registry_value.h"

// Sets a value, or with none removes it. Afterwards the old value is back, and the keys made for it are gone.
class ScopedRegistryValue {
public:
    ScopedRegistryValue(HKEY root, std::wstring key, const wchar_t* name,
                        const std::optional<base::RegistryValue>& value);
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;
    ~ScopedRegistryValue();

    void Set(const std::optional<base::RegistryValue>& value) const;
    std::optional<base::RegistryValue> Get() const;

private:
    HKEY root_;
    std::wstring key_;
    std::wstring name_;
    std::optional<base::RegistryValue> old_value_;
    std::wstring first_new_key_;
};

bool RegistryKeyExists(HKEY root, const std::wstring& key);
