/*
 * Keeps the edited lines, the vault's variables and the controls that show them, and moves the
 * lines from and to a task's set-up through Load and Save.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "common/state_icons.h"
#include "engine/file_card_data.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_view.h"

// The card variables that a Convert task sets on each output file, and where each value comes from.
class CFileCardPageDlg : public LocalizedDialog {
public:
    explicit CFileCardPageDlg(IArxVault& vault);
    ~CFileCardPageDlg() override;

    HRESULT Load(IArxTaskSetup& setup);
    HRESULT Save(IArxTaskSetup& setup) const;

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;

    void LoadImages();
    void FillCombos() const;
    int ImageOf(FileCardSourceType type) const;
    int VariablePosition(const std::wstring& name) const;
    void RegisterVariable(IArxTaskSetup& setup, const std::wstring& name) const;

    void AddLine(FileCardLine line);
    void ShowLine(int row) const;
    void ShowSelectedLine();
    // A template whose body is in the .cpp file, so only code there can call it.
    void ChangeSelectedLine(const auto& change);

    void OnAdd();
    void OnRemove();
    void OnSourceChosen();

    com::Ptr<IArxVault> vault_;
    // Tells a vault without variables from one whose variables could not be listed.
    bool knows_variables_ = false;
    // Sorted by name; this order is also the variables' order in both combos.
    std::map<std::wstring, long> variable_ids_;
    std::vector<FileCardLine> lines_;  // One for each row of the list.

    ImageListXP images_;
    std::map<FileCardSourceType, int> image_of_type_;
    ui::ListView list_;
    ui::ComboBoxEx destinations_;
    ui::ComboBoxEx sources_;
};
