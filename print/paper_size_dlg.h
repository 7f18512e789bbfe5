#pragma once

#include "common/api/arx.h"
#include "pages/localized_dialog.h"
#include "platform/ui/combo_box.h"
#include "print/print_settings.h"

// A Print task's paper size, orientation and scale, and whether the user may change each at launch.
class CPaperSizeDlg : public LocalizedDialog {
public:
    CPaperSizeDlg();

    // Loads all that it can, and gives the first failure.
    HRESULT Load(IArxTaskSetup& setup);
    // What the last data exchange has taken from the controls.
    HRESULT Save(IArxTaskSetup& setup) const;

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void UpdateControls();

    bool use_drawing_info_ = true;
    int paper_;
    bool allow_size_change_ = true;
    int orientation_ = kLandscape;
    bool allow_orientation_change_ = true;
    bool scale_to_fit_ = true;
    int scale_ = 100;
    bool allow_scale_change_ = true;
    ui::ComboBox paper_combo_;
};
