#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "common/api/arx.h"
#include "common/task_vars.h"
#include "pages/localized_dialog.h"
#include "platform/com/ptr.h"

// Who names the stored options that a dialog cannot take: the dialog itself, in a message of its own; whoever collects
// such settings, in its message; or nobody, and the task keeps them.
enum class OptionReport { Shown, Noted, None };

// The options of an output format, each bound to a task variable. It loads and saves with or without a window.
class CConvOpDlg : public LocalizedDialog {
public:
    void SetVault(IArxVault& vault) { vault_ = &vault; }
    // For the messages: the format as the user knows it.
    void SetFormatName(std::wstring name) { format_name_ = std::move(name); }
    void CreateChild(HWND parent) { Create(parent); }

    // Takes the stored values, or with `reset` the defaults. An option that cannot be read, or whose stored value it
    // cannot take, keeps its default; `report` says who names them.
    void LoadOptions(bool reset, OptionReport report = OptionReport::Shown);

    // Saves. A failed write is thrown. Unless the dialog is shown, an option that could not be loaded keeps what the
    // task holds, and so does one whose stored value was refused without being named; one that was named gets the
    // default that its message announced.
    void OnOK() override;

    // Whether the last OnOK refused its input and saved nothing.
    bool GetValidationError() const { return validation_failed_; }

protected:
    // A number or a flag, by its VARTYPE, or a text.
    struct OptionBinding {
        VARTYPE type;
        std::variant<int*, std::wstring*> member;
    };
    using OptionBindings = std::map<std::wstring, OptionBinding>;

    CConvOpDlg(int template_id, const wchar_t* section, IArxTask& task, HWND parent);

    void OnInitDialog() override { LoadOptions(false); }

    // Adds a binding for each option; with `reset`, after setting them all to their defaults.
    virtual void DescribeOptions(OptionBindings& bindings, bool reset) = 0;
    // Shows what the data exchange does not.
    virtual void SyncControls() = 0;
    virtual void AfterLoad() {}
    // False, after a message, refuses what the controls hold.
    virtual bool Validate() { return true; }

    IArxVault* Vault() const { return vault_.Get(); }

private:
    HRESULT LoadOption(const std::wstring& key, const OptionBinding& binding);
    void ReportUnusable(const std::vector<std::wstring>& unread_lines, const RefusedSettings& refused) const;

    com::Ptr<IArxTask> task_;
    com::Ptr<IArxVault> vault_;
    std::wstring format_name_;
    std::set<std::wstring> unread_keys_;   // Not read, or not of use to this dialog: the task keeps what it has.
    std::set<std::wstring> refused_keys_;  // Of no use, and not yet announced as such: the task keeps them too.
    bool validation_failed_ = false;
};
