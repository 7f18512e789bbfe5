/*
 * Declares the object that stands for one open part, assembly or drawing, together with its single
 * view. Queries, saving and printing share model_, which also lives on in the managers and
 * features handed out to callers. SaveAs, ExportSheetMetal and Publish each prepare a SaveEntry
 * and end in Write, while SendToPrinter goes to Print; these paths pass through Work, where a
 * scripted fault can stop them.
 */
#pragma once

#include "sandbox/korvapp/program/event_source.h"
#include "sandbox/korvapp/program/model.h"
#include "sandbox/korvapp/program/requests.h"

namespace sandbox {

// GetNextView gives null, so a walk over the views ends after this one. Print raises its event on
// this object and not on the document.
struct ModelView final : EventSource<IKorvappModelView> {
    explicit ModelView(Session& session) : EventSource(session, DIID_DModelViewEvents) {}

    STDMETHODIMP GetNextView(IKorvappModelView** view) noexcept override {
        return Serve(__func__, [&] { com::Require(view) = nullptr; });
    }
};

// An open part, assembly or drawing. Only a drawing owns up to IKorvappDrawingDoc.
class Document final : public EventSource<IKorvappDrawingDoc> {
public:
    // The application's open documents, in the order of their opening.
    using List = std::vector<com::Ptr<Document>>;

    // The list is kept by reference: it must outlive the document, and documents opened later are
    // found through it.
    Document(Session& session, const List& open, Model model);

    const Model& State() const { return *model_; }
    std::wstring Title() const;

    STDMETHODIMP GetNextDocument(IKorvappDocument** document) noexcept override;
    STDMETHODIMP GetDocumentType(LONG* type) noexcept override;

    STDMETHODIMP GetTitle(BSTR* title) noexcept override;
    STDMETHODIMP GetPathName(BSTR* path) noexcept override;
    STDMETHODIMP GetFirstView(IKorvappModelView** view) noexcept override;
    STDMETHODIMP GetConfigurationManager(IKorvappConfigurationManager** manager) noexcept override;
    STDMETHODIMP GetFeatureManager(IKorvappFeatureManager** manager) noexcept override;
    STDMETHODIMP ListTopComponents(VARIANT* components) noexcept override;
    STDMETHODIMP ListNamedViews(VARIANT* names) noexcept override;
    STDMETHODIMP SaveAs(BSTR path, LONG flags, IDispatch* pdf_options, LONG* errors, LONG* warnings,
                        VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP ExportSheetMetal(BSTR path, VARIANT_BOOL single_file, VARIANT alignment, LONG entities,
                                  VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP Publish(IDispatch* publication, LONG* outcome) noexcept override;
    STDMETHODIMP get_PrinterName(BSTR* name) noexcept override;
    STDMETHODIMP put_PrinterName(BSTR name) noexcept override;
    STDMETHODIMP UseOwnPageLayout(IKorvappPageLayout** layout) noexcept override;
    STDMETHODIMP SendToPrinter(LONG sheet, LONG copies, VARIANT_BOOL collate, BSTR printer,
                               BSTR output_file) noexcept override;

    STDMETHODIMP GetCurrentSheet(IKorvappSheet** sheet) noexcept override;
    STDMETHODIMP ListSheets(VARIANT* sheets) noexcept override;
    STDMETHODIMP TurnToSheet(BSTR name, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP GetViewArrays(VARIANT* lists) noexcept override;

private:
    struct Events {
        // A reference needs an IID that lives as long as the static table, such as the global DIID
        // constants.
        const IID& id;
        DISPID exporting;
        // DISPID_UNKNOWN for a drawing, which PublishViews turns away before it would raise this.
        DISPID publishing;
    };

    static const Events& EventsOf(long type);
    IUnknown* FindInterface(REFIID iid) noexcept override;

    void RequireDrawing() const;
    std::vector<std::wstring> SheetNames() const;

    // Takes the time of a save or a print. Returns the fault that spoils it, if any.
    const ApplicationFault* Work(const wchar_t* point);
    // Takes its entry by value because it fills in the source, label and preferences itself.
    bool Write(SaveEntry entry);
    // Returns 0 on success or else an error code, and sets warnings on each way out.
    long Save(const SaveEntry& entry, long& warnings);
    bool ExportFlatPatterns(const SaveEntry& entry, bool single_file);
    long PublishViews(const SaveEntry& entry);
    // Sheet 0 stands for the whole document, and 1 is the first sheet.
    void Print(long sheet, long copies, const std::wstring& printer);

    const List& open_;
    // Shared, as a manager or feature may outlive the document that handed it out.
    std::shared_ptr<Model> model_;
    com::Ptr<ModelView> view_;
    // Null until UseOwnPageLayout is first called; until then Print starts from a default entry.
    com::Ptr<PageLayout> layout_;
    // Must stay below model_, since members are initialised in this order and the constructor
    // builds it from *model_.
    com::Variant drawing_views_;
    // What put_PrinterName accepted last. Print goes by the printer named in its own call.
    std::wstring printer_;
};

}  // namespace sandbox
