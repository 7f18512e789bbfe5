// The set-up command and its OK button.
#include "addin/add_in.h"
#include "common/api/record_array.h"
#include "convert/conversion_settings_page_dlg.h"
#include "convert/file_card_page_dlg.h"
#include "convert/output_file_details_page_dlg.h"
#include "pages/menu_command_dlg.h"
#include "pages/script_page_dlg.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/ui/message_box.h"
#include "print/files_dlg.h"
#include "print/margins_dlg.h"
#include "print/paper_size_dlg.h"
#include "print/printer_dlg.h"

namespace {

constexpr long kSetupOptionBits = 23;
constexpr long kMenuCommandFlags = 0x4001;

constexpr TextId kScript{2, L"Script"};
constexpr TextId kPrinter{13, L"Printer"};
constexpr TextId kPaperSizeTitle{14, L"Paper Size, Scale and Orientation"};
constexpr TextId kPaperSizeName{14, L"Paper Size and Orientation"};
constexpr TextId kOutputFileDetails{21, L"Output File Details"};
constexpr TextId kMenuCommand{129, L"Menu Command"};
constexpr TextId kRefusedSettings{
    230, L"Some of the stored settings of this task cannot be read. Each shows its default, which OK saves:\n\n%s"};

// Keeps the vault's dialog open, on the page of that name.
HRESULT Refuse(ArxCmd& command, const TextId& page_name) {
    command.text = com::NewBstr(Translate(page_name));
    command.cancel = VARIANT_TRUE;
    // The refusal travels in cancel and text. The result stays S_OK, so a caller cannot tell a
    // refusal from a completed save by the result alone.
    return S_OK;
}

// The administrator can mend them only when the pages open all the same.
void ShowRefusedSettings(HWND parent, const RefusedSettings& refused) {
    if (refused.All().empty()) return;
    ui::ShowMessage(parent, base::Format(Translate(kRefusedSettings), refused.Lines()),
                    Translate(texts::kAdministration), MB_ICONWARNING);
}

// Stops at the first failure.
template <class... Pages>
HRESULT SaveInTurn(const OwnedPages& owner, IArxTaskSetup& setup, Pages*... pages) {
    // The fold over && saves the pages from left to right and stops once a result has failed. With
    // S_OK and then E_FAIL, a third page is not touched and E_FAIL is returned, while the first
    // page stays saved. A null page has no load result, so Save answers E_UNEXPECTED for it.
    HRESULT result = S_OK;
    (SUCCEEDED(result = owner.Save(pages, setup)) && ...);
    return result;
}

}  // namespace

// Builds the pages that suit the task's type and hands their titles and windows to the vault as
// one array. A Print task gives five records: the menu command page and the four print pages. The
// pages stay in pages_ afterwards, because OnSetupButton saves from them.
HRESULT CKVTaskAddIn::OnTaskSetup(IArxVault& vault, const ArxCmd& command) {
    const auto setup = com::As<IArxTaskSetup>(command.object);
    const HWND parent = FromArxWindow(command.window);
    if (!IsWindow(parent)) return E_INVALIDARG;
    com::Check(setup->SetOptionBits(kSetupOptionBits));
    // Constructed before the task type and the pages are read, as it is to gather what they refuse
    // until ShowRefusedSettings lists it.
    const RefusedSettings refused;
    GetTaskType(*setup);
    DestroyPages();

    const TitledPage menu_command = pages_.Open(pages_.menu_command, kMenuCommand, parent, *setup, task_type_);
    std::vector<TitledPage> pages;
    if (task_type_ == TaskType::Convert) {
        pages = CreateConvertPages(parent, *com::As<IArxVaultEx>(&vault), *setup);
    } else if (task_type_ == TaskType::Print) {
        pages = CreatePrintPages(parent, *com::As<IArxVaultEx>(&vault), *setup);
    } else {
        pages = CreateScriptPage(parent, *setup);
    }
    pages.insert(pages.begin(), menu_command);

    auto records = RecordArray<SetupPageRecord>::Create(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        // Each record holds a string and a reference to the add-in of its own. Detach leaves that
        // reference with the record, where the temporary pointer would otherwise release it at
        // once.
        records[i] = {com::NewBstr(Translate(pages[i].title)), ToArxWindow(pages[i].window),
                      com::Ptr<IUnknown>(Identity()).Detach()};
    }
    ShowRefusedSettings(parent, refused);
    return setup->SetPages(records.Detach());
}

