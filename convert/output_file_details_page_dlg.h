#pragma once

#include <string>
#include <vector>

#include "convert/path_patterns.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"

class CConversionSettingsPageDlg;

// Where the outputs of a Convert task go and how they are stored.
class COutputFileDetailsPageDlg : public LocalizedDialog, private TokenEditCallback {
public:
    // The format that is chosen on `conversion_settings` gives the examples their extension.
    COutputFileDetailsPageDlg(IArxVault& vault, IArxTaskSetup& setup,
                              const CConversionSettingsPageDlg& conversion_settings);

    HRESULT Load(IArxTaskSetup& setup);
    HRESULT Save(IArxTaskSetup& setup);

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void OnTokenEditChanged(TokenEdit& editor) override;

    void ShowExamples();
    void OnBrowse() const;

    com::Ptr<IArxVault> vault_;
    com::Ptr<IArxTaskSetup> setup_;
    const CConversionSettingsPageDlg& conversion_settings_;
    bool knows_variables_ = false;
    std::vector<std::wstring> variable_names_;
    UsedVariables used_variables_;
    TokenEdit path_;
    TokenEdit second_path_;
};
