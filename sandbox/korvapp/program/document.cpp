/*
 * Answers queries about one open document and finds its neighbour in the application's list. The
 * answers come from the Model that the constructor moves into shared ownership; managers and
 * features handed out work on that same Model, so a change made through them shows here. Methods
 * meant for drawings call RequireDrawing first, within the lambda given to Serve. Work is the
 * common step of saving and printing that spends the set time and then asks the Director for a
 * fault.
 */
#include "sandbox/korvapp/program/document.h"

#include <algorithm>

#include "platform/base/path.h"
#include "platform/base/text.h"

namespace sandbox {

// The base class reads model.type before the model is moved into model_. The drawing views are
// built once here, so a label set on an item is still there at the next GetViewArrays.
Document::Document(Session& session, const List& open, Model model)
    : EventSource(session, EventsOf(model.type).id),
      open_(open),
      model_(std::make_shared<Model>(std::move(model))),
      view_(com::Make<ModelView>(session)),
      drawing_views_(ListDrawingViews(session, *model_)) {}

const Document::Events& Document::EventsOf(long type) {
    static const Events kEvents[] = {
        {DIID_DPartDocEvents, korvapp_event::kPartExporting, korvapp_event::kPartPublishing},
        {DIID_DAssemblyDocEvents, korvapp_event::kAssemblyExporting, korvapp_event::kAssemblyPublishing},
        {DIID_DDrawingDocEvents, korvapp_event::kDrawingExporting, DISPID_UNKNOWN},
    };
    // The rows must follow the order of the type constants, counted from kvPart, and type must be
    // one of the three.
    return kEvents[type - kvPart];
}

IUnknown* Document::FindInterface(REFIID iid) noexcept {
    if (iid == IID_IKorvappDocument || iid == IID_IKorvappModelDoc) return Identity();
    // The class implements the drawing interface for parts and assemblies too, so it has to be
    // withheld from them here.
    if (iid == IID_IKorvappDrawingDoc && model_->type != kvDrawing) return nullptr;
    return EventSource::FindInterface(iid);
}

std::wstring Document::Title() const {
    return base::FileName(model_->path);
}

STDMETHODIMP Document::GetNextDocument(IKorvappDocument** document) noexcept {
    return Serve(__func__, [&] {
        auto next = std::ranges::find(open_, this, &com::Ptr<Document>::Get);
        // With A, B and C open, B gives C and C gives null. A document that is not in the list
        // gives null as well.
        if (next != open_.end()) ++next;
        com::Require(document) = next != open_.end() ? com::Ptr(*next).Detach() : nullptr;
    });
}

STDMETHODIMP Document::GetDocumentType(LONG* type) noexcept {
    return Give(__func__, model_->type, type);
}

STDMETHODIMP Document::GetTitle(BSTR* title) noexcept {
    return Give(__func__, Title(), title);
}

STDMETHODIMP Document::GetPathName(BSTR* path) noexcept {
    // An imported document reports an empty path here, though model_->path is set and still gives
    // the title.
    return Give(__func__, model_->imported ? std::wstring() : model_->path, path);
}

STDMETHODIMP Document::GetFirstView(IKorvappModelView** view) noexcept {
    // Detach gives the caller the reference of a copy, so the document keeps its own.
    return Serve(__func__, [&] { com::Require(view) = com::Ptr(view_).Detach(); });
}

STDMETHODIMP Document::GetConfigurationManager(IKorvappConfigurationManager** manager) noexcept {
    return Serve(__func__, [&] { com::Require(manager) = MakeConfigurationManager(session_, model_).Detach(); });
}

STDMETHODIMP Document::GetFeatureManager(IKorvappFeatureManager** manager) noexcept {
    return Serve(__func__, [&] { com::Require(manager) = MakeFeatureManager(session_, model_).Detach(); });
}

STDMETHODIMP Document::ListTopComponents(VARIANT* components) noexcept {
    return Serve(__func__, [&] { com::Require(components) = ListComponents(session_, *model_).Detach(); });
}

STDMETHODIMP Document::ListNamedViews(VARIANT* names) noexcept {
    return Serve(__func__, [&] { com::Require(names) = ListValue(model_->content.named_views).Detach(); });
}

void Document::RequireDrawing() const {
    if (model_->type != kvDrawing) com::Throw(DISP_E_MEMBERNOTFOUND);
}

std::vector<std::wstring> Document::SheetNames() const {
    std::vector<std::wstring> names;
    // ParseDocument falls back on the default sheets whatever the document's type, so the type
    // decides here and not the list.
    if (model_->type != kvDrawing) return names;
    for (const SheetContent& sheet : model_->content.sheets) names.push_back(sheet.name);
    return names;
}

STDMETHODIMP Document::GetCurrentSheet(IKorvappSheet** sheet) noexcept {
    return Serve(__func__, [&] {
        RequireDrawing();
        // The sheet object holds a copy, so one fetched earlier still shows its old sheet after
        // TurnToSheet.
        com::Require(sheet) = MakeSheet(session_, model_->sheet).Detach();
    });
}

STDMETHODIMP Document::ListSheets(VARIANT* sheets) noexcept {
    return Serve(__func__, [&] {
        RequireDrawing();
        std::vector<com::Variant> list;
        for (const SheetContent& sheet : model_->content.sheets)
            list.push_back(ObjectValue(MakeSheet(session_, sheet)));
        com::Require(sheets) = ListValue(list).Detach();
    });
}

STDMETHODIMP Document::TurnToSheet(BSTR name, VARIANT_BOOL* done) noexcept {
    return Serve(__func__, [&] {
        RequireDrawing();
        const std::vector<SheetContent>& sheets = model_->content.sheets;
        const auto found = std::ranges::find(sheets, com::View(name), &SheetContent::name);
        // The name must match exactly, case included. An unknown name leaves the current sheet as
        // it was and answers false.
        if (found != sheets.end()) model_->sheet = *found;
        com::Require(done) = com::ToVariantBool(found != sheets.end());
    });
}

STDMETHODIMP Document::GetViewArrays(VARIANT* lists) noexcept {
    return Serve(__func__, [&] {
        RequireDrawing();
        com::Require(lists) = com::Variant(drawing_views_).Detach();
    });
}

const ApplicationFault* Document::Work(const wchar_t* point) {
    // The delay comes before Pass, so a fault strikes once the time of the work has been spent.
    // Zero means no delay.
    if (const int milliseconds = session_.director.Behaviour().save_ms) Sleep(milliseconds);
    return session_.director.Pass(point);
}

}  // namespace sandbox
