/*
 * Edits a list of lines that each pair a destination variable with the source of its value, and
 * carries that list between a task's stored text and the dialog. Row n of the list view shows
 * element n of lines_, so both must change together. The combo and text handlers go through
 * ChangeSelectedLine, which alters the selected line and redraws its row; ShowSelectedLine goes
 * the other way and fills the controls. OnInitDialog has to run before Load, which drops lines
 * whose variables are not yet in variable_ids_.
 */
#include "convert/file_card_page_dlg.h"

#include <algorithm>

#include "common/task_vars.h"
#include "common/texts.h"
#include "engine/vault_access.h"
#include "resources/convert_ids.h"

namespace {

using enum FileCardSourceType;

// Taken off the list's width before it is halved: 410 pixels give two columns of 200.
constexpr int kColumnSlack = 10;
constexpr int kFolderIcon = 122;
// Used as column indexes, so the order must match the AddColumn calls in OnInitDialog.
enum Column { kSourceColumn, kDestinationColumn };

constexpr TextId kDestinationTitle{79, L"Destination Variable"};
constexpr TextId kSourceTitle{80, L"Source"};
constexpr TextId kCardLine{283, L"a line of a destination variable, a source type and a value, each after a \";\""};

// An entry's index in kSources is also its position in the source combo, and ShowSelectedLine
// counts on that.
struct Source {
    FileCardSourceType type;
    TextId label;
    const wchar_t* image;  // Null for the folder, which has a number instead.
};

// The vault's variables follow these in the list of sources.
constexpr Source kSources[] = {
    {SourcePath, texts::kSourceFileName, L"PNG_FILE"},
    {SourceFolder, {81, L"Source File Path"}, nullptr},
    {Configuration, {82, L"Source Configuration"}, L"PNG_CONFIG_SELECTED"},
    {Revision, {83, L"Source Revision Number"}, L"PNG_CHECK_MARK"},
    {Version, {84, L"Source Version Number"}, L"PNG_VERSION_NUMBER"},
    {WorkflowState, {85, L"Source Workflow State"}, L"PNG_WORKFLOW"},
    {ConversionTime, {86, L"Conversion Date and Time"}, L"PNG_DATE_TIME"},
    {FreeText, {87, L"Free Text"}, L"PNG_FILE_MODIFIED"},
};

// For other types the value means nothing: Load clears it and SourceText shows the type's label
// instead.
bool HasValue(FileCardSourceType type) {
    return type == FreeText || type == SourceVariable;
}

std::wstring SourceText(const FileCardLine& line) {
    if (HasValue(line.source_type)) return line.value;
    const auto source = std::ranges::find(kSources, line.source_type, &Source::type);
    return source != std::end(kSources) ? Translate(source->label) : L"";
}

}  // namespace

CFileCardPageDlg::CFileCardPageDlg(IArxVault& vault)
    : LocalizedDialog(IDD_FILE_CARD, L"FileCardPageDlg"), vault_(&vault) {
    OnClick(IDC_CARD_ADD, &CFileCardPageDlg::OnAdd);
    OnClick(IDC_CARD_REMOVE, &CFileCardPageDlg::OnRemove);
    // The notification comes for other item changes too. The XOR leaves only the bits that
    // flipped, so a row that merely gains the focus is ignored.
    OnNotify(IDC_CARD_LIST, LVN_ITEMCHANGED, [this](const NMLISTVIEW& change) {
        if ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) ShowSelectedLine();
    });
    OnCommand(IDC_CARD_SOURCE, CBN_SELCHANGE, &CFileCardPageDlg::OnSourceChosen);
    OnCommand(IDC_CARD_DESTINATION, CBN_SELCHANGE, [this] {
        ChangeSelectedLine([this](FileCardLine& line) { line.destination = destinations_.SelectedText(); });
    });
    // Setting the text from ShowSelectedLine can raise EN_CHANGE as well. The type test keeps that
    // from overwriting a value that is a variable's name.
    OnCommand(IDC_CARD_TEXT, EN_CHANGE, [this] {
        ChangeSelectedLine([this](FileCardLine& line) {
            if (line.source_type == FreeText) line.value = ItemText(IDC_CARD_TEXT);
        });
    });
}

