// KORVAPP.EXE: stands in the running object table and serves calls until it is told to exit.
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/program/application.h"

namespace sandbox {
namespace {

void ServeUntilExit(Session& session) {
    com::Ptr<IRunningObjectTable> table;
    com::Check(GetRunningObjectTable(0, table.Put()));
    com::Ptr<IMoniker> name;
    com::Check(
        CreateItemMoniker(nullptr, base::Format(kKorvappRunningName, GetCurrentProcessId()).c_str(), name.Put()));

    const auto application = com::Make<Application>(session);
    DWORD registration = 0;
    com::Check(table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, application->Identity(), name.Get(), &registration));
    const base::ScopeExit revoke([&] { table->Revoke(registration); });

    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
}

void Run() {
    Session session;
    // Leaving the apartment also waits until the answer to ExitApp is on its way.
    com::Check(CoInitialize(nullptr));
    const base::ScopeExit leave(CoUninitialize);

    session.director.RecordStart(session.settings.ExportPreferences());
    if (!session.director.Pass(L"start")) ServeUntilExit(session);
}

}  // namespace
}  // namespace sandbox

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return com::Attempt(sandbox::Run);
}
