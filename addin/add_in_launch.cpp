// The launch command with its OK button, and the details command.
#include "addin/add_in.h"
#include "common/api/record_array.h"
#include "convert/conversion_settings_page_dlg.h"
#include "pages/file_details_page_dlg.h"
#include "pages/selection_dlg.h"
#include "platform/com/get.h"
#include "print/print_ui_dlg.h"

namespace {

constexpr TextId kConvertedFiles{113, L"Converted Files"};
constexpr TextId kPrintedFiles{114, L"Printed Files"};
constexpr TextId kSelectedFiles{115, L"Selected Files"};

// Unlike the other commands, launch and details answer an object of the wrong kind with that object's own refusal.
com::Ptr<IArxTaskInstance> InstanceOf(const ArxCmd& command) {
    com::Ptr<IArxTaskInstance> instance;
    com::Check(com::Query(command.object, instance));
    return instance;
}

// False when the user cancels.
bool PickFiles(IArxVault& vault, const std::wstring& task_name, HWND parent, SAFEARRAY*& items) {
    CSelectionDlg dialog(vault, task_name, parent);
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetSelection(items);
    return true;
}

unsigned SelectionKindsOf(const SourceRecords& sources) {
    unsigned kinds = 0;
    for (const auto& source : sources) {
        if (HasExtension(source->path, kAssemblyExtension)) {
            kinds |= kAssemblySelected;
        } else {
            kinds |= HasExtension(source->path, kPartExtension) ? kPartSelected : kOtherFileSelected;
        }
    }
    return kinds;
}

const TextId& DetailsTitle(TaskType type, bool finished) {
    if (finished && type == TaskType::Convert) return kConvertedFiles;
    return finished && type == TaskType::Print ? kPrintedFiles : kSelectedFiles;
}

}  // namespace

HRESULT CKVTaskAddIn::OnTaskLaunch(IArxVault& vault, ArxCmd& command, SAFEARRAY*& items) {
    const auto instance = InstanceOf(command);
    GetTaskType(*instance);
    const std::wstring task_name = com::Get(*instance, &IArxTask::GetTaskName);

    if (RecordArray<CommandDataItem>::Borrow(items).GetCount() == 0) {
        command.cancel = com::ToVariantBool(!PickFiles(vault, task_name, FromArxWindow(command.window), items));
    }
    if (task_type_ == TaskType::Convert) {
        OfferConversionSettings(vault, *instance, command, items);
        return S_OK;
    }
    if (task_type_ == TaskType::Print && !command.cancel) {
        const bool show = GetTaskBool(instance.Get(), vars::kShowPrintDialog).value_or(true);
        if (!ShowPrintLaunchDialog(vault, &command, &items, show)) command.cancel = VARIANT_TRUE;
    }
    if (!command.cancel) WriteSelection(vault, *instance, items);
    return S_OK;
}

SourceRecords CKVTaskAddIn::WriteSelection(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY* items) {
    SourceRecords sources;
    files_.BuildFileList(vault, instance, items, sources, /*get_files=*/false);
    com::Check(files_.WriteListVariable(instance, TaskType::Unknown, &sources));
    return sources;
}

// The page is made even when nobody needs to see it: the launch button saves it all the same.
void CKVTaskAddIn::OfferConversionSettings(IArxVault& vault, IArxTaskInstance& instance, ArxCmd& command,
                                           SAFEARRAY* items) {
    const auto page = pages_.Make<CConversionSettingsPageDlg>(*com::As<IArxVaultEx>(&vault), instance, PageMode::Launch,
                                                              FromArxWindow(command.window));
    pages_.conversion_settings = nullptr;
    page->Create();
    com::Check(page->Load(instance, SelectionKindsOf(WriteSelection(vault, instance, items))));
    pages_.conversion_settings = page;
    if (page->IsPromptNeeded()) HandOverPage(command, {texts::kConversionSettings, page->Handle()});
}

HRESULT CKVTaskAddIn::OnLaunchButton(const ArxCmd& command) const {
    const auto instance = com::As<IArxTaskInstance>(command.object);
    const bool has_page = task_type_ == TaskType::Convert && pages_.conversion_settings;
    return has_page ? pages_.conversion_settings->Save(*instance) : S_OK;
}

HRESULT CKVTaskAddIn::OnTaskDetails(IArxVault& vault, ArxCmd& command) {
    const auto instance = InstanceOf(command);
    const ArxTaskState state = com::Get(*instance, &IArxTaskInstance::GetState);
    const bool finished = state == TaskDone || state == TaskEnded || state == TaskFailed;
    GetTaskType(*instance);

    const auto page = pages_.Make<CFileDetailsPageDlg>(*com::As<IArxVaultEx>(&vault), *instance, task_type_, finished);
    page->Create(FromArxWindow(command.window));
    HandOverPage(command, {DetailsTitle(task_type_, finished), page->Handle()});
    return S_OK;
}

// The vault holds on to the add-in for as long as it shows the page.
void CKVTaskAddIn::HandOverPage(ArxCmd& command, const TitledPage& page) {
    command.text = com::NewBstr(Translate(page.title));
    command.window = ToArxWindow(page.window);
    command.object = com::Ptr<IDispatch>(static_cast<IKVTaskAddIn*>(this)).Detach();
}
