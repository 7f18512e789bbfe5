/*
 * Moves the options of a format between task variables, the dialog's members and, if there is a
 * window, its controls. The derived dialog describes its options as a map from variable name to a
 * typed member pointer, and loading and saving both walk that map. LoadOptions also records which
 * variables it could not take, and OnOK consults those records when it saves without a window, so
 * a load has to come before a save.
 */
#include "convert/conv_op_dlg.h"

#include <optional>

#include "common/error_text.h"
#include "common/task_vars.h"
#include "common/texts.h"
#include "platform/base/text.h"

namespace {

constexpr TextId kOptionsNotLoaded{212, L"These options of %s could not be loaded, and show their defaults:\n\n%s"};
constexpr TextId kOptionNotRead{231, L"%s could not be read: %s"};

}  // namespace

CConvOpDlg::CConvOpDlg(int template_id, const wchar_t* section, IArxTask& task, HWND parent)
    : LocalizedDialog(template_id, section, parent), task_(&task) {}

void CConvOpDlg::LoadOptions(bool reset, OptionReport report) {
    OptionBindings bindings;
    // With `reset` this call alone sets the values, and the loop below gets an empty map, so the
    // task is not read.
    DescribeOptions(bindings, reset);
    unread_keys_.clear();
    refused_keys_.clear();
    std::vector<RefusedSetting> refused_here;
    {
        std::vector<std::wstring> unread_lines;
        // The collector lives just for this block. Its entries are copied out, and the loop after
        // it passes them on once it is gone.
        const RefusedSettings refused;
        for (const auto& [key, binding] : reset ? OptionBindings() : bindings) {
            if (const HRESULT result = LoadOption(key, binding); FAILED(result)) {
                unread_lines.push_back(base::Format(Translate(kOptionNotRead), key, ErrorText(result)));
            }
        }
        if (report == OptionReport::Shown) ReportUnusable(unread_lines, refused);
        refused_here = refused.All();
    }
    for (RefusedSetting& each : refused_here) {
        // Remembered so that a windowless OnOK leaves the stored value in place; a noted one is
        // named elsewhere and may be replaced by its default.
        if (report == OptionReport::None) refused_keys_.insert(each.name);
        if (report == OptionReport::Noted) RefusedSettings::Note(std::move(each));
    }
    // Before the exchange, so that corrected values reach the controls.
    AfterLoad();
    if (UpdateData(false)) SyncControls();
}

void CConvOpDlg::ReportUnusable(const std::vector<std::wstring>& unread_lines, const RefusedSettings& refused) const {
    if (unread_lines.empty() && refused.All().empty()) return;
    std::vector<std::wstring> lines = unread_lines;
    if (!refused.All().empty()) lines.push_back(refused.Lines());
    ShowMessage(base::Format(Translate(kOptionsNotLoaded), format_name_, base::Join(lines, L"\n")));
}

HRESULT CConvOpDlg::LoadOption(const std::wstring& key, const OptionBinding& binding) {
    HRESULT result = S_OK;
    if (binding.type == VT_BSTR) {
        result = LoadTaskVar(*task_, key.c_str(), *std::get<std::wstring*>(binding.member));
    } else if (binding.type == VT_BOOL) {
        // The member is an int but the variable is a flag. The local starts from the present
        // value, which stands if the read leaves it alone.
        bool flag = *std::get<int*>(binding.member) != 0;
        result = LoadTaskVar(*task_, key.c_str(), flag);
        *std::get<int*>(binding.member) = flag;
    } else {
        result = LoadTaskVar(*task_, key.c_str(), *std::get<int*>(binding.member));
    }
    if (FAILED(result)) unread_keys_.insert(key);
    return result;
}

void CConvOpDlg::OnOK() {
    const bool is_shown = Exists();
    // Validate runs first, and if either step fails nothing is written.
    validation_failed_ = is_shown && !(Validate() && UpdateData());
    if (validation_failed_) return;

    OptionBindings bindings;
    // Described again after the controls were read, so that values derived from other options are
    // up to date.
    DescribeOptions(bindings, false);
    for (const auto& [key, binding] : bindings) {
        // What could not be read, or not converted, may well be sound, and nobody has seen the default that would
        // replace it.
        if (!is_shown && (unread_keys_.contains(key) || refused_keys_.contains(key))) continue;
        const com::Variant value = std::visit([](const auto* member) { return com::Variant(*member); }, binding.member);
        // The conversion gives the variable its declared type: an int 1 bound as VT_BOOL is stored
        // as a VARIANT_BOOL, not as a number.
        SetTaskVar(task_.Get(), key.c_str(), com::ChangeType(value, binding.type));
    }
}
