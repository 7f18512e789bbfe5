#include "sandbox/vault/text_server/text_server.h"

#include "common/api/arx.h"
#include "common/api/vault_client.h"
#include "platform/base/file.h"
#include "platform/base/registry_value.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"
#include "platform/com/guid.h"
#include "platform/com/registrar.h"

namespace sandbox {
namespace {

constexpr wchar_t kProduct[] = L"KORVANE VTX";
constexpr int kRegistryScript = 1;

std::vector<std::wstring> ReadLines() {
    const auto setting = base::ReadRegistryValue(HKEY_LOCAL_MACHINE, kVaultClientKey, kTextFileValue);
    const auto bytes = setting ? base::ReadBytes(setting->AsText().value_or(L"")) : std::nullopt;
    return base::Split(base::Widen(bytes.value_or(""), CP_UTF8), L"\r\n");
}

class TextServer final : public com::Object<IArxTextServer, IArxTextServerLanguage> {
public:
    STDMETHODIMP SelectModule(BSTR product, BSTR module_name) noexcept override {
        return SelectModule(product, module_name, nullptr);
    }

    STDMETHODIMP SelectModule(BSTR product, BSTR module_name, BSTR language) noexcept override {
        return com::Boundary([&] {
            if (com::View(product) != kProduct) return S_FALSE;
            module_ = com::View(module_name);
            if (!com::View(language).empty()) module_ = base::Format(L"%s/%s", language, module_);
            return S_OK;
        });
    }

    STDMETHODIMP GetText(LONG number, BSTR section, BSTR* text) noexcept override {
        return com::Boundary([&] {
            com::Require(text) = nullptr;
            const std::wstring key = base::Format(L"%s/%s/%d=", module_, std::wstring(com::View(section)), number);
            for (const std::wstring& line : ReadLines()) {
                if (!line.starts_with(key)) continue;
                *text = com::NewBstr(line.substr(key.size()));
                return S_OK;
            }
            return S_FALSE;
        });
    }

private:
    std::wstring module_;
};

void Register() {
    com::Ptr<ITypeLib> library;
    com::Check(LoadTypeLibEx(base::ModulePath(base::ThisModule()).c_str(), REGKIND_REGISTER, library.Put()));

    com::Registrar registrar;
    registrar.AddReplacement(L"CLSID", com::GuidText(CLSID_ArxTextServer));
    registrar.Register(com::Registrar::LoadScript(kRegistryScript));
}

}  // namespace
}  // namespace sandbox

STDAPI DllGetClassObject(REFCLSID class_id, REFIID iid, void** result) {
    return com::GetClassObject<sandbox::TextServer>(CLSID_ArxTextServer, class_id, iid, result);
}

STDAPI DllRegisterServer() {
    return com::Boundary(sandbox::Register);
}
