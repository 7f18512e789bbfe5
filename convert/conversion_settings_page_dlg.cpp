/*
 * Shows and stores the conversion settings of a task, both when the task is set up and when it is
 * launched. Load fills the controls and works out which settings the user may change; the format,
 * those open settings and the kinds selected then decide which groups are visible. Each change of
 * format runs through OnFormatChanged, which passes it to the sheet and configuration pages and
 * arranges the groups again. Save writes the page's own values, those of the four tab pages and
 * the options of every format that has any. A shared set of reported formats keeps the same
 * unusable options from being announced twice.
 */
#include "convert/conversion_settings_page_dlg.h"

#include <algorithm>

#include "common/task_vars.h"
#include "common/vault_paths.h"
#include "convert/advanced_conv_op_dlg.h"
#include "convert/group_frame.h"
#include "engine/output_choices.h"
#include "platform/ui/message_box.h"
#include "resources/convert_ids.h"

namespace {

constexpr int k3dPdfIcon = 822;

constexpr TextId kConfigurations{55, L"Configurations"};
constexpr TextId kSheets{56, L"Sheets"};
constexpr TextId kNoViewsQuestion{186, L"Are you sure you don't want to specify view(s) to publish at this time?"};
constexpr TextId kFormatLabel{281, L"Output file format"};
constexpr TextId kAnyFormat{282, L"one of the formats of the list"};

// 3D PDF needs an image of its own because its extension, ".pdf", is also that of plain PDF. The
// prompt entry has no extension and gets no image.
int FormatImage(ConvFormatId id, const std::wstring& label) {
    if (id == ConvFormatId::Pdf3d) {
        // The shell's list never gives an image back, so it is added once for the process.
        static const int image = ui::AddShellImage(GetStateIconById(k3dPdfIcon).Get());
        return image;
    }
    const std::wstring extension = LabelExtension(label);
    return extension.empty() ? ui::kNoImage : ui::ShellFileImage(extension);
}

// Lets the open settings be joined with | into one mask.
unsigned OpenIf(bool is_open, ConversionSetting setting) {
    return is_open ? setting : 0u;
}

}  // namespace

CConversionSettingsPageDlg::CConversionSettingsPageDlg(IArxVault& vault, IArxTask& task, PageMode mode, HWND parent)
    : LocalizedDialog(IDD_CONVERSION, L"ConversionSettingsPageDlg", parent),
      vault_(&vault),
      task_(&task),
      mode_(mode),
      host_(parent),
      configurations_(mode),
      sheets_(mode),
      assembly_(vault, mode),
      part_(vault, mode),
      output_tabs_(IDC_CONVERSION_OUTPUT_TABS, {&configurations_, kConfigurations, L"PNG_CONFIG_SELECTED"},
                   {&sheets_, kSheets, L"PNG_SHEET"}),
      view_tabs_(IDC_CONVERSION_VIEW_TABS, {&assembly_, texts::kAssembly, L"PNG_ASSEMBLY"},
                 {&part_, texts::kPart, L"PNG_PART"}) {
    OnCommand(IDC_CONVERSION_FORMAT, CBN_SELCHANGE, &CConversionSettingsPageDlg::OnFormatChanged);
    OnClick(IDC_CONVERSION_OPTIONS, &CConversionSettingsPageDlg::OnConversionOptions);
    OnClick(IDC_CONVERSION_PATH_MENU, &CConversionSettingsPageDlg::OnPathVariablesMenu);
    OnNotify(IDC_CONVERSION_OUTPUT_TABS, TCN_SELCHANGE, &CConversionSettingsPageDlg::OnOutputTabChange);
    OnNotify(IDC_CONVERSION_VIEW_TABS, TCN_SELCHANGE, &CConversionSettingsPageDlg::OnViewTabChange);
    OnNotify(IDC_CONVERSION_VIEW_TABS, TCN_SELCHANGING, &CConversionSettingsPageDlg::OnViewTabChanging);
    OnMessage(kValidateMessage, &CConversionSettingsPageDlg::OnValidatePage);
    OnMessage(kFormatIndexMessage, &CConversionSettingsPageDlg::OnGetFormatIndex);
}

void CConversionSettingsPageDlg::DoDataExchange(ui::DataExchange& exchange) {
    output_path_.BindControl(exchange, IDC_CONVERSION_PATH);
    exchange.Bind(IDC_CONVERSION_FORMAT, format_list_);
}

