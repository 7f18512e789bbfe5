#include "print/files_dlg.h"

#include "pages/error_log_folder.h"
#include "pages/script_page_dlg.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
#include "platform/com/get.h"

CFilesDlg::CFilesDlg(IArxVault& vault, IArxTaskSetup& setup)
    : LocalizedDialog(IDD_FILES, L"FilesDlg"),
      vault_(&vault),
      setup_(&setup),
      error_log_folder_(DefaultErrorLogFolder(setup)) {
    OnClick(IDC_FILES_BROWSE, &CFilesDlg::OnBrowse);
    OnClick(IDC_FILES_SCRIPTING, &CFilesDlg::OnAdvancedScripting);
}

void CFilesDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Check(IDC_FILES_SHOW_DIALOG, show_print_dialog_);
    exchange.Radio(IDC_FILES_SELECT_NONE, auto_selection_);
    exchange.Radio(IDC_FILES_AS_BUILT, reference_version_);
    exchange.Text(IDC_FILES_LOG_FOLDER, error_log_folder_);
}

HRESULT CFilesDlg::Load(IArxTaskSetup& setup) {
    const HRESULT result = TaskVarSequence(setup)
                               .Load(vars::kShowPrintDialog, show_print_dialog_)
                               .Load(vars::kAutoSelectReferences, auto_selection_)
                               .Load(vars::kReferenceVersionType, reference_version_)
                               .Load(vars::kErrorLogPath, error_log_folder_)
                               .Result();
    UpdateData(false);
    return result;
}

HRESULT CFilesDlg::Save(IArxTaskSetup& setup) const {
    return TaskVarSequence(setup)
        .Save(vars::kShowPrintDialog, show_print_dialog_)
        .Save(vars::kAutoSelectReferences, auto_selection_)
        .Save(vars::kReferenceVersionType, reference_version_)
        .Save(vars::kErrorLogPath, error_log_folder_)
        .Result();
}

void CFilesDlg::OnAdvancedScripting() const {
    EditAdvancedScripting(*setup_, TaskType::Print, Handle());
}

void CFilesDlg::OnBrowse() const {
    auto folder = PickVaultFolder(*vault_, Handle(), texts::kSelectFolder);
    if (!folder) return;
    const std::wstring root = com::Get(*vault_, &IArxVault::GetRootPath);
    // A folder in the vault, however the picker spells it, is below the root; one outside it keeps its whole path.
    if (const auto steps = base::StepsBelow(*folder, root)) *folder = L'\\' + *steps;
    SetItemText(IDC_FILES_LOG_FOLDER, base::WithTrailingBackslash(*folder));
}
