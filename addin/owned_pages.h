#pragma once

#include <map>
#include <memory>
#include <vector>

#include "common/api/arx.h"
#include "common/texts.h"
#include "platform/com/error.h"
#include "platform/ui/dialog.h"

class CConversionSettingsPageDlg;
class CFileCardPageDlg;
class CFilesDlg;
class CMarginsDlg;
class CMenuCommandDlg;
class COutputFileDetailsPageDlg;
class CPaperSizeDlg;
class CPrinterDlg;
class CScriptPageDlg;

// A page as the vault is given it.
struct TitledPage {
    TextId title;
    HWND window;
};

// The pages of an add-in object. One that a newer page of its kind replaces may still be on show, and lives on.
class OwnedPages {
public:
    // The newest of each kind, or null.
    CMenuCommandDlg* menu_command = nullptr;
    CScriptPageDlg* script = nullptr;
    CConversionSettingsPageDlg* conversion_settings = nullptr;
    CFileCardPageDlg* file_card = nullptr;
    COutputFileDetailsPageDlg* output_file_details = nullptr;
    CPrinterDlg* printer = nullptr;
    CPaperSizeDlg* paper_size = nullptr;
    CMarginsDlg* margins = nullptr;
    CFilesDlg* files = nullptr;

    template <class Page, class... Arguments>
    Page* Make(Arguments&&... arguments) {
        return static_cast<Page*>(
            all_.emplace_back(std::make_unique<Page>(std::forward<Arguments>(arguments)...)).get());
    }

    // Makes a set-up page, gives it its window and loads it.
    template <class Page, class... Arguments>
    TitledPage Open(Page*& newest, const TextId& title, HWND parent, IArxTaskSetup& setup, Arguments&&... arguments) {
        newest = Make<Page>(std::forward<Arguments>(arguments)...);
        newest->Create(parent);
        Load(*newest, setup);
        return {title, newest->Handle()};
    }

    template <class Page>
    void Load(Page& page, IArxTaskSetup& setup) {
        load_results_[&page] = page.Load(setup);
    }

    // Whether the page's stored settings could be read.
    bool IsLoaded(const ui::Dialog* page) const {
        const auto loaded = load_results_.find(page);
        return loaded != load_results_.end() && SUCCEEDED(loaded->second);
    }

    // A page that could not be loaded shows defaults. They must not replace the stored settings, so its save fails
    // as its load did.
    template <class Page>
    HRESULT Save(Page* page, IArxTaskSetup& setup) const {
        const auto loaded = load_results_.find(page);
        if (loaded == load_results_.end()) return E_UNEXPECTED;
        return FAILED(loaded->second) ? loaded->second : com::Attempt([&] { return page->Save(setup); });
    }

private:
    std::vector<std::unique_ptr<ui::Dialog>> all_;
    std::map<const ui::Dialog*, HRESULT> load_results_;
};
