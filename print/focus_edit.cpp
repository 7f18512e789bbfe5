#include "print/focus_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "common/api/tessel.h"

namespace {

constexpr UINT_PTR kPauseTimer = 100;
constexpr UINT kPauseMilliseconds = 500;
constexpr int kNarrowestEditor = 20;

DWORD StyleFor(const FocusEditValue& value) {
    return ES_AUTOHSCROLL | (value.HasBorder() ? WS_BORDER : 0) | (value.IsReadOnly() ? ES_READONLY : 0) |
           (value.IsMultiLine() ? ES_MULTILINE | ES_AUTOVSCROLL : 0);
}

// An outside window may ask what kind of control this is. The capacity is in characters.
void CopyClassName(const ui::Message& request) {
    const auto buffer = reinterpret_cast<wchar_t*>(request.wparam);
    if (buffer && request.lparam > 0) buffer[std::wstring_view(L"FocusEdit").copy(buffer, request.lparam - 1)] = L'\0';
}

}  // namespace

FocusEdit::FocusEdit() {
    OnReflectedCommand(EN_CHANGE, [this] {
        if (value_) SetTimer(Handle(), kPauseTimer, kPauseMilliseconds, nullptr);
    });
    OnMessage(WM_TIMER, &FocusEdit::OnTimer);
    OnMessage(WM_KEYDOWN, &FocusEdit::OnKeyDown);
    OnMessage(WM_CHAR, &FocusEdit::OnChar);
    OnMessage(WM_GETDLGCODE, [this](const ui::Message& message) { return Default(message) | DLGC_WANTALLKEYS; });
    OnMessage(RegisterWindowMessageW(L"WM_GET_HWNDCLASSNAME"),
              [](const ui::Message& request) { CopyClassName(request); });
    AfterMessage(WM_KILLFOCUS, &FocusEdit::EndEdit);
    AfterMessage(WM_PASTE, [this] {
        if (value_) value_->OnPaste();
    });
}

void FocusEdit::BeginEdit(FocusEditValue& value, RECT cell, const ui::Window& parent, int id) {
    EndEdit();
    cell.right = std::max(cell.right, cell.left + CDPIHelper::get().scaleX(kNarrowestEditor));
    Attach(ui::CreateControl(WC_EDITW, parent.Handle(), id, StyleFor(value), cell));
    SetText(value.GetText());
    value_ = &value;
    Show();
    SelectAll();
    Send(EM_EMPTYUNDOBUFFER);
    SetFocus(Handle());
}

void FocusEdit::EndEdit() {
    if (value_ && Exists()) value_->SetText(Text());
    AbandonEdit();
}

void FocusEdit::AbandonEdit() {
    if (std::exchange(value_, nullptr)) Destroy();
}

LRESULT FocusEdit::OnKeyDown(const ui::Message& message) {
    if (message.wparam == VK_RETURN) {
        EndEdit();
        return 0;
    }
    return value_ && value_->OnKeyDown(static_cast<UINT>(message.wparam)) ? 0 : Default(message);
}

LRESULT FocusEdit::OnChar(const ui::Message& message) {
    if (message.wparam == VK_RETURN) {
        EndEdit();
        return 0;
    }
    return value_ && value_->OnChar(static_cast<wchar_t>(message.wparam)) ? 0 : Default(message);
}

LRESULT FocusEdit::OnTimer(const ui::Message& message) {
    if (message.wparam != kPauseTimer) return Default(message);
    KillTimer(Handle(), kPauseTimer);
    if (value_) value_->SetText(Text());
    return 0;
}
