#include "sandbox/korvapp/registration.h"

#include "common/api/korvapp.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/registry_value.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/ptr.h"
#include "sandbox/korvapp/control.h"

namespace sandbox {
namespace {

constexpr int kInstalledYear = kKorvappBaseYear + kInstalledRevision;
constexpr wchar_t kTypeLibraryFile[] = L"Korvapp.tlb";
constexpr wchar_t kProductKey[] = L"SOFTWARE\\Classes\\Installer\\Products\\7C41E0B95D2A63F48B17C90E4A6D3F52";

void Write(const std::wstring& key, const wchar_t* name, const base::RegistryValue& value) {
    com::Check(HRESULT_FROM_WIN32(value.Write(HKEY_LOCAL_MACHINE, key, name)));
}

void WriteClassKey(const std::wstring& key, const std::wstring& text) {
    Write(L"SOFTWARE\\Classes\\" + key, nullptr, base::RegistryValue::Text(text));
}

std::wstring TypeLibraryPath() {
    return base::JoinPath(ApplicationFolder(), kTypeLibraryFile);
}

void RegisterClass() {
    const std::wstring class_id = com::GuidText(CLSID_KorvappApplication);
    const std::wstring versioned = base::Format(L"%s.%d", kKorvappProgId, kInstalledRevision);
    for (const std::wstring& name : {std::wstring(kKorvappProgId), versioned})
        WriteClassKey(name + L"\\CLSID", class_id);
    WriteClassKey(L"CLSID\\" + class_id + L"\\ProgID", versioned);
    WriteClassKey(L"CLSID\\" + class_id + L"\\LocalServer32", base::JoinPath(ApplicationFolder(), kKorvappProgram));
}

void RegisterProduct() {
    const std::wstring setup = base::Format(kKorvappSetupKey, kInstalledYear);
    Write(setup, kKorvappFolderValue, base::RegistryValue::Text(base::WithTrailingBackslash(ApplicationFolder())));
    Write(setup, kKorvappSuiteValue, base::RegistryValue::Number(1));
    Write(kProductKey, L"ProductName", base::RegistryValue::Text(base::Format(L"KORVANE %d SP0", kInstalledYear)));
}

void RegisterTypeLibraryOnce() {
    const std::wstring path = TypeLibraryPath();
    com::Bstr registered;
    QueryPathOfRegTypeLib(LIBID_Korvapp, kInstalledRevision, 0, LOCALE_NEUTRAL, registered.Put());
    if (registered && base::EqualsNoCase(static_cast<BSTR>(registered), path)) return;

    com::Ptr<ITypeLib> library;
    com::Check(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, library.Put()));
}

}  // namespace

std::wstring ApplicationFolder() {
    return base::JoinPath(base::ParentFolder(base::ModulePath(nullptr)), L"korvane");
}

void InstallApplication() {
    RegisterClass();
    RegisterProduct();
    RegisterTypeLibraryOnce();
}

std::wstring RegisterTypeLibraryAs(int major_revision, const std::wstring& folder) {
    constexpr size_t kMajorVersionOffset = 0x18;
    auto bytes = base::ReadBytes(TypeLibraryPath());
    com::CheckWin32(bytes.has_value());
    bytes->at(kMajorVersionOffset) = static_cast<char>(major_revision);
    const std::wstring copy = base::JoinPath(folder, kTypeLibraryFile);
    com::CheckWin32(base::WriteBytes(copy, *bytes));

    const std::wstring key =
        base::Format(L"SOFTWARE\\Classes\\TypeLib\\%s\\%x.0", com::GuidText(LIBID_Korvapp), major_revision);
    Write(key + L"\\0\\win64", nullptr, base::RegistryValue::Text(copy));
    return key;
}

}  // namespace sandbox
