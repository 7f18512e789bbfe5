#include "convert/conv_op_dlg.h"

#include <optional>

#include "common/error_text.h"
#include "common/task_vars.h"
#include "common/texts.h"
#include "platform/base/text.h"

namespace {

constexpr TextId kOptionNotLoaded{212, L"The option %s of %s could not be loaded: %s"};

}  // namespace

CConvOpDlg::CConvOpDlg(int template_id, const wchar_t* section, IArxTask& task, HWND parent)
    : LocalizedDialog(template_id, section, parent), task_(&task) {}

void CConvOpDlg::LoadOptions(bool reset) {
    OptionBindings bindings;
    DescribeOptions(bindings, reset);
    std::optional<std::pair<std::wstring, HRESULT>> first_failure;
    for (const auto& [key, binding] : reset ? OptionBindings() : bindings) {
        const HRESULT result = LoadOption(key, binding);
        if (FAILED(result) && !first_failure) first_failure.emplace(key, result);
    }
    if (first_failure) {
        const auto& [key, result] = *first_failure;
        ShowMessage(base::Format(Translate(kOptionNotLoaded), key, format_name_, ErrorText(result)));
    }
    AfterLoad();
    if (UpdateData(false)) SyncControls();
}

HRESULT CConvOpDlg::LoadOption(const std::wstring& key, const OptionBinding& binding) {
    com::Variant value;
    HRESULT result = LoadTaskVar(*task_, key.c_str(), value);
    if (result == S_OK) {
        result = com::Attempt([&] {
            if (binding.type == VT_BSTR) {
                *std::get<std::wstring*>(binding.member) = com::ToText(value);
            } else {
                *std::get<int*>(binding.member) = binding.type == VT_BOOL ? com::ToBool(value) : com::ToInt(value);
            }
        });
    }
    if (FAILED(result)) unread_keys_.insert(key);
    return result;
}

void CConvOpDlg::OnOK() {
    const bool is_shown = Exists();
    validation_failed_ = is_shown && !(Validate() && UpdateData());
    if (validation_failed_) return;

    OptionBindings bindings;
    DescribeOptions(bindings, false);
    for (const auto& [key, binding] : bindings) {
        // What could not be read, or not converted, may well be sound, and nobody has seen the default that would
        // replace it.
        if (!is_shown && unread_keys_.contains(key)) continue;
        const com::Variant value = std::visit([](const auto* member) { return com::Variant(*member); }, binding.member);
        SetTaskVar(task_.Get(), key.c_str(), com::ChangeType(value, binding.type));
    }
}
