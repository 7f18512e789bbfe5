#include "cad/kv_manager.h"

#include <algorithm>

#include "cad/document_sink.h"
#include "platform/base/text.h"
#include "platform/com/get.h"

KVManager::KVManager(DriverTicks ticks) : ticks_(ticks) {}

KVManager::~KVManager() {
    // An event that arrived later would find the members gone.
    UnadviseEvents();
    ReleaseDocuments();
    leftovers_.LetGo();
}

void KVManager::BeginTask(TaskFileList& files, TaskType task_type, IUnknown* task, int version_year) {
    files_ = &files;
    task_type_ = task_type;
    installation_ = Installation(version_year);
    last_error_text_.clear();
    event_failure_ = S_OK;
    ReleaseDocuments();
    leftovers_.LetGo();
    options_ = task_type == TaskType::Convert ? OutputOptions::Read(task) : OutputOptions();
}

void KVManager::ToggleAddInStartup(bool restore) {
    if (restore) {
        startup_entries_.RestoreStartupKeys();
    } else {
        startup_entries_.DisableStartupKeys();
    }
}

std::wstring KVManager::GetLastErrorText() const {
    return last_error_text_;
}

void KVManager::OnEvent(const com::Event& event) {
    using namespace korvapp_event;
    if (event.Id() == kDocumentOpened || event.Id() == kDocumentImported) {
        NoteEventResult(com::Attempt([&] { AttachOpenedDocument(); }));
    } else if (event.Id() == kDocumentActivated) {
        NoteEventResult(com::Attempt([&] { AttachListedLast(); }));
    }
}

// The application tells of every document that it opens or imports, and lists it, as a rule, after the others: so
// the documents after the last that has a sink are looked at first, then those before the first, and only when
// neither end holds it, all of them. A document that it opens with no event of its own, such as a part that an
// assembly loads, is found when it is listed after the last that has a sink, with the next document that the
// application opens or when the macro activates one; listed elsewhere, only when all of them are walked.
void KVManager::AttachOpenedDocument() {
    const bool had_none = listing_.empty();
    if (AttachListedLast() || had_none || AttachListedFirst()) return;
    AttachAllListed();
}

// One call when no document is listed after the last that has a sink: so an activation, which looks only there,
// costs the same however many are open.
bool KVManager::AttachListedLast() {
    const auto after = listing_.empty() ? FirstDocument() : NextDocument(listing_.back()->Listed());
    return AttachUntilKnown(after, listing_.end());
}

bool KVManager::AttachListedFirst() {
    return AttachUntilKnown(FirstDocument(), listing_.begin());
}

// Gives a sink to each document that has none, and takes the application's order anew.
void KVManager::AttachAllListed() {
    std::list<CKVDocument*> listed;
    const HRESULT result = com::Attempt([&] {
        for (auto document = FirstDocument(); document; document = NextDocument(*document)) {
            listed.push_back(SinkOf(document).first);
        }
    });
    if (FAILED(result)) {
        // What was attached keeps its sink; the order is found again at the next walk.
        for (CKVDocument* sink : listed) {
            if (std::ranges::find(listing_, sink) == listing_.end()) listing_.push_back(sink);
        }
        com::Throw(result);
    }
    listing_ = std::move(listed);
}

// Gives a sink to this document and those that the application lists after it, up to the first that has one, and
// lists them before `place`. True when it found any.
bool KVManager::AttachUntilKnown(com::Ptr<IKorvappDocument> document, std::list<CKVDocument*>::iterator place) {
    bool found = false;
    for (; document; document = NextDocument(*document)) {
        const auto [sink, is_new] = SinkOf(document);
        if (!is_new) break;
        listing_.insert(place, sink);
        found = true;
    }
    return found;
}

// The document's sink, and whether it has just been given it.
std::pair<CKVDocument*, bool> KVManager::SinkOf(const com::Ptr<IKorvappDocument>& document) {
    auto identity = com::As<IUnknown>(document);
    if (const auto known = documents_.find(identity.Get()); known != documents_.end()) {
        return {known->second.get(), false};
    }
    const long type = com::Get(*document, &IKorvappDocument::GetDocumentType);
    auto sink = std::make_unique<CKVDocument>(com::Require(files_), *this, document, identity, type);
    if (const HRESULT advised = com::Attempt([&] { sink->Advise(); }); FAILED(advised)) {
        leftovers_.Keep(std::move(sink));  // With the views that it had advised.
        com::Throw(advised);
    }
    CKVDocument* const attached = sink.get();
    documents_.emplace(identity.Get(), std::move(sink));
    return {attached, true};
}

com::Ptr<IKorvappDocument> KVManager::FirstDocument() {
    return leftovers_.KeepAlive(com::Get(*application_, &IKorvappApplication::GetFirstDocument));
}

com::Ptr<IKorvappDocument> KVManager::NextDocument(IKorvappDocument& document) {
    return leftovers_.KeepAlive(com::Get(document, &IKorvappDocument::GetNextDocument));
}

// Its document has gone, and the application is inside the event that says so.
void KVManager::DetachDocument(CKVDocument& sink) {
    if (auto entry = documents_.extract(sink.Identity())) {
        listing_.remove(&sink);
        leftovers_.Keep(std::move(entry.mapped()));
    }
}

void KVManager::ReleaseDocuments() {
    listing_.clear();
    for (auto& [identity, sink] : std::exchange(documents_, {})) leftovers_.Keep(std::move(sink));
}

void KVManager::NoteEventResult(HRESULT result) {
    if (FAILED(result) && SUCCEEDED(event_failure_)) event_failure_ = result;
}
