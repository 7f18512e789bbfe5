#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cad/event_leftovers.h"
#include "common/api/korvapp.h"
#include "platform/com/event_sink.h"

class CKVDocument;
class KVManager;
class TaskFileList;

// Listens to a model view, which tells when its document is printed.
class CKVView final : private com::EventSink {
public:
    CKVView(CKVDocument& owner, com::Ptr<IUnknown> view) : owner_(owner), view_(std::move(view)) {}

    // A failure is thrown. What it held goes to the leftovers, as at Unadvise.
    void Advise(EventLeftovers& leftovers);
    void Unadvise(EventLeftovers& leftovers) noexcept;

private:
    void OnEvent(const com::Event& event) override;
    void OnPrintNotify();

    CKVDocument& owner_;
    com::Ptr<IUnknown> view_;
};

// Listens to an open document, and reports to the file list each file that is about to be written from it.
class CKVDocument final : private com::EventSink {
public:
    // `document` is the identity of `listed`, the document as the application lists it.
    CKVDocument(TaskFileList& files, KVManager& driver, com::Ptr<IKorvappDocument> listed, com::Ptr<IUnknown> document,
                long type);

    // A failure is thrown.
    void Advise();
    // What it held goes to the leftovers.
    void Unadvise(EventLeftovers& leftovers) noexcept;

    IUnknown* Identity() const { return document_.Get(); }
    // Throws E_POINTER once it is unadvised.
    IKorvappDocument& Listed() const { return *listed_; }

    // Reports the document itself as printed. A failure is noted as the task's.
    void RecordPrintedDocument() noexcept;

private:
    // In one request to the application, which otherwise would be one for each.
    void QueryInterfaces();
    void AdviseViews();

    void OnEvent(const com::Event& event) override;
    void Dispatch(const com::Event& event);
    void OnFileSaveNotify(const std::wstring& path);
    void OnFileExportNotify(const std::wstring& path);
    void OnDestroyNotify();

    void RecordOutputFile(const std::wstring& path);
    // Each file that is labelled counts as an operation of the application.
    std::wstring Label();
    const std::wstring& DocumentPath();
    std::wstring CurrentSheetName() const;
    std::wstring ActiveConfigurationName();
    bool IsPartDxfOrDwg(const std::wstring& path) const;
    // The names of the files, beside the path, of an export that writes one for each flat pattern. The application
    // names them, and the file list keeps them in that folder.
    std::vector<std::wstring> ExpandFlatPatternNames(const std::wstring& path) const;
    void SyncDrawingViewLabels() const;

    TaskFileList& files_;
    KVManager& driver_;
    com::Ptr<IKorvappDocument> listed_;
    com::Ptr<IUnknown> document_;
    long type_;
    bool detached_ = false;
    // Whichever of them the document's events need, asked for when it is attached, and its configurations once their
    // name is first needed. Calling through one that the document lacks throws E_POINTER.
    com::Ptr<IKorvappModelDoc> model_;
    com::Ptr<IKorvappDrawingDoc> drawing_;
    com::Ptr<IKorvappConfigurationManager> configurations_;
    std::optional<std::wstring> document_path_;
    std::map<IUnknown*, CKVView> views_;
};
