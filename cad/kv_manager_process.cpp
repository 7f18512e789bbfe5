// Starting, replacing and closing the application's process.
#include <algorithm>

#include "cad/kv_manager.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "platform/com/get.h"

namespace {

constexpr TextId kNotInstalled{8, L"KORVANE %d is not installed."};
constexpr TextId kAdviseFailed{9, L"Failed to attach event handlers to KORVANE."};
constexpr TextId kStartFailed{10, L"Failed to start KORVANE %d."};
constexpr TextId kCloseFailed{11, L"Failed to close KORVANE application."};
constexpr TextId kHideFailed{93, L"Failed to set KORVANE main window as invisible."};
constexpr TextId kNoRevision{94, L"Failed to get KORVANE revision number."};

constexpr int kAttachTries = 120;
constexpr DWORD kAttachPause = 50;  // Milliseconds between two looks for the started application.

// The application's settings for unattended work.
constexpr long kTogglesOnAtStart[] = {290, 291};
constexpr long kIntegerZeroAtStart = 253;
constexpr long kSessionToggleOffWhileHidden = 30;

void HideMainWindow(IDispatch* frame_object) {
    com::Ptr<IKorvappFrame> frame;
    const HRESULT answer = com::Query(frame_object, frame);
    if (!frame_object || answer == E_NOINTERFACE) return;
    com::Check(answer);

    const auto window = reinterpret_cast<HWND>(com::Get(*frame, &IKorvappFrame::GetWindowHandle));
    ShowWindow(window, SW_MAXIMIZE);
    ShowWindow(window, SW_HIDE);
}

}  // namespace

HRESULT KVManager::Start() {
    Close(E_ABORT);
    last_error_text_.clear();
    return com::Attempt([&] {
        const base::ScopeExit stop_watchdog([&] {
            leftovers_.LetGo();
            watchdog_.StopWatchdog();
        });
        Launch();
        wear_.NoteStart();
        SetUpApplication();
    });
}

// Leaves the watchdog running, for the calls that follow.
void KVManager::Launch() {
    CLSID class_id{};
    CheckWithText(installation_.FindClass(class_id), kNotInstalled);

    com::Ptr<IUnknown> running;
    com::Attempt([&] {
        const auto command_line = installation_.BuildCommandLine(class_id, force_regression_);
        regression_mode_ = command_line.regression_mode;
        process_ = ApplicationProcess::Launch(command_line.text);
        watchdog_.StartWatchdog(process_, ticks_.start);
        running = WaitForRunningObject();
    });
    if (!running) {
        process_.Terminate();
        CheckWithText(E_FAIL, kStartFailed);
    }

    const HRESULT answer = com::Query(running.Get(), application_);
    if (answer == REGDB_E_CLASSNOTREG) CheckWithText(answer, kNotInstalled);
    com::Check(answer);
}

com::Ptr<IUnknown> KVManager::WaitForRunningObject() const {
    com::Ptr<IMoniker> name;
    com::Check(CreateItemMoniker(nullptr, base::Format(kKorvappRunningName, process_.Id()).c_str(), name.Put()));

    // The application registers itself well within a tick as a rule: it is looked for several times a tick, for as
    // long as the tries would last.
    const DWORD pause = std::min(kAttachPause, ticks_.start);
    const ULONGLONG give_up = GetTickCount64() + ULONGLONG{kAttachTries} * ticks_.start;
    for (ULONGLONG now = GetTickCount64(); now < give_up; now = GetTickCount64()) {
        if (process_.WaitForExit(static_cast<DWORD>(std::min<ULONGLONG>(pause, give_up - now)))) break;
        com::Ptr<IRunningObjectTable> table;
        com::Ptr<IUnknown> running;
        if (SUCCEEDED(GetRunningObjectTable(0, table.Put())) && table->GetObject(name.Get(), running.Put()) == S_OK) {
            return running;
        }
    }
    return nullptr;
}

