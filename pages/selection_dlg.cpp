#include "pages/selection_dlg.h"

#include "common/api/record_array.h"
#include "common/texts.h"
#include "engine/vault_access.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "resources/pages_ids.h"

namespace {

constexpr long kPickExistingFiles = 10;

constexpr TextId kSelectFiles{5, L"Select Files"};
constexpr TextId kSelectSomething{7, L"Please select at least one folder or file."};
constexpr TextId kTitle{161, L"Select Files and Folders for %s"};
constexpr TextId kNotInVault{247, L"These files were not added, as the vault does not hold them:"};
constexpr TextId kMoreNotInVault{248, L"%d more files were not added."};
constexpr size_t kNotInVaultNamed = 10;  // A message taller than the screen would hide its button.

struct FileFilter {
    TextId label;
    const wchar_t* extensions;
};

constexpr FileFilter kFilters[] = {
    {{145, L"Korvane Files"}, L"kvpasm kvpprt kvpdrw"},
    {texts::kPart, L"prt kvpprt"},
    {texts::kAssembly, L"asm kvpasm"},
    {{148, L"Drawing"}, L"drw kvpdrw"},
    {{149, L"DXF"}, L"dxf"},
    {{150, L"DWG"}, L"dwg"},
    {{151, L"Adobe Photoshop Files"}, L"psd"},
    {{152, L"Adobe Illustrator Files"}, L"ai"},
    {{153, L"Lib Feat Part"}, L"lfp kvplfp"},
    {{154, L"Template"}, L"prtdot asmdot drwdot"},
    {{155, L"Parasolid"}, L"x_t x_b xmt_txt xmt_bin"},
    {{156, L"IGES"}, L"igs iges"},
    {{157, L"STEP AP203/214"}, L"step stp"},
    {{158, L"ACIS"}, L"sat"},
    {{159, L"VDAFS"}, L"vda"},
    {{171, L"VRML"}, L"wrl"},
    {{172, L"STL"}, L"stl"},
    {{173, L"Brevane Graphics"}, L"cgr"},
    {{174, L"ProE Part"}, L"prt prt xpr"},
    {{175, L"ProE Assembly"}, L"asm asm xas"},
    {{176, L"UGII"}, L"prt"},
    {{177, L"Inventor Part"}, L"ipt"},
    {{178, L"Inventor Assembly"}, L"iam"},
    {{179, L"Solid Edge Part"}, L"par psm"},
    {{180, L"Solid Edge Assembly"}, L"asm"},
    {{181, L"CADKEY"}, L"prt ckd"},
    {{182, L"IDF"}, L"emn brd bdf idb"},
    {{183, L"Rhino"}, L"3dm"},
    {{184, L"All files"}, L"*"},
};

std::wstring FilterText() {
    std::wstring text;
    for (const FileFilter& filter : kFilters) {
        const auto extensions = base::Split(filter.extensions, L" ");
        text += base::Format(L"%s (*.%s)|*.%s|", Translate(filter.label), base::Join(extensions, L";*."),
                             base::Join(extensions, L"; *."));
    }
    return text + L'|';
}

// However the path is spelt. A path outside the vault shows whole.
std::wstring BelowRoot(const std::wstring& path, const std::wstring& root) {
    const auto steps = root.empty() ? std::nullopt : base::StepsBelow(path, root);
    return steps ? L'\\' + *steps : path;
}

}  // namespace

CSelectionDlg::CSelectionDlg(IArxVault& vault, std::wstring task_name, HWND parent)
    : LocalizedDialog(IDD_SELECTION, L"SelectionDlg", parent), vault_(&vault), task_name_(std::move(task_name)) {
    OnClick(IDC_SELECTION_ADD_FILES, &CSelectionDlg::OnAddFiles);
    OnClick(IDC_SELECTION_ADD_FOLDER, &CSelectionDlg::OnAddFolder);
    OnClick(IDC_SELECTION_REMOVE, &CSelectionDlg::OnRemove);
    OnNotify(IDC_SELECTION_LIST, LVN_ITEMCHANGED, &CSelectionDlg::OnItemChanged);
    OnNotify(IDC_SELECTION_LIST, LVN_KEYDOWN, &CSelectionDlg::OnListKeyDown);
}

