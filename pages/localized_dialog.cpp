#include "pages/localized_dialog.h"

#include <optional>

#include "common/error_text.h"
#include "common/texts.h"

LocalizedDialog::LocalizedDialog(int template_id, const wchar_t* section, HWND parent, bool is_set_up_dialog)
    : Dialog(template_id, parent), section_(section), is_set_up_dialog_(is_set_up_dialog) {
    AfterMessage(WM_SIZE, [this] { UpdateAnchoredControls(); });
    AfterMessage(WM_DESTROY, [this] { Deinitialize(); });
}

void LocalizedDialog::ShowError(HRESULT error) {
    ShowMessage(ErrorText(error));
}

void LocalizedDialog::OnCreated() {
    std::optional<StringFileScope> string_file;
    if (section_) string_file.emplace();
    LocaleWnd::Init(Handle(), section_, is_set_up_dialog_);
}
