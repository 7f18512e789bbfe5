// A task's set-up and its instances. What the vault would store or show lies open to their owner.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sandbox/vault/vault.h"

namespace sandbox {

struct TaskData {
    std::wstring name = L"Task";
    Values variables;
    Values card;

    // A variable as text, or none when it is absent.
    std::optional<std::wstring> Text(std::wstring_view variable) const;
};

template <class Interface>
class Task : public com::Object<Interface>, public TaskData {
public:
    explicit Task(Vault& vault, TaskData data = {}) : TaskData(std::move(data)), vault_(vault) {}

    STDMETHODIMP GetTaskName(BSTR* result) noexcept override;
    STDMETHODIMP ReadValue(BSTR variable, VARIANT* value) noexcept override;
    STDMETHODIMP WriteValue(BSTR variable, VARIANT value) noexcept override;

protected:
    IUnknown* FindInterface(REFIID iid) noexcept override;

    Vault& vault_;

private:
    Vault::Registration registration_{vault_, *this->Identity(), 1};
};

extern template class Task<IArxTaskSetup>;
extern template class Task<IArxTaskInstance>;

// A page of the add-in, and the reference that keeps it alive.
struct Page {
    std::wstring title;
    HWND window = nullptr;
    com::Ptr<IUnknown> add_in;
};

struct MenuCommand {
    long id = 0;
    std::wstring text;
    long flags = 0;
    std::wstring description;

    bool operator==(const MenuCommand&) const = default;
};

class TaskSetup final : public Task<IArxTaskSetup> {
public:
    using Task::Task;

    long option_bits = 0;
    std::vector<Page> pages;
    std::vector<MenuCommand> menu_commands;

    STDMETHODIMP SetOptionBits(LONG bits) noexcept override;
    STDMETHODIMP SetPages(SAFEARRAY* records) noexcept override;
    STDMETHODIMP SetMenuCommands(SAFEARRAY* records) noexcept override;
    STDMETHODIMP GetMenuCommands(SAFEARRAY** records) noexcept override;
    STDMETHODIMP QueryVariableById(LONG variable_id) noexcept override;
    STDMETHODIMP AddVariableById(LONG variable_id, BSTR value) noexcept override;
};

struct Status {
    ArxTaskState state;
    HRESULT code = S_OK;
    std::optional<std::wstring> text;  // None for a null BSTR.
    std::vector<TaskResultRecord> files;
};

struct Progress {
    long step = 0;
    long steps = 0;
    std::wstring text;

    bool operator==(const Progress&) const = default;
};

class TaskInstance final : public Task<IArxTaskInstance> {
public:
    using Task::Task;

    std::wstring id = L"{5A17D0B0-0000-4000-8000-000000000001}";
    ArxTaskState state = TaskRunning;
    std::deque<ArxTaskState> coming_states;  // Each read of the state first takes the next of these, if there is one.
    std::vector<Status> statuses;
    std::vector<Progress> progress;
    std::function<void(const Progress&)> on_progress;

    STDMETHODIMP GetInstanceId(BSTR* result) noexcept override;
    STDMETHODIMP GetCardValue(VARIANT variable, VARIANT* value) noexcept override;
    STDMETHODIMP GetState(ArxTaskState* result) noexcept override;
    STDMETHODIMP SetStatus(ArxTaskState new_state, LONG code, BSTR text, VARIANT* files, LONG flags) noexcept override;
    STDMETHODIMP BeginProgress(LONG steps, LONG step, BSTR text) noexcept override;
    STDMETHODIMP SetProgress(LONG step, BSTR text) noexcept override;

private:
    void Advance(long step, long steps, BSTR text);
};

}  // namespace sandbox
