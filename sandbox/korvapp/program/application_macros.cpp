/*
 * Runs macro files. Both public operations come to Execute, which reads the file, records its
 * bytes, plays the faults set for macros and hands the text to Interpret. Interpret runs it with
 * the session marked as in a macro, so that Admit keeps the macro's own calls out of the journal,
 * and then records how it ended. A failure is told three ways: by the result, by the error code
 * and by a message that TakeMessages hands out.
 */
#include "platform/base/file.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/basic/interpreter.h"
#include "sandbox/korvapp/program/application.h"

namespace sandbox {
namespace {

// ExecuteMacroFileEx is served from this major revision on: 17 runs the macro, 16 answers
// E_NOTIMPL.
constexpr int kFirstRevisionWithErrorCodes = 17;

// The error codes of a macro call.
constexpr long kNoError = 0;
constexpr long kInvalidProcedureName = 6;
constexpr long kUnhandledException = 12;
constexpr long kCallFailed = 20;
constexpr long kFileOpenFailed = 28;

long ErrorCode(const basic::Failure& failure) {
    if (failure.kind == basic::Failure::Kind::NoSuchProcedure) return kInvalidProcedureName;
    // Any kind of failure other than these two counts as a failed call.
    return failure.kind == basic::Failure::Kind::Runtime ? kUnhandledException : kCallFailed;
}

// What a macro finds under the name Application. It holds a reference, so the application object
// lives at least as long as the host.
class MacroHost final : public Automation<IKorvappMacroHost> {
public:
    MacroHost(Session& session, IKorvappApplication* application) : Automation(session), application_(application) {}

    STDMETHODIMP get_Korvapp(IKorvappApplication** application) noexcept override {
        return Serve(__func__, [&] { com::Require(application) = com::Ptr(application_).Detach(); });
    }

private:
    com::Ptr<IKorvappApplication> application_;
};

}  // namespace

long Application::Interpret(const std::string& bytes, const std::wstring& procedure) {
    session_.in_macro = true;
    // Clears the mark on every way out, exceptions included. Were it left set, the add-in's later
    // calls would be missing from the journal.
    const base::ScopeExit leave([&] { session_.in_macro = false; });
    long long statements = 0;
    // The file's bytes are read in the system's ANSI code page.
    const std::optional<basic::Failure> failure = basic::Run(
        base::Widen(bytes, CP_ACP), procedure, {{L"Application", com::Make<MacroHost>(session_, this)}}, &statements);

    // Recorded for a failed run as well, with the preferences and open documents as the macro left
    // them.
    MacroEndEntry end{.preferences = session_.settings.ExportPreferences(), .statements = statements};
    if (failure) end.failure = base::Format(L"Line %d: %s", failure->line, failure->reason);
    for (const com::Ptr<Document>& document : documents_) end.open_documents.push_back(document->State().path);
    session_.director.Record(end);
    if (!failure) return kNoError;

    // The caller learns why from the application's messages, as of a print that failed.
    session_.messages.push_back(basic::Describe(*failure));
    return ErrorCode(*failure);
}

bool Application::Execute(const std::wstring& path, const std::wstring& procedure, long& error) {
    const std::optional<std::string> bytes = base::ReadBytes(path);
    // A file that cannot be read ends the call before anything is recorded or a macro fault is
    // used up.
    if (!bytes) {
        error = kFileOpenFailed;
        return false;
    }
    // Recorded ahead of the faults, so the bytes are kept even when the macro is not run.
    session_.director.RecordMacro(*bytes);
    // These faults are separate from those of the operation's own name, which Admit has already
    // played. The error is set before the throw, so the caller of ExecuteMacroFileEx gets the code
    // along with the failing result. Any other mishap makes the call succeed with a macro that did
    // not run, even if its error is 0.
    if (const ApplicationFault* fault = session_.director.Pass(L"macro")) {
        error = fault->error;
        if (fault->mishap == Mishap::Fail) com::Throw(fault->result);
        return false;
    }
    error = Interpret(*bytes, procedure);
    return error == kNoError;
}

STDMETHODIMP Application::ExecuteMacroFile(BSTR path, BSTR module_name, BSTR procedure, VARIANT_BOOL* ran) noexcept {
    return Serve(__func__, {TextOf(path), TextOf(module_name), TextOf(procedure)}, [&] {
        // This operation has no way to return the code, so it is dropped here.
        long error = kNoError;
        com::Require(ran) = com::ToVariantBool(Execute(TextOf(path), TextOf(procedure), error));
    });
}

STDMETHODIMP Application::ExecuteMacroFileEx(BSTR path, BSTR module_name, BSTR procedure, LONG options, LONG* error,
                                             VARIANT_BOOL* ran) noexcept {
    return Serve(__func__, {TextOf(path), TextOf(module_name), TextOf(procedure), options}, [&] {
        // Inside the body, so the call is journaled even where the revision lacks it.
        if (session_.director.Behaviour().major_revision < kFirstRevisionWithErrorCodes) com::Throw(E_NOTIMPL);
        com::Require(ran) = com::ToVariantBool(Execute(TextOf(path), TextOf(procedure), com::Require(error)));
    });
}

}  // namespace sandbox
