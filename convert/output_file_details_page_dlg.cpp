/*
 * Edits where a Convert task writes its output files and its error log, carrying those settings
 * between the task's variables and the controls. OnInitDialog reads the vault's card variable
 * names once; they extend the editors' menus and later let Save work out which variables the two
 * paths use. A change in either editor comes back through OnTokenEditChanged, which rewrites that
 * editor's example line. The examples take their extension from the conversion settings page, so
 * they are also rebuilt when this page is shown.
 */
#include "convert/output_file_details_page_dlg.h"

#include "common/task_vars.h"
#include "common/vault_paths.h"
#include "convert/conversion_settings_page_dlg.h"
#include "pages/error_log_folder.h"
#include "pages/script_page_dlg.h"
#include "resources/convert_ids.h"

namespace {

// Starting value of the first path only; the second path starts empty.
constexpr wchar_t kDefaultPath[] = L"<Path>\\<Filename>_<Extension>_<Configuration>";

constexpr TextId kSelectFolder{6, L"Select a folder:"};

}  // namespace

COutputFileDetailsPageDlg::COutputFileDetailsPageDlg(IArxVault& vault, IArxTaskSetup& setup,
                                                     const CConversionSettingsPageDlg& conversion_settings)
    : LocalizedDialog(IDD_OUTPUT_DETAILS, L"OutputFileDetailsPageDlg"),
      vault_(&vault),
      setup_(&setup),
      conversion_settings_(conversion_settings) {
    OnClick(IDC_OUTPUT_PATH_MENU, [this] { path_.ShowMenu(IDC_OUTPUT_PATH_MENU); });
    OnClick(IDC_OUTPUT_SECOND_PATH_MENU, [this] { second_path_.ShowMenu(IDC_OUTPUT_SECOND_PATH_MENU); });
    OnClick(IDC_OUTPUT_BROWSE, &COutputFileDetailsPageDlg::OnBrowse);
    OnClick(IDC_OUTPUT_SCRIPTING, [this] { EditAdvancedScripting(*setup_, TaskType::Convert, Handle()); });
    // The format can change on the other page while this one is hidden, and no editor callback
    // reports that. A zero wparam means that the window is being hidden.
    AfterMessage(WM_SHOWWINDOW, [this](const ui::Message& shown) {
        if (shown.wparam) ShowExamples();
    });
}

void COutputFileDetailsPageDlg::DoDataExchange(ui::DataExchange& exchange) {
    path_.BindControl(exchange, IDC_OUTPUT_PATH);
    second_path_.BindControl(exchange, IDC_OUTPUT_SECOND_PATH);
}

void COutputFileDetailsPageDlg::OnInitDialog() {
    // A failure here does not stop the page: the list stays empty, the editors get no variable
    // entries, and Save leaves the stored list of used variables alone.
    knows_variables_ = SUCCEEDED(com::Attempt([this] { variable_names_ = CardVariableNames(*vault_); }));
    for (TokenEdit* const editor : {&path_, &second_path_}) {
        AddBuiltInPathPatterns(*editor);
        AddVariablePatterns(*editor, variable_names_);
        editor->SetCallback(this);
    }
}

// One callback serves both editors, so the editor's address decides which example line is written.
void COutputFileDetailsPageDlg::OnTokenEditChanged(TokenEdit& editor) {
    SetItemText(&editor == &path_ ? IDC_OUTPUT_EXAMPLE : IDC_OUTPUT_SECOND_EXAMPLE,
                BuildPathExample(editor, *vault_, conversion_settings_.ExampleExtension()));
    NormalizeVaultPath(editor, vault_.Get());
}

HRESULT COutputFileDetailsPageDlg::Load(IArxTaskSetup& setup) {
    std::wstring log_folder = DefaultErrorLogFolder(setup), path = kDefaultPath, second_path;
    bool reference = false, replace = true, prompt = true;
    // The locals already hold the defaults when the chain runs, and the controls are filled from
    // them whatever the result is.
    const HRESULT result = TaskVarSequence(setup)
                               .Load(vars::kErrorLogPath, log_folder)
                               .Load(vars::kOutputPath, path)
                               .Load(vars::kOutputPath2, second_path)
                               .Load(vars::kRefToSource, reference)
                               .Load(vars::kReplaceOutput, replace)
                               .Load(vars::kPromptOutput, prompt)
                               .Result();

    SetItemText(IDC_OUTPUT_LOG_FOLDER, log_folder);
    path_.SetText(path);
    second_path_.SetText(second_path);
    SetChecked(IDC_OUTPUT_REFERENCE, reference);
    SetChecked(IDC_OUTPUT_REPLACE, replace);
    // Two buttons show one stored flag. Save reads only the replace button, so this one must be
    // its opposite.
    SetChecked(IDC_OUTPUT_NEW_VERSION, !replace);
    SetChecked(IDC_OUTPUT_ALLOW_PATH, prompt);
    return result;
}

HRESULT COutputFileDetailsPageDlg::Save(IArxTaskSetup& setup) {
    // The values below are read from the controls, so the page needs its window first.
    RequireWindow();
    const std::wstring path = path_.GetText(), second_path = second_path_.GetText();
    TaskVarSequence variables(setup);
    variables.Save(vars::kErrorLogPath, ItemText(IDC_OUTPUT_LOG_FOLDER))
        .Save(vars::kOutputPath, path)
        .Save(vars::kOutputPath2, second_path)
        .Save(vars::kRefToSource, IsChecked(IDC_OUTPUT_REFERENCE))
        .Save(vars::kReplaceOutput, IsChecked(IDC_OUTPUT_REPLACE))
        .Save(vars::kPromptOutput, IsChecked(IDC_OUTPUT_ALLOW_PATH));
    // Without the vault's names, the stored list is the better one.
    if (knows_variables_)
        variables.Save(vars::kUsedVariables, used_variables_.Update(variable_names_, path, second_path));
    return variables.Result();
}

// Runs the change handler by hand, so showing the page also normalizes both paths.
void COutputFileDetailsPageDlg::ShowExamples() {
    OnTokenEditChanged(path_);
    OnTokenEditChanged(second_path_);
}

void COutputFileDetailsPageDlg::OnBrowse() const {
    // When no folder comes back, the log folder keeps its text.
    if (const auto folder = PickVaultFolder(*vault_, Handle(), kSelectFolder))
        SetItemText(IDC_OUTPUT_LOG_FOLDER, *folder);
}
