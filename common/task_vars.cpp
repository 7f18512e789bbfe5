#include "common/task_vars.h"

#include <algorithm>
#include <cmath>

#include "common/api/com_error.h"
#include "common/error_text.h"
#include "common/setting_rules.h"
#include "platform/base/number_text.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/ptr.h"

namespace {

thread_local RefusedSettings* innermost_refused = nullptr;

// In quotes, so that an empty text shows; a value without a text by its type.
std::wstring StoredText(const VARIANT& value) {
    com::Variant text;
    if (value.vt == VT_BSTR || SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR))) {
        return L"\"" + std::wstring(com::View(value.vt == VT_BSTR ? value.bstrVal : text.bstrVal)) + L"\"";
    }
    return base::Format(L"a value of type %d", static_cast<int>(value.vt));
}

// A text is taken as the pages take what is typed into them: "50,5" is no number, and blanks around it do not count.
std::optional<com::Variant> TakeText(std::wstring_view text, VARTYPE type) {
    if (type == VT_I4) {
        if (const auto number = base::ParseNumber<long>(text)) return com::Variant(*number);
    } else if (type == VT_R4) {
        if (const auto number = base::ParseNumber<float>(text)) return com::Variant(*number);
    } else if (type == VT_BOOL) {
        const std::wstring flag = base::Trim(text);
        if (base::EqualsNoCase(flag, L"True")) return com::Variant(true);
        if (base::EqualsNoCase(flag, L"False")) return com::Variant(false);
        if (const auto number = base::ParseNumber<long>(flag)) return com::Variant(*number != 0);
    }
    return std::nullopt;
}

bool IsFraction(const VARIANT& value) {
    if (value.vt != VT_R4 && value.vt != VT_R8 && value.vt != VT_DECIMAL && value.vt != VT_CY) return false;
    const double number = com::ToDouble(value);
    return std::trunc(number) != number;
}

// None for a value that the type cannot hold as it is: a whole number is never rounded from a fraction.
std::optional<com::Variant> TakeAs(const VARIANT& stored, VARTYPE type) {
    if (stored.vt == VT_BSTR && type != VT_BSTR) return TakeText(com::View(stored.bstrVal), type);
    if (type == VT_I4 && IsFraction(stored)) return std::nullopt;
    com::Variant value;
    if (FAILED(VariantChangeType(&value, const_cast<VARIANT*>(&stored), 0, type))) return std::nullopt;
    return value;
}

std::optional<com::Variant> Refuse(const wchar_t* name, const VARIANT& stored, VARTYPE type, const SettingRule* rule,
                                   HRESULT& result) {
    result = S_FALSE;
    RefusedSettings::Note(
        {name, rule ? rule->label : name, StoredText(stored), rule ? DescribeAllowed(*rule) : DescribeType(type)});
    if (!rule || !rule->fallback) return std::nullopt;
    return com::ChangeType(com::Variant(*rule->fallback), type);
}

com::Ptr<IArxTask> AsTask(IUnknown* task_object) {
    if (const auto setup = com::TryAs<IArxTaskSetup>(task_object)) return setup;
    return com::As<IArxTaskInstance>(task_object);
}

bool IsPresent(HRESULT read_result) {
    return SUCCEEDED(read_result) && read_result != S_FALSE;
}

template <class T>
std::optional<T> GetConverted(IUnknown* task_object, const wchar_t* name, VARTYPE type, T (&convert)(const VARIANT&)) {
    const auto value = GetTaskValue(task_object, name, type);
    if (!value) return std::nullopt;
    return convert(*value);
}

template <class Field, class Convert>
HRESULT LoadConverted(IArxTask& task, const wchar_t* name, Field& field, VARTYPE type, Convert convert) {
    HRESULT result = S_OK;
    const auto value = ReadStoredValue(task, name, type, result);
    if (value) field = static_cast<Field>(convert(*value));
    return result;
}

}  // namespace

RefusedSettings::RefusedSettings() noexcept : outer_(innermost_refused) {
    innermost_refused = this;
}

RefusedSettings::~RefusedSettings() {
    innermost_refused = outer_;
}

std::wstring RefusedSettings::Lines() const {
    std::vector<std::wstring> lines;
    for (const RefusedSetting& each : refused_) {
        lines.push_back(base::Format(L"%s holds %s, not %s.", each.label, each.stored, each.allowed));
    }
    return base::Join(lines, L"\n");
}

void RefusedSettings::Note(RefusedSetting refused) {
    if (!innermost_refused) return;
    auto& all = innermost_refused->refused_;
    const auto is_noted = [&](const RefusedSetting& each) {
        return base::EqualsNoCase(each.name, refused.name) && each.stored == refused.stored;
    };
    if (std::ranges::none_of(all, is_noted)) {
        all.push_back(std::move(refused));
    }
}

std::optional<com::Variant> ReadStoredValue(IArxTask& task, const wchar_t* name, VARTYPE type, HRESULT& result) {
    com::Variant stored;
    result = task.ReadValue(com::Bstr(name), stored.Put());
    if (!IsPresent(result)) return std::nullopt;
    if (stored.vt == VT_EMPTY) {
        result = S_FALSE;
        return std::nullopt;
    }

    // A setting with a rule is read as its own type first, whatever the reader wants: "False" is a flag's text.
    const SettingRule* const rule = FindSettingRule(name);
    const std::optional<com::Variant> value = TakeAs(stored, rule ? rule->type : type);
    if (!value || (rule && !IsAllowed(*rule, *value))) return Refuse(name, stored, type, rule, result);
    return value->vt == type ? *value : com::ChangeType(*value, type);
}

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

std::optional<com::Variant> GetTaskValue(IUnknown* task_object, const wchar_t* name, VARTYPE type) {
    HRESULT result = S_OK;
    auto value = ReadStoredValue(*AsTask(task_object), name, type, result);
    if (FAILED(result)) ThrowComError(result, SettingNotReadText(name, result));
    return value;
}

std::optional<std::wstring> GetTaskText(IUnknown* task_object, const wchar_t* name) {
    return GetConverted(task_object, name, VT_BSTR, com::ToText);
}

std::optional<long> GetTaskInt(IUnknown* task_object, const wchar_t* name) {
    return GetConverted(task_object, name, VT_I4, com::ToInt);
}

std::optional<bool> GetTaskBool(IUnknown* task_object, const wchar_t* name) {
    return GetConverted(task_object, name, VT_BOOL, com::ToBool);
}

long GetTaskIntOrDefault(IUnknown* task_object, const wchar_t* name) {
    if (const auto value = GetTaskInt(task_object, name)) return *value;
    const SettingRule* const rule = FindSettingRule(name);
    return rule && rule->fallback ? static_cast<long>(*rule->fallback) : 0;
}

// As stored, unconverted.
HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, com::Variant& field) {
    com::Variant value;
    const HRESULT result = task.ReadValue(com::Bstr(name), value.Put());
    if (IsPresent(result)) field = std::move(value);
    return result;
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, std::wstring& field) {
    return LoadConverted(task, name, field, VT_BSTR, com::ToText);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, int& field) {
    return LoadConverted(task, name, field, VT_I4, com::ToInt);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, bool& field) {
    return LoadConverted(task, name, field, VT_BOOL, com::ToBool);
}

HRESULT LoadTaskVar(IArxTask& task, const wchar_t* name, float& field) {
    return LoadConverted(task, name, field, VT_R4, com::ToFloat);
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