CFileCardPageDlg::~CFileCardPageDlg() {
    com::Attempt(CDPIHelper::deleteInstance);
}

void CFileCardPageDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Bind(IDC_CARD_LIST, list_);
    exchange.Bind(IDC_CARD_DESTINATION, destinations_);
    exchange.Bind(IDC_CARD_SOURCE, sources_);
}

void CFileCardPageDlg::OnInitDialog() {
    // Images come first, because the list and both combos take the image list and ImageOf finds
    // nothing until the map is filled.
    LoadImages();
    list_.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    list_.SetImageList(images_.Get());
    const int width = (ui::Width(list_.Rect()) - kColumnSlack) / 2;
    list_.AddColumn(Translate(kSourceTitle), width);
    list_.AddColumn(Translate(kDestinationTitle), width);

    // Without a variable manager the map stays empty and the flag false, so Save leaves the stored
    // lines alone.
    if (const auto manager = com::TryAs<IArxVariableManager>(vault_)) {
        for (const auto& [id, name] : ListCardVariables(*manager)) variable_ids_[name] = id;
        knows_variables_ = true;
    }
    FillCombos();
    // OnAdd takes the first variable of the map, so there must be one.
    EnableControl(IDC_CARD_ADD, !variable_ids_.empty());
    ShowSelectedLine();
}

void CFileCardPageDlg::LoadImages() {
    images_.CreateForLists();
    for (const Source& source : kSources) {
        const ui::Icon icon = source.image ? GetStateIcon(source.image) : GetStateIconById(kFolderIcon);
        image_of_type_[source.type] = images_.Add(icon.Get());
    }
    // SourceVariable has no entry in kSources; one icon serves all variables.
    image_of_type_[SourceVariable] = images_.AddStateIcon(L"PNG_ALL_CARD");
}

// With the 8 fixed sources first, the variable at map position 2 stands at 2 among the
// destinations and at 10 among the sources.
void CFileCardPageDlg::FillCombos() const {
    for (const Source& source : kSources) {
        sources_.Add(Translate(source.label), static_cast<LPARAM>(source.type), ImageOf(source.type));
    }
    for (const ui::ComboBoxEx* combo : {&destinations_, &sources_}) {
        combo->SetImageList(images_.Get());
        for (const auto& [name, id] : variable_ids_) {
            combo->Add(name, static_cast<LPARAM>(SourceVariable), ImageOf(SourceVariable));
        }
    }
}

int CFileCardPageDlg::ImageOf(FileCardSourceType type) const {
    const auto image = image_of_type_.find(type);
    return image != image_of_type_.end() ? image->second : ui::kNoImage;
}

// By the exact name: one variable's name may be the beginning of another's, or a label's.
int CFileCardPageDlg::VariablePosition(const std::wstring& name) const {
    // A name that is not in the map gives the map's size, one past the last variable.
    return static_cast<int>(std::distance(variable_ids_.begin(), variable_ids_.find(name)));
}

// Appends to lines_, so a second call would add the stored lines again. Returns the result of
// reading the text, whatever became of the single lines.
HRESULT CFileCardPageDlg::Load(IArxTaskSetup& setup) {
    std::wstring text;
    const HRESULT result = LoadTaskVar(setup, vars::kFileCardData, text);
    std::vector<std::wstring> unreadable;
    for (FileCardLine& line : ReadFileCardData(text, &unreadable)) {
        if (!HasValue(line.source_type)) line.value.clear();
        // Only a variable source needs a lookup; fixed sources exist in every vault.
        const bool has_source = line.source_type != SourceVariable || variable_ids_.contains(line.value);
        if (has_source && variable_ids_.contains(line.destination)) AddLine(std::move(line));
    }
    for (const std::wstring& line : unreadable) {
        RefusedSettings::Note(
            {vars::kFileCardData, Translate(texts::kFileCard), L"\"" + line + L"\"", Translate(kCardLine)});
    }
    return result;
}

