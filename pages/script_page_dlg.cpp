#include "pages/script_page_dlg.h"

#include <limits>

#include "common/placeholders.h"
#include "common/state_icons.h"
#include "common/texts.h"
#include "pages/installed_versions.h"
#include "pages/placeholder_menu.h"
#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"
#include "resources/module_ids.h"
#include "resources/pages_ids.h"

namespace {

constexpr UINT kTemplateCodePage = 1252;
constexpr int kScriptIcon = 442;
constexpr int kDefaultVersion = 0;

constexpr TextId kUseDefault{1, L"<Use default>"};
constexpr TextId kRestartDialog{
    124, L"You must restart the task property dialog box in order to see the new user interface."};
constexpr TextId kDiscardChanges{127, L"Are you sure you want to discard any changes you have made to the script?"};
constexpr TextId kReset{128, L"Reset"};

constexpr std::pair<TaskType, TextId> kTypes[] = {
    {TaskType::Convert, {89, L"File Conversion"}},
    {TaskType::Print, {90, L"Printing"}},
    {TaskType::ExecuteScript, {91, L"General"}},
};

constexpr PlaceholderItem kInsertable[] = {
    {placeholders::kFileName, texts::kSourceFileName},
    {placeholders::kExtension, texts::kSourceFileExtension},
    {placeholders::kConfiguration, texts::kConfigurationName},
    {placeholders::kPath, texts::kSourceFolderPath},
    {placeholders::kVaultPath, texts::kVaultRootFolderPath},
    {placeholders::kTaskInstanceGuid, {88, L"Task Instance GUID"}},
    {placeholders::kFilePath, {160, L"Source File Path"}},
};

std::wstring TemplateOf(int type) {
    switch (static_cast<TaskType>(type)) {
        case TaskType::Convert:
            return LoadScriptTemplate(IDR_CONVERT_MACRO);
        case TaskType::Print:
            return LoadScriptTemplate(IDR_PRINT_MACRO);
        default:
            return LoadScriptTemplate(IDR_EMPTY_MACRO);
    }
}

// The editor has its own way to end a line, so a template that has been through it is no longer the same text.
bool IsSameScript(std::wstring left, std::wstring right) {
    std::erase(left, L'\r');
    std::erase(right, L'\r');
    return left == right;
}

std::wstring NoTemplate(const wchar_t* reason) {
    ui::ShowMessage(nullptr, reason);
    return {};
}

}  // namespace

std::wstring LoadScriptTemplate(int resource_id) {
    const HMODULE module = base::ThisModule();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resource_id), L"Script");
    if (!resource) return NoTemplate(L"Could not find Script resource!");
    const DWORD size = SizeofResource(module, resource);
    if (size == 0) return NoTemplate(L"Error getting size of Script resource.");
    const HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded) return NoTemplate(L"Error loading Script resource.");
    const auto bytes = static_cast<const char*>(LockResource(loaded));
    if (!bytes) return NoTemplate(L"Error locking Script resource.");
    return base::Widen({bytes, size}, kTemplateCodePage) + L'\n';
}

void EditAdvancedScripting(IArxTaskSetup& setup, TaskType task_type, HWND parent) {
    CScriptPageDlg form(CScriptPageDlg::Face::Form, task_type, parent);
    com::Check(form.Load(setup));
    if (form.DoModal() == IDOK) com::Check(form.Save(setup));
}

CScriptPageDlg::CScriptPageDlg(Face face, TaskType task_type, HWND parent)
    : LocalizedDialog(face == Face::Page ? IDD_SCRIPT_PAGE : IDD_SCRIPT_FORM, L"ScriptPageDlg", parent),
      face_(face),
      type_(static_cast<int>(task_type)) {
    OnClick(IDC_SCRIPT_INSERT, &CScriptPageDlg::OnInsertMacro);
    if (face == Face::Page) {
        OnCommand(IDC_SCRIPT_TYPE, CBN_SELCHANGE, &CScriptPageDlg::OnTypeChanged);
    } else {
        OnClick(IDC_SCRIPT_RESET, &CScriptPageDlg::OnReset);
        OnCommand(IDC_SCRIPT_TEXT, EN_CHANGE, &CScriptPageDlg::OnScriptChanged);
        AfterMessage(WM_SIZE, [this] {
            if (size_grip_.Exists()) size_grip_.MoveToCorner();
        });
    }
}

