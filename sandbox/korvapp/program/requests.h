// The objects that a macro fills in and hands back.
#pragma once

#include "sandbox/korvapp/program/automation.h"

namespace sandbox {

struct OpenRequest final : Automation<IKorvappOpenRequest> {
    OpenRequest(Session& session, std::wstring file) : Automation(session), path(std::move(file)) {}

    STDMETHODIMP put_DocumentType(LONG value) noexcept override { return Take(__func__, value, type); }
    // The stand-in never writes to a source, asks nothing and loads no components.
    STDMETHODIMP put_ReadOnly(VARIANT_BOOL) noexcept override { return S_OK; }
    STDMETHODIMP put_Quiet(VARIANT_BOOL) noexcept override { return S_OK; }
    STDMETHODIMP put_SkipHiddenComponents(VARIANT_BOOL) noexcept override { return S_OK; }
    STDMETHODIMP get_Outcome(LONG* code) noexcept override { return Give(__func__, outcome, code); }

    std::wstring path;
    long type = kvNoDocument;
    long outcome = kvOpened;
};

struct PdfOptions final : Automation<IKorvappPdfOptions> {
    using Automation::Automation;

    STDMETHODIMP LimitToSheets(VARIANT names) noexcept override {
        return Serve(__func__, [&] { sheets = Texts(names); });
    }

    std::vector<std::wstring> sheets;
};

struct Publication final : Automation<IKorvappPublication> {
    using Automation::Automation;

    STDMETHODIMP put_Target(BSTR path) noexcept override { return Take(__func__, com::View(path), entry.path); }
    STDMETHODIMP put_Theme(BSTR path) noexcept override { return Take(__func__, com::View(path), entry.theme); }
    STDMETHODIMP put_ShowAfterwards(VARIANT_BOOL) noexcept override { return S_OK; }

    STDMETHODIMP IncludeStandardViews(VARIANT views) noexcept override {
        return Serve(__func__, [&] {
            constexpr size_t kViewSlots = 10;
            const std::vector<com::Variant> slots = Elements(views);
            if (slots.size() != kViewSlots) com::Throw(E_INVALIDARG);
            for (const com::Variant& slot : slots) {
                if (com::ToInt(slot) == 0) break;
                entry.standard_views.push_back(com::ToInt(slot));
            }
        });
    }

    STDMETHODIMP IncludeNamedViews(VARIANT names) noexcept override {
        return Serve(__func__, [&] { entry.named_views = Texts(names); });
    }

    SaveEntry entry;
};

struct PageLayout final : Automation<IKorvappPageLayout> {
    using Automation::Automation;

    STDMETHODIMP put_Paper(LONG number) noexcept override { return Take(__func__, number, entry.paper); }
    STDMETHODIMP put_Orientation(LONG number) noexcept override { return Take(__func__, number, entry.orientation); }
    STDMETHODIMP put_FitToPaper(VARIANT_BOOL on) noexcept override { return Take(__func__, on, entry.fit_to_paper); }
    STDMETHODIMP put_Percent(double scale) noexcept override { return Take(__func__, scale, entry.percent); }

    STDMETHODIMP KeepPrinterMargins() noexcept override {
        return Serve(__func__, [&] { entry.margins.clear(); });
    }

    STDMETHODIMP SetMargins(double top, double bottom, double left, double right) noexcept override {
        return Serve(__func__, [&] { entry.margins = {top, bottom, left, right}; });
    }

    STDMETHODIMP SetHeader(BSTR left, BSTR center, BSTR right) noexcept override {
        return Serve(__func__, [&] { entry.header = {TextOf(left), TextOf(center), TextOf(right)}; });
    }

    STDMETHODIMP SetFooter(BSTR left, BSTR center, BSTR right) noexcept override {
        return Serve(__func__, [&] { entry.footer = {TextOf(left), TextOf(center), TextOf(right)}; });
    }

    PrintEntry entry;
};

}  // namespace sandbox
