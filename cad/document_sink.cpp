#include "cad/document_sink.h"

#include <span>

#include "cad/kv_manager.h"
#include "common/api/record_array.h"
#include "engine/file_types.h"
#include "engine/task_file_list.h"
#include "platform/base/path.h"
#include "platform/com/get.h"

namespace {

using namespace korvapp_event;

struct DocumentEvents {
    long type;
    const IID& interface_id;
    DISPID exporting;
    DISPID publishing;
};

constexpr DocumentEvents kDocumentEvents[] = {
    {kvPart, DIID_DPartDocEvents, kPartExporting, kPartPublishing},
    {kvAssembly, DIID_DAssemblyDocEvents, kAssemblyExporting, kAssemblyPublishing},
    {kvDrawing, DIID_DDrawingDocEvents, kDrawingExporting, kSaving},
};

constexpr long kToggleKeepsViewLabels = 347;

const DocumentEvents& EventsOf(long type) {
    for (const DocumentEvents& events : kDocumentEvents) {
        if (events.type == type) return events;
    }
    com::Throw(E_UNEXPECTED);
}

// The elements of one of the application's lists, valid as long as the list is. Anything else has none.
RecordArray<VARIANT> ElementsOf(const VARIANT& list) {
    return RecordArray<VARIANT>::Borrow(list.vt == (VT_ARRAY | VT_VARIANT) ? list.parray : nullptr);
}

template <class Interface>
Interface& ObjectIn(const VARIANT& element, EventLeftovers& leftovers) {
    return leftovers.Keep(com::As<Interface>(com::ChangeType(element, VT_UNKNOWN).punkVal));
}

// A part that is not sheet metal has none. A failure is thrown: the files would be written and never recorded.
const VARIANT& FlatPatterns(IKorvappModelDoc& document, EventLeftovers& leftovers) {
    static const VARIANT kNone{};
    auto& manager = leftovers.Keep(com::Get(document, &IKorvappModelDoc::GetFeatureManager));
    const auto folder = leftovers.KeepAlive(com::Get(manager, &IKorvappFeatureManager::GetFlatPatternFolder));
    if (!folder) return kNone;
    auto& patterns = leftovers.Keep(com::As<IKorvappFlatPatternFolder>(folder));
    return leftovers.Keep(com::Get(patterns, &IKorvappFlatPatternFolder::GetFlatPatterns));
}

void LabelItemsByName(IKorvappDrawingView& view, EventLeftovers& leftovers) {
    const VARIANT& items = leftovers.Keep(com::Get(view, &IKorvappDrawingView::GetItems));
    for (const VARIANT& element : ElementsOf(items)) {
        auto& item = ObjectIn<IKorvappViewItem>(element, leftovers);
        const std::wstring name = com::Get(item, &IKorvappViewItem::GetName);
        if (com::Get(item, &IKorvappViewItem::GetLabel) != name) com::Check(item.SetLabel(com::Bstr(name)));
    }
}

// The application names each flat pattern's file after the path's last step, whichever separator comes before it.
std::wstring LastStep(const std::wstring& path) {
    return path.substr(path.find_last_of(L"\\/") + 1);
}

}  // namespace

void CKVView::Advise(EventLeftovers& leftovers) {
    com::Ptr<IUnknown> connection;
    const HRESULT advised = AdviseEvents(view_.Get(), DIID_DModelViewEvents, &connection);
    leftovers.KeepAlive(std::move(connection));
    com::Check(advised);
}

void CKVView::Unadvise(EventLeftovers& leftovers) noexcept {
    com::Ptr<IUnknown> connection;
    UnadviseEvents(&connection);
    leftovers.KeepAlive(std::move(connection));
    leftovers.KeepAlive(std::move(view_));
}

void CKVView::OnEvent(const com::Event& event) {
    if (event.Id() == kViewPrinted) OnPrintNotify();
}

void CKVView::OnPrintNotify() {
    owner_.RecordPrintedDocument();
}

CKVDocument::CKVDocument(TaskFileList& files, KVManager& driver, com::Ptr<IKorvappDocument> listed,
                         com::Ptr<IUnknown> document, long type)
    : files_(files), driver_(driver), listed_(std::move(listed)), document_(std::move(document)), type_(type) {}

void CKVDocument::Advise() {
    QueryInterfaces();
    if (driver_.task_type_ == TaskType::Print) AdviseViews();
    com::Ptr<IUnknown> connection;
    const HRESULT advised = AdviseEvents(document_.Get(), EventsOf(type_).interface_id, &connection);
    driver_.leftovers_.KeepAlive(std::move(connection));
    com::Check(advised);
}