HRESULT CScriptPageDlg::Load(IArxTaskSetup& setup) {
    TaskVarSequence variables(setup);
    variables.Load(vars::kScript, script_).Load(vars::kKorvaneVersion, version_year_).Load(vars::kType, type_);
    return FAILED(variables.Result()) ? variables.Result() : S_OK;
}

HRESULT CScriptPageDlg::Save(IArxTaskSetup& setup) {
    if (face_ == Face::Page) UpdateFromControls();
    TaskVarSequence variables(setup);
    return variables.Save(vars::kScript, script_)
        .Save(vars::kKorvaneVersion, version_year_)
        .Save(vars::kType, type_)
        .Result();
}

void CScriptPageDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Bind(IDC_SCRIPT_TEXT, editor_);
    exchange.Bind(IDC_SCRIPT_VERSION, version_combo_);
    exchange.Bind(IDC_SCRIPT_TYPE, type_combo_);
}

void CScriptPageDlg::OnInitDialog() {
    AnchorControl(IDC_SCRIPT_TEXT, kAnchorAll);
    AnchorControls({IDC_SCRIPT_RESET, IDC_SCRIPT_INSERT, IDC_SCRIPT_VERSION_LABEL, IDC_SCRIPT_VERSION,
                    IDC_SCRIPT_TYPE_LABEL, IDC_SCRIPT_TYPE, IDOK, IDCANCEL, IDC_HELP_BUTTON},
                   kAnchorRight | kAnchorBottom);
    SetMinimumSize(ui::Width(ScreenRect()) * 2 / 3, ui::Height(ScreenRect()) / 2);

    const std::wstring original = TemplateOf(type_);
    if (script_.empty()) script_ = original;
    editor_.SetLimit(std::numeric_limits<int>::max() - 1);
    editor_.SetText(script_);
    editor_.ReportChanges();
    EnableControl(IDC_SCRIPT_RESET, !IsSameScript(script_, original));

    FillTypeCombo();
    FillVersionCombo();

    icon_ = GetStateIconById(kScriptIcon);
    SetIcon(icon_.Get(), ICON_SMALL);
    SetIcon(icon_.Get(), ICON_BIG);
    // Left to the dialog, the focus would select the whole script, and the first key would wipe it.
    if (face_ == Face::Form) {
        size_grip_.Create(*this, IDC_SIZE_GRIP);
        SetFocus(editor_.Handle());
    }
}

void CScriptPageDlg::OnOK() {
    OnTypeChanged();
    UpdateFromControls();
    End(IDOK);
}

void CScriptPageDlg::FillTypeCombo() const {
    for (const auto& [type, label] : kTypes) type_combo_.Add(Translate(label), static_cast<LPARAM>(type));
    type_combo_.SelectData(type_);
}

void CScriptPageDlg::FillVersionCombo() const {
    for (const int year : InstalledKorvaneYears()) version_combo_.Add(base::Format(L"KORVANE %d", year), year);
    version_combo_.Add(Translate(kUseDefault), kDefaultVersion);
    if (!version_combo_.SelectData(version_year_)) version_combo_.SelectData(kDefaultVersion);
}

int CScriptPageDlg::SelectedType() const {
    return static_cast<int>(type_combo_.SelectedData().value_or(type_));
}

void CScriptPageDlg::OnTypeChanged() const {
    if (SelectedType() == type_) return;
    editor_.SetText(TemplateOf(SelectedType()));
    ShowMessage(Translate(kRestartDialog), MB_ICONINFORMATION);
}

void CScriptPageDlg::OnReset() {
    if (ui::ShowMessage(Handle(), Translate(kDiscardChanges), Translate(kReset), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    editor_.SetText(TemplateOf(SelectedType()));
    SetFocus(editor_.Handle());
    EnableControl(IDC_SCRIPT_RESET, false);
}

void CScriptPageDlg::OnScriptChanged() {
    EnableControl(IDC_SCRIPT_RESET, true);
}

void CScriptPageDlg::OnInsertMacro() const {
    InsertPlaceholderFromMenu(kInsertable, Item(IDC_SCRIPT_INSERT), editor_);
}

void CScriptPageDlg::UpdateFromControls() {
    RequireWindow();
    script_ = editor_.Text();
    version_year_ = static_cast<int>(version_combo_.SelectedData().value_or(version_year_));
    type_ = SelectedType();
}
