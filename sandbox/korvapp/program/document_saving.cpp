/*
 * Carries out the three ways of writing a file: saving, exporting flat patterns and publishing
 * views. Each checks its input, raises the events that announce the file, spends the time in Work
 * and then calls Write. A refused request therefore raises no event, whereas a scripted fault
 * strikes after the events but before the file is touched. Write puts a text description in place
 * of real geometry and journals it.
 */
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/program/document.h"
#include "sandbox/korvapp/program/formats.h"

namespace sandbox {
namespace {

constexpr size_t kAlignmentNumbers = 12;

bool LiesInAFolder(const std::wstring& path) {
    return base::PathExists(base::ParentFolder(path));
}

}  // namespace

// A read-only file and a missing folder make it fail.
bool Document::Write(SaveEntry entry) {
    entry.source = model_->path;
    entry.label = model_->Label();
    entry.preferences = session_.settings.ExportPreferences();
    const DWORD attributes = GetFileAttributesW(entry.path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a file that does not
    // exist yet would pass for a read-only one.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    // As on Windows, whose devices Wine does not all know: what goes to a device never reaches a file.
    const bool is_device = base::IsDevicePath(base::CanonicalPath(entry.path));
    if (!is_device && !base::WriteBytes(entry.path, PlaceholderBytes(entry))) return false;
    // Reached just for what was written or went to a device, so a failed write leaves no journal
    // entry.
    session_.director.Record(entry);
    return true;
}

long Document::Save(const SaveEntry& entry, long& warnings) {
    warnings = 0;
    if (!CanSaveAs(model_->type, entry.path)) return kvSaveWrongFormat;

    Raise(korvapp_event::kSaving, entry.path);
    // A part saved as .step raises both events, one saved as .kvpprt just the first.
    if (NativeType(entry.path) == kvNoDocument) Raise(EventsOf(model_->type).exporting, entry.path);
    if (const ApplicationFault* fault = Work(L"save")) {
        warnings = fault->warning;
        // A fault without an error code of its own counts as a file not written. The braces give
        // both branches the type long.
        return fault->error ? fault->error : long{kvSaveNotWritten};
    }
    return Write(entry) ? 0 : kvSaveNotWritten;
}

STDMETHODIMP Document::SaveAs(BSTR path, LONG flags, IDispatch* pdf_options, LONG* errors, LONG* warnings,
                              VARIANT_BOOL* done) noexcept {
    return Serve(__func__, [&] {
        SaveEntry entry{.path = TextOf(path), .flags = flags};
        if (pdf_options) entry.sheets = Own<PdfOptions, IKorvappPdfOptions>(pdf_options).sheets;
        // A PDF for which no sheets were chosen gets the whole drawing. For a part or assembly the
        // list stays empty.
        if (entry.sheets.empty() && base::EndsWithNoCase(entry.path, L".pdf")) entry.sheets = SheetNames();
        com::Require(errors) = Save(entry, com::Require(warnings));
        com::Require(done) = com::ToVariantBool(*errors == 0);
    });
}

bool Document::ExportFlatPatterns(const SaveEntry& entry, bool single_file) {
    // Nothing selected means failure before an event is raised or time is spent.
    if (entry.flat_patterns.empty()) return false;

    Raise(korvapp_event::kPartExporting, entry.path);
    if (Work(L"save")) return false;
    if (single_file) return Write(entry);

    for (const std::wstring& pattern : entry.flat_patterns) {
        SaveEntry one = entry;
        // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, so the whole
        // path counts as the file name.
        const size_t name = entry.path.find_last_of(L"\\/") + 1;
        // For the pattern P1, C:\out\a.dxf becomes C:\out\P1 - a.dxf.
        one.path = entry.path.substr(0, name) + pattern + L" - " + entry.path.substr(name);
        one.flat_patterns = {pattern};
        // The first failure ends the export, and the files written before it stay.
        if (!Write(std::move(one))) return false;
    }
    return true;
}

STDMETHODIMP Document::ExportSheetMetal(BSTR path, VARIANT_BOOL single_file, VARIANT alignment, LONG entities,
                                        VARIANT_BOOL* done) noexcept {
    return Serve(__func__, [&] {
        // Checked before the selection is taken, so a wrong alignment leaves the selection in
        // place.
        if (Elements(alignment).size() != kAlignmentNumbers) com::Throw(E_INVALIDARG);
        const SaveEntry entry{
            .path = TextOf(path), .flat_patterns = std::exchange(model_->selection, {}), .entities = entities};
        com::Require(done) = com::ToVariantBool(ExportFlatPatterns(entry, single_file));
    });
}

long Document::PublishViews(const SaveEntry& entry) {
    // Must come before the event is raised, as EventsOf has no publishing event for a drawing.
    if (model_->type == kvDrawing) return kvPublishFailed;
    if (!LiesInAFolder(entry.path)) return kvPublishBadPath;
    // The theme is optional, but one that is named must exist.
    if (!entry.theme.empty() && !base::PathExists(entry.theme)) return kvPublishBadTheme;
    if (entry.standard_views.empty() && entry.named_views.empty()) return kvPublishNoViews;

    Raise(EventsOf(model_->type).publishing, entry.path);
    if (const ApplicationFault* fault = Work(L"save")) return fault->error ? fault->error : long{kvPublishFailed};
    return Write(entry) ? kvPublished : kvPublishBadPath;
}

STDMETHODIMP Document::Publish(IDispatch* publication, LONG* outcome) noexcept {
    return Serve(__func__, [&] {
        com::Require(outcome) = PublishViews(Own<Publication, IKorvappPublication>(publication).entry);
    });
}

}  // namespace sandbox
