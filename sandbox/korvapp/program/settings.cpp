#include "sandbox/korvapp/program/settings.h"

#include "platform/base/scope_exit.h"
#include "platform/com/bstr.h"
#include "sandbox/korvapp/program/automation.h"

namespace sandbox {
namespace {

// The thousands of a preference's number tell its type.
constexpr long kNumbersPerType = 1000;
constexpr VARTYPE kPreferenceTypes[] = {VT_BOOL, VT_I4, VT_R8, VT_BSTR};

VARTYPE PreferenceType(long setting) {
    return kPreferenceTypes[setting / kNumbersPerType - 1];
}

com::Ptr<ITypeInfo> PreferenceEnumeration() {
    com::Ptr<ITypeLib> library;
    com::Check(
        com::LoadTypeInfo(kKorvappLibrary, IID_IKorvappApplication).GetContainingTypeLib(library.Put(), nullptr));
    wchar_t name[] = L"KorvappPreference";
    com::Ptr<ITypeInfo> type;
    MEMBERID member = MEMBERID_NIL;
    USHORT count = 1;
    com::Check(library->FindName(name, 0, type.Put(), &member, &count));
    return type;
}

std::map<long, std::wstring> PreferenceNames() {
    const com::Ptr<ITypeInfo> type = PreferenceEnumeration();
    std::map<long, std::wstring> names;
    VARDESC* constant = nullptr;
    for (UINT index = 0; SUCCEEDED(type->GetVarDesc(index, &constant)); ++index) {
        const base::ScopeExit release([&] { type->ReleaseVarDesc(constant); });
        com::Bstr name;
        com::Check(type->GetDocumentation(constant->memid, name.Put(), nullptr, nullptr, nullptr));
        names[com::ToInt(*constant->lpvarValue)] = name.Text();
    }
    return names;
}

}  // namespace

Settings::Settings() : preference_names_(PreferenceNames()) {
    // The user has been at the DXF preferences, so that a macro which fails to put them back shows.
    values_ = {{kvDxfRelease, 7},      {kvDxfFonts, 1},          {kvDxfJoinDistance, 0.25},
               {kvDxfMapHidden, true}, {kvDxfMaps, L"User.map"}, {kvDxfMapChoice, -1}};
}

com::Variant Settings::Get(long setting, VARTYPE type) const {
    RequireType(setting, type);
    const auto found = values_.find(setting);
    return com::ChangeType(found != values_.end() ? found->second : com::Variant(), type);
}

void Settings::Set(long setting, const com::Variant& value) {
    RequireType(setting, value.vt);
    values_[setting] = value;
}

Preferences Settings::ExportPreferences() const {
    Preferences preferences;
    for (const auto& [setting, name] : preference_names_) {
        preferences[name] = JournalText(Get(setting, PreferenceType(setting)));
    }
    return preferences;
}

void Settings::RequireType(long setting, VARTYPE type) const {
    const bool general = setting > 0 && setting < kNumbersPerType;
    if (!general && (!preference_names_.contains(setting) || PreferenceType(setting) != type)) com::Throw(E_INVALIDARG);
}

}  // namespace sandbox
