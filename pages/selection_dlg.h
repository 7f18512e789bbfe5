#pragma once

#include <map>
#include <string>

#include "common/api/arx.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"
#include "platform/ui/list_view.h"

// Lets the user pick the files and folders of a task that was launched on none.
class CSelectionDlg : public LocalizedDialog {
public:
    CSelectionDlg(IArxVault& vault, std::wstring task_name, HWND parent);

    // Replaces a command's data array by one record for each entry.
    void GetSelection(SAFEARRAY*& items) const;

private:
    struct SelectionEntry {
        std::wstring path;
        long object_id;
        long kind;  // An ArxItemKind.
        long folder_id = 0;
        long version = 0;
    };

    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void OnOK() override;

    void OnAddFiles();
    void OnAddFolder();
    void OnRemove();
    void OnItemChanged();
    void OnListKeyDown(const NMLVKEYDOWN& key);
    void AddPath(SelectionEntry entry);
    void RemoveItem(int row);

    com::Ptr<IArxVault> vault_;
    std::wstring task_name_;
    std::wstring vault_root_;
    std::map<std::wstring, SelectionEntry> entries_;  // By the text of their rows.
    ui::ListView list_;
};
