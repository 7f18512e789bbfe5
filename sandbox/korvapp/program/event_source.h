#pragma once

#include <ocidl.h>
#include <olectl.h>

#include <map>

#include "sandbox/korvapp/program/automation.h"

namespace sandbox {

// The sinks of one event interface. It is handed out as an object of its own, which outlives the add-in's hold on it.
class ConnectionPoint final : public com::Object<IConnectionPoint, IExternalConnection> {
public:
    ConnectionPoint(Session& session, REFIID events) : session_(session), events_(events) {}

    bool Serves(REFIID events) const { return events == events_; }

    // Calls every sink and waits for it. What a sink answers is of no concern to the application.
    void Raise(DISPID event, com::Variant argument = {}) const;

    STDMETHODIMP GetConnectionInterface(IID* events) noexcept override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) noexcept override;
    STDMETHODIMP Unadvise(DWORD cookie) noexcept override;
    STDMETHODIMP EnumConnections(IEnumConnections**) noexcept override { return E_NOTIMPL; }

    STDMETHODIMP_(DWORD) AddConnection(DWORD kind, DWORD) noexcept override;
    STDMETHODIMP_(DWORD) ReleaseConnection(DWORD kind, DWORD, BOOL) noexcept override;

private:
    Session& session_;
    IID events_;
    AddInHold hold_;
    std::map<DWORD, com::Ptr<IDispatch>> sinks_;
    DWORD last_cookie_ = 0;
};

// An automation object that raises the events of one interface.
template <class Dual>
class EventSource : public Automation<Dual, IConnectionPointContainer> {
public:
    EventSource(Session& session, REFIID events)
        : Automation<Dual, IConnectionPointContainer>(session), point_(com::Make<ConnectionPoint>(session, events)) {}

    void Raise(DISPID event, com::Variant argument = {}) const { point_->Raise(event, std::move(argument)); }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) noexcept override { return E_NOTIMPL; }

    STDMETHODIMP FindConnectionPoint(REFIID events, IConnectionPoint** point) noexcept override {
        return com::Boundary([&] {
            com::Require(point) = nullptr;
            if (!point_->Serves(events)) com::Throw(CONNECT_E_NOCONNECTION);
            *point = com::Ptr(point_).Detach();
        });
    }

private:
    com::Ptr<ConnectionPoint> point_;
};

}  // namespace sandbox
