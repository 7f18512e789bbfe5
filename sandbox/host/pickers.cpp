/*
 * Lets a person pick files or a folder of the vault from one flat list of paths. The dialog
 * gathers the paths from the root down, sorts them and adds a row for each, so that a row number
 * is an index into paths_. OfferPickers puts it behind the vault's two picking callbacks.
 */
#include "sandbox/host/pickers.h"

#include <algorithm>

#include "platform/ui/dialog.h"
#include "platform/ui/list_view.h"
#include "sandbox/host/host_ids.h"

namespace sandbox {
namespace {

using Paths = std::vector<std::wstring>;

class Picker : public ui::Dialog {
public:
    Picker(const Vault& vault, ArxItemKind kind, std::wstring_view title)
        : Dialog(IDD_PICKER), vault_(vault), kind_(kind), title_(title) {
        // A double click does the same as OK.
        OnNotify(IDC_PICKER_LIST, NM_DBLCLK, &Picker::OnOK);
    }

    // Local paths; none when the user cancels.
    Paths Pick(HWND owner) { return DoModal(owner) == IDOK ? picked_ : Paths(); }

private:
    void OnInitDialog() override {
        SetText(title_);
        list_ = Item<ui::ListView>(IDC_PICKER_LIST);
        // Only one folder can be chosen, as the callback returns a single path. Files allow
        // several.
        if (kind_ == ArxItem_Folder) list_.ChangeStyle(0, LVS_SINGLESEL);
        list_.SetImageList(ui::ShellImages());
        // Leaves room for the vertical scroll bar, so that a long list needs no horizontal one.
        list_.AddColumn(L"", ui::Width(list_.ClientRect()) - GetSystemMetrics(SM_CXVSCROLL));

        Collect(*vault_.FindFolder(vault_.Root()));
        // Must come before the rows are added, because OnOK finds the paths by row number.
        std::ranges::sort(paths_, base::LessNoCase());
        for (const std::wstring& path : paths_) {
            list_.AddRow(L'\\' + path, kind_ == ArxItem_Folder ? ui::ShellFolderImage() : ui::ShellFileImage(path));
        }
    }

    // Walks the whole tree below the folder. For folders, the starting one is listed too.
    void Collect(const Folder& folder) {
        if (kind_ == ArxItem_Folder) {
            paths_.push_back(folder.path);
        } else {
            for (const long id : folder.file_ids) paths_.push_back(vault_.FileOf(id).path);
        }
        for (const long id : folder.folder_ids) Collect(vault_.FolderOf(id));
    }

    void OnOK() override {
        for (const int row : list_.SelectedRows()) picked_.push_back(vault_.LocalPath(paths_.at(row)));
        // With nothing selected, the dialog stays open.
        if (!picked_.empty()) End(IDOK);
    }

    const Vault& vault_;
    ArxItemKind kind_;
    std::wstring title_;
    ui::ListView list_;
    Paths paths_;
    Paths picked_;
};

}  // namespace

void OfferPickers(Vault& vault) {
    // Each picker is checked on its own, so a vault that brings only one of them still gets the
    // other.
    if (!vault.pick_files) {
        // Refers to the vault that holds the callback, so it must not be used with a vault that is
        // gone.
        vault.pick_files = [&vault](HWND owner, std::wstring_view title, std::wstring_view) {
            return Picker(vault, ArxItem_File, title).Pick(owner);
        };
    }
    if (!vault.pick_folder) {
        vault.pick_folder = [&vault](HWND owner, std::wstring_view title) {
            const Paths picked = Picker(vault, ArxItem_Folder, title).Pick(owner);
            // Cancelling gives no path, which becomes an empty optional.
            return picked.empty() ? std::nullopt : std::optional(picked.front());
        };
    }
}

}  // namespace sandbox
