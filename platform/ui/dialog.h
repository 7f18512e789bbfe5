#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "platform/ui/data_exchange.h"
#include "platform/ui/message_target.h"

namespace ui {

// A dialog from one of this module's templates: modal, modeless, or a page inside another window.
class Dialog : public Subclassed<Window> {
public:
    // `parent` serves whenever Create or DoModal is given none.
    explicit Dialog(int template_id, HWND parent = nullptr);

    // Both throw what was raised while the dialog initialised, and then leave no window behind.
    void Create(HWND parent = nullptr);
    int DoModal(HWND owner = nullptr);

    // Moves the controls into the fields (`save`) or the fields into the controls. False when the input is refused or
    // the window is gone. The handlers of WM_COMMAND do not run for changes that the exchange itself makes.
    bool UpdateData(bool save = true);

    // Shorthands for the dialog's controls.
    bool IsChecked(int id) const { return IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }
    void SetChecked(int id, bool checked = true) const { CheckDlgButton(Handle(), id, checked); }
    std::wstring ItemText(int id) const { return Item(id).Text(); }
    void SetItemText(int id, const std::wstring& text) const { Item(id).SetText(text); }
    // Also selects an edit's text and moves the default button's frame, as the Tab key does.
    void FocusItem(int id) const;

    // The title bar's icon (ICON_SMALL or ICON_BIG), which the caller goes on owning.
    void SetIcon(HICON icon, int size) const { Send(WM_SETICON, size, icon); }
    // For a page that lies on a tab control.
    void UseTabBackground() const;

    // The everyday message box. Returns the button pressed.
    int ShowMessage(const std::wstring& text, UINT style = MB_OK) const;

protected:
    // A new window goes through OnCreated, the exchange into the controls, and OnInitDialog. The focus then goes to
    // the first tab stop, unless one of them has placed it.
    virtual void OnCreated() {}
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnInitDialog() {}

    // The buttons IDOK and IDCANCEL, and Enter and Escape. None of them reaches these in a page.
    virtual void OnOK();
    virtual void OnCancel();

    // Closes the dialog; DoModal returns `result`. A page stays: it is its host's to close.
    void End(int result);

    // Tells the user of an error that a handler raised.
    virtual void ShowError(HRESULT error) { MessageTarget::ReportError(error); }

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM, LPARAM self) noexcept;

    bool IsPage() const { return Style() & WS_CHILD; }
    bool Initialize(HWND window) noexcept;
    void RethrowInitializationError();
    void ReportError(HRESULT error) final;
    LRESULT Process(const Message& message) final;

    int template_id_;
    HWND parent_;
    bool modal_ = false;
    bool initializing_ = false;
    bool exchanging_ = false;
    std::exception_ptr initialization_error_;
};

}  // namespace ui
