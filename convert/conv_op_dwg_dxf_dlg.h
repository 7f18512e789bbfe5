#pragma once

#include <functional>
#include <string>

#include "common/api/tessel.h"
#include "convert/table_options_dlg.h"
#include "pages/icon_static.h"
#include "platform/ui/gdi.h"

// The options of DWG and DXF, with those for sheet metal in a group that folds away.
class CConvOpDWG_DXFDlg : public TableOptionsDlg, private TokenEditCallback {
public:
    CConvOpDWG_DXFDlg(IArxTask& task, HWND parent);

private:
    // A caption whose icon is a button.
    class FoldingCaption : public IconStatic {
    public:
        FoldingCaption(int dead_width, std::function<void()> on_icon_click);
    };

    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void OnTokenEditChanged(TokenEdit& editor) override;
    void DescribeOptions(OptionBindings& bindings, bool reset) override;
    void SyncControls() override;
    void AfterLoad() override;
    bool Validate() override;

    int SheetMetalOptions();
    void SetUpCaptions();
    void ShowSheetMetalGroup(bool show);
    void ToggleSheetMetalGroup(bool show);

    std::wstring map_file_path_;
    std::wstring merging_distance_;

    ui::Font bold_font_;
    TokenEdit map_file_editor_;
    FoldingCaption collapsed_caption_;
    FoldingCaption expanded_caption_;
};