void CConversionSettingsPageDlg::OnInitDialog() {
    FillFormatCombo();
    // Read once and kept: the path patterns need the names now, and SaveOutputPath needs them
    // again.
    variable_names_ = CardVariableNames(*vault_);
    AddBuiltInPathPatterns(output_path_);
    AddVariablePatterns(output_path_, variable_names_);
    output_path_.SetCallback(this);
    output_tabs_.Create(*this);
    view_tabs_.Create(*this);
    // Measures the template's positions, so it has to run before ArrangeGroups first moves
    // anything.
    FormGroups();
}

void CConversionSettingsPageDlg::OnTokenEditChanged(TokenEdit& editor) {
    SetItemText(IDC_CONVERSION_EXAMPLE, BuildPathExample(editor, *vault_, ExampleExtension()));
    NormalizeVaultPath(editor, vault_.Get());
}

void CConversionSettingsPageDlg::FillFormatCombo() const {
    format_list_.SetImageList(ui::ShellImages());
    for (const ConvFormat& format : kConvFormats) {
        // At launch a real format has to be chosen, so the prompt entry is left out.
        if (format.id != ConvFormatId::Prompt || mode_ == PageMode::SetUp) AddFormatItem(format);
    }
}

void CConversionSettingsPageDlg::AddFormatItem(const ConvFormat& format) const {
    const std::wstring label = Translate(format.label);
    // The id travels as item data, so Format() depends neither on the language of the label nor on
    // its position.
    format_list_.Add(label, static_cast<LPARAM>(format.id), FormatImage(format.id, label));
}

void CConversionSettingsPageDlg::FormGroups() {
    AddControls(kFormatGroup, {IDC_CONVERSION_FORMAT_LABEL, IDC_CONVERSION_FORMAT, IDC_CONVERSION_OPTIONS});
    AddControls(kPathGroup,
                {IDC_CONVERSION_PATH_LABEL, IDC_CONVERSION_PATH, IDC_CONVERSION_PATH_MENU, IDC_CONVERSION_EXAMPLE});
    AddControls(kTabGroup, {IDC_CONVERSION_OUTPUT_TABS, IDC_CONVERSION_VIEW_TABS});
    AddControls(kReferencesGroup, {IDC_CONVERSION_REFERENCES, IDC_CONVERSION_AS_BUILT, IDC_CONVERSION_LATEST,
                                   IDC_CONVERSION_ALLOW_REFERENCES});
    const auto top = [this](int id) { return GetControlRect(id).top; };
    // One entry more than there are groups: a group's height is the next top minus its own, and
    // the last entry is the height of the full page.
    template_tops_ = {top(IDC_CONVERSION_FORMAT_LABEL), top(IDC_CONVERSION_PATH_LABEL), top(IDC_CONVERSION_OUTPUT_TABS),
                      top(IDC_CONVERSION_REFERENCES), ClientRect().bottom};
    if (mode_ == PageMode::Launch) {
        // At launch the check box below the "latest" choice is hidden, so the frame is fitted to
        // end there and the page loses the same height.
        template_tops_.back() -= FitGroupFrame(*this, IDC_CONVERSION_REFERENCES, IDC_CONVERSION_LATEST);
    }
}

ConvFormatId CConversionSettingsPageDlg::Format() const {
    // Without a selection this is 0, which is Prompt.
    return static_cast<ConvFormatId>(format_list_.SelectedData().value_or(0));
}

std::wstring CConversionSettingsPageDlg::ExampleExtension() const {
    // The prompt entry names no extension, so the example borrows one.
    return Format() == ConvFormatId::Prompt ? L".pdf" : LabelExtension(format_list_.SelectedText());
}

HRESULT CConversionSettingsPageDlg::Load(IArxTask& task, unsigned kinds) {
    selection_kinds_ = kinds;
    const auto label = GetTaskText(&task, vars::kFileFormat);
    const int stored_format = label ? format_list_.Find(*label) : -1;
    // Without a match the first entry is selected. Selecting from code sends no CBN_SELCHANGE,
    // hence the direct call to OnFormatChanged at the end.
    format_list_.Select(std::max(stored_format, 0));
    // A task that has no label yet is not reported, just one whose label the list lacks.
    if (label && stored_format < 0) {
        RefusedSettings::Note(
            {vars::kFileFormat, Translate(kFormatLabel), L"\"" + *label + L"\"", Translate(kAnyFormat)});
    }
    // After the selection, as it looks at the options of the chosen format.
    if (mode_ == PageMode::SetUp) NoteUnusableOptions();

    // The launch list has no prompt entry, so a task that stores its label finds no match and the
    // format is left open to the user.
    open_settings_ = OpenIf(stored_format < 0, kFormatSetting) | LoadTabs(task);
    open_settings_ |= OpenIf(LoadReferences(task), kReferencesSetting);
    if (mode_ == PageMode::Launch) {
        // A task without the variable counts as one that prompts for the path.
        open_settings_ |= OpenIf(GetTaskBool(&task, vars::kPromptOutput).value_or(true), kPathSetting);
        output_path_.SetText(GetTaskText(&task, vars::kOutputPath).value_or(L""));
    }
    // Last, because the launch layout depends on the open settings and the selection kinds set
    // above.
    OnFormatChanged();
    return S_OK;
}

