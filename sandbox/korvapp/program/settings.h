#pragma once

#include <map>

#include "platform/com/variant.h"
#include "sandbox/korvapp/control.h"

namespace sandbox {

// The application's numbered settings: the export preferences, and general ones that only keep what they are given.
class Settings {
public:
    Settings();

    // Both throw E_INVALIDARG for a number that is no setting of that type.
    com::Variant Get(long setting, VARTYPE type) const;
    void Set(long setting, const com::Variant& value);

    Preferences ExportPreferences() const;

private:
    void RequireType(long setting, VARTYPE type) const;

    std::map<long, std::wstring> preference_names_;
    std::map<long, com::Variant> values_;
};

}  // namespace sandbox
