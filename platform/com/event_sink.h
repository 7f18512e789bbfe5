#pragma once

#include <ocidl.h>

#include <string>

#include "platform/com/ptr.h"

namespace com {

// One call of an event interface.
class Event {
public:
    Event(DISPID id, const DISPPARAMS& arguments) : id_(id), arguments_(arguments) {}

    DISPID Id() const { return id_; }

    // An argument, counted from the left, as text. Throws when there is no such argument.
    std::wstring Text(UINT index) const;

private:
    DISPID id_;
    const DISPPARAMS& arguments_;
};

// The base of a class that listens to a dispatch event interface of one object. The source only ever holds a small
// go-between, so the listener needs no reference count, and no event reaches it once it is unadvised or destroyed.
class EventSink {
public:
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

protected:
    EventSink();
    virtual ~EventSink();

    // E_UNEXPECTED when the sink is advised already. After a failure it is not advised, and given `kept`, the
    // source's connection point, if it was had, is handed to it as at UnadviseEvents.
    HRESULT AdviseEvents(IUnknown* source, REFIID events, Ptr<IUnknown>* kept = nullptr) noexcept;

    // The sink is no longer advised afterwards, whatever the source answers. S_FALSE when it was not. Given `kept`,
    // the source's connection point is handed to it instead of being released, for the caller to give back later.
    HRESULT UnadviseEvents(Ptr<IUnknown>* kept = nullptr) noexcept;

    // What this throws is the event's result.
    virtual void OnEvent(const Event& event) = 0;

private:
    class Receiver;

    Ptr<Receiver> receiver_;
    Ptr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

}  // namespace com
