#pragma once

#include <optional>
#include <string>

#include "common/state_icons.h"
#include "pages/size_grip.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/tab_control.h"
#include "print/file_ref_item.h"
#include "print/print_ui_margins_dlg.h"

// Lets the user choose what a Print task prints and how; without `show`, takes what would be proposed. When it gives
// true, the task instance holds the choices and the data array the files.
bool ShowPrintLaunchDialog(IArxVault& vault, const ArxCmd* command, ArxCmdDataArray items, bool show);

// The dialog is also the tree control's host. It is not counted as a COM object: it outlives the control.
class PrintUIDlg : public CDllDlg, private IFileRefCmd, private CheckObserver {
public:
    PrintUIDlg(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY*& items, bool show, HWND parent);

private:
    // The window
    void OnInitDialog() override;
    void OnOK() override;
    bool SaveMarginsTab();
    void SetUpImages();
    void AddTabs() const;
    bool CreateTreeControl();
    void AnchorEverything();
    void PlaceCurrentTab() const;
    void ShowCurrentTab() const;
    void OnTabSelChange() const;
    void OnSize() const;
    LRESULT OnEraseBkgnd(const ui::Message& message) const;
    bool ShowsMargins() const { return tabs_.Selection() == 1; }

    // The settings
    void DoDataExchange(ui::DataExchange& exchange) override;
    void LoadPrintOptions();
    void LoadPrinters();
    struct PaperPrinters {
        bool by_sheets = false;  // Then each sheet of a drawing goes to the printer of its size.
        std::wstring drawings;   // Of the chosen paper.
        std::wstring others;
    };
    std::optional<PaperPrinters> PrintersByPaperSize() const;
    void OnPaperSizeChange() const;
    bool MayChangeScale() const;
    void SavePrintOptions(const ui::DataExchange& exchange) const;
    void SavePrinter(const ui::DataExchange& exchange) const;
    bool PrintsEachCheckedKind() const;
    bool NamesAnyPrinter() const;
    bool SaveFileSelection();

    // The files
    void OnVersionButton();
    void ShowListedVersion() const;
    bool PrintsEverySelectedFile() const;
    void UpdateTotal() override;
    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 1; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
    STDMETHODIMP GetColumns(SAFEARRAY** columns, SAFEARRAY** shown_columns, UINT* options) noexcept override;
    STDMETHODIMP OnRefreshing() noexcept override { return S_OK; }
    STDMETHODIMP GetRootItems(LONG, IUnknown** position) noexcept override;
    STDMETHODIMP GetNextItem(LONG, IUnknown* position, IFileRefItem** item) noexcept override;
    STDMETHODIMP GetCommandText(LONG command, BSTR* text) noexcept override;
    STDMETHODIMP Unused1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused3() noexcept override { return E_NOTIMPL; }

    IArxVault& vault_;
    SAFEARRAY*& items_;
    const bool show_;
    const bool asks_version_;  // As the set-up has it. A save changes the variable, and may have to be repeated.
    bool lists_latest_;
    bool listing_failure_shown_ = false;
    FileTree files_;

    ImageListXP images_;
    ui::Icon dialog_icon_, latest_icon_, as_built_icon_;
    ui::TabControl tabs_;
    ui::ComboBoxEx printer_combo_;
    ui::ComboBoxEx paper_combo_;
    PrintUIMarginsDlg margins_tab_;
    SizeGrip size_grip_;
    ui::Window tree_window_;
    com::Ptr<IXRefTreeListCtrl> tree_control_;  // Last, so that it goes first.
};