std::vector<TitledPage> CKVTaskAddIn::CreateConvertPages(HWND parent, IArxVaultEx& vault, IArxTaskSetup& setup) {
    // Must be opened before the output details page, which is constructed with a reference to this
    // one.
    const TitledPage settings = pages_.Open(pages_.conversion_settings, texts::kConversionSettings, parent, setup,
                                            vault, setup, PageMode::SetUp);
    return {settings, pages_.Open(pages_.file_card, texts::kFileCard, parent, setup, vault),
            pages_.Open(pages_.output_file_details, kOutputFileDetails, parent, setup, vault, setup,
                        *pages_.conversion_settings)};
}

std::vector<TitledPage> CKVTaskAddIn::CreatePrintPages(HWND parent, IArxVaultEx& vault, IArxTaskSetup& setup) {
    return {pages_.Open(pages_.printer, kPrinter, parent, setup),
            pages_.Open(pages_.paper_size, kPaperSizeTitle, parent, setup),
            pages_.Open(pages_.margins, texts::kMargins, parent, setup),
            pages_.Open(pages_.files, texts::kFiles, parent, setup, vault, setup)};
}

std::vector<TitledPage> CKVTaskAddIn::CreateScriptPage(HWND parent, IArxTaskSetup& setup) {
    // Does by hand what Open does, but loads the settings before the window is created. The page
    // still has to go through pages_.Load, as Save answers E_UNEXPECTED for a page without a load
    // result.
    pages_.script = pages_.Make<CScriptPageDlg>(CScriptPageDlg::Face::Page, TaskType::ExecuteScript);
    pages_.Load(*pages_.script, setup);
    pages_.script->Create(parent);
    return {{kScript, pages_.script->Handle()}};
}

// Saves the menu page first, then the pages of the task's type, then publishes the menu command.
// S_FALSE from the menu page's save keeps the dialog open, with nothing else saved. A failure
// there, such as settings that could not be loaded, is thrown by Check and ends the command.
HRESULT CKVTaskAddIn::OnSetupButton(ArxCmd& command) {
    const auto setup = com::As<IArxTaskSetup>(command.object);
    if (pages_.menu_command && com::Check(pages_.Save(pages_.menu_command, *setup)) == S_FALSE) {
        return Refuse(command, kMenuCommand);
    }
    const HRESULT saved = SaveTypePages(*setup, command);
    // Runs even when the type's pages failed or were refused, since the menu page is already saved
    // by then. The pages' failure takes precedence over one from here.
    const HRESULT published = PublishMenuCommand(*setup);
    return FAILED(saved) ? saved : published;
}

HRESULT CKVTaskAddIn::SaveTypePages(IArxTaskSetup& setup, ArxCmd& command) {
    switch (task_type_) {
        case TaskType::Convert:
            return SaveInTurn(pages_, setup, pages_.conversion_settings, pages_.file_card, pages_.output_file_details);
        case TaskType::Print:
            return SavePrintPages(setup, command);
        default:
            return pages_.script ? pages_.Save(pages_.script, setup) : S_OK;
    }
}

// Works in two passes, so that a refused entry leaves the print pages unsaved as a whole. If
// Margins refuses its input, the printer and paper size pages have passed their check but nothing
// of them is stored yet, and the dialog stays open on Margins.
HRESULT CKVTaskAddIn::SavePrintPages(IArxTaskSetup& setup, ArxCmd& command) {
    const std::pair<ui::Dialog*, TextId> named_pages[] = {{pages_.printer, kPrinter},
                                                          {pages_.paper_size, kPaperSizeName},
                                                          {pages_.margins, texts::kMargins},
                                                          {pages_.files, texts::kFiles}};
    // A page that could not be loaded will not be saved, and has nothing to refuse.
    for (const auto& [page, name] : named_pages) {
        if (page && pages_.IsLoaded(page) && !page->UpdateData()) return Refuse(command, name);
    }
    return SaveInTurn(pages_, setup, pages_.printer, pages_.paper_size, pages_.margins, pages_.files);
}

HRESULT CKVTaskAddIn::PublishMenuCommand(IArxTaskSetup& setup) const {
    const CMenuCommandDlg* const page = pages_.menu_command;
    const bool is_displayed = page && page->IsDisplayed();
    // Without a command to display the array is empty, and it is still passed on, so the vault is
    // told that there is none.
    auto records = RecordArray<MenuCommandRecord>::Create(is_displayed ? 1 : 0);
    if (is_displayed) {
        MenuCommandRecord& record = *records.begin();
        record.command_id = static_cast<long>(task_type_);
        record.text = com::NewBstr(page->MenuText().empty() ? Translate(texts::kExecuteScript) : page->MenuText());
        record.flags = kMenuCommandFlags;
        record.description = com::NewBstr(page->HelpText());
    }
    return setup.SetMenuCommands(records.Detach());
}
