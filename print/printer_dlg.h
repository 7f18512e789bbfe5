#pragma once

#include <string>
#include <vector>

#include "common/api/arx.h"
#include "common/state_icons.h"
#include "pages/localized_dialog.h"
#include "pages/v_list_ctrl.h"
#include "platform/ui/combo_box.h"
#include "print/focus_edit.h"
#include "print/print_settings.h"

// Which printer a Print task uses: always the same, the user's choice, or one for each paper size.
class CPrinterDlg : public LocalizedDialog {
public:
    CPrinterDlg();

    HRESULT Load(IArxTaskSetup& setup);
    // What the last data exchange has taken from the controls.
    HRESULT Save(IArxTaskSetup& setup) const;

private:
    class PaperSizeRow;

    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;

    void RequirePrinter(const ui::DataExchange& exchange) const;
    void FillPaperList();
    void UpdateControls();
    void MoveEditToRow(int row);

    int selection_type_ = kFixedPrinter;
    std::wstring printer_name_;
    std::wstring printer_names_;

    ImageListXP images_;
    VListCtrl paper_list_{kLeftButtonDown};
    std::vector<PaperSizeRow*> rows_;  // The list owns them.
    FocusEdit editor_;
    ui::ComboBox printer_combo_;
};
