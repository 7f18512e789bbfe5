#include "platform/com/event_sink.h"

#include <olectl.h>

#include <utility>

#include "platform/com/get.h"
#include "platform/com/object.h"

namespace com {

std::wstring Event::Text(UINT index) const {
    Variant text;
    UINT bad_argument = 0;
    Check(DispGetParam(const_cast<DISPPARAMS*>(&arguments_), index, VT_BSTR, text.Put(), &bad_argument));
    return ToText(text);
}

class EventSink::Receiver final : public Object<IDispatch> {
public:
    Receiver(EventSink& sink, REFIID events) : sink_(&sink), events_(events) {}

    void ForgetSink() noexcept { sink_ = nullptr; }

    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        return Boundary([&] { Require(count) = 0; });
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return E_NOTIMPL; }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept override {
        const Ptr<Receiver> keep_alive(this);  // The handler may unadvise.
        return Boundary([&] {
            if (sink_) sink_->OnEvent({id, Require(arguments)});
        });
    }

private:
    IUnknown* FindInterface(REFIID iid) noexcept override {
        return iid == events_ ? Identity() : Object::FindInterface(iid);
    }

    EventSink* sink_;
    IID events_;
};

EventSink::EventSink() = default;

EventSink::~EventSink() {
    UnadviseEvents();
}

HRESULT EventSink::AdviseEvents(IUnknown* source, REFIID events, Ptr<IUnknown>* kept) noexcept {
    if (receiver_) return E_UNEXPECTED;
    const HRESULT result = Attempt([&] {
        receiver_ = Make<Receiver>(*this, events);
        point_ = Get(*As<IConnectionPointContainer>(source), &IConnectionPointContainer::FindConnectionPoint, events);
        cookie_ = Get(*point_, &IConnectionPoint::Advise, receiver_->Identity());
    });
    // The source may be inside a call to the sink's owner, which gives the point back once that call has returned.
    if (FAILED(result)) UnadviseEvents(kept);
    return result;
}

HRESULT EventSink::UnadviseEvents(Ptr<IUnknown>* kept) noexcept {
    const Ptr<Receiver> receiver = std::move(receiver_);
    const Ptr<IConnectionPoint> point = std::move(point_);
    const DWORD cookie = std::exchange(cookie_, 0);
    if (!receiver) return S_FALSE;

    receiver->ForgetSink();
    // An advise that failed gave no cookie, and there is nothing to ask the source.
    const HRESULT result = point && cookie ? point->Unadvise(cookie) : CONNECT_E_NOCONNECTION;
    // A source that has died never gives its references back, and they would keep the DLL loaded.
    if (FAILED(result)) CoDisconnectObject(receiver->Identity(), 0);
    if (kept) *kept = point;
    return result;
}

}  // namespace com
