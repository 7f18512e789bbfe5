#pragma once

#include <string>

#include "common/api/arx.h"
#include "pages/localized_dialog.h"
#include "print/print_settings.h"

// A Print task's margins, header and footer: each none, left to the user, or fixed.
class CMarginsDlg : public LocalizedDialog {
public:
    CMarginsDlg();

    HRESULT Load(IArxTaskSetup& setup);
    // What the last data exchange has taken from the controls.
    HRESULT Save(IArxTaskSetup& setup);

private:
    template <class Value, size_t Count>
    struct Block {
        const PrintBlock<Count>& names;
        int first_radio;
        int fixed_radio;
        int type = kBlockPrompt;
        std::array<Value, Count> values{};
    };

    void DoDataExchange(ui::DataExchange& exchange) override;
    void UpdateControls();
    void ForEachBlock(const auto& visit);
    void ForEachVariable(const auto& visit);

    Block<float, 4> margins_{kMarginsBlock, IDC_MARGINS_NONE, IDC_MARGINS_FIXED};  // In millimetres.
    Block<std::wstring, 3> header_{kHeaderBlock, IDC_HEADER_NONE, IDC_HEADER_FIXED};
    Block<std::wstring, 3> footer_{kFooterBlock, IDC_FOOTER_NONE, IDC_FOOTER_FIXED};
};
