#include "sandbox/vault/task.h"

#include <algorithm>

#include "common/api/record_array.h"
#include "platform/base/handle.h"
#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

// The operations that the two kinds of task share go by the name of the kind.
template <class Interface>
constexpr std::string_view Operation(std::string_view of_setup, std::string_view of_instance) {
    return std::is_same_v<Interface, IArxTaskSetup> ? of_setup : of_instance;
}

const com::Variant* Find(const Values& values, std::wstring_view name) {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

using OwnedArray = base::Unique<SAFEARRAY*, SafeArrayDestroy>;

// An array that still has a lock on it could never be destroyed.
template <class Record>
RecordArray<Record> RecordsOf(SAFEARRAY* array) {
    if (com::Require(array).cLocks != 0) com::Throw(DISP_E_ARRAYISLOCKED);
    return RecordArray<Record>::Borrow(array);
}

std::vector<TaskResultRecord> ResultRecordsOf(const VARIANT& files) {
    if (files.vt == VT_EMPTY) return {};
    if (files.vt != VT_ARRAY) com::Throw(DISP_E_TYPEMISMATCH);
    const auto records = RecordsOf<TaskResultRecord>(files.parray);
    return {records.begin(), records.end()};
}

}  // namespace

std::optional<std::wstring> TaskData::Text(std::wstring_view variable) const {
    const com::Variant* const value = Find(variables, variable);
    return value ? std::optional(com::ToText(*value)) : std::nullopt;
}

template <class Interface>
STDMETHODIMP Task<Interface>::GetTaskName(BSTR* result) noexcept {
    return vault_.calls.Serve(Operation<Interface>("IArxTaskSetup::GetTaskName", "IArxTaskInstance::GetTaskName"), {},
                              [&] { Give(name, result); });
}

template <class Interface>
STDMETHODIMP Task<Interface>::ReadValue(BSTR variable, VARIANT* value) noexcept {
    return vault_.calls.Serve(Operation<Interface>("IArxTaskSetup::ReadValue", "IArxTaskInstance::ReadValue"),
                              com::View(variable),
                              [&] { return GiveValue(Find(variables, com::View(variable)), value); });
}

template <class Interface>
STDMETHODIMP Task<Interface>::WriteValue(BSTR variable, VARIANT value) noexcept {
    const std::wstring_view key = com::View(variable);
    return vault_.calls.Serve(Operation<Interface>("IArxTaskSetup::WriteValue", "IArxTaskInstance::WriteValue"), key,
                              [&] { variables[std::wstring(key)] = com::Variant(value); });
}

template <class Interface>
IUnknown* Task<Interface>::FindInterface(REFIID iid) noexcept {
    return iid == __uuidof(IArxTask) ? this->Identity() : com::Object<Interface>::FindInterface(iid);
}

template class Task<IArxTaskSetup>;
template class Task<IArxTaskInstance>;

STDMETHODIMP TaskSetup::SetOptionBits(LONG bits) noexcept {
    return vault_.calls.Serve("IArxTaskSetup::SetOptionBits", {}, [&] { option_bits = bits; });
}

STDMETHODIMP TaskSetup::SetPages(SAFEARRAY* records) noexcept {
    const OwnedArray owned(records);
    return vault_.calls.Serve("IArxTaskSetup::SetPages", {}, [&] {
        std::vector<Page> given;
        for (const SetupPageRecord& record : RecordsOf<SetupPageRecord>(records)) {
            if (!IsWindow(FromArxWindow(record.window)) || !record.add_in) com::Throw(E_INVALIDARG);
            given.push_back({std::wstring(com::View(record.title)), FromArxWindow(record.window), record.add_in});
        }
        pages = std::move(given);
    });
}

STDMETHODIMP TaskSetup::SetMenuCommands(SAFEARRAY* records) noexcept {
    const OwnedArray owned(records);
    return vault_.calls.Serve("IArxTaskSetup::SetMenuCommands", {}, [&] {
        std::vector<MenuCommand> given;
        for (const MenuCommandRecord& record : RecordsOf<MenuCommandRecord>(records)) {
            given.push_back({record.command_id, std::wstring(com::View(record.text)), record.flags,
                             std::wstring(com::View(record.description))});
        }
        menu_commands = std::move(given);
    });
}