// A drawing's labels are its sheets'; a model's are its configurations', and a print needs its views and its path.
void CKVDocument::QueryInterfaces() {
    const bool is_drawing = type_ == kvDrawing;
    MULTI_QI wanted[] = {{&IID_IConnectionPointContainer, nullptr, S_OK},
                         {is_drawing ? &IID_IKorvappDrawingDoc : &IID_IKorvappModelDoc, nullptr, S_OK},
                         {&IID_IKorvappModelDoc, nullptr, S_OK}};
    const ULONG count = is_drawing && driver_.task_type_ == TaskType::Print ? 3 : 2;

    // An object of this process has no such request, and answers each at once.
    if (const auto together = driver_.leftovers_.KeepAlive(com::TryAs<IMultiQI>(document_))) {
        together->QueryMultipleInterfaces(count, wanted);
    } else {
        for (MULTI_QI& one : std::span(wanted, count)) {
            one.hr = document_->QueryInterface(*one.pIID, reinterpret_cast<void**>(&one.pItf));
        }
    }
    driver_.leftovers_.KeepAlive(com::Adopt(wanted[0].pItf));  // The advise finds it.
    const auto own = [&](MULTI_QI& one) { return SUCCEEDED(one.hr) ? com::Adopt(one.pItf) : nullptr; };
    if (is_drawing) {
        drawing_ = com::Adopt(static_cast<IKorvappDrawingDoc*>(own(wanted[1]).Detach()));
        if (count == 3) model_ = com::Adopt(static_cast<IKorvappModelDoc*>(own(wanted[2]).Detach()));
    } else {
        model_ = com::Adopt(static_cast<IKorvappModelDoc*>(own(wanted[1]).Detach()));
    }
}

void CKVDocument::AdviseViews() {
    if (!model_) return;
    EventLeftovers& leftovers = driver_.leftovers_;
    for (auto view = leftovers.KeepAlive(com::Get(*model_, &IKorvappModelDoc::GetFirstView)); view;
         view = leftovers.KeepAlive(com::Get(*view, &IKorvappModelView::GetNextView))) {
        const auto identity = com::As<IUnknown>(view);
        const auto [entry, is_new] = views_.try_emplace(identity.Get(), *this, identity);
        if (is_new) entry->second.Advise(leftovers);
    }
}

void CKVDocument::Unadvise(EventLeftovers& leftovers) noexcept {
    com::Ptr<IUnknown> connection;
    UnadviseEvents(&connection);
    leftovers.KeepAlive(std::move(connection));
    for (auto& [identity, view] : views_) view.Unadvise(leftovers);
    leftovers.KeepAlive(std::move(configurations_));
    leftovers.KeepAlive(std::move(drawing_));
    leftovers.KeepAlive(std::move(model_));
    leftovers.KeepAlive(std::move(listed_));
    leftovers.KeepAlive(std::move(document_));
}

void CKVDocument::OnEvent(const com::Event& event) {
    if (!detached_) driver_.NoteEventResult(com::Attempt([&] { Dispatch(event); }));
}

void CKVDocument::Dispatch(const com::Event& event) {
    const DocumentEvents& events = EventsOf(type_);
    if (event.Id() == kSaving || event.Id() == events.publishing) {
        OnFileSaveNotify(event.Text(0));
    } else if (event.Id() == events.exporting) {
        OnFileExportNotify(event.Text(0));
    } else if (event.Id() == kClosing) {
        OnDestroyNotify();
    }
}

void CKVDocument::OnFileSaveNotify(const std::wstring& path) {
    if (!IsPartDxfOrDwg(path)) RecordOutputFile(path);  // The export event reports those.
}

void CKVDocument::OnFileExportNotify(const std::wstring& path) {
    if (!IsPartDxfOrDwg(path)) return;
    if (!driver_.options_.ExportsFlatPatterns()) return RecordOutputFile(path);
    const std::vector<std::wstring> names = ExpandFlatPatternNames(path);
    if (names.empty()) return;
    const std::wstring label = Label();  // The same for each of them.
    const std::wstring document_path = DocumentPath();
    files_.EndOfSaves();  // They are one save.
    for (const std::wstring& name : names) {
        driver_.wear_.NoteOperation();
        files_.PreparePredictedOutput(path, name, label, document_path);
    }
}

