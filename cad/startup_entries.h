#pragma once

#include <map>
#include <string>

#include "platform/base/registry_value.h"

// The current user's add-ins and programs that load with the application. A key that fails is passed over.
class StartupEntries {
public:
    void DisableStartupKeys();

    // Writes each value back with the type and the bytes that it had.
    void RestoreStartupKeys() const noexcept;

private:
    void DisableStartupKey(const std::wstring& base_key);
    void DisableEntry(const std::wstring& key_path);

    std::map<std::wstring, base::RegistryValue> old_values_;
};
