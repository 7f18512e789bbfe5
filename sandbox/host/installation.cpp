#include "sandbox/host/installation.h"

#include "common/api/vault_client.h"
#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/registry_value.h"
#include "platform/com/ptr.h"
#include "sandbox/korvapp/control.h"

namespace sandbox {
namespace {

void RegisterServer(const std::wstring& path) {
    const base::Library library(LoadLibraryW(path.c_str()));
    com::CheckWin32(static_cast<bool>(library));
    const auto register_server = base::FindExport<HRESULT WINAPI()>(library.Get(), "DllRegisterServer");
    com::CheckWin32(register_server != nullptr);
    com::Check(register_server());
}

void RegisterTypeLibrary(const std::wstring& path) {
    com::Ptr<ITypeLib> library;
    com::Check(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, library.Put()));
}

void InstallVaultClient() {
    const auto location = base::RegistryValue::Text(ClientFolder());
    com::Check(HRESULT_FROM_WIN32(location.Write(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue)));
    RegisterTypeLibrary(base::JoinPath(ClientFolder(), L"Arx.tlb"));
}

}  // namespace

std::wstring BinFolder() {
    return base::ParentFolder(base::ModulePath(nullptr));
}

std::wstring ClientFolder() {
    return base::JoinPath(BinFolder(), L"client");
}

void Install() {
    InstallVaultClient();
    InstallApplication();
    RegisterServer(base::JoinPath(BinFolder(), L"KVTaskAddIn.dll"));
}

}  // namespace sandbox
