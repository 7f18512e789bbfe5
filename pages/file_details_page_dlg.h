#pragma once

#include "common/task_vars.h"
#include "pages/localized_dialog.h"
#include "pages/v_list_ctrl.h"
#include "platform/com/ptr.h"

// The files of a task instance as they are when the page is made: those selected, or those converted or printed.
class CFileDetailsPageDlg : public LocalizedDialog {
public:
    CFileDetailsPageDlg(IArxVaultEx& vault, IArxTaskInstance& instance, TaskType task_type, bool finished);

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;

    void InsertColumns() const;
    void FillList();

    com::Ptr<IArxVaultEx> vault_;
    com::Ptr<IArxTaskInstance> instance_;
    TaskType task_type_;
    bool finished_;
    VListCtrl list_;
};
