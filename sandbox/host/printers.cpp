/*
 * Adds printers for as long as the object lives, by writing a key with a name under the machine's
 * printer list and deleting it at the end.
 */
#include "sandbox/host/printers.h"

#include "platform/base/path.h"
#include "platform/base/registry_value.h"
#include "platform/com/error.h"

namespace sandbox {
namespace {

constexpr wchar_t kPrintersKey[] = L"System\\CurrentControlSet\\Control\\Print\\Printers";
constexpr wchar_t kNameValue[] = L"Name";

}  // namespace

Printers::Printers(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) {
        const std::wstring key = base::JoinPath(kPrintersKey, name);
        // Not noted in `keys_`, so the destructor leaves a printer that was there before alone.
        if (base::ReadRegistryValue(HKEY_LOCAL_MACHINE, key, kNameValue)) continue;
        keys_.push_back(key);
        com::Check(HRESULT_FROM_WIN32(base::RegistryValue::Text(name).Write(HKEY_LOCAL_MACHINE, key, kNameValue)));
    }
}

Printers::~Printers() {
    for (const std::wstring& key : keys_) RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
}

}  // namespace sandbox