// It stays advised until the application's call has returned, and may meet the document again meanwhile, under a
// sink of its own.
void CKVDocument::OnDestroyNotify() {
    detached_ = true;
    driver_.DetachDocument(*this);
}

void CKVDocument::RecordOutputFile(const std::wstring& path) {
    const std::wstring label = Label();
    driver_.wear_.NoteOperation();
    files_.EndOfSaves();  // The application saves one file at a time.
    files_.PrepareOutputPath(path, label, DocumentPath());
}

// The details tell on which printer each file came out.
void CKVDocument::RecordPrintedDocument() noexcept {
    driver_.NoteEventResult(com::Attempt([&] {
        const std::wstring path = com::Get(*model_, &IKorvappModelDoc::GetPathName);
        const std::wstring label = Label();
        driver_.wear_.NoteOperation();
        files_.AddRelatedEntry(path, label, com::Get(*model_, &IKorvappModelDoc::get_PrinterName));
    }));
}

// Only a Convert task has options; without any, the label is the name. The name is read only when the label is it.
std::wstring CKVDocument::Label() {
    if (type_ == kvDrawing && driver_.task_type_ == TaskType::Convert && driver_.revision_ < kFirstBatchRevision) {
        com::Attempt([&] { SyncDrawingViewLabels(); });
    }
    const OutputOptions& options = driver_.options_;
    const bool is_drawing = type_ == kvDrawing;
    std::wstring name;  // A file whose label cannot be had is recorded all the same.
    if (is_drawing ? options.LabelsSheetsByName() : options.LabelsConfigurationsByName()) {
        com::Attempt([&] { name = is_drawing ? CurrentSheetName() : ActiveConfigurationName(); });
    }
    return is_drawing ? options.SheetLabel(name) : options.ConfigurationLabel(name);
}

// Asked for once: the document stays the one that it was when first saved. Empty when it cannot tell.
const std::wstring& CKVDocument::DocumentPath() {
    if (document_path_) return *document_path_;
    IKorvappModelDoc* const document = drawing_ ? drawing_.Get() : model_.Get();
    std::wstring path;
    if (document) com::Attempt([&] { path = com::Get(*document, &IKorvappModelDoc::GetPathName); });
    return document_path_.emplace(std::move(path));
}

std::wstring CKVDocument::CurrentSheetName() const {
    auto& sheet = driver_.leftovers_.Keep(com::Get(*drawing_, &IKorvappDrawingDoc::GetCurrentSheet));
    return com::Get(sheet, &IKorvappSheet::GetName);
}

// The configuration manager stays the document's; the active configuration may change from one save to the next.
std::wstring CKVDocument::ActiveConfigurationName() {
    if (!configurations_) configurations_ = com::Get(*model_, &IKorvappModelDoc::GetConfigurationManager);
    auto& configuration =
        driver_.leftovers_.Keep(com::Get(*configurations_, &IKorvappConfigurationManager::GetActiveConfiguration));
    return com::Get(configuration, &IKorvappConfiguration::GetName);
}

bool CKVDocument::IsPartDxfOrDwg(const std::wstring& path) const {
    // Windows writes "P.dxf." as P.dxf.
    const std::wstring written = base::CanonicalPath(path);
    return type_ == kvPart && (HasExtension(written, L"dxf") || HasExtension(written, L"dwg"));
}

std::vector<std::wstring> CKVDocument::ExpandFlatPatternNames(const std::wstring& path) const {
    EventLeftovers& leftovers = driver_.leftovers_;
    std::vector<std::wstring> names;
    for (const VARIANT& pattern : ElementsOf(FlatPatterns(*model_, leftovers))) {
        const std::wstring name = com::Get(ObjectIn<IKorvappFeature>(pattern, leftovers), &IKorvappFeature::GetName);
        names.push_back(name + L" - " + LastStep(path));
    }
    return names;
}

void CKVDocument::SyncDrawingViewLabels() const {
    if (!driver_.regression_mode_ ||
        com::Get(*driver_.application_, &IKorvappApplication::GetToggle, kToggleKeepsViewLabels)) {
        return;
    }
    EventLeftovers& leftovers = driver_.leftovers_;
    const VARIANT& sheets = leftovers.Keep(com::Get(*drawing_, &IKorvappDrawingDoc::GetViewArrays));
    for (const VARIANT& views : ElementsOf(sheets)) {
        for (const VARIANT& view : ElementsOf(views)) {
            LabelItemsByName(ObjectIn<IKorvappDrawingView>(view, leftovers), leftovers);
        }
    }
}
