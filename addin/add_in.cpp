#include "addin/add_in.h"

#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/ui/module_state.h"

namespace {

constexpr long kMajorVersion = 28;
constexpr long kServicePack = 0;
constexpr long kBuild = 5028;

constexpr ArxCmdType kHooks[] = {CmdSetup, CmdSetupButton, CmdDetails, CmdLaunch, CmdLaunchButton, CmdRun};

void Describe(AddInInfoRecord& info) {
    info.name = com::NewBstr(L"KORVANE Task Add-in");
    info.company = com::NewBstr(L"Korvane");
    info.description = com::NewBstr(L"Add-in used to run custom KORVANE macros\r\n" +
                                    base::Format(L"Version %d, SP%d, Build %d", kMajorVersion, kServicePack, kBuild));
    info.version = (kMajorVersion * 100 + kServicePack) * 10000 + kBuild;
    info.vault_major_version = kMajorVersion;
    info.vault_minor_version = kServicePack;
}

bool IsOkButton(const ArxCmd& command) {
    return com::View(command.text) == L"OK";
}

}  // namespace

STDMETHODIMP CKVTaskAddIn::DescribeAddIn(AddInInfoRecord* info, IUnknown*, IArxCommandHooks* hooks) noexcept {
    const ui::ModuleState module_state;
    return com::Boundary([&] {
        com::Require(hooks);
        Describe(com::Require(info));
        for (const ArxCmdType type : kHooks) hooks->RegisterHook(type, 0);
    });
}

STDMETHODIMP CKVTaskAddIn::HandleCommand(ArxCmd* command, ArxCmdDataArray items) noexcept {
    const ui::ModuleState module_state;
    return com::Boundary([&] { return Dispatch(com::Require(command), com::Require(items)); });
}

HRESULT CKVTaskAddIn::Dispatch(ArxCmd& command, SAFEARRAY*& items) {
    com::Ptr<IArxVault> vault;
    com::Check(com::Query(command.vault, vault));

    switch (command.type) {
        case CmdSetup:
            return OnTaskSetup(*vault, command);
        case CmdSetupButton:
            return IsOkButton(command) ? OnSetupButton(command) : S_OK;
        case CmdDetails:
            return OnTaskDetails(*vault, command);
        case CmdLaunch:
            return OnTaskLaunch(*vault, command, items);
        case CmdLaunchButton:
            return IsOkButton(command) ? OnLaunchButton(command) : S_OK;
        case CmdRun:
            return OnTaskRun(*vault, command, items);
        default:
            return S_OK;
    }
}

void CKVTaskAddIn::GetTaskType(IArxTask& task) {
    com::Check(LoadTaskType(task, task_type_));
}
