#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/com/ptr.h"
#include "platform/com/variant.h"

class CKVDocument;

// What the handlers of the application's events are done with. While they run, the application waits inside its
// call to the add-in, and a reference given back to it then, or an unadvise, can wait for ever for that very call to
// end. So nothing is let go there: it waits here until the driver's own call, inside which the events came, has
// returned.
class EventLeftovers {
public:
    EventLeftovers();
    EventLeftovers(const EventLeftovers&) = delete;
    EventLeftovers& operator=(const EventLeftovers&) = delete;
    ~EventLeftovers();

    // The object stays valid until LetGo. Calling through a null one throws E_POINTER.
    template <class Interface>
    Interface& Keep(com::Ptr<Interface> object) {
        Interface& kept = *object;
        objects_.emplace_back(std::move(object));
        return kept;
    }

    // The object, which may be null, until LetGo.
    template <class Interface>
    com::Ptr<Interface> KeepAlive(com::Ptr<Interface> object) {
        if (object) objects_.emplace_back(object);
        return object;
    }

    // A value that may hold objects.
    const VARIANT& Keep(com::Variant value) { return values_.emplace_back(std::move(value)); }

    // A sink whose document has gone: it is unadvised at LetGo.
    void Keep(std::unique_ptr<CKVDocument> sink);

    // Unadvises the sinks, and keeps what they held. Call it only where the application is in no call to the add-in.
    void UnadviseSinks() noexcept;

    // Unadvises the sinks, and gives back every reference. The same holds; after the application's process has ended
    // nothing crosses any more.
    void LetGo() noexcept;

private:
    std::vector<com::Ptr<IUnknown>> objects_;
    std::deque<com::Variant> values_;  // Each stays where it is.
    std::vector<std::unique_ptr<CKVDocument>> sinks_;
};
