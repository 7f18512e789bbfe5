#pragma once

#include <string>

#include "common/api/arx.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"
#include "print/print_settings.h"

// What the launch of a Print task shows and selects, and where its error logs go.
class CFilesDlg : public LocalizedDialog {
public:
    CFilesDlg(IArxVault& vault, IArxTaskSetup& setup);

    HRESULT Load(IArxTaskSetup& setup);
    // What the last data exchange has taken from the controls.
    HRESULT Save(IArxTaskSetup& setup) const;

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnBrowse() const;
    void OnAdvancedScripting() const;

    com::Ptr<IArxVault> vault_;
    com::Ptr<IArxTaskSetup> setup_;
    bool show_print_dialog_ = true;
    int auto_selection_ = kSelectDrawings;
    int reference_version_ = kPromptForVersion;
    std::wstring error_log_folder_;
};
