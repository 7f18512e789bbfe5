#include "pages/localized_dialog.h"

#include <optional>

#include "common/error_text.h"
#include "common/texts.h"
#include "pages/rich_edit_border.h"
#include "platform/com/error.h"
#include "resources/pages_ids.h"

LocalizedDialog::LocalizedDialog(int template_id, const wchar_t* section, HWND parent, bool is_set_up_dialog)
    : Dialog(template_id, parent), section_(section), is_set_up_dialog_(is_set_up_dialog) {
    AfterMessage(WM_SIZE, [this] { UpdateAnchoredControls(); });
    AfterMessage(WM_DESTROY, [this] { Deinitialize(); });
    OnClick(IDC_HELP_BUTTON, [this] { ShowHelp(nullptr, section_, kStringFile, 0); });
}

void LocalizedDialog::ShowError(HRESULT error) {
    ShowMessage(ErrorText(error));
}

void LocalizedDialog::AnchorControls(std::initializer_list<int> ids, unsigned bits) {
    for (const int id : ids) AnchorControl(id, bits);
}

void LocalizedDialog::AddControls(int group, std::initializer_list<int> ids) {
    for (const int id : ids) AddControl(group, id);
}

void LocalizedDialog::EnableControls(std::initializer_list<int> ids, bool enable) {
    for (const int id : ids) EnableControl(id, enable);
}

void LocalizedDialog::ShowControls(std::initializer_list<int> ids, bool show) {
    for (const int id : ids) ShowControl(id, show);
}

void LocalizedDialog::RequireWindow() const {
    if (!Exists()) com::Throw(HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
}

void LocalizedDialog::SetMinimumSize(int width, int height) {
    AfterMessage(WM_GETMINMAXINFO, [width, height](const ui::Message& message) {
        reinterpret_cast<MINMAXINFO*>(message.lparam)->ptMinTrackSize = {width, height};
    });
}

void LocalizedDialog::OnCreated() {
    std::optional<StringFileScope> string_file;
    if (section_) string_file.emplace();
    LocaleWnd::Init(Handle(), section_, is_set_up_dialog_);
    UseStyledRichEditBorders(Handle());
}