// So that the set-up names them with the other settings that it cannot take, and OK saves their defaults without
// another message.
void CConversionSettingsPageDlg::NoteUnusableOptions() {
    for (const ConvFormatId format : FormatsWithOwnOptions()) {
        // The list from FormatsWithOwnOptions has Dwg but not Dxf, so a chosen DXF is matched
        // through the dialog they share.
        if (!ShareOptions(format, Format())) continue;
        CAdvancedConvOpDlg(*task_, format, format_list_.SelectedText(), *vault_, Handle()).NoteUnusableOptions();
        options_reported_.insert(static_cast<int>(format));
    }
}

// Returns the tabs' settings that are open to the user.
unsigned CConversionSettingsPageDlg::LoadTabs(IArxTask& task) {
    // The pages have to be loaded before they can say what the user may change.
    sheets_.Load(task);
    configurations_.Load(task);
    assembly_.Load(task);
    part_.Load(task);
    return OpenIf(configurations_.CanUserChangeOutput(), kConfigurationsSetting) |
           OpenIf(configurations_.CanUserChangeFileMode(), kConfigurationFilesSetting) |
           OpenIf(sheets_.CanUserChangeOutput(), kSheetsSetting) |
           OpenIf(sheets_.CanUserChangeFileMode(), kSheetFilesSetting) |
           OpenIf(assembly_.CanUserChange(), kAssemblyViewsSetting) | OpenIf(part_.CanUserChange(), kPartViewsSetting);
}

// Returns whether the setting is open to the user.
bool CConversionSettingsPageDlg::LoadReferences(IArxTask& task) const {
    const long references = GetTaskIntOrDefault(&task, vars::kSourceRefs);
    // One bit drives both radio buttons: "latest" is the absence of "as built".
    SetChecked(IDC_CONVERSION_AS_BUILT, references & kReferencesAsBuilt);
    SetChecked(IDC_CONVERSION_LATEST, !(references & kReferencesAsBuilt));
    SetChecked(IDC_CONVERSION_ALLOW_REFERENCES, references & kUserMayChangeReferences);
    return references & kUserMayChangeReferences;
}

HRESULT CConversionSettingsPageDlg::Save(IArxTask& task) {
    RequireWindow();
    // The macro reads the options of whichever format is chosen in the end. Only the chosen one's are worth a message,
    // and only once: those of the format that the set-up opened with were named as it opened.
    for (const ConvFormatId format : FormatsWithOwnOptions()) {
        const bool is_chosen = ShareOptions(format, Format());
        // The insertion both asks and records. If the set-up opened with DWG, that entry is
        // already there and the report is Noted. After a switch to STEP whose options were never
        // opened, the insertion succeeds and the message is shown; saving again then gives Noted.
        // For formats not chosen, nothing is inserted.
        const OptionReport report = !is_chosen                                                  ? OptionReport::None
                                    : options_reported_.insert(static_cast<int>(format)).second ? OptionReport::Shown
                                                                                                : OptionReport::Noted;
        // The label is that of the chosen format, so a message says DXF even though the row is
        // Dwg's. An empty one makes the dialog fall back on the format list.
        CAdvancedConvOpDlg(*task_, format, is_chosen ? format_list_.SelectedText() : L"", *vault_, Handle())
            .SaveOptionsSilently(report);
    }
    // The label itself is stored, and Load finds the entry again by this text.
    SetTaskVar(&task, vars::kFileFormat, format_list_.SelectedText());
    SetTaskVar(&task, vars::kSourceRefs,
               (IsChecked(IDC_CONVERSION_AS_BUILT) ? kReferencesAsBuilt : kReferencesLatest) |
                   (IsChecked(IDC_CONVERSION_ALLOW_REFERENCES) ? kUserMayChangeReferences : 0));
    // The set-up neither loads nor saves the path here.
    if (mode_ == PageMode::Launch) SaveOutputPath(task);
    sheets_.Save(task);
    configurations_.Save(task);
    assembly_.Save(task);
    part_.Save(task);
    return S_OK;
}

void CConversionSettingsPageDlg::SaveOutputPath(IArxTask& task) {
    const std::wstring path = output_path_.GetText();
    SetTaskVar(&task, vars::kOutputPath, path);
    // This page edits the first path only, but the list of used variables has to cover the second
    // one as well.
    const std::wstring second_path = GetTaskText(&task, vars::kOutputPath2).value_or(L"");
    SetTaskVar(&task, vars::kUsedVariables, used_variables_.Update(variable_names_, path, second_path));
}

