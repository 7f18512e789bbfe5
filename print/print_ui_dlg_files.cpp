// The print launch dialog as the host of the tree control.
#include <algorithm>

#include "common/error_text.h"
#include "platform/com/bstr.h"
#include "print/print_settings.h"
#include "print/print_ui_dlg.h"

namespace {

constexpr long kColumns[] = {kRefColumnType,          kRefColumnName,    kRefColumnStatus, kRefColumnCheck,
                             kRefColumnConfiguration, kRefColumnVersion, kRefColumnFolder};
constexpr UINT kTreeOptions = 0x400;
constexpr long kPrintCommand = 6;

constexpr TextId kTotal{126, L"Total: %1"};
constexpr TextId kNotPrintable{241, L"The launch was cancelled: these selected files can't be printed."};
constexpr TextId kNotListed{242, L"The vault did not list it."};

RecordArray<long> ColumnArray() {
    auto array = RecordArray<long>::CreateVector(VT_I4, std::size(kColumns));
    std::ranges::copy(kColumns, array.begin());
    return array;
}

}  // namespace

void PrintUIDlg::OnVersionButton() {
    if (!tree_control_ || IsChecked(IDC_PRINT_LATEST) == lists_latest_) return;
    listing_failure_shown_ = false;
    const HRESULT result = tree_control_->Refresh();
    // After a failure the files are still those of the other button.
    ShowListedVersion();
    if (FAILED(result) && !listing_failure_shown_) ShowError(result);
}

void PrintUIDlg::ShowListedVersion() const {
    SetChecked(IDC_PRINT_LATEST, lists_latest_);
    SetChecked(IDC_PRINT_AS_BUILT, !lists_latest_);
}

// Unseen, the dialog would leave out a selected file that it can't print, and nobody would notice before the run
// ended as if all were done. A user who launches is there to hear it.
bool PrintUIDlg::PrintsEverySelectedFile() const {
    std::vector<std::wstring> refused;
    for (const CommandDataItem& item : RecordArray<CommandDataItem>::Borrow(items_)) {
        if (item.kind != ArxItem_File) continue;
        const std::wstring configuration = ChosenConfiguration(item.configuration);
        const auto node = files_.FindFileInfo(item.document_id, configuration);
        if (node && node->checked) continue;
        const std::wstring reason = node && !node->supported ? std::wstring(kUnsupportedFormat) : Translate(kNotListed);
        refused.push_back(std::wstring(com::View(item.path)) +
                          (configuration.empty() ? L"" : L" (" + configuration + L")") + L": " + reason);
    }
    if (refused.empty()) return true;
    ShowMessage(Translate(kNotPrintable) + L"\n" + base::Join(refused, L"\n"));
    return false;
}

void PrintUIDlg::UpdateTotal() {
    StrComp number;
    number.Format(L"%I64u", files_.CheckedCount() * std::max(ItemNumber(IDC_PRINT_COPIES), 0));
    Str total(Translate(kTotal));
    total.ReplaceProtected(L"%1", number.Text(), L"%%");
    SetItemText(IDC_PRINT_TOTAL, total.Text());
    // Which printers the checked files go to may have changed too.
    OnPaperSizeChange();
}

STDMETHODIMP PrintUIDlg::QueryInterface(REFIID iid, void** result) noexcept {
    if (!result) return E_POINTER;
    *result = iid == IID_IUnknown || iid == IID_IFileRefCmd ? static_cast<IFileRefCmd*>(this) : nullptr;
    return *result ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP PrintUIDlg::GetColumns(SAFEARRAY** columns, SAFEARRAY** shown_columns, UINT* options) noexcept {
    if (!columns || !shown_columns || !options) return E_INVALIDARG;
    return com::Boundary([&] {
        auto all = ColumnArray(), shown = ColumnArray();
        *columns = all.Detach();
        *shown_columns = shown.Detach();
        *options = kTreeOptions;
    });
}

STDMETHODIMP PrintUIDlg::GetRootItems(LONG, IUnknown** position) noexcept {
    if (!position) return E_INVALIDARG;
    *position = nullptr;
    return com::Boundary([&] {
        const bool latest = IsChecked(IDC_PRINT_LATEST);
        const HRESULT listed = com::Attempt([&] {
            const FileListing listing = ListSelectionWithReferences(vault_, items_, latest);
            // A user sees that a file is missing from the tree. Without one it would go unprinted and unnoticed.
            if (!show_) com::Check(listing.first_refusal);
            files_.Rebuild(listing, Setting(vars::kAutoSelectReferences, kSelectDrawings));
        });
        if (FAILED(listed)) {
            listing_failure_shown_ = true;
            ShowMessage(L"Failed to read information about selected files.\n" + ErrorText(listed));
            return listed;
        }
        lists_latest_ = latest;
        UpdateTotal();
        return NewPosition(files_.Roots(), position);
    });
}

STDMETHODIMP PrintUIDlg::GetNextItem(LONG, IUnknown* position, IFileRefItem** item) noexcept {
    return NextItem(*this, position, item);
}

STDMETHODIMP PrintUIDlg::GetCommandText(LONG command, BSTR* text) noexcept {
    if (!text) return E_INVALIDARG;
    if (command != kPrintCommand) return E_NOTIMPL;
    return com::Boundary([&] { *text = com::NewBstr(Translate(texts::kPrint)); });
}
