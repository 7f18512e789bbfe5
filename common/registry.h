#pragma once

#include <windows.h>

#include <string>

#include "platform/base/handle.h"
#include "platform/base/registry_value.h"

// One open registry key, and the result of the last call made through it. A failed query leaves its result alone.
class Registry {
public:
    // Closes the key that it holds, and opens or creates another.
    bool Open(HKEY parent, const wchar_t* subkey, REGSAM access, bool create = false);

    // A REG_SZ, or a REG_EXPAND_SZ with its environment variables expanded. A null name is the default value.
    bool QueryString(const wchar_t* name, std::wstring& text);

    // A REG_DWORD or REG_DWORD_BIG_ENDIAN.
    bool QueryDWORD(const wchar_t* name, DWORD& number);

    bool HasValue(const wchar_t* name);

    HKEY Key() const { return key_.Get(); }
    LSTATUS LastResult() const { return last_result_; }

private:
    base::RegistryValue Read(const wchar_t* name);

    base::Key key_;
    LSTATUS last_result_ = ERROR_SUCCESS;
};