STDMETHODIMP TaskSetup::GetMenuCommands(SAFEARRAY** records) noexcept {
    return vault_.calls.Serve("IArxTaskSetup::GetMenuCommands", {}, [&] {
        SAFEARRAY*& place = com::Require(records);
        auto array = RecordArray<MenuCommandRecord>::Create(menu_commands.size());
        std::ranges::transform(menu_commands, array.begin(), [](const MenuCommand& each) {
            return MenuCommandRecord{each.id, com::NewBstr(each.text), each.flags, com::NewBstr(each.description)};
        });
        place = array.Detach();
    });
}

STDMETHODIMP TaskSetup::QueryVariableById(LONG variable_id) noexcept {
    return vault_.calls.Serve("IArxTaskSetup::QueryVariableById", std::to_wstring(variable_id),
                              [&] { return card.contains(vault_.VariableName(variable_id)) ? S_OK : S_FALSE; });
}

STDMETHODIMP TaskSetup::AddVariableById(LONG variable_id, BSTR value) noexcept {
    return vault_.calls.Serve("IArxTaskSetup::AddVariableById", std::to_wstring(variable_id), [&] {
        if (!card.emplace(vault_.VariableName(variable_id), com::View(value)).second) com::Throw(kArxNameExists);
    });
}

STDMETHODIMP TaskInstance::GetInstanceId(BSTR* result) noexcept {
    return vault_.calls.Serve("IArxTaskInstance::GetInstanceId", {}, [&] { Give(id, result); });
}

STDMETHODIMP TaskInstance::GetCardValue(VARIANT variable, VARIANT* value) noexcept {
    const bool by_name = variable.vt == VT_BSTR;
    std::wstring key = by_name ? std::wstring(com::View(variable.bstrVal)) : base::Format(L"#%d", variable.lVal);
    return vault_.calls.Serve("IArxTaskInstance::GetCardValue", key, [&] {
        if (by_name) return GiveValue(Find(card, key), value);
        const bool defined = NumberOf(variable) >= 1 && variable.lVal <= std::ssize(vault_.Variables());
        return GiveValue(defined ? Find(card, vault_.VariableName(variable.lVal)) : nullptr, value);
    });
}

STDMETHODIMP TaskInstance::GetState(ArxTaskState* result) noexcept {
    return vault_.calls.Serve("IArxTaskInstance::GetState", {}, [&] {
        if (!coming_states.empty()) {
            state = coming_states.front();
            coming_states.pop_front();
        }
        com::Require(result) = state;
    });
}

STDMETHODIMP TaskInstance::SetStatus(ArxTaskState new_state, LONG code, BSTR text, VARIANT* files, LONG) noexcept {
    return vault_.calls.Serve("IArxTaskInstance::SetStatus", std::to_wstring(new_state), [&] {
        Status status{new_state, code, std::nullopt, ResultRecordsOf(com::Require(files))};
        if (text) status.text = com::View(text);
        statuses.push_back(std::move(status));
        state = new_state;
    });
}

STDMETHODIMP TaskInstance::BeginProgress(LONG steps, LONG step, BSTR text) noexcept {
    return vault_.calls.Serve("IArxTaskInstance::BeginProgress", std::to_wstring(step),
                              [&] { Advance(step, steps, text); });
}

// A run that ends before its first file reports its last step without having begun.
STDMETHODIMP TaskInstance::SetProgress(LONG step, BSTR text) noexcept {
    return vault_.calls.Serve("IArxTaskInstance::SetProgress", std::to_wstring(step),
                              [&] { Advance(step, progress.empty() ? step : progress.back().steps, text); });
}

void TaskInstance::Advance(long step, long steps, BSTR text) {
    progress.push_back({step, steps, std::wstring(com::View(text))});
    if (on_progress) on_progress(progress.back());
}

}  // namespace sandbox
