// Task variables: the settings that the vault stores with a task's set-up and with each of its instances.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/api/arx.h"
#include "common/task_var_names.h"
#include "platform/com/variant.h"

// A stored task may hold any other number too.
enum class TaskType : long { Unknown = 0, Convert = 1, Print = 2, ExecuteScript = 3 };

// The functions over a task object take a set-up object or a task instance, and throw every failure, naming the
// variable when it cannot be read or converted. GetTaskVar is false, and the typed readers give none, for an absent
// variable. A value of another type is converted.
bool GetTaskVar(IUnknown* task_object, const wchar_t* name, com::Variant& value);
// What a user is told of a task variable that could not be read.
std::wstring SettingNotReadText(std::wstring_view name, HRESULT failure);

void SetTaskVar(IUnknown* task_object, const wchar_t* name, const com::Variant& value);

std::optional<std::wstring> GetTaskText(IUnknown* task_object, const wchar_t* name);
std::optional<long> GetTaskInt(IUnknown* task_object, const wchar_t* name);
std::optional<bool> GetTaskBool(IUnknown* task_object, const wchar_t* name);

// These return the vault's answer instead: S_FALSE for an absent variable, and a failed read or write. Only a present
// variable changes the field. A value that cannot be converted to the field's type is thrown.
HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, com::Variant& field);
HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, std::wstring& field);
HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, int& field);
HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, bool& field);
HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, float& field);
HRESULT SaveTaskVar(IArxTask& task, const wchar_t* name, const com::Variant& value);

// Reads or writes a page's variables in turn, and passes over the rest once one has failed.
class TaskVarSequence {
public:
    explicit TaskVarSequence(IArxTask& task) : task_(task) {}

    template <class Field>
    TaskVarSequence& Load(const wchar_t* name, Field& field) {
        if (SUCCEEDED(result_)) result_ = LoadTaskVar(task_, name, field);
        return *this;
    }

    TaskVarSequence& Save(const wchar_t* name, const com::Variant& value) {
        if (SUCCEEDED(result_)) result_ = SaveTaskVar(task_, name, value);
        return *this;
    }

    // Of the last read or write that was made.
    HRESULT Result() const { return result_; }

private:
    IArxTask& task_;
    HRESULT result_ = S_OK;
};

// A task without a type is an Execute Script task. Gives S_OK, or a failed read, which leaves `type` alone.
HRESULT LoadTaskType(IArxTask& task, TaskType& type);