void CSelectionDlg::GetSelection(SAFEARRAY*& items) const {
    auto records = RecordArray<CommandDataItem>::Create(entries_.size());
    CommandDataItem* record = records.begin();
    for (const auto& [key, entry] : entries_) {
        *record++ = {.document_id = entry.object_id,
                     .folder_id = entry.folder_id,
                     .path = com::NewBstr(entry.path),
                     .kind = entry.kind,
                     .version = entry.version};
    }
    records.ReplaceInto(items);
}

void CSelectionDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Bind(IDC_SELECTION_LIST, list_);
}

void CSelectionDlg::OnInitDialog() {
    list_.SetImageList(ui::ShellImages());
    // Without the root the rows show whole paths.
    com::Attempt([&] { vault_root_ = com::Get(*vault_, &IArxVault::GetRootPath); });
    if (!task_name_.empty()) SetText(base::Format(Translate(kTitle), task_name_));
}

void CSelectionDlg::OnOK() {
    if (entries_.empty()) {
        ShowMessage(Translate(kSelectSomething));
    } else {
        End(IDOK);
    }
}

void CSelectionDlg::OnAddFiles() {
    com::Ptr<IArxStringList> paths;
    if (vault_->PickFiles(ToArxWindow(Handle()), kPickExistingFiles, com::Bstr(FilterText()), nullptr, nullptr, nullptr,
                          com::Bstr(Translate(kSelectFiles)), paths.Put()) != S_OK) {
        return;
    }
    const VaultRoot root(vault_root_);
    // A pick that the list does not show would look as if it were taken.
    std::vector<std::wstring> not_in_vault;
    for (const auto position = com::Get(*paths, &IArxStringList::GetFirstPosition); HasMore(*position);) {
        const std::wstring given = com::Get(*paths, &IArxStringList::GetNextString, position.Get());
        const auto path = root.SpellingOf(given);
        const FileLookup picked = path ? LookUpFile(*vault_, *path) : FileLookup{};
        if (com::Check(picked.result) != S_OK) {
            not_in_vault.push_back(given);
            continue;
        }
        SelectionEntry entry{path->Text(), picked.DocumentId(), ArxItem_File, picked.FolderId()};
        picked.file->GetCurrentVersion(&entry.version);  // Version 0, the latest, does as well.
        AddPath(std::move(entry));
    }
    if (not_in_vault.size() > kNotInVaultNamed) {
        const int more = static_cast<int>(not_in_vault.size() - kNotInVaultNamed);
        not_in_vault.resize(kNotInVaultNamed);
        not_in_vault.push_back(base::Format(Translate(kMoreNotInVault), more));
    }
    if (!not_in_vault.empty()) ShowMessage(Translate(kNotInVault) + L"\n" + base::Join(not_in_vault, L"\n"));
}

void CSelectionDlg::OnAddFolder() {
    com::Ptr<IArxFolder> folder;
    const com::Bstr title(Translate(texts::kSelectFolder));
    if (com::Check(vault_->PickFolder(ToArxWindow(Handle()), title, folder.Put())) != S_OK) return;
    AddPath({com::Get(*folder, &IArxFolder::GetLocalPath), com::Get(*folder, &IArxFolder::GetId), ArxItem_Folder});
}

void CSelectionDlg::OnRemove() {
    const std::vector<int> rows = list_.SelectedRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) RemoveItem(*row);
    // A button that is disabled while it has the focus takes the keyboard with it.
    FocusItem(IDC_SELECTION_LIST);
    OnItemChanged();
}

void CSelectionDlg::OnItemChanged() {
    EnableControl(IDC_SELECTION_REMOVE, list_.Selection() >= 0);
}

// Other keys are the list's own.
void CSelectionDlg::OnListKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey == VK_DELETE) OnRemove();
}

void CSelectionDlg::AddPath(SelectionEntry entry) {
    const std::wstring key = BelowRoot(entry.path, vault_root_);
    const int image = entry.kind == ArxItem_Folder ? ui::ShellFolderImage() : ui::ShellFileImage(entry.path);
    if (!entries_.emplace(key, std::move(entry)).second) return;
    list_.AddRow(key, image);
    list_.SetColumnWidth(0, ui::Width(list_.ClientRect()));
}

void CSelectionDlg::RemoveItem(int row) {
    entries_.erase(list_.CellText(row));
    list_.DeleteRow(row);
}
