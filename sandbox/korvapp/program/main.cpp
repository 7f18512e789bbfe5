// KORVAPP.EXE: stands in the running object table and serves calls until it is told to exit.
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/control_files.h"
#include "sandbox/korvapp/program/application.h"
#include "sandbox/korvapp/program/crossings.h"

namespace sandbox {
namespace {

// Since the process was created.
double SecondsAlive() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const ULONGLONG ticks = ULONGLONG{now.dwHighDateTime} << 32 | now.dwLowDateTime;
    // Both times count 100-nanosecond ticks, so 25,000,000 of them make 2.5 seconds.
    return static_cast<double>(ticks - CreationTime(GetCurrentProcess())) / 1e7;
}

void ServeUntilExit(Session& session, WorkEntry& work) {
    com::Ptr<IRunningObjectTable> table;
    com::Check(GetRunningObjectTable(0, table.Put()));
    com::Ptr<IMoniker> name;
    com::Check(
        CreateItemMoniker(nullptr, base::Format(kKorvappRunningName, GetCurrentProcessId()).c_str(), name.Put()));

    const auto application = com::Make<Application>(session);
    DWORD registration = 0;
    // The flag makes the table hold a strong reference to the application until Revoke.
    com::Check(table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, application->Identity(), name.Get(), &registration));
    // Runs before the application, name and table are let go, as locals are destroyed in reverse
    // order.
    const base::ScopeExit revoke([&] { table->Revoke(registration); });
    // Taken after the registration, so it measures the time until clients can find the
    // application.
    work.start_seconds = SecondsAlive();

    // Calls from other processes reach this apartment as window messages, so they are served in
    // this loop. It ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
}

void Run() {
    // Declared outside the block so that it outlives the application and the apartment, and its
    // figures can still be read below.
    Session session;
    WorkEntry work;
    {
        // Leaving the apartment also waits until the answer to ExitApp is on its way.
        com::Check(CoInitialize(nullptr));
        const base::ScopeExit leave(CoUninitialize);
        const Crossings crossings;
        // Declared after crossings, so it reads the counts before that object is destroyed.
        const base::ScopeExit count([&] {
            work.calls_received = crossings.Received();
            work.calls_made = crossings.Made();
        });

        session.director.RecordStart(session.settings.ExportPreferences());
        // A fault returned for the start point skips serving altogether.
        if (!session.director.Pass(L"start")) ServeUntilExit(session, work);
    }
    // Without a request to exit there is no moment to measure from, so no work entry is written.
    if (session.exit_requested == 0) return;
    work.call_seconds = session.work.Seconds();
    work.sink_seconds = session.work.SecondsAway();
    work.let_go_inside_events = session.let_go_inside_events;
    work.operations_received = session.add_in_operations;
    work.exit_seconds = WorkClock::Now() - session.exit_requested;
    session.director.Record(work);
}

}  // namespace
}  // namespace sandbox

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return com::Attempt(sandbox::Run);
}
