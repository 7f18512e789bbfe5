#pragma once

#include <string>

#include "common/task_vars.h"
#include "pages/localized_dialog.h"
#include "pages/size_grip.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/gdi.h"
#include "platform/ui/rich_edit.h"

// What a task runs: its macro, the KORVANE version and the task's type. It is the set-up page of an Execute Script
// task, and the modal "Advanced Scripting Options" form of the other two types.
class CScriptPageDlg : public LocalizedDialog {
public:
    enum class Face { Page, Form };

    CScriptPageDlg(Face face, TaskType task_type, HWND parent = nullptr);

    // Before the window is made.
    HRESULT Load(IArxTaskSetup& setup);
    HRESULT Save(IArxTaskSetup& setup);

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void OnOK() override;

    void FillTypeCombo() const;
    void FillVersionCombo() const;
    int SelectedType() const;
    void OnTypeChanged() const;
    void OnReset();
    void OnScriptChanged();
    void OnInsertMacro() const;
    void UpdateFromControls();

    Face face_;
    int type_;
    int version_year_ = 0;
    std::wstring script_;

    ui::ComboBox version_combo_;
    ui::ComboBox type_combo_;
    ui::RichEdit editor_;
    ui::Icon icon_;
    SizeGrip size_grip_;
};

// The macro template in a "Script" resource; empty, after a message, when it cannot be had.
std::wstring LoadScriptTemplate(int resource_id);

// Shows the form on a set-up object, and saves it there when it is confirmed. A failed load or save is thrown: the
// form would otherwise put a template in place of the stored script, or drop an edit unnoticed.
void EditAdvancedScripting(IArxTaskSetup& setup, TaskType task_type, HWND parent);
