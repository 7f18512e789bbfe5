/*
 * Opens, lists, activates and closes documents. OpenDocument and ImportFile both end in Load,
 * which gives back a document that is already open or else reads, parses and lists a new one.
 * Titled finds the document for the operations that take a title, and CloseDocument and
 * PrepareClose share Close. Events are raised while the document concerned is in the list, so a
 * sink that looks there finds it.
 */
#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/program/application.h"
#include "sandbox/korvapp/program/formats.h"

namespace sandbox {

std::optional<std::string> Application::ReadDocument(const std::wstring& path) const {
    for (const com::Ptr<Document>& document : documents_) {
        const Model& assembly = document->State();
        for (const std::wstring& component : assembly.content.virtual_components) {
            // A virtual component exists only inside its assembly and has no file of its own, so
            // it is answered with the bytes of a default document. Once the assembly is closed,
            // its path is looked for on disk like any other.
            if (assembly.VirtualPath(component) == path) return DocumentBytes({});
        }
    }
    return base::ReadBytes(path);
}

com::Ptr<Document> Application::Load(const std::wstring& path, bool foreign, long& outcome) {
    outcome = kvOpened;
    for (const com::Ptr<Document>& document : documents_) {
        // Opening a path again gives the same document, without a second entry or another event.
        // Case is ignored, as Windows file names do.
        if (base::EqualsNoCase(document->State().path, path)) return document;
    }

    const std::optional<std::string> bytes = ReadDocument(path);
    const DocumentContent content = ParseDocument(bytes.value_or(""));
    // The later checks win: a file that is both damaged and of a future version ends as
    // kvOpenTooNew.
    if (!bytes) outcome = kvOpenMissing;
    if (content.damaged) outcome = kvOpenDamaged;
    if (content.future_version) outcome = kvOpenTooNew;
    // A refusal leaves before the list is touched or an event raised.
    if (outcome != kvOpened) return nullptr;

    const long type = foreign ? ImportedType(path) : NativeType(path);
    const auto document = com::Make<Document>(session_, documents_, Model{path, type, foreign, content});
    // Listed before the event, so that a sink finds the new document among the open ones.
    documents_.insert(ListingPlaceOfNew(), document);
    Raise(foreign ? korvapp_event::kDocumentImported : korvapp_event::kDocumentOpened);
    return document;
}

Document::List::iterator Application::ListingPlaceOfNew() {
    switch (session_.director.Behaviour().new_documents) {
        case ListingPlace::First:
            return documents_.begin();
        case ListingPlace::Middle:
            // Rounds down: with three documents open the new one goes to index 1, with four to
            // index 2, and with none to the beginning.
            return documents_.begin() + static_cast<std::ptrdiff_t>(documents_.size() / 2);
        case ListingPlace::Last:
            break;
    }
    return documents_.end();
}

// The one listed last, when several have the title.
com::Ptr<Document> Application::Titled(std::wstring_view title) const {
    const auto found = std::find_if(documents_.rbegin(), documents_.rend(),
                                    [&](const auto& document) { return base::EqualsNoCase(document->Title(), title); });
    // Callers rely on this throw and use the result without a check.
    if (found == documents_.rend()) com::Throw(E_INVALIDARG);
    return *found;
}

// Takes its own reference, since PrepareClose passes an element of the very list that is changed
// here. Erasing by value, not by a position found earlier, also holds when a sink has changed the
// list during the event; a document already gone is simply not found.
void Application::Close(com::Ptr<Document> document) {
    document->Raise(korvapp_event::kClosing);
    std::erase(documents_, document);
}

STDMETHODIMP Application::GetFirstDocument(IKorvappDocument** document) noexcept {
    return Serve(__func__,
                 [&] { com::Require(document) = documents_.empty() ? nullptr : com::Ptr(documents_[0]).Detach(); });
}

STDMETHODIMP Application::NewOpenRequest(BSTR path, IKorvappOpenRequest** request) noexcept {
    return Serve(__func__, [&] { com::Require(request) = com::Make<OpenRequest>(session_, TextOf(path)).Detach(); });
}

STDMETHODIMP Application::OpenDocument(IDispatch* request, IKorvappModelDoc** document) noexcept {
    return Serve(__func__, [&] {
        // Cleared first, so that a wrong request or a refusal leaves the caller a null pointer.
        com::Require(document) = nullptr;
        auto& wanted = Own<OpenRequest, IKorvappOpenRequest>(request);
        // The type has to be set and to fit the path; otherwise nothing is read. The first test
        // also refuses an unset type for a path whose own type would be kvNoDocument. The call
        // itself succeeds, and only the outcome tells of the mismatch.
        if (wanted.type == kvNoDocument || wanted.type != NativeType(wanted.path)) {
            wanted.outcome = kvOpenWrongType;
        } else {
            *document = Load(wanted.path, false, wanted.outcome).Detach();
        }
    });
}

STDMETHODIMP Application::ImportFile(BSTR path, LONG* outcome, IKorvappModelDoc** document) noexcept {
    return Serve(__func__, [&] { com::Require(document) = Load(TextOf(path), true, com::Require(outcome)).Detach(); });
}

STDMETHODIMP Application::ActivateDocument(BSTR title) noexcept {
    return Serve(__func__, [&] {
        // Called for its throw alone: an unknown title fails the call and no event is raised.
        Titled(com::View(title));
        Raise(korvapp_event::kDocumentActivated);
    });
}

STDMETHODIMP Application::CloseDocument(BSTR title) noexcept {
    return Serve(__func__, [&] { Close(Titled(com::View(title))); });
}

STDMETHODIMP Application::PrepareClose(VARIANT_BOOL discard_changes, VARIANT_BOOL* done) noexcept {
    // The argument is only journaled; the documents are closed whatever it says. The last listed
    // goes first, and the list is looked at afresh each round because sinks run in between.
    return Serve(__func__, {discard_changes != VARIANT_FALSE}, [&] {
        while (!documents_.empty()) Close(documents_.back());
        com::Require(done) = VARIANT_TRUE;
    });
}

}  // namespace sandbox
