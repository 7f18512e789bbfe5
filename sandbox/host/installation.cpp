/*
 * Registers the vault client, the application and the add-in on this machine, with all paths
 * derived from the folder of the running program. Install goes through them in turn, and the first
 * failure throws and leaves the later ones undone.
 */
#include "sandbox/host/installation.h"

#include "common/api/vault_client.h"
#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/registry_value.h"
#include "platform/com/error.h"
#include "sandbox/korvapp/control.h"
#include "sandbox/vault/text_server/text_server.h"

namespace sandbox {
namespace {

// Has the library register itself through its own export, so it must be loadable into this
// process.
void RegisterServer(const std::wstring& path) {
    const base::Library library(LoadLibraryW(path.c_str()));
    // Comes right after the load, before another call can replace the last error.
    com::CheckWin32(static_cast<bool>(library));
    const auto register_server = base::FindExport<HRESULT WINAPI()>(library.Get(), "DllRegisterServer");
    com::CheckWin32(register_server != nullptr);
    com::Check(register_server());
}

// Writes under HKEY_LOCAL_MACHINE, so the process needs the right to do so.
void InstallVaultClient() {
    const auto location = base::RegistryValue::Text(ClientFolder());
    com::Check(HRESULT_FROM_WIN32(location.Write(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue)));
    RegisterServer(base::JoinPath(ClientFolder(), kTextServerFile));
    RegisterServer(base::JoinPath(ClientFolder(), L"RefTree.dll"));
}

}  // namespace

// Goes by the program's own path, not the current directory.
std::wstring BinFolder() {
    return base::ParentFolder(base::ModulePath(nullptr));
}

std::wstring ClientFolder() {
    return base::JoinPath(BinFolder(), L"client");
}

std::wstring AddInPath() {
    return base::JoinPath(BinFolder(), L"KVTaskAddIn.dll");
}

void Install() {
    InstallVaultClient();
    InstallApplication();
    RegisterServer(AddInPath());
}

}  // namespace sandbox