HRESULT CFileCardPageDlg::Save(IArxTaskSetup& setup) const {
    // The list is then empty only because no stored line could be checked.
    if (!knows_variables_) return S_FALSE;
    for (const FileCardLine& line : lines_) {
        RegisterVariable(setup, line.destination);
        if (line.source_type == SourceVariable) RegisterVariable(setup, line.value);
    }
    return SaveTaskVar(setup, vars::kFileCardData, WriteFileCardData(lines_));
}

// Throws std::out_of_range for a name that is not in the map. The variable is added, with an empty
// value, only when the query answers S_FALSE.
void CFileCardPageDlg::RegisterVariable(IArxTaskSetup& setup, const std::wstring& name) const {
    const long id = variable_ids_.at(name);
    if (setup.QueryVariableById(id) == S_FALSE) setup.AddVariableById(id, com::Bstr(L""));
}

// The line goes in before the row, since ShowLine reads lines_ at the new row's index.
void CFileCardPageDlg::AddLine(FileCardLine line) {
    lines_.push_back(std::move(line));
    ShowLine(list_.AddRow(L""));
}

void CFileCardPageDlg::ShowLine(int row) const {
    const FileCardLine& line = lines_.at(row);
    list_.SetCellText(row, kSourceColumn, SourceText(line));
    list_.SetCellImage(row, kSourceColumn, ImageOf(line.source_type));
    list_.SetCellText(row, kDestinationColumn, line.destination);
    list_.SetCellImage(row, kDestinationColumn, ImageOf(SourceVariable));
}

void CFileCardPageDlg::ShowSelectedLine() {
    const int row = list_.Selection();
    // With no selection a default line stands in. It is a copy, so handlers set off by the calls
    // below cannot change it halfway.
    const FileCardLine line = row >= 0 ? lines_.at(row) : FileCardLine{};
    EnableControls({IDC_CARD_REMOVE, IDC_CARD_SOURCE, IDC_CARD_DESTINATION}, row >= 0);
    EnableControl(IDC_CARD_TEXT, line.source_type == FreeText);

    destinations_.Select(row >= 0 ? VariablePosition(line.destination) : -1);
    // Variables are selected by position because their items all carry the same data; a fixed
    // source is found by its type.
    sources_.Select(line.source_type == SourceVariable
                        ? static_cast<int>(std::size(kSources)) + VariablePosition(line.value)
                        : sources_.FindData(static_cast<LPARAM>(line.source_type)));
    SetItemText(IDC_CARD_TEXT, line.source_type == FreeText ? line.value : L"");
}

void CFileCardPageDlg::ChangeSelectedLine(const auto& change) {
    const int row = list_.Selection();
    if (row < 0) return;
    change(lines_.at(row));
    ShowLine(row);
}

void CFileCardPageDlg::OnAdd() {
    AddLine({variable_ids_.begin()->first, FreeText});
    list_.SelectOnly(list_.Count() - 1);
    FocusItem(IDC_CARD_DESTINATION);
}

// The focus leaves the button first, because clearing the selection disables it and a disabled
// window gets no keyboard input.
void CFileCardPageDlg::OnRemove() {
    const int row = list_.Selection();
    if (row < 0) return;
    FocusItem(IDC_CARD_LIST);
    // Clearing the selection before the erase keeps a selection notice from reading lines_ while
    // it and the list differ in length.
    list_.SelectOnly(-1);
    lines_.erase(lines_.begin() + row);
    list_.DeleteRow(row);
    // Removing row 2 of 3 selects row 1; removing the only row gives min(0, -1), which selects
    // nothing.
    list_.SelectOnly(std::min(row, list_.Count() - 1));
}

void CFileCardPageDlg::OnSourceChosen() {
    const auto type = static_cast<FileCardSourceType>(sources_.SelectedData().value_or(0));
    ChangeSelectedLine([&](FileCardLine& line) {
        // Choosing Free Text again would otherwise wipe the text already typed.
        if (type == FreeText && line.source_type == FreeText) return;
        line.source_type = type;
        line.value = type == SourceVariable ? sources_.SelectedText() : L"";
    });
    // The selected row is the same, so no notification refreshes the text box for the new type.
    ShowSelectedLine();
}
