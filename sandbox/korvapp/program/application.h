/*
 * Declares the object through which callers drive the application. Its public methods are COM
 * entry points that run their work inside Serve, while the private helpers do the work and report
 * trouble by throwing, so they belong inside such a body. The object itself holds just the open
 * documents and the frame; everything else it reads or changes is in the Session.
 */
#pragma once

#include <optional>

#include "sandbox/korvapp/program/document.h"

namespace sandbox {

// Events go out by Raise, in the middle of an operation. A sink may call back before the operation
// ends, so the state has to be consistent at each Raise.
class Application final : public EventSource<IKorvappApplication> {
public:
    // The session is held by reference and has to outlive the object.
    explicit Application(Session& session);

    STDMETHODIMP GetRevisionNumber(BSTR* revision) noexcept override;
    STDMETHODIMP GetBuildStrings(BSTR* release, BSTR* build, BSTR* patches) noexcept override;

    STDMETHODIMP GetToggle(LONG setting, VARIANT_BOOL* on) noexcept override;
    STDMETHODIMP SetToggle(LONG setting, VARIANT_BOOL on) noexcept override;
    STDMETHODIMP GetInteger(LONG setting, LONG* value) noexcept override;
    STDMETHODIMP SetInteger(LONG setting, LONG value, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP GetReal(LONG setting, double* value) noexcept override;
    STDMETHODIMP SetReal(LONG setting, double value) noexcept override;
    STDMETHODIMP GetText(LONG setting, BSTR* value) noexcept override;
    STDMETHODIMP SetText(LONG setting, BSTR value) noexcept override;
    STDMETHODIMP SetSessionToggle(LONG setting, VARIANT_BOOL on) noexcept override;

    STDMETHODIMP SetStartFlag(VARIANT_BOOL on) noexcept override;
    STDMETHODIMP SetHiddenMode(VARIANT_BOOL on) noexcept override;
    STDMETHODIMP SetVisible(VARIANT_BOOL on) noexcept override;
    STDMETHODIMP GetFrame(IDispatch** frame) noexcept override;

    STDMETHODIMP ExecuteMacroFile(BSTR path, BSTR module_name, BSTR procedure, VARIANT_BOOL* ran) noexcept override;
    STDMETHODIMP ExecuteMacroFileEx(BSTR path, BSTR module_name, BSTR procedure, LONG options, LONG* error,
                                    VARIANT_BOOL* ran) noexcept override;

    STDMETHODIMP GetFirstDocument(IKorvappDocument** document) noexcept override;
    STDMETHODIMP NewOpenRequest(BSTR path, IKorvappOpenRequest** request) noexcept override;
    // The request has to be one that NewOpenRequest made. The outcome is written into it, and a
    // refused open gives a null document.
    STDMETHODIMP OpenDocument(IDispatch* request, IKorvappModelDoc** document) noexcept override;
    STDMETHODIMP ImportFile(BSTR path, LONG* outcome, IKorvappModelDoc** document) noexcept override;
    STDMETHODIMP ActivateDocument(BSTR title) noexcept override;
    STDMETHODIMP CloseDocument(BSTR title) noexcept override;

    STDMETHODIMP NewPdfOptions(IKorvappPdfOptions** options) noexcept override;
    STDMETHODIMP NewPublication(IKorvappPublication** publication) noexcept override;
    STDMETHODIMP TakeMessages(VARIANT* messages) noexcept override;

    STDMETHODIMP PrepareClose(VARIANT_BOOL discard_changes, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP ExitApp() noexcept override;

private:
    // An operation whose argument goes into the journal and changes nothing else.
    HRESULT Note(const char* operation, Arguments arguments) noexcept;
    // Journals the setting with its value, then stores it unless a fault stops the call.
    HRESULT Store(const char* operation, long setting, const com::Variant& value) noexcept;

    // Whether the macro ran through. A call that is to fail is thrown.
    bool Execute(const std::wstring& path, const std::wstring& procedure, long& error);
    // Gives kNoError when the macro ran through, otherwise the code for its failure.
    long Interpret(const std::string& bytes, const std::wstring& procedure);

    // Empty when no open assembly holds the path and the file cannot be read.
    std::optional<std::string> ReadDocument(const std::wstring& path) const;
    // The iterator is good only until the list changes, so it is asked for right at the insertion.
    Document::List::iterator ListingPlaceOfNew();
    // Null when the document is refused, with the reason in outcome.
    com::Ptr<Document> Load(const std::wstring& path, bool foreign, long& outcome);
    // Never null: a title that no document has is thrown as E_INVALIDARG.
    com::Ptr<Document> Titled(std::wstring_view title) const;
    void Close(com::Ptr<Document> document);

    // In listing order, which the behaviour decides for new documents. GetFirstDocument gives the
    // front.
    Document::List documents_;
    com::Ptr<IKorvappFrame> frame_;
};

}  // namespace sandbox
