#pragma once

#include <string>

#include "common/str.h"
#include "common/task_vars.h"
#include "common/texts.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"

// The base of the print launch dialog and its tab, which write what the user chooses into a task instance.
class CDllDlg : public LocalizedDialog {
protected:
    CDllDlg(int template_id, const wchar_t* section, IArxTaskInstance& instance, HWND parent)
        : LocalizedDialog(template_id, section, parent, /*is_set_up_dialog=*/false), instance_(&instance) {}

    IArxTaskInstance& Instance() const { return *instance_; }
    // Whatever is absent, unreadable or of no use gives the fallback.
    int Setting(const wchar_t* name, int fallback) const { return Read(name, fallback); }
    float Setting(const wchar_t* name, float fallback) const { return Read(name, fallback); }
    std::wstring SettingText(const wchar_t* name) const { return Read(name, std::wstring()); }

    // A failed write is shown, and fails the exchange on the control.
    void Write(const wchar_t* name, const com::Variant& value, const ui::DataExchange& exchange, int control_id) const;

    // 0 unless the control holds a number that fits.
    int ItemNumber(int id) const { return static_cast<int>(GetDlgItemInt(Handle(), id, nullptr, TRUE)); }

private:
    template <class Field>
    Field Read(const wchar_t* name, Field fallback) const {
        LoadTaskVar(*instance_, name, fallback);
        return fallback;
    }

    com::Ptr<IArxTaskInstance> instance_;
};