bool CConversionSettingsPageDlg::IsPromptNeeded() const {
    return LaunchNeedsPrompt(Format(), open_settings_, selection_kinds_);
}

// Closes up over the groups that are not shown.
void CConversionSettingsPageDlg::ArrangeGroups(const PageContents& contents) {
    const bool has_tabs =
        contents.configurations_tab || contents.sheets_tab || contents.assembly_tab || contents.part_tab;
    // Indexed by group number, so the order has to match that of the group constants and of
    // template_tops_.
    const bool shown[kGroupCount] = {contents.format, contents.path, has_tabs, contents.references};
    int lift = 0;
    for (int group = 0; group < kGroupCount; ++group) {
        // Moves by the difference between the old lift and the new one, as the group may have been
        // moved before. A group lifted by 40 that now needs 100 moves by -60, which is up; back at
        // 0 it moves down by 100.
        MoveGroup(group, 0, std::exchange(lifted_[group], lift) - lift);
        // The tabs are left to the two Offer calls below, which decide on each tab by itself.
        if (group != kTabGroup) ShowGroup(group, shown[group]);
        // A hidden group adds its height to the lift of the groups after it, not to its own.
        if (!shown[group]) lift += template_tops_[group + 1] - template_tops_[group];
    }
    // After the loop, which would otherwise show the box at launch together with its group.
    ShowControl(IDC_CONVERSION_ALLOW_REFERENCES, mode_ == PageMode::SetUp);
    output_tabs_.Offer(contents.configurations_tab, contents.sheets_tab);
    view_tabs_.Offer(contents.assembly_tab, contents.part_tab);
    Resize(ui::Width(Rect()), template_tops_.back() - lift);
    Invalidate();
}

void CConversionSettingsPageDlg::OnFormatChanged() {
    const ConvFormatId format = Format();
    sheets_.SetFormat(format);
    configurations_.SetFormat(format);
    EnableControl(IDC_CONVERSION_OPTIONS, HasOptions(format));
    // The set-up layout depends on the format alone, and its host is not told of the change.
    if (mode_ == PageMode::SetUp) return ArrangeGroups(SetUpContents(format));

    ArrangeGroups(LaunchContents(format, open_settings_, selection_kinds_));
    // The example ends with the extension of the format, so it is rebuilt although the path is the
    // same.
    OnTokenEditChanged(output_path_);
    if (host_) SendMessageW(host_, kFormatChangedMessage, 0, 0);
}

void CConversionSettingsPageDlg::OnConversionOptions() const {
    for (const ConvFormatId format : FormatsWithOwnOptions()) {
        // The dialog names unusable options itself when it opens, so they are marked before that
        // and Save does not name them again.
        if (ShareOptions(format, Format())) options_reported_.insert(static_cast<int>(format));
    }
    // The button is enabled only for formats that have options, which the dialog requires.
    CAdvancedConvOpDlg(*task_, Format(), format_list_.SelectedText(), *vault_, Handle()).DoModal();
}

void CConversionSettingsPageDlg::OnPathVariablesMenu() {
    output_path_.ShowMenu(IDC_CONVERSION_PATH_MENU);
}

// Each also hides the page of the tab that is left.
void CConversionSettingsPageDlg::OnOutputTabChange() {
    output_tabs_.OnTabChange();
}

void CConversionSettingsPageDlg::OnViewTabChange() {
    view_tabs_.OnTabChange();
}

// True when the user wants to stay on the view tab.
bool CConversionSettingsPageDlg::OnViewTabChanging() const {
    // Tab 0 is the assembly page, by the order given in the constructor.
    const bool views_missing = view_tabs_.Current() == 0 ? assembly_.ViewsMissing() : part_.ViewsMissing();
    // The question appears only if views are missing. Any answer but Yes returns true, which for
    // TCN_SELCHANGING refuses the change of tab.
    return views_missing && ui::ShowMessage(Handle(), Translate(kNoViewsQuestion), Translate(texts::kAdministration),
                                            MB_YESNO | MB_ICONQUESTION) != IDYES;
}

// As if the view tab were left, whether or not its format is the chosen one.
bool CConversionSettingsPageDlg::OnValidatePage() const {
    return OnViewTabChanging();
}

int CConversionSettingsPageDlg::OnGetFormatIndex() const {
    // A position in the list, not a ConvFormatId: the launch list lacks the prompt entry, so the
    // two differ there.
    return format_list_.Selection();
}
