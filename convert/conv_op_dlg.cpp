#include "convert/conv_op_dlg.h"

#include "common/task_vars.h"

CConvOpDlg::CConvOpDlg(int template_id, const wchar_t* section, IArxTask& task, HWND parent)
    : LocalizedDialog(template_id, section, parent), task_(&task) {}

void CConvOpDlg::LoadOptions(bool reset) {
    OptionBindings bindings;
    DescribeOptions(bindings, reset);
    HRESULT first_failure = S_OK;
    for (const auto& option : reset ? OptionBindings() : bindings) {
        const HRESULT result = com::Attempt([&] {
            const auto& [key, binding] = option;
            return LoadOption(key, binding);
        });
        if (SUCCEEDED(first_failure)) first_failure = result;
    }
    if (FAILED(first_failure)) ShowError(first_failure);
    AfterLoad();
    if (UpdateData(false)) SyncControls();
}

HRESULT CConvOpDlg::LoadOption(const std::wstring& key, const OptionBinding& binding) {
    com::Variant value;
    const HRESULT result = LoadTaskVar(*task_, key.c_str(), value);
    if (FAILED(result)) unread_keys_.insert(key);
    if (result != S_OK) return result;

    if (binding.type == VT_BSTR) {
        *std::get<std::wstring*>(binding.member) = com::ToText(value);
    } else {
        *std::get<int*>(binding.member) = binding.type == VT_BOOL ? com::ToBool(value) : com::ToInt(value);
    }
    return S_OK;
}

void CConvOpDlg::OnOK() {
    const bool is_shown = Exists();
    validation_failed_ = is_shown && !(Validate() && UpdateData());
    if (validation_failed_) return;

    OptionBindings bindings;
    DescribeOptions(bindings, false);
    for (const auto& [key, binding] : bindings) {
        // What could not be read may well be sound, and nobody has seen the default that would replace it.
        if (!is_shown && unread_keys_.contains(key)) continue;
        const com::Variant value = std::visit([](const auto* member) { return com::Variant(*member); }, binding.member);
        SetTaskVar(task_.Get(), key.c_str(), com::ChangeType(value, binding.type));
    }
}
