#include "pages/file_details_page_dlg.h"

#include <span>

#include "common/state_icons.h"
#include "common/texts.h"
#include "engine/task_file_list.h"
#include "platform/base/path.h"
#include "resources/pages_ids.h"

namespace {

constexpr int kPrinterIcon = 257;

constexpr TextId kNotPrinted{246, L"Not printed"};

enum class Content { Name, Configuration, Version, Folder, OutputFile, Printer, Prints };

struct Column {
    Content content;
    TextId title;
    int tenths;  // Of the list's width.
};

constexpr Column kFileName{Content::Name, {117, L"File Name"}, 3};
constexpr Column kConfiguration{Content::Configuration, {118, L"Configuration"}, 3};
constexpr Column kVersion{Content::Version, {120, L"Version"}, 1};
constexpr Column kFoundIn{Content::Folder, {121, L"Found in"}, 6};

constexpr Column kConverted[] = {{Content::Name, {116, L"Source File"}, 3},
                                 kConfiguration,
                                 kVersion,
                                 kFoundIn,
                                 {Content::OutputFile, {122, L"Output File"}, 8}};
constexpr Column kPrinted[] = {
    kFileName, kConfiguration, {Content::Printer, {119, L"Printer"}, 3}, {Content::Prints, {250, L"Printed"}, 3},
    kVersion,  kFoundIn};
constexpr Column kSelected[] = {kFileName, kVersion, kFoundIn};

std::span<const Column> ColumnsFor(TaskType type, bool finished) {
    if (finished && type == TaskType::Convert) return kConverted;
    if (finished && type == TaskType::Print) return kPrinted;
    return kSelected;
}

// The shell's list never gives an image back, so each is added once for the process and not once for each page.
int FolderImage() {
    static const int image = ui::AddShellImage(GetStateIcon(L"PNG_FOLDER_VAULT").Get());
    return image;
}

int PrinterImage() {
    static const int image = ui::AddShellImage(GetStateIconById(kPrinterIcon).Get());
    return image;
}

class FileDetailsRow : public VListCtrlItem {
public:
    FileDetailsRow(TaskFileRecord record, std::span<const Column> columns)
        : record_(std::move(record)), columns_(columns) {}

    std::wstring GetText(int column) const override {
        if (column < 0 || column >= std::ssize(columns_)) return {};
        switch (columns_[column].content) {
            case Content::Name:
                return base::FileName(record_.path);
            case Content::Configuration:
                return record_.configuration;
            case Content::Version:
                return GetVersionText();
            case Content::Folder:
                return base::WithoutTrailingBackslash(base::ParentFolder(record_.path));
            case Content::Printer:
                return record_.printed == false ? Translate(kNotPrinted) : record_.extra;
            case Content::Prints:
                return record_.prints;
            default:
                return record_.extra;
        }
    }

    int GetImage(int column) const override {
        if (column < 0 || column >= std::ssize(columns_)) return ui::kNoImage;
        switch (columns_[column].content) {
            case Content::Name:
                return GetExtensionImage(record_.path);
            case Content::Folder:
                return FolderImage();
            case Content::OutputFile:
                return record_.extra.empty() ? ui::kNoImage : GetExtensionImage(record_.extra);
            case Content::Printer:
                return record_.extra.empty() || record_.printed == false ? ui::kNoImage : PrinterImage();
            default:
                return ui::kNoImage;
        }
    }

private:
    // The shell's image for the type of the file, which is not looked for on the disk.
    static int GetExtensionImage(const std::wstring& file) { return ui::ShellFileImage(file); }

    std::wstring GetVersionText() const {
        const long latest = record_.resolved_version;
        return std::to_wstring(record_.EffectiveVersion()) + L'/' + (latest == -1 ? L"-" : std::to_wstring(latest));
    }

    TaskFileRecord record_;
    std::span<const Column> columns_;
};

}  // namespace

CFileDetailsPageDlg::CFileDetailsPageDlg(IArxVaultEx& vault, IArxTaskInstance& instance, TaskType task_type,
                                         bool finished)
    : LocalizedDialog(IDD_DETAILS, nullptr),
      vault_(&vault),
      instance_(&instance),
      task_type_(task_type),
      finished_(finished) {}

void CFileDetailsPageDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Bind(IDC_DETAILS_LIST, list_);
}

void CFileDetailsPageDlg::OnInitDialog() {
    list_.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    AnchorControl(IDC_DETAILS_LIST, kAnchorAll);
    InsertColumns();
    list_.SetImageList(ui::ShellImages());
    FillList();
}

void CFileDetailsPageDlg::InsertColumns() const {
    const int tenth = ui::Width(list_.Rect()) / 10;
    for (const Column& column : ColumnsFor(task_type_, finished_)) {
        // A tenth is too narrow for the title "Version".
        const std::wstring title = Translate(column.title);
        const int title_width = static_cast<int>(list_.Send(LVM_GETSTRINGWIDTHW, 0, (title + L"___").c_str()));
        list_.AddColumn(title, std::max(tenth * column.tenths, title_width));
    }
}

void CFileDetailsPageDlg::FillList() {
    TaskFileList files;
    std::vector<TaskFileRecord> records;
    if (FAILED(TaskFileList::ReadListVariable(*instance_, records, finished_)) ||
        FAILED(files.Init(vault_.Get(), TaskType::Unknown, false)) || FAILED(files.ResolveVersions(records))) {
        return;
    }
    for (TaskFileRecord& record : records) {
        list_.InsertItem(MakeRef<FileDetailsRow>(std::move(record), ColumnsFor(task_type_, finished_)), 0);
    }
    list_.UpdateCount();
}
