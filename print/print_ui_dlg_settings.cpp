// The print launch dialog's controls, from the task instance's variables and back.
#include "platform/base/text.h"
#include "platform/ui/message_box.h"
#include "print/paper_sizes.h"
#include "print/print_settings.h"
#include "print/print_ui_dlg.h"

namespace {

enum Image { kPrinterImage, kPaperImage };

constexpr wchar_t kMessageFile[] = L"KvTaskAddIn";
constexpr TextId kCaption{0, L"Print", L"PrintUIDlg", kMessageFile};
constexpr TextId kEnterCopies{125, L"Enter number of copies to print.", L"TS", kMessageFile};
constexpr TextId kSelectFile{166, L"Please select at least one file.", L"TS", kMessageFile};
constexpr TextId kBySheetSize{243, L"by sheet size"};
constexpr TextId kPrintersByKind{244, L"Drawings: %s, other files: %s"};
constexpr TextId kPrintersOfDrawings{245, L"Drawings: %s"};

int CompareNamesNoCase(const Str& left, const Str& right) {
    return base::CompareNoCase(left.Text(), right.Text());
}

Lst<Str> OfferedPrinters(const Str& name_list, const Str& proposed) {
    Lst<Str> names;
    for (std::wstring& name : base::Split(name_list.Text(), L"\r\n")) names.AddTail(std::move(name));
    const auto is_proposed = [&](const Str& name) { return CompareNamesNoCase(name, proposed) == 0; };
    if (!proposed.Text().empty() && std::ranges::none_of(names, is_proposed)) names.AddTail(proposed);
    names.Sort(CompareNamesNoCase);
    return names;
}

}  // namespace

void PrintUIDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Bind(IDC_PRINT_TABS, tabs_);
    exchange.Bind(IDC_PRINT_PRINTER, printer_combo_);
    exchange.Bind(IDC_PRINT_PAPER, paper_combo_);
    if (!exchange.IsSaving()) return LoadPrintOptions();

    SavePrintOptions(exchange);
    if (!SaveFileSelection()) throw ui::DataExchange::Refusal();
}

void PrintUIDlg::LoadPrintOptions() {
    LoadPrinters();

    for (const PaperSizeEntry& paper : ListedPaperSizes()) paper_combo_.Add(paper.name, paper.id, kPaperImage);
    paper_combo_.SelectData(Setting(vars::kDefaultPaperSize, kA4Paper));
    EnableControl(IDC_PRINT_PAPER, Setting(vars::kUserSizeChange, true));
    OnPaperSizeChange();

    // As the set-up page and the macro take an absent value: a scale outside the spinner's range would be refused.
    SetItemText(IDC_PRINT_SCALE, std::to_wstring(Setting(vars::kScaleValue, 100)));
    EnableControls({IDC_PRINT_SCALE, IDC_PRINT_SPIN}, MayChangeScale());

    SetChecked(Setting(vars::kDefaultOrientation, kPortrait) == kPortrait ? IDC_PRINT_PORTRAIT : IDC_PRINT_LANDSCAPE);
    ShowControls({IDC_PRINT_ORIENTATION_BOX, IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE},
                 Setting(vars::kUserOrientationChange, true));

    ShowListedVersion();
    SetItemText(IDC_PRINT_COPIES, L"1");
}

void PrintUIDlg::LoadPrinters() {
    const int selection = Setting(vars::kPrinterSelectionType, kFixedPrinter);
    EnableControl(IDC_PRINT_PRINTER, selection != kFixedPrinter && selection != kPrinterByPaperSize);
    EnableControl(IDC_PRINT_PRINTER_LABEL, selection != kPrinterByPaperSize);
    if (selection == kPrinterByPaperSize) return;

    const Str proposed = SettingText(vars::kPrinterName);
    int chosen = 0;
    for (const Str& name : OfferedPrinters(Str(SettingText(vars::kPrinterNameList)), proposed)) {
        const int position = printer_combo_.Add(name.Text(), 0, kPrinterImage);
        if (CompareNamesNoCase(name, proposed) == 0) chosen = position;
    }
    printer_combo_.Select(chosen);
}

// By paper size, a drawing goes to the printer of the chosen paper or of each sheet's size, and any other file to the
// printer of the row Default, as the Print macro decides. None when a printer can't be read.
std::optional<PrintUIDlg::PaperPrinters> PrintUIDlg::PrintersByPaperSize() const {
    // A stored paper that the list does not offer is printed all the same.
    const int paper =
        static_cast<int>(paper_combo_.SelectedData().value_or(Setting(vars::kDefaultPaperSize, kA4Paper)));
    PaperPrinters printers{.by_sheets = Setting(vars::kUseDrawingInfo, true) != 0};
    if (const wchar_t* const variable = PrinterVariableOfPaper(paper);
        !printers.by_sheets && *variable && FAILED(LoadTaskVar(Instance(), variable, printers.drawings))) {
        return std::nullopt;
    }
    if (FAILED(LoadTaskVar(Instance(), GetPaperSizeVariable(kDefaultPaper), printers.others))) return std::nullopt;
    if (printers.others.empty()) printers.others = SettingText(vars::kPrinterName);
    return printers;
}

