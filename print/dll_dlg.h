#pragma once

#include <string>

#include "common/str.h"
#include "common/task_vars.h"
#include "common/texts.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"

// Whatever is absent, unreadable or of no use gives the default.
int ReadIntVariable(const wchar_t* name, IArxTask& task, int default_value);
Str ReadStringVariable(const wchar_t* name, IArxTask& task);

// The base of the print launch dialog and its tab, which write what the user chooses into a task instance.
class CDllDlg : public LocalizedDialog {
protected:
    CDllDlg(int template_id, const wchar_t* section, IArxTaskInstance& instance, HWND parent)
        : LocalizedDialog(template_id, section, parent, /*is_set_up_dialog=*/false), instance_(&instance) {}

    IArxTaskInstance& Instance() const { return *instance_; }
    int Setting(const wchar_t* name, int default_value) const {
        return ReadIntVariable(name, *instance_, default_value);
    }

    // A failed write is shown, and fails the exchange on the control.
    void Write(const wchar_t* name, const com::Variant& value, const ui::DataExchange& exchange, int control_id) const;

    // 0 unless the control holds a number that fits.
    int ItemNumber(int id) const { return static_cast<int>(GetDlgItemInt(Handle(), id, nullptr, TRUE)); }

private:
    com::Ptr<IArxTaskInstance> instance_;
};
