#include "cad/kv_manager.h"

#include "cad/document_sink.h"
#include "platform/base/text.h"
#include "platform/com/get.h"

KVManager::KVManager(DriverTicks ticks) : ticks_(ticks) {}

KVManager::~KVManager() {
    // An event that arrived later would find the members gone.
    UnadviseEvents();
    ReleaseDocuments();
}

void KVManager::BeginTask(TaskFileList& files, TaskType task_type, IUnknown* task, int version_year) {
    files_ = &files;
    task_type_ = task_type;
    installation_ = Installation(version_year);
    last_error_text_.clear();
    event_failure_ = S_OK;
    ReleaseDocuments();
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
    if (event.Id() == kDocumentOpened) {
        OnAppEvent22();
    } else if (event.Id() == kDocumentActivated) {
        OnAppEvent12();
    } else if (event.Id() == kDocumentImported) {
        OnAppEvent7();
    }
}

// A document was opened, activated or imported: each may be one that has no sink yet.
void KVManager::OnAppEvent22() {
    NoteEventResult(com::Attempt([&] { AttachDocuments(); }));
}

// The application may open a document with no event of its own, such as a part that an assembly loads: when the
// macro activates it, this is the first the add-in hears of it.
void KVManager::OnAppEvent12() {
    OnAppEvent22();
}

void KVManager::OnAppEvent7() {
    OnAppEvent22();
}

void KVManager::AttachDocuments() {
    for (auto document = com::Get(*application_, &IKorvappApplication::GetFirstDocument); document;
         document = com::Get(*document, &IKorvappDocument::GetNextDocument)) {
        const auto identity = com::As<IUnknown>(document);
        if (documents_.contains(identity.Get())) continue;

        auto sink = std::make_unique<CKVDocument>(com::Require(files_), *this, identity,
                                                  com::Get(*document, &IKorvappDocument::GetDocumentType));
        sink->Advise();
        documents_.emplace(identity.Get(), std::move(sink));
    }
}

void KVManager::DetachDocument(IUnknown* identity) {
    if (auto entry = documents_.extract(identity)) {
        entry.mapped()->Unadvise();
        detached_documents_.push_back(std::move(entry.mapped()));
    }
}

void KVManager::ReleaseDocuments() {
    // Unadvising waits for the application, whose events meanwhile must not find a map that is being emptied.
    for (const auto& [identity, sink] : std::exchange(documents_, {})) sink->Unadvise();
    detached_documents_.clear();
}

void KVManager::NoteEventResult(HRESULT result) {
    if (FAILED(result) && SUCCEEDED(event_failure_)) event_failure_ = result;
}
