// Task variables: the settings that the vault stores with a task's set-up and with each of its instances.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/api/arx.h"
#include "common/task_var_names.h"
#include "platform/com/variant.h"

// A stored task may hold any other number too.
enum class TaskType : long { Unknown = 0, Convert = 1, Print = 2, ExecuteScript = 3 };

// A stored value that its reader could not take, because it does not convert to the reader's type or lies outside
// what the setting allows.
struct RefusedSetting {
    std::wstring name;
    std::wstring label;   // As the page shows it.
    std::wstring stored;  // As text, in quotes; its type when it has no text.
    std::wstring allowed;
};

// While one lives, it notes each stored value that the readers of its thread refuse. The innermost takes them.
class RefusedSettings {
public:
    RefusedSettings() noexcept;
    RefusedSettings(const RefusedSettings&) = delete;
    RefusedSettings& operator=(const RefusedSettings&) = delete;
    ~RefusedSettings();

    const std::vector<RefusedSetting>& All() const { return refused_; }
    // One line for each: what it holds and what it may hold.
    std::wstring Lines() const;

    // A value that is read twice is noted once.
    static void Note(RefusedSetting refused);

private:
    RefusedSettings* const outer_;
    std::vector<RefusedSetting> refused_;
};

// Every reader of a stored setting goes through this, so that set-up, launch and run read it alike. The value
// converted to `type` (VT_BOOL, VT_I4, VT_R4 or VT_BSTR); none when it is absent. A value that does not convert, or
// that its setting's rule does not allow, is refused: it is noted, and reads as the rule's fallback, or as absent
// when the setting has no rule. `result` is the read's HRESULT: S_FALSE for an absent or a refused value.
std::optional<com::Variant> ReadStoredValue(IArxTask& task, const wchar_t* name, VARTYPE type, HRESULT& result);

// The functions over a task object take a set-up object or a task instance, and throw every failed read or write,
// naming the variable when it cannot be read. GetTaskVar is false, and the typed readers give none, for an absent
// variable. A value of another type is converted; GetTaskVar gives it as it is stored.
bool GetTaskVar(IUnknown* task_object, const wchar_t* name, com::Variant& value);
// What a user is told of a task variable that could not be read.
std::wstring SettingNotReadText(std::wstring_view name, HRESULT failure);

void SetTaskVar(IUnknown* task_object, const wchar_t* name, const com::Variant& value);

// Read as ReadStoredValue reads it.
std::optional<com::Variant> GetTaskValue(IUnknown* task_object, const wchar_t* name, VARTYPE type);
std::optional<std::wstring> GetTaskText(IUnknown* task_object, const wchar_t* name);
std::optional<long> GetTaskInt(IUnknown* task_object, const wchar_t* name);
std::optional<bool> GetTaskBool(IUnknown* task_object, const wchar_t* name);
// As GetTaskInt, but an absent setting reads as its rule's fallback too: as a new task's pages show it, so that a task
// that never saved it runs as its pages say. 0 for a setting without a fallback.
long GetTaskIntOrDefault(IUnknown* task_object, const wchar_t* name);

// These return the vault's answer instead: S_FALSE for an absent or refused variable, and a failed read or write. Only
// a present variable changes the field, and a refused one that has a fallback.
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
