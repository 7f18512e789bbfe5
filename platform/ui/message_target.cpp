#include "platform/ui/message_target.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/com/error.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_state.h"

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 0;

// A window that goes tells its parent and its children, whose objects may be in their destructors too.
thread_local bool destroying_silently = false;

// The window property that leads to a window's target. Another module's targets are no business of this one.
const wchar_t* TargetProperty() {
    static const auto name = [] {
        std::array<wchar_t, 32> text{};
        base::Format(L"Target.%p", base::ThisModule()).copy(text.data(), text.size() - 1);
        return text;
    }();
    return name.data();
}

}  // namespace

LRESULT MessageTarget::Default(const Message& message) const {
    return window_.Handle() ? DefSubclassProc(window_.Handle(), message.id, message.wparam, message.lparam) : 0;
}

void MessageTarget::ReportError(HRESULT error) {
    for (Window above = window_; above.Style() & WS_CHILD;) {
        above = above.Parent();
        if (MessageTarget* target = Of(above.Handle())) return target->ReportError(error);
    }
    ShowMessage(window_.Handle(), base::Format(L"Error 0x%08lX", error), MB_ICONERROR);
}

LRESULT MessageTarget::Process(const Message& message) {
    std::optional<LRESULT> result = RunControlHandlers(message);
    if (!result) result = Run({Kind::kMessage, message.id}, message);
    if (!result) result = Default(message);
    for (size_t index = 0; index < routes_.size(); ++index) {
        if (routes_[index].key == Key{Kind::kAfter, message.id}) Handler(routes_[index].handler)(message);
    }
    return *result;
}

void MessageTarget::Subclass(HWND window) {
    Unsubclass();
    com::CheckWin32(SetWindowSubclass(window, Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this)));
    window_.Attach(window);
    com::CheckWin32(SetPropW(window, TargetProperty(), this));
}

void MessageTarget::DestroySilently() noexcept {
    const HWND window = window_.Handle();
    if (!window) return;
    Unsubclass();
    const bool was_silent = std::exchange(destroying_silently, true);
    DestroyWindow(window);
    destroying_silently = was_silent;
}

LRESULT CALLBACK MessageTarget::Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                          DWORD_PTR self) noexcept {
    auto& target = *reinterpret_cast<MessageTarget*>(self);
    if (id == WM_NCDESTROY) target.Unsubclass();
    if (id == WM_NCDESTROY || destroying_silently) return DefSubclassProc(window, id, wparam, lparam);

    // The host owns the message loop, so its manifest is the active one here.
    const ModuleState module_state;
    try {
        return target.Process({id, wparam, lparam});
    } catch (...) {
        // An area left unpainted would bring the same failure back for ever.
        if (id == WM_PAINT) ValidateRect(window, nullptr);
        target.ReportCaught();
        return 0;
    }
}

MessageTarget* MessageTarget::Of(HWND window) {
    return static_cast<MessageTarget*>(GetPropW(window, TargetProperty()));
}

void MessageTarget::Add(const Key& key, Handler handler) {
    routes_.push_back({key, std::move(handler)});
}

// The handler named last holds, so that a derived class overrules its base.
std::optional<LRESULT> MessageTarget::Run(const Key& key, const Message& message) const {
    const auto route = std::find_if(routes_.rbegin(), routes_.rend(), [&](const Route& r) { return r.key == key; });
    if (route == routes_.rend()) return std::nullopt;
    // A copy, because a handler may add routes.
    return Handler(route->handler)(message);
}

std::optional<LRESULT> MessageTarget::RunForControl(HWND control, const Key& own, const Key& parents,
                                                    const Message& message) {
    const MessageTarget* sender = Of(control);
    const std::optional<LRESULT> reflected = sender ? sender->Run(own, message) : std::nullopt;
    const std::optional<LRESULT> result = Run(parents, message);
    return result ? result : reflected;
}

std::optional<LRESULT> MessageTarget::RunControlHandlers(const Message& message) {
    if (message.id == WM_COMMAND) {
        const UINT code = HIWORD(message.wparam);
        return RunForControl(reinterpret_cast<HWND>(message.lparam), {Kind::kOwnCommand, code},
                             {Kind::kCommand, code, LOWORD(message.wparam)}, message);
    }
    if (message.id == WM_NOTIFY && message.lparam) {
        const auto& header = *reinterpret_cast<const NMHDR*>(message.lparam);
        return RunForControl(header.hwndFrom, {Kind::kOwnNotify, header.code},
                             {Kind::kNotify, header.code, static_cast<int>(header.idFrom)}, message);
    }
    return std::nullopt;
}

void MessageTarget::ReportCaught() noexcept {
    // A report's message box lets more messages in, and they may well fail in the same way.
    if (std::exchange(reporting_, true)) return;
    const HRESULT error = com::CaughtResult();
    com::Attempt([&] { ReportError(error); });
    reporting_ = false;
}

void MessageTarget::Unsubclass() noexcept {
    if (!window_.Handle()) return;
    RemovePropW(window_.Handle(), TargetProperty());
    RemoveWindowSubclass(window_.Handle(), Procedure, kSubclassId);
    window_.Attach(nullptr);
}

HWND CreateControl(const wchar_t* window_class, HWND parent, int id, DWORD style, const RECT& rect,
                   DWORD extended_style) {
    const ModuleState module_state;
    const Window control(CreateWindowExW(
        extended_style, window_class, L"", style | WS_CHILD, rect.left, rect.top, Width(rect), Height(rect), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), base::ThisModule(), nullptr));
    com::CheckWin32(control.Exists());
    control.SetFont(Window(parent).Font());
    return control.Handle();
}

}  // namespace ui
