#include "pages/error_log_folder.h"

#include "engine/output_pattern.h"
#include "platform/com/get.h"

std::wstring DefaultErrorLogFolder(IArxTask& task) {
    com::Bstr name;
    task.GetTaskName(name.Put());
    // A task's name may hold anything: the run would take its ".." steps up and out of the vault, and could make no
    // folder named after a device.
    return L'\\' + Translate(texts::kLogs) + L'\\' + AsFolderPath(name.Text());
}

std::optional<std::wstring> PickVaultFolder(IArxVault& vault, HWND owner, const TextId& title) {
    com::Ptr<IArxFolder> folder;
    if (com::Check(vault.PickFolder(ToArxWindow(owner), com::Bstr(Translate(title)), folder.Put())) != S_OK) {
        return std::nullopt;
    }
    return com::Get(*folder, &IArxFolder::GetLocalPath);
}
