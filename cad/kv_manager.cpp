#include "cad/kv_manager.h"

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
    std::wstring text = last_error_text_;
    base::ReplaceAll(text, L" 0", L"");  // The year that stands for any version.
    return text;
}

void KVManager::OnEvent(const com::Event& event) {
    using namespace korvapp_event;
    if (event.Id() == kDocumentOpened || event.Id() == kDocumentActivated || event.Id() == kDocumentImported) {
        OnDocumentAppeared();
    }
}

// A document was opened, imported or activated, and may be one without a sink: the application may open a document
// with no event of its own, such as a part that an assembly loads, and the first the add-in hears of it is then when
// the macro activates it.
void KVManager::OnDocumentAppeared() {
    NoteEventResult(com::Attempt([&] { AttachDocuments(); }));
}

// The application lists its documents in the order in which it opened them, so a new one comes after the last that
// has a sink; one that it lists first instead is found as well. An event so costs the same however many are open.
void KVManager::AttachDocuments() {
    const auto first = leftovers_.KeepAlive(com::Get(*application_, &IKorvappApplication::GetFirstDocument));
    if (!AttachUntilKnown(first, listing_.begin())) return;
    AttachUntilKnown(leftovers_.KeepAlive(com::Get(listing_.back()->Listed(), &IKorvappDocument::GetNextDocument)),
                     listing_.end());
}

// Gives a sink to this document and those that the application lists after it, up to the first that has one, and
// lists them before `place`. False when the application's list ended first.
bool KVManager::AttachUntilKnown(com::Ptr<IKorvappDocument> document, std::list<CKVDocument*>::iterator place) {
    for (; document; document = leftovers_.KeepAlive(com::Get(*document, &IKorvappDocument::GetNextDocument))) {
        auto identity = com::As<IUnknown>(document);
        if (documents_.contains(identity.Get())) return true;

        const long type = com::Get(*document, &IKorvappDocument::GetDocumentType);
        auto sink = std::make_unique<CKVDocument>(com::Require(files_), *this, document, identity, type);
        if (const HRESULT advised = com::Attempt([&] { sink->Advise(); }); FAILED(advised)) {
            leftovers_.Keep(std::move(sink));  // With the views that it had advised.
            com::Throw(advised);
        }
        listing_.insert(place, sink.get());
        documents_.emplace(identity.Get(), std::move(sink));
    }
    return false;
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
