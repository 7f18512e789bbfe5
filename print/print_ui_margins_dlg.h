#pragma once

#include "print/dll_dlg.h"

// The print launch dialog's second tab: those of the margins, header and footer that the set-up leaves to the user.
// Its saving exchange writes them into the task instance.
class PrintUIMarginsDlg : public CDllDlg {
public:
    explicit PrintUIMarginsDlg(IArxTaskInstance& instance);

    // Whether there is anything to show.
    bool IsNeeded() const { return asks_margins_ || asks_header_ || asks_footer_; }

private:
    struct TextBlock;

    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;

    void FormGroups();
    void LoadMarginOptions();
    void LoadMarginText(const wchar_t* variable, int control_id) const;
    void CloseUpBlocks();
    void UpdateControls();
    void SaveMargins(const ui::DataExchange& exchange) const;
    void SaveTexts(const TextBlock& block, const ui::DataExchange& exchange) const;
    void SaveMarginValue(const wchar_t* variable, int control_id, const ui::DataExchange& exchange) const;
    void SaveMarginText(const wchar_t* variable, int control_id, const ui::DataExchange& exchange) const;

    // As the set-up has them. A save changes the variables, and may have to be repeated.
    const bool asks_margins_;
    const bool asks_header_;
    const bool asks_footer_;

    static const TextBlock kHeader, kFooter;
};
