#include "common/task_vars.h"

#include "common/api/com_error.h"
#include "common/error_text.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/ptr.h"

namespace {

com::Ptr<IArxTask> AsTask(IUnknown* task_object) {
    if (const auto setup = com::TryAs<IArxTaskSetup>(task_object)) return setup;
    return com::As<IArxTaskInstance>(task_object);
}

bool IsPresent(HRESULT read_result) {
    return SUCCEEDED(read_result) && read_result != S_FALSE;
}

template <class T>
std::optional<T> GetConverted(IUnknown* task_object, const wchar_t* name, T (&convert)(const VARIANT&)) {
    com::Variant value;
    if (!GetTaskVar(task_object, name, value)) return std::nullopt;
    std::optional<T> converted;
    if (const HRESULT result = com::Attempt([&] { converted = convert(value); }); FAILED(result)) {
        ThrowComError(result, SettingNotReadText(name, result));
    }
    return converted;
}

template <class Field, class Convert>
HRESULT LoadConverted(IArxTask& task, const wchar_t* name, Field& field, Convert convert) {
    com::Variant value;
    const HRESULT result = task.ReadValue(com::Bstr(name), value.Put());
    if (IsPresent(result)) field = convert(value);
    return result;
}

}  // namespace

std::wstring SettingNotReadText(std::wstring_view name, HRESULT failure) {
    return base::Format(L"The task setting '%s' could not be read: %s", std::wstring(name), ErrorText(failure));
}

bool GetTaskVar(IUnknown* task_object, const wchar_t* name, com::Variant& value) {
    const HRESULT result = AsTask(task_object)->ReadValue(com::Bstr(name), value.Put());
    if (FAILED(result)) ThrowComError(result, SettingNotReadText(name, result));
    return IsPresent(result);
}

void SetTaskVar(IUnknown* task_object, const wchar_t* name, const com::Variant& value) {
    com::Check(SaveTaskVar(*AsTask(task_object), name, value));
}

std::optional<std::wstring> GetTaskText(IUnknown* task_object, const wchar_t* name) {
    return GetConverted(task_object, name, com::ToText);
}

std::optional<long> GetTaskInt(IUnknown* task_object, const wchar_t* name) {
    return GetConverted(task_object, name, com::ToInt);
}

std::optional<bool> GetTaskBool(IUnknown* task_object, const wchar_t* name) {
    return GetConverted(task_object, name, com::ToBool);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, com::Variant& field) {
    return LoadConverted(task, name, field, [](com::Variant& value) { return std::move(value); });
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, std::wstring& field) {
    return LoadConverted(task, name, field, com::ToText);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, int& field) {
    return LoadConverted(task, name, field, com::ToInt);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, bool& field) {
    return LoadConverted(task, name, field, com::ToBool);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, float& field) {
    return LoadConverted(task, name, field, com::ToFloat);
}

HRESULT SaveTaskVar(IArxTask& task, const wchar_t* name, const com::Variant& value) {
    return task.WriteValue(com::Bstr(name), value);
}

HRESULT LoadTaskType(IArxTask& task, TaskType& type) {
    int number = static_cast<int>(TaskType::ExecuteScript);
    if (const HRESULT result = LoadTaskVar(task, vars::kType, number); FAILED(result)) return result;
    type = static_cast<TaskType>(number);
    return S_OK;
}
