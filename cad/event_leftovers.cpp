#include "cad/event_leftovers.h"

#include "cad/document_sink.h"

EventLeftovers::EventLeftovers() = default;

EventLeftovers::~EventLeftovers() {
    LetGo();
}

void EventLeftovers::Keep(std::unique_ptr<CKVDocument> sink) {
    sinks_.push_back(std::move(sink));
}

void EventLeftovers::UnadviseSinks() noexcept {
    for (const auto& sink : std::exchange(sinks_, {})) sink->Unadvise(*this);
}

void EventLeftovers::LetGo() noexcept {
    UnadviseSinks();
    const auto values = std::exchange(values_, {});
    const auto objects = std::exchange(objects_, {});
}
