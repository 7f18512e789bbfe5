#pragma once

#include "common/api/arx.h"
#include "common/task_vars.h"
#include "platform/com/dispatch.h"
#include "resources/add_in_idl.h"

inline constexpr com::TypeLibrary kAddInTypeLibrary{LIBID_KVTaskAddInLib, 1, 0};

// The one object that the vault talks to. Every command runs on its caller's thread; none is serialised.
class CKVTaskAddIn final : public com::DispatchObject<kAddInTypeLibrary, IKVTaskAddIn, IArxAddIn5> {
public:
    STDMETHODIMP DescribeAddIn(AddInInfoRecord* info, IUnknown* vault, IArxCommandHooks* hooks) noexcept override;
    STDMETHODIMP HandleCommand(ArxCmd* command, ArxCmdDataArray items) noexcept override;

private:
    HRESULT Dispatch(ArxCmd& command, SAFEARRAY*& items);

    // Reads the task's type and keeps it: the button commands go by the type of the command before them.
    void GetTaskType(IArxTask& task);

    TaskType task_type_ = TaskType::Unknown;
};
