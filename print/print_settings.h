// The values of a Print task's variables. Each is also the position of its radio button.
#pragma once

#include <array>
#include <string>

#include "common/setting_rules.h"
#include "common/task_var_names.h"
#include "common/texts.h"
#include "platform/base/text.h"
#include "resources/print_ids.h"

enum PrinterSelection { kFixedPrinter, kPromptForPrinter, kPrinterByPaperSize };
enum Orientation { kPortrait, kLandscape };
enum ReferenceVersion { kVersionAsBuilt, kVersionLatest, kPromptForVersion };

// Two bits.
enum AutoSelection { kSelectDrawings = 1, kSelectModels = 2 };

// Of the margins, the header and the footer. For the margins, none means the printer's.
enum BlockType { kBlockNone, kBlockPrompt, kBlockFixed };

// Both the Printer page and the launch refuse a task that names no printer to print on.
inline constexpr TextId kNoPrinterSelected{168, L"No printer selected.", L"TS", L"KvTaskAddIn"};

// Blanks name no printer.
inline bool NamesPrinter(const std::wstring& name) {
    return !base::Trim(name).empty();
}

// A block's variables, in the order of its edits, with the controls that both margins dialogs have for it.
template <size_t Count>
struct PrintBlock {
    const wchar_t* type_variable;
    std::array<const wchar_t*, Count> variables;
    int box;
    int first_label;
    int first_edit;
};

inline constexpr PrintBlock<4> kMarginsBlock{
    vars::kMarginType,
    {vars::kMarginTop, vars::kMarginBottom, vars::kMarginLeft, vars::kMarginRight},
    IDC_MARGINS_BOX,
    IDC_MARGINS_LABEL,
    IDC_MARGINS_EDIT};
inline constexpr PrintBlock<3> kHeaderBlock{vars::kHeaderType,
                                            {vars::kHeaderLeft, vars::kHeaderCenter, vars::kHeaderRight},
                                            IDC_HEADER_BOX,
                                            IDC_HEADER_LABEL,
                                            IDC_HEADER_EDIT};
inline constexpr PrintBlock<3> kFooterBlock{vars::kFooterType,
                                            {vars::kFooterLeft, vars::kFooterCenter, vars::kFooterRight},
                                            IDC_FOOTER_BOX,
                                            IDC_FOOTER_LABEL,
                                            IDC_FOOTER_EDIT};
