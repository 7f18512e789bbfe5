/*
 * Keeps the document's printer name and page layout, and turns a print request into a journal
 * entry. Nothing is sent to a real printer, but the name must belong to one that Windows lists.
 * Invalid numbers throw, whereas an unknown printer or a fault leaves messages in the session and
 * lets the call return normally.
 */
#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <span>

#include "platform/base/text.h"
#include "sandbox/korvapp/program/document.h"

namespace sandbox {
namespace {

bool IsInstalledPrinter(std::wstring_view name) {
    constexpr DWORD kWhere = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD size = 0;
    DWORD count = 0;
    // With no buffer this call just reports the size needed. Without printers the size stays 0 and
    // the search below finds nothing.
    EnumPrintersW(kWhere, nullptr, 4, nullptr, 0, &size, &count);
    std::vector<BYTE> buffer(size);
    if (!EnumPrintersW(kWhere, nullptr, 4, buffer.data(), size, &size, &count)) return false;
    // The names lie in the same buffer as the structures that point to them, so the buffer has to
    // last through the search.
    return std::ranges::any_of(std::span(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data()), count),
                               [&](const auto& printer) { return base::EqualsNoCase(printer.pPrinterName, name); });
}

}  // namespace

STDMETHODIMP Document::get_PrinterName(BSTR* name) noexcept {
    return Give(__func__, printer_, name);
}

STDMETHODIMP Document::put_PrinterName(BSTR name) noexcept {
    return Serve(__func__, [&] {
        // An unknown name is ignored without an error, and the former printer stays.
        if (IsInstalledPrinter(com::View(name))) printer_ = TextOf(name);
    });
}

STDMETHODIMP Document::UseOwnPageLayout(IKorvappPageLayout** layout) noexcept {
    return Serve(__func__, [&] {
        // Later calls get the same layout, so settings made on it last.
        if (!layout_) layout_ = com::Make<PageLayout>(session_);
        com::Require(layout) = com::Ptr(layout_).Detach();
    });
}

void Document::Print(long sheet, long copies, const std::wstring& printer) {
    // Works on a copy, which leaves the layout's own entry unchanged for the next print.
    PrintEntry entry = layout_ ? layout_->entry : PrintEntry{};
    entry.path = model_->path;
    entry.label = model_->Label();
    entry.printer = printer;
    entry.copies = copies;
    entry.sheets = SheetNames();
    // A drawing with three sheets takes 0 to 3. A part or assembly has no sheet names, so it takes
    // just 0.
    if (copies < 1 || sheet < 0 || sheet > std::ssize(entry.sheets)) com::Throw(E_INVALIDARG);
    if (sheet != 0) entry.sheets = {entry.sheets[sheet - 1]};

    // The printer is checked before Work, so a wrong name takes no time and does not count as a
    // call of the print point.
    if (!IsInstalledPrinter(printer)) {
        session_.messages.push_back(L"There is no printer named " + printer + L".");
    } else if (Work(L"print")) {
        session_.messages.insert(session_.messages.end(), {L"The printer does not answer.", L"Nothing was printed."});
    } else {
        session_.director.Record(entry);
        view_->Raise(korvapp_event::kViewPrinted);
    }
}

STDMETHODIMP Document::SendToPrinter(LONG sheet, LONG copies, VARIANT_BOOL, BSTR printer, BSTR) noexcept {
    return Serve(__func__, [&] { Print(sheet, copies, TextOf(printer)); });
}

}  // namespace sandbox
