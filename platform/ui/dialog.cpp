#include "platform/ui/dialog.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <utility>

#include "platform/base/file.h"
#include "platform/base/scope_exit.h"
#include "platform/com/error.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_state.h"
#include "platform/ui/page_keyboard.h"

namespace ui {
namespace {

void RegisterControlClasses() {
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
    // Never freed: that would have to happen while this module is unloaded, when it is not allowed.
    [[maybe_unused]] static const HMODULE rich_edit = LoadLibraryW(L"riched20.dll");
}

void CenterOnOwner(const Window& dialog) {
    const Window owner(GetWindow(dialog.Handle(), GW_OWNER));
    MONITORINFO monitor{sizeof monitor};
    const HWND on_monitor = owner.IsShown() ? owner.Handle() : dialog.Handle();
    if (!GetMonitorInfoW(MonitorFromWindow(on_monitor, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;

    const RECT& screen = monitor.rcWork;
    const RECT around = owner.IsShown() ? owner.ScreenRect() : screen;
    const RECT own = dialog.ScreenRect();
    const LONG x = around.left + (Width(around) - Width(own)) / 2;
    const LONG y = around.top + (Height(around) - Height(own)) / 2;
    dialog.MoveTo(std::max(screen.left, std::min(x, screen.right - Width(own))),
                  std::max(screen.top, std::min(y, screen.bottom - Height(own))));
}

}  // namespace

Dialog::Dialog(int template_id, HWND parent) : template_id_(template_id), parent_(parent) {
    OnClick(IDOK, [this] {
        if (!IsPage()) OnOK();
    });
    OnClick(IDCANCEL, [this] {
        if (!IsPage()) OnCancel();
    });
}

void Dialog::Create(HWND parent) {
    const ModuleState module_state;
    RegisterControlClasses();
    modal_ = false;
    const HWND window = CreateDialogParamW(base::ThisModule(), MAKEINTRESOURCEW(template_id_),
                                           parent ? parent : parent_, DialogProcedure, reinterpret_cast<LPARAM>(this));
    if (initialization_error_) DestroyWindow(window);
    RethrowInitializationError();
    com::CheckWin32(window != nullptr);
}

int Dialog::DoModal(HWND owner) {
    const ModuleState module_state;
    RegisterControlClasses();
    modal_ = true;
    if (!owner) owner = parent_ ? parent_ : GetActiveWindow();
    const INT_PTR result =
        DialogBoxParamW(base::ThisModule(), MAKEINTRESOURCEW(template_id_), GetAncestor(owner, GA_ROOT),
                        DialogProcedure, reinterpret_cast<LPARAM>(this));
    RethrowInitializationError();
    com::CheckWin32(result != -1);
    return static_cast<int>(result);
}

bool Dialog::UpdateData(bool save) {
    if (!Handle()) return false;
    const base::ScopeExit restore([this, before = std::exchange(exchanging_, true)] { exchanging_ = before; });
    try {
        DataExchange exchange(Handle(), save);
        DoDataExchange(exchange);
        return true;
    } catch (const DataExchange::Refusal&) {
        return false;
    }
}

void Dialog::FocusItem(int id) const {
    if (const HWND control = Item(id).Handle()) Send(WM_NEXTDLGCTL, control, TRUE);
}

void Dialog::UseTabBackground() const {
    EnableThemeDialogTexture(Handle(), ETDT_ENABLETAB);
}

int Dialog::ShowMessage(const std::wstring& text, UINT style) const {
    return ui::ShowMessage(Handle() ? Handle() : parent_, text, style);
}

void Dialog::OnOK() {
    if (UpdateData(true)) End(IDOK);
}

void Dialog::OnCancel() {
    End(IDCANCEL);
}

void Dialog::End(int result) {
    if (!Handle() || IsPage()) return;
    if (modal_) {
        EndDialog(Handle(), result);
    } else {
        Destroy();
    }
}

// From WM_INITDIALOG on, the dialog is subclassed like any other window.
INT_PTR CALLBACK Dialog::DialogProcedure(HWND window, UINT message, WPARAM, LPARAM self) noexcept {
    return message == WM_INITDIALOG && reinterpret_cast<Dialog*>(self)->Initialize(window);
}

// Returns whether the system is to place the focus.
bool Dialog::Initialize(HWND window) noexcept {
    initializing_ = true;
    try {
        Attach(window);
        if (IsPage()) EnablePageKeyboard(window);
        OnCreated();
        UpdateData(false);
        OnInitDialog();
    } catch (...) {
        if (!initialization_error_) initialization_error_ = std::current_exception();
    }
    initializing_ = false;

    if (modal_) CenterOnOwner(*this);
    if (modal_ && initialization_error_) EndDialog(window, IDABORT);
    // A new page must not take the focus from the one in view.
    return !IsPage() && !IsChild(window, GetFocus());
}

void Dialog::RethrowInitializationError() {
    if (initialization_error_) std::rethrow_exception(std::exchange(initialization_error_, nullptr));
}

void Dialog::ReportError(HRESULT error) {
    if (!initializing_) {
        ShowError(error);
    } else if (!initialization_error_) {
        initialization_error_ = std::current_exception();
    }
}

LRESULT Dialog::Process(const Message& message) {
    return exchanging_ && message.id == WM_COMMAND ? 0 : MessageTarget::Process(message);
}

}  // namespace ui
