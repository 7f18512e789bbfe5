#pragma once

#include <string>
#include <vector>

#include "addin/owned_pages.h"
#include "cad/kv_manager.h"
#include "common/api/arx.h"
#include "common/task_vars.h"
#include "engine/macro_builder.h"
#include "engine/task_file_list.h"
#include "platform/com/dispatch.h"
#include "resources/add_in_idl.h"

struct FormatObstacle;
struct TaskRun;

inline constexpr com::TypeLibrary kAddInTypeLibrary{LIBID_KVTaskAddInLib, 1, 0};

// The one object that the vault talks to. Every command runs on its caller's thread; none is serialised.
class CKVTaskAddIn final : public com::DispatchObject<kAddInTypeLibrary, IKVTaskAddIn, IArxAddIn5> {
public:
    // `suspension_tick` is the time between two looks at a suspended task, in milliseconds.
    explicit CKVTaskAddIn(DriverTicks driver_ticks = {}, DWORD suspension_tick = 5000)
        : suspension_tick_(suspension_tick), driver_(driver_ticks) {}

    STDMETHODIMP DescribeAddIn(AddInInfoRecord* info, IUnknown* vault, IArxCommandHooks* hooks) noexcept override;
    STDMETHODIMP HandleCommand(ArxCmd* command, ArxCmdDataArray items) noexcept override;

private:
    HRESULT Dispatch(ArxCmd& command, SAFEARRAY*& items);

    // Reads the task's type and keeps it: the button commands go by the type of the command before them.
    void GetTaskType(IArxTask& task);

    // Set-up
    HRESULT OnTaskSetup(IArxVault& vault, const ArxCmd& command);
    std::vector<TitledPage> CreateConvertPages(HWND parent, IArxVaultEx& vault, IArxTaskSetup& setup);
    std::vector<TitledPage> CreatePrintPages(HWND parent, IArxVaultEx& vault, IArxTaskSetup& setup);
    std::vector<TitledPage> CreateScriptPage(HWND parent, IArxTaskSetup& setup);
    HRESULT OnSetupButton(ArxCmd& command);
    HRESULT SaveTypePages(IArxTaskSetup& setup, ArxCmd& command);
    HRESULT SavePrintPages(IArxTaskSetup& setup, ArxCmd& command);
    HRESULT PublishMenuCommand(IArxTaskSetup& setup) const;
    void DestroyPages() { pages_ = {}; }

    // Launch and details
    HRESULT OnTaskLaunch(IArxVault& vault, ArxCmd& command, SAFEARRAY*& items);
    SourceRecords WriteSelection(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY* items);
    void OfferConversionSettings(IArxVault& vault, IArxTaskInstance& instance, ArxCmd& command, SAFEARRAY* items);
    HRESULT OnLaunchButton(const ArxCmd& command) const;
    HRESULT OnTaskDetails(IArxVault& vault, ArxCmd& command);
    void HandOverPage(ArxCmd& command, const TitledPage& page);

    // The run. BeginRun gives the task's script. RunMacros returns the failures that stop the run before its last
    // file, and throws the others; both roads end in EndRun.
    HRESULT OnTaskRun(IArxVault& vault, ArxCmd& command, SAFEARRAY* items);
    HRESULT RunTask(TaskRun& run);
    std::wstring BeginRun(TaskRun& run);
    HRESULT RunMacros(TaskRun& run);
    HRESULT GiveUp(TaskRun& run, const FormatObstacle& obstacle);
    HRESULT EndRun(TaskRun& run, HRESULT failure);
    HRESULT CloseApplication(TaskRun& run, HRESULT failure) noexcept;
    void OpenLog(TaskRun& run);
    void LogFailure(TaskRun& run, HRESULT failure, const std::wstring& text) noexcept;
    void LogRepeatedPrints(TaskRun& run) noexcept;
    void WaitWhileSuspended(const TaskRun& run) const;
    HRESULT ReportRunResult(const TaskRun& run, HRESULT result);

    const DWORD suspension_tick_;
    TaskType task_type_ = TaskType::Unknown;
    TaskFileList files_;
    KVManager driver_;
    MacroBuilder macro_builder_;
    OwnedPages pages_;
};
