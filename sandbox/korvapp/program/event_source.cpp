/*
 * Keeps the sinks advised for one event interface and calls them in turn when an event is raised.
 * Advise stores a sink under a new cookie, and Unadvise takes it out by that cookie.
 */
#include "sandbox/korvapp/program/event_source.h"

namespace sandbox {

void ConnectionPoint::Raise(DISPID event, com::Variant argument) const {
    // An empty variant means an event without arguments, so the count is 0 then.
    DISPPARAMS arguments{&argument, nullptr, argument.vt == VT_EMPTY ? 0u : 1u, 0};
    // A copy, as a sink may unadvise itself.
    for (const auto& [cookie, sink] : std::map(sinks_)) {
        // Lives for one call, so the time in the sink counts as away, and an Unadvise made
        // meanwhile sees IsAway.
        const WorkClock::Away away(session_.work);
        sink->Invoke(event, IID_NULL, LOCALE_NEUTRAL, DISPATCH_METHOD, &arguments, nullptr, nullptr, nullptr);
    }
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* events) noexcept {
    return com::Boundary([&] { com::Require(events) = events_; });
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) noexcept {
    return com::Boundary([&] {
        // Cookies start at 1, so 0 tells the caller that no sink was stored.
        com::Require(cookie) = 0;
        if (!Admit(session_, Serves(DIID_DKorvappEvents) ? "Advise" : "AdviseDocument", {})) return;
        com::Ptr<IDispatch> events;
        if (FAILED(com::Require(sink).QueryInterface(events_, events.PutVoid()))) com::Throw(CONNECT_E_CANNOTCONNECT);
        *cookie = ++last_cookie_;
        sinks_[*cookie] = std::move(events);
    });
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) noexcept {
    if (Serves(DIID_DKorvappEvents)) NoteClosing(session_);
    if (session_.work.IsAway()) ++session_.let_go_inside_events;
    auto entry = sinks_.extract(cookie);
    if (!entry) return CONNECT_E_NOCONNECTION;
    // Moving the reference into the session keeps the sink from being released within this call.
    session_.dropped_sinks.push_back(std::move(entry.mapped()));
    return S_OK;
}

STDMETHODIMP_(DWORD) ConnectionPoint::AddConnection(DWORD kind, DWORD) noexcept {
    return hold_.Take(kind);
}

STDMETHODIMP_(DWORD) ConnectionPoint::ReleaseConnection(DWORD kind, DWORD, BOOL) noexcept {
    return hold_.GiveBack(kind, session_);
}

}  // namespace sandbox