void KVManager::SetUpApplication() {
    com::Bstr revision;
    CheckWithText(application_->GetRevisionNumber(revision.Put()), kNoRevision);
    revision_ = Revision::Parse(revision.Text());
    // While the library is held, COM need not read it anew for each object that the application hands over.
    LoadRegTypeLib(LIBID_Korvapp, static_cast<WORD>(revision_.major), 0, LOCALE_NEUTRAL, type_library_.Put());

    for (const long toggle : kTogglesOnAtStart) com::Check(application_->SetToggle(toggle, VARIANT_TRUE));
    com::Get(*application_, &IKorvappApplication::SetInteger, kIntegerZeroAtStart, 0);

    CheckWithText(AdviseEvents(application_.Get(), DIID_DKorvappEvents), kAdviseFailed);
    application_->SetStartFlag(VARIANT_FALSE);
    CheckWithText(com::Attempt([&] { Hide(); }), kHideFailed);
}

void KVManager::Hide() {
    com::Check(application_->SetHiddenMode(VARIANT_TRUE));
    HideMainWindow(com::Get(*application_, &IKorvappApplication::GetFrame).Get());
    application_->SetSessionToggle(kSessionToggleOffWhileHidden, VARIANT_FALSE);
    com::Check(application_->SetVisible(VARIANT_FALSE));
}

void KVManager::CheckWithText(HRESULT result, const TextId& text) {
    if (FAILED(result)) {
        std::wstring format = Translate(text);
        // Any version is no version that the text can name.
        if (installation_.Year() == Installation::kAnyYear) base::ReplaceAll(format, L" %d", L"");
        last_error_text_ = base::Format(format, installation_.Year());
    }
    com::Check(result);
}

std::wstring KVManager::GetBuildString() {
    const base::ScopeExit stop_watchdog([&] { watchdog_.StopWatchdog(); });
    if (application_) watchdog_.StartWatchdog(process_, ticks_.start);

    com::Bstr release, build, patches;
    com::Check(application_->GetBuildStrings(release.Put(), build.Put(), patches.Put()));
    return release.Text();
}

void KVManager::RecycleIfNeeded() {
    HRESULT result = S_OK;
    if (wear_.NeedsRecycling(process_.WorkingSet())) {
        result = Restart(S_OK);
    } else if (!application_) {
        result = Start();
    }
    wear_.NoteCheck();
    com::Check(result);
}

HRESULT KVManager::Restart(HRESULT reason) {
    ++restarts_;
    if (watchdog_.TaskSchedulerSeen()) {
        force_regression_ = true;
        restarts_ = 0;
    }
    const HRESULT closed = Close(reason);
    return FAILED(closed) ? closed : Start();
}

HRESULT KVManager::Close(HRESULT reason) {
    // The outputs are checked in only after this, so no call may wait for ever: one that the application does not
    // answer in the time that it has to exit ends it. Unadvising is a call too.
    const base::ScopeExit stop_watchdog([&] { watchdog_.StopWatchdog(); });
    const auto watch = [&] {
        if (process_.IsRunning()) {
            com::Attempt([&] { watchdog_.StartWatchdog(process_, ticks_.close, ApplicationProcess::kTicksToExit); });
        }
    };
    watch();

    // The application is in no call to the add-in here, so what the sinks held is given back while it still answers:
    // a reference that outlives its process keeps an event of the platform's RPC transport open for good.
    com::Ptr<IUnknown> connection;
    UnadviseEvents(&connection);
    leftovers_.KeepAlive(std::move(connection));
    ReleaseDocuments();
    leftovers_.LetGo();
    if (!process_.IsRunning()) last_error_text_.clear();

    const HRESULT asked = FAILED(reason) ? reason : com::Attempt([&] { AskToExit(); });
    watch();
    const bool has_ended = process_.End(SUCCEEDED(asked), ticks_.close);
    process_ = {};
    leftovers_.KeepAlive(std::move(application_));
    leftovers_.LetGo();
    if (has_ended) return S_OK;

    last_error_text_ = Translate(kCloseFailed);
    return FAILED(asked) ? asked : E_FAIL;
}

void KVManager::AskToExit() {
    com::Check(application_->SetHiddenMode(VARIANT_FALSE));
    com::Check(application_->SetSessionToggle(kSessionToggleOffWhileHidden, VARIANT_TRUE));
    com::Check(application_->SetVisible(VARIANT_FALSE));
    com::Get(*application_, &IKorvappApplication::PrepareClose, VARIANT_TRUE);
    com::Check(application_->ExitApp());
}
