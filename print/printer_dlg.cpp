/*
 * Edits the printer choice in a task's set-up: one name, a list of names, or a table with a
 * printer cell for each paper size. The members and the rows hold the values between the variables
 * and the controls. Load fills them and then the controls, so the rows must have been created by
 * OnInitDialog before; Save writes them without looking at the controls, so a saving exchange must
 * come first. All rows share one in-place editor, and the page moves it from row to row.
 */
#include "print/printer_dlg.h"

#include <winspool.h>

#include "common/task_vars.h"
#include "common/texts.h"
#include "platform/base/text.h"
#include "print/paper_sizes.h"
#include "print/print_settings.h"

namespace {

enum Column { kPaperColumn, kPrinterColumn };

constexpr TextId kPaperSizeTitle{17, L"Paper Size"};
constexpr TextId kPrinterNameTitle{18, L"Printer Name"};

std::vector<std::wstring> InstalledPrinters() {
    constexpr DWORD kFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    constexpr DWORD kLevel = 4;
    DWORD size = 0, count = 0;
    // This call only asks for the size in bytes, so its result is not checked. The buffer is made
    // of whole records to be aligned for them, and the extra one makes up for the division: 100
    // bytes at 24 a record give 4 + 1 records, or 120 bytes.
    EnumPrintersW(kFlags, nullptr, kLevel, nullptr, 0, &size, &count);
    // The names lie behind the records, in the same buffer.
    std::vector<PRINTER_INFO_4W> buffer(size / sizeof(PRINTER_INFO_4W) + 1);
    // Should the data have outgrown the buffer since the first call, this fails and the combo box
    // simply gets no names.
    if (!EnumPrintersW(kFlags, nullptr, kLevel, reinterpret_cast<BYTE*>(buffer.data()), size, &size, &count)) return {};

    std::vector<std::wstring> names;
    for (DWORD index = 0; index < count; ++index) names.emplace_back(buffer[index].pPrinterName);
    return names;
}

}  // namespace

// A row of the table and, at the same time, the value that the shared editor works on.
class CPrinterDlg::PaperSizeRow : public VListCtrlItem, public FocusEditValue {
public:
    PaperSizeRow(CPrinterDlg& page, const PaperSizeEntry& size) : paper(size), page_(page) {}

    std::wstring GetText(int column) const override {
        return column == kPaperColumn ? paper.name : column == kPrinterColumn ? printer : L"";
    }

    int GetImage(int column) const override { return column == kPaperColumn ? 0 : ui::kNoImage; }

    bool OnEvent(const VListEvent& event, VListCtrl&) override {
        if (event.code != kLeftButtonDown || event.cell.column != kPrinterColumn) return false;
        Edit(event.cell.row);
        return true;
    }

    void Edit(int row) {
        row_ = row;
        page_.editor_.BeginEdit(*this, page_.paper_list_.CellRect(row, kPrinterColumn, LVIR_BOUNDS), page_.paper_list_,
                                IDC_PRINTER_CELL_EDITOR);
    }

    const PaperSizeEntry paper;
    std::wstring printer;

private:
    // Handing out the text also notes it, for Escape to put back.
    std::wstring GetText() override { return saved_printer_ = printer; }
    bool IsReadOnly() const override { return false; }

    void SetText(const std::wstring& text) override {
        printer = text;
        page_.paper_list_.Invalidate();
    }

    // The Tab key's character comes after it has moved the edit on.
    bool OnChar(wchar_t character) override { return character == L'\t'; }

    bool OnKeyDown(UINT key) override {
        if (key == VK_ESCAPE) {
            page_.editor_.AbandonEdit();
            SetText(saved_printer_);
        } else if (key == VK_UP || key == VK_DOWN || key == VK_TAB) {
            // A negative key state means that Shift is down: in row 3, Shift+Tab goes to row 2 and
            // Tab alone to row 4.
            const bool upwards = key == VK_UP || (key == VK_TAB && GetKeyState(VK_SHIFT) < 0);
            page_.MoveEditToRow(upwards ? row_ - 1 : row_ + 1);
        } else {
            return false;
        }
        return true;
    }

    CPrinterDlg& page_;
    std::wstring saved_printer_;
    int row_ = 0;
};

CPrinterDlg::CPrinterDlg() : LocalizedDialog(IDD_PRINTER, L"PrinterDlg") {
    OnClick(IDC_PRINTER_FIXED, IDC_PRINTER_BY_PAPER, &CPrinterDlg::UpdateControls);
}