// The box tells which printers the checked files go to.
void PrintUIDlg::OnPaperSizeChange() const {
    if (Setting(vars::kPrinterSelectionType, kFixedPrinter) != kPrinterByPaperSize) return;
    const auto printers = PrintersByPaperSize();
    if (!printers) return;
    const std::wstring drawings_printer = printers->by_sheets ? Translate(kBySheetSize) : printers->drawings;
    const std::wstring& others_printer = printers->others;

    const auto [drawings, others] = files_.CheckedKinds();
    std::wstring shown = drawings ? drawings_printer : others_printer;
    if (drawings && others && !base::EqualsNoCase(drawings_printer, others_printer)) {
        shown = base::Format(Translate(kPrintersByKind), drawings_printer, others_printer);
    } else if (drawings && printers->by_sheets) {
        shown = base::Format(Translate(kPrintersOfDrawings), drawings_printer);
    }
    printer_combo_.Clear();
    printer_combo_.Select(printer_combo_.Add(shown, 0, kPrinterImage));
}

bool PrintUIDlg::MayChangeScale() const {
    return Setting(vars::kUserScaleChange, true) && !Setting(vars::kScaleToFit, true);
}

void PrintUIDlg::SavePrintOptions(const ui::DataExchange& exchange) const {
    if (asks_version_) {
        Write(vars::kReferenceVersionType, int{lists_latest_ ? kVersionLatest : kVersionAsBuilt}, exchange,
              IDC_PRINT_PORTRAIT);
    }
    if (Setting(vars::kUserOrientationChange, true)) {
        Write(vars::kDefaultOrientation, int{IsChecked(IDC_PRINT_PORTRAIT) ? kPortrait : kLandscape}, exchange,
              IDC_PRINT_PORTRAIT);
    }
    SavePrinter(exchange);
    if (const auto paper = paper_combo_.SelectedData(); paper && Setting(vars::kUserSizeChange, true)) {
        Write(vars::kDefaultPaperSize, static_cast<int>(*paper), exchange, IDC_PRINT_PAPER);
    }

    const int copies = ItemNumber(IDC_PRINT_COPIES);
    if (copies < 1) exchange.Fail(IDC_PRINT_COPIES, Translate(kEnterCopies));
    Write(vars::kCopyCount, copies, exchange, IDC_PRINT_COPIES);

    if (MayChangeScale()) {
        int scale = 0;
        exchange.Number(IDC_PRINT_SCALE, scale, kSmallestScale, kLargestScale);
        Write(vars::kScaleValue, scale, exchange, IDC_PRINT_SCALE);
    }
}

// Whatever the way of choosing it, the run needs a printer: the template has no other to fall back on.
void PrintUIDlg::SavePrinter(const ui::DataExchange& exchange) const {
    const int selection = Setting(vars::kPrinterSelectionType, kFixedPrinter);
    const std::wstring printer = printer_combo_.SelectedText();
    const bool named = selection == kPromptForPrinter ? NamesPrinter(printer)
                       : selection == kFixedPrinter   ? NamesPrinter(SettingText(vars::kPrinterName))
                                                      : PrintsEachCheckedKind();
    if (!named) {
        ui::ShowMessage(Handle(), Translate(kNoPrinterSelected), Translate(kCaption), MB_ICONINFORMATION);
        exchange.Fail(IDC_PRINT_PRINTER);
    }
    if (selection == kPromptForPrinter) Write(vars::kPrinterName, printer, exchange, IDC_PRINT_PRINTER);
}

// By paper size, each kind of checked file needs a printer: a model or a drawing printed on the chosen paper has no
// other than the one that the box shows.
bool PrintUIDlg::PrintsEachCheckedKind() const {
    // With nothing checked, the user is told to check something first.
    if (files_.CheckedCount() == 0) return true;
    const auto printers = PrintersByPaperSize();
    if (!printers) return NamesAnyPrinter();
    const auto [drawings, others] = files_.CheckedKinds();
    if (others && !NamesPrinter(printers->others)) return false;
    if (drawings) return printers->by_sheets ? NamesAnyPrinter() : NamesPrinter(printers->drawings);
    return true;
}

// Each sheet prints on the printer of its size, and a size without a printer of its own on the fixed one.
bool PrintUIDlg::NamesAnyPrinter() const {
    if (NamesPrinter(SettingText(vars::kPrinterName))) return true;
    return std::ranges::any_of(kPaperSizes, [this](const PaperSizeEntry& paper) {
        return paper.printer_variable && NamesPrinter(SettingText(paper.printer_variable));
    });
}

bool PrintUIDlg::SaveFileSelection() {
    if (files_.CheckedCount() == 0) {
        ShowMessage(Translate(kSelectFile));
        return false;
    }
    const HRESULT result = com::Attempt([this] { files_.CheckedItems().ReplaceInto(items_); });
    if (FAILED(result)) ShowError(result);
    return SUCCEEDED(result);
}
