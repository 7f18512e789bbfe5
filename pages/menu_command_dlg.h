#pragma once

#include <string>

#include "common/task_vars.h"
#include "pages/localized_dialog.h"

// Whether a task is offered on the vault's menu, and under which texts. The vault keeps the texts, in the task's menu
// command, which the set-up's OK publishes.
class CMenuCommandDlg : public LocalizedDialog {
public:
    explicit CMenuCommandDlg(TaskType task_type);

    HRESULT Load(IArxTaskSetup& setup);
    // S_FALSE when the input is refused.
    HRESULT Save(IArxTaskSetup& setup);

    bool IsDisplayed() const { return display_; }
    const std::wstring& MenuText() const { return menu_text_; }
    const std::wstring& HelpText() const { return help_text_; }

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnDisplayClicked();
    void UpdateControls();

    TaskType task_type_;
    bool display_ = false;
    std::wstring menu_text_;
    std::wstring help_text_;
};
