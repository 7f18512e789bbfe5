/*
 * Checks that a listener receives the events of a COM source, hands failures back to it, and falls
 * silent at the right time. The source stands in for a badly behaved one: it keeps its reference
 * to the sink and goes on calling after it was told to stop. Raise plays the event, the sink
 * passes it to the listener's handler, and the result travels back the same way.
 */
#include "platform/com/event_sink.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace {

constexpr IID kEvents = {0x1b7a52c4, 0x60d1, 0x4c0e, {0x9a, 0x55, 0x3e, 0x0f, 0x72, 0xc8, 0x14, 0xd9}};

// A source that goes on holding and calling its sink after the unadvise.
class Source final : public com::Object<IConnectionPointContainer, IConnectionPoint> {
public:
    HRESULT Raise(DISPID id, const wchar_t* first, const wchar_t* second) {
        // IDispatch takes its arguments last first, so the second one stands at index 0.
        com::Variant arguments[] = {second, first};
        DISPPARAMS parameters{arguments, nullptr, 2, 0};
        return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }

    STDMETHODIMP FindConnectionPoint(REFIID events, IConnectionPoint** point) override {
        // Any other interface is refused here, which is how advising for IStream comes to fail.
        return events == kEvents ? QueryInterface(IID_PPV_ARGS(point)) : E_NOINTERFACE;
    }
    STDMETHODIMP Advise(IUnknown* receiver, DWORD* cookie) override {
        *cookie = 7;
        // The sink has to answer to the id of the events themselves, not just to IDispatch.
        return receiver->QueryInterface(kEvents, sink.PutVoid());
    }
    STDMETHODIMP Unadvise(DWORD cookie) override {
        // The sink is kept on purpose, so that a later Raise still reaches it; only the cookie is
        // noted.
        unadvised.push_back(cookie);
        return S_OK;
    }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionInterface(IID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    com::Ptr<IDispatch> sink;
    std::vector<DWORD> unadvised;
};

struct Listener final : com::EventSink {
    using EventSink::AdviseEvents;
    using EventSink::UnadviseEvents;

    void OnEvent(const com::Event& event) override { handler(event); }

    std::function<void(const com::Event&)> handler;
};

TEST(EventSink, PassesEventsOnAndTheirFailuresBack) {
    const auto source = com::Make<Source>();
    Listener listener;
    std::wstring heard;
    // The event's number doubles as the index of the argument to read: event 0 hears "a" of the
    // first pair, event 1 hears "d" of the second, and event 2 asks for an argument that is not
    // there.
    listener.handler = [&](const com::Event& event) { heard += event.Text(event.Id()); };
    EXPECT_EQ(listener.AdviseEvents(source->Identity(), IID_IStream), E_NOINTERFACE);
    ASSERT_EQ(listener.AdviseEvents(source->Identity(), kEvents), S_OK);
    // A listener that is already advised refuses a second time, as it could end only one of the
    // two.
    EXPECT_EQ(listener.AdviseEvents(source->Identity(), kEvents), E_UNEXPECTED);

    EXPECT_EQ(source->Raise(0, L"a", L"b"), S_OK);
    EXPECT_EQ(source->Raise(1, L"c", L"d"), S_OK);
    EXPECT_EQ(source->Raise(2, L"e", L"f"), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(heard, L"ad");
}

TEST(EventSink, HearsNothingOnceItIsUnadvisedOrGone) {
    const auto source = com::Make<Source>();
    auto listener = std::make_unique<Listener>();
    int heard = 0;
    listener->handler = [&](const com::Event&) {
        ++heard;
        // Unadvising in the middle of an event must work, though the source is still inside its
        // call to the sink.
        EXPECT_EQ(listener->UnadviseEvents(), S_OK);
    };
    ASSERT_EQ(listener->AdviseEvents(source->Identity(), kEvents), S_OK);
    source->Raise(0, L"", L"");
    source->Raise(0, L"", L"");

    ASSERT_EQ(listener->AdviseEvents(source->Identity(), kEvents), S_OK);
    // Going away unadvises as well, hence the second 7 below. The sink that the source still holds
    // must outlive the listener, answer S_OK and call nothing.
    listener.reset();
    EXPECT_EQ(source->Raise(0, L"", L""), S_OK);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(source->unadvised, (std::vector<DWORD>{7, 7}));
}

}  // namespace
