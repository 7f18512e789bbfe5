/*
 * Answers the application object's plain operations: its version, settings, frame window, messages
 * and exit. Each one goes through Serve, which has Admit record the call and play its faults
 * before the body runs, so a call that is failed or declined changes nothing. Setters whose value
 * matters later go by Store into the session's settings; the others go by Note and leave only
 * their trace. Settings, messages and the closing flag live in the Session, shared with the macro
 * and document operations.
 */
#include "sandbox/korvapp/program/application.h"

#include "platform/base/handle.h"
#include "platform/base/text.h"

namespace sandbox {
namespace {

constexpr long kLabelsFollowNames = 347;

class Frame final : public Automation<IKorvappFrame> {
public:
    using Automation::Automation;

    // The window is made at the first request and kept, so later calls give the same handle.
    // Static is a system class and needs no registration, and without WS_VISIBLE the window never
    // appears by itself. Windows lets only the thread that created a window destroy it.
    STDMETHODIMP GetWindowHandle(INT64* window) noexcept override {
        return Serve(__func__, [&] {
            if (!window_) {
                window_.Reset(CreateWindowW(L"Static", L"KORVANE", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr));
            }
            com::Require(window) = reinterpret_cast<INT64>(window_.Get());
        });
    }

    STDMETHODIMP StayHidden() noexcept override {
        // There is nothing to hide, as the window is never shown; the call still counts and can
        // still be made to fail.
        return Serve(__func__, [] {});
    }

private:
    base::Unique<HWND, DestroyWindow> window_;
};

}  // namespace

Application::Application(Session& session)
    : EventSource(session, DIID_DKorvappEvents), frame_(com::Make<Frame>(session)) {
    // Set directly rather than by Store, so that this starting value does not pass Admit and is
    // not taken for a call of the add-in.
    session.settings.Set(kLabelsFollowNames, session.director.Behaviour().labels_follow_names);
}

HRESULT Application::Note(const char* operation, Arguments arguments) noexcept {
    return Serve(operation, arguments, [] {});
}

HRESULT Application::Store(const char* operation, long setting, const com::Variant& value) noexcept {
    // Both arguments go to the journal in their typed form, so SetReal with setting 7 and value
    // 0.5 reads SetReal(7, 0.5).
    return Serve(operation, {setting, value}, [&] { session_.settings.Set(setting, value); });
}

STDMETHODIMP Application::GetRevisionNumber(BSTR* revision) noexcept {
    const ApplicationBehaviour& behaviour = session_.director.Behaviour();
    // Major revision 25 and minor revision 3 give 25.3.0.
    return Give(__func__, base::Format(L"%d.%d.0", behaviour.major_revision, behaviour.minor_revision), revision);
}

STDMETHODIMP Application::GetBuildStrings(BSTR* release, BSTR* build, BSTR* patches) noexcept {
    return Serve(__func__, [&] {
        const int year = kKorvappBaseYear + session_.director.Behaviour().major_revision;
        com::Require(release) = com::NewBstr(base::Format(L"kv%d", year));
        com::Require(build) = com::NewBstr(L"sandbox");
        com::Require(patches) = com::NewBstr(L"");
    });
}

STDMETHODIMP Application::GetToggle(LONG setting, VARIANT_BOOL* on) noexcept {
    // The type asked of Get has to match the union member read from its result; the same holds for
    // the other getters.
    return Serve(__func__, {setting}, [&] { com::Require(on) = session_.settings.Get(setting, VT_BOOL).boolVal; });
}

STDMETHODIMP Application::SetToggle(LONG setting, VARIANT_BOOL on) noexcept {
    // Anything but zero counts as on, so a caller that passes 1 instead of VARIANT_TRUE, which is
    // -1, is understood too.
    return Store(__func__, setting, on != VARIANT_FALSE);
}

STDMETHODIMP Application::GetInteger(LONG setting, LONG* value) noexcept {
    return Serve(__func__, {setting}, [&] { com::Require(value) = session_.settings.Get(setting, VT_I4).lVal; });
}

STDMETHODIMP Application::SetInteger(LONG setting, LONG value, VARIANT_BOOL* done) noexcept {
    // Checked ahead of Store, so that a call without a place for its answer is neither recorded
    // nor stored.
    if (!done) return E_POINTER;
    const HRESULT result = Store(__func__, setting, value);
    *done = com::ToVariantBool(SUCCEEDED(result));
    return result;
}

STDMETHODIMP Application::GetReal(LONG setting, double* value) noexcept {
    return Serve(__func__, {setting}, [&] { com::Require(value) = session_.settings.Get(setting, VT_R8).dblVal; });
}

STDMETHODIMP Application::SetReal(LONG setting, double value) noexcept {
    return Store(__func__, setting, value);
}

STDMETHODIMP Application::GetText(LONG setting, BSTR* value) noexcept {
    // Detach hands the string over to the caller, who frees it. Without it the temporary variant
    // would free the string at the end of the statement.
    return Serve(__func__, {setting},
                 [&] { com::Require(value) = session_.settings.Get(setting, VT_BSTR).Detach().bstrVal; });
}

STDMETHODIMP Application::SetText(LONG setting, BSTR value) noexcept {
    return Store(__func__, setting, com::View(value));
}

STDMETHODIMP Application::SetSessionToggle(LONG setting, VARIANT_BOOL on) noexcept {
    // The value does not reach the settings, so GetToggle does not see it.
    return Note(__func__, {setting, on != VARIANT_FALSE});
}

STDMETHODIMP Application::SetStartFlag(VARIANT_BOOL on) noexcept {
    return Note(__func__, {on != VARIANT_FALSE});
}

STDMETHODIMP Application::SetHiddenMode(VARIANT_BOOL on) noexcept {
    // Turning hidden mode off begins the close. ExitApp notes the close as well, for a caller that
    // comes to it first, and whichever is second plays nothing.
    if (!on) NoteClosing(session_);  // The first of the close's requests.
    return Note(__func__, {on != VARIANT_FALSE});
}

STDMETHODIMP Application::SetVisible(VARIANT_BOOL on) noexcept {
    return Note(__func__, {on != VARIANT_FALSE});
}

STDMETHODIMP Application::GetFrame(IDispatch** frame) noexcept {
    // The copy adds a reference for the caller, while frame_ keeps its own.
    return Serve(__func__, [&] { com::Require(frame) = com::Ptr(frame_).Detach(); });
}

STDMETHODIMP Application::NewPdfOptions(IKorvappPdfOptions** options) noexcept {
    return Serve(__func__, [&] { com::Require(options) = com::Make<PdfOptions>(session_).Detach(); });
}

STDMETHODIMP Application::NewPublication(IKorvappPublication** publication) noexcept {
    return Serve(__func__, [&] { com::Require(publication) = com::Make<Publication>(session_).Detach(); });
}

STDMETHODIMP Application::TakeMessages(VARIANT* messages) noexcept {
    // The exchange leaves the session's list empty, so a message is handed out once and a second
    // call gets an empty array.
    return Serve(__func__, [&] { com::Require(messages) = ListValue(std::exchange(session_.messages, {})).Detach(); });
}

STDMETHODIMP Application::ExitApp() noexcept {
    NoteClosing(session_);
    return Serve(__func__, [&] {
        session_.exit_requested = WorkClock::Now();
        // This only marks the calling thread's queue for quitting, so the caller still gets its
        // answer before the message loop ends. It has to run on the thread that owns that loop.
        PostQuitMessage(0);
    });
}

}  // namespace sandbox