void CPrinterDlg::DoDataExchange(ui::DataExchange& exchange) {
    // Closes a cell still being edited first, so that its text is in the row before the check
    // below and a later Save read it.
    editor_.EndEdit();
    exchange.Bind(IDC_PRINTER_PAPERS, paper_list_);
    exchange.Bind(IDC_PRINTER_NAME, printer_combo_);
    exchange.Radio(IDC_PRINTER_FIXED, selection_type_);
    exchange.Text(IDC_PRINTER_NAME, printer_name_);
    exchange.Text(IDC_PRINTER_NAMES, printer_names_);
    if (exchange.IsSaving()) RequirePrinter(exchange);
}

// The run has nothing else to print on. By paper size, a size without a printer of its own takes the fixed one.
void CPrinterDlg::RequirePrinter(const ui::DataExchange& exchange) const {
    // A fixed name is enough whatever the type. The type only adds another place to look and
    // decides which control the failure points to.
    bool named = NamesPrinter(printer_name_);
    int control = IDC_PRINTER_NAME;
    if (selection_type_ == kPromptForPrinter) {
        named = named || NamesPrinter(printer_names_);
        control = IDC_PRINTER_NAMES;
    } else if (selection_type_ == kPrinterByPaperSize) {
        named =
            named || std::ranges::any_of(rows_, [&](const PaperSizeRow* row) { return NamesPrinter(row->printer); });
        control = IDC_PRINTER_PAPERS;
    }
    if (!named) exchange.Fail(control, Translate(kNoPrinterSelected));
}

void CPrinterDlg::OnInitDialog() {
    FillPaperList();
    for (const std::wstring& printer : InstalledPrinters()) printer_combo_.Add(printer);
    UpdateControls();
}

void CPrinterDlg::FillPaperList() {
    images_.CreateForLists();
    images_.AddStateIcon(L"PNG_FILE");
    paper_list_.SetImageList(images_.Get());
    paper_list_.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);

    const int width = ui::Width(paper_list_.ClientRect());
    paper_list_.AddColumn(Translate(kPaperSizeTitle), width / 5);
    // The remainder, not four fifths, so that rounding loses no pixel: a width of 503 gives 100
    // and 403.
    paper_list_.AddColumn(Translate(kPrinterNameTitle), width - width / 5);

    const auto add_row = [this](const PaperSizeEntry& paper) {
        const auto row = MakeRef<PaperSizeRow>(*this, paper);
        // The row's index in the list is its index in rows_ as well, which MoveEditToRow relies
        // on.
        paper_list_.InsertItem(row, static_cast<int>(rows_.size()));
        rows_.push_back(row.Get());
    };
    std::ranges::for_each(ListedPaperSizes(), add_row);
    // The last row, Default, names the printer for files other than drawings.
    add_row(PaperSize(kDefaultPaper));
    paper_list_.UpdateCount();
}

HRESULT CPrinterDlg::Load(IArxTaskSetup& setup) {
    TaskVarSequence variables(setup);
    variables.Load(vars::kPrinterSelectionType, selection_type_)
        .Load(vars::kPrinterName, printer_name_)
        .Load(vars::kPrinterNameList, printer_names_);
    for (PaperSizeRow* const row : rows_) variables.Load(row->paper.printer_variable, row->printer);
    UpdateData(false);
    // Must follow UpdateData, because it reads the radio buttons that the exchange has just set.
    UpdateControls();
    paper_list_.UpdateCount();
    return variables.Result();
}

// Writes the names for every selection type, not just the chosen one, so they are still there if
// the type is changed back.
HRESULT CPrinterDlg::Save(IArxTaskSetup& setup) const {
    TaskVarSequence variables(setup);
    variables.Save(vars::kPrinterSelectionType, selection_type_)
        .Save(vars::kPrinterName, printer_name_)
        .Save(vars::kPrinterNameList, printer_names_);
    for (const PaperSizeRow* const row : rows_) variables.Save(row->paper.printer_variable, row->printer);
    return variables.Result();
}

void CPrinterDlg::UpdateControls() {
    EnableControl(IDC_PRINTER_NAME, IsChecked(IDC_PRINTER_FIXED));
    EnableControl(IDC_PRINTER_NAMES, IsChecked(IDC_PRINTER_PROMPT));
    EnableControl(IDC_PRINTER_PAPERS, IsChecked(IDC_PRINTER_BY_PAPER));
}

void CPrinterDlg::MoveEditToRow(int row) {
    // Comes before the range check, so that moving up from the first row or down from the last
    // still closes the edit. The new row is scrolled into view before Edit asks for its cell's
    // rectangle.
    editor_.EndEdit();
    if (row < 0 || row >= std::ssize(rows_)) return;
    paper_list_.EnsureVisible(row);
    rows_[row]->Edit(row);
}
