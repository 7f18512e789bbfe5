/*
 * Lets the user fill in the blocks that are set to prompt, and hides the rest. The constructor
 * notes once which blocks those are, and later steps go by these flags, not by the variables. On
 * opening, the controls are gathered into groups, filled from the task's variables and closed up;
 * from then on the buttons enable or disable whole groups. A saving exchange writes the type of
 * each prompted block, and its values only if the user has switched it on.
 */
#include "print/print_ui_margins_dlg.h"

#include <algorithm>

#include "platform/base/number_text.h"
#include "platform/base/text.h"
#include "print/print_settings.h"

namespace {

// A frame is a block's box with its buttons; the fields are its labels and edits.
enum Group { kMarginsFrame = 1, kMarginsFields, kHeaderFrame, kHeaderFields, kFooterFrame, kFooterFields };

}  // namespace

// What differs between header and footer, so that the same code serves both. The margins stay
// outside: they have radio buttons, units and numbers.
struct PrintUIMarginsDlg::TextBlock {
    const PrintBlock<3>& names;
    int use_check;
    Group frame;
    Group fields;
};

const PrintUIMarginsDlg::TextBlock PrintUIMarginsDlg::kHeader{kHeaderBlock, IDC_HEADER_USE, kHeaderFrame,
                                                              kHeaderFields};
const PrintUIMarginsDlg::TextBlock PrintUIMarginsDlg::kFooter{kFooterBlock, IDC_FOOTER_USE, kFooterFrame,
                                                              kFooterFields};

// An absent type counts as a prompt, so a task without these variables shows all three blocks.
PrintUIMarginsDlg::PrintUIMarginsDlg(IArxTaskInstance& instance)
    : CDllDlg(IDD_MARGINS_TAB, L"PrintUIMarginsDlg", instance, nullptr),
      asks_margins_(Setting(vars::kMarginType, kBlockPrompt) == kBlockPrompt),
      asks_header_(Setting(vars::kHeaderType, kBlockPrompt) == kBlockPrompt),
      asks_footer_(Setting(vars::kFooterType, kBlockPrompt) == kBlockPrompt) {
    for (const int button : {IDC_MARGINS_NONE, IDC_MARGINS_FIXED, IDC_HEADER_USE, IDC_FOOTER_USE}) {
        OnClick(button, &PrintUIMarginsDlg::UpdateControls);
    }
}

// The groups must be formed before anything shows, moves, enables or anchors them. Anchoring comes
// last, when the blocks have reached their places.
void PrintUIMarginsDlg::OnInitDialog() {
    UseTabBackground();
    FormGroups();
    LoadMarginOptions();
    CloseUpBlocks();
    UpdateControls();

    for (const Group frame : {kMarginsFrame, kHeaderFrame, kFooterFrame}) {
        AnchorControl(frame, kAnchorGroup | kAnchorLeft | kAnchorTop | kAnchorRight);
    }
    for (const Group fields : {kMarginsFields, kHeaderFields, kFooterFields}) {
        AnchorControl(fields, kAnchorGroup | kAnchorProportional | kAnchorTop);
    }
    // The footer takes up the height that the tab gains, in its box and its edits. Both belong to
    // groups anchored above without the bottom edge, so these calls come after those.
    AnchorControl(IDC_FOOTER_BOX, kAnchorAll);
    for (int i = 0; i < std::ssize(kFooterBlock.variables); ++i) {
        AnchorControl(kFooterBlock.first_edit + i, kAnchorProportional | kAnchorTop | kAnchorBottom);
    }
}

// Labels, edits and units are found by counting up from a first id, so their ids must be
// consecutive and in the order of the block's variables.
void PrintUIMarginsDlg::FormGroups() {
    AddControls(kMarginsFrame, {IDC_MARGINS_BOX, IDC_MARGINS_NONE, IDC_MARGINS_FIXED});
    for (int i = 0; i < std::ssize(kMarginsBlock.variables); ++i) {
        AddControls(kMarginsFields,
                    {kMarginsBlock.first_label + i, kMarginsBlock.first_edit + i, IDC_MARGINS_UNIT + i});
    }
    for (const TextBlock& block : {kHeader, kFooter}) {
        AddControls(block.frame, {block.names.box, block.use_check});
        for (int i = 0; i < std::ssize(block.names.variables); ++i) {
            AddControls(block.fields, {block.names.first_label + i, block.names.first_edit + i});
        }
    }
}

void PrintUIMarginsDlg::LoadMarginOptions() {
    SetChecked(IDC_MARGINS_NONE);
    int edit = kMarginsBlock.first_edit;
    for (const wchar_t* variable : kMarginsBlock.variables) {
        // The default of -1 marks an absent margin: it leaves the edit empty, while a stored 0 is
        // shown as a number.
        const float millimetres = Setting(variable, -1.0f);
        SetItemText(edit++, millimetres >= 0 ? base::NumberText(millimetres) : L"");
    }
    for (const TextBlock& block : {kHeader, kFooter}) {
        edit = block.names.first_edit;
        for (const wchar_t* variable : block.names.variables) LoadMarginText(variable, edit++);
    }
}

void PrintUIMarginsDlg::LoadMarginText(const wchar_t* variable, int control_id) const {
    SetItemText(control_id, SettingText(variable));
}

// Hides each block that is not the user's to choose, and moves those below it up into its place.
void PrintUIMarginsDlg::CloseUpBlocks() {
    const auto place = [this](Group frame, Group fields, bool shown, int lift) {
        for (const Group group : {frame, fields}) {
            ShowGroup(group, shown);
            MoveGroup(group, 0, -lift);
        }
    };
    // The tops are read before anything moves. With tops at 10, 100 and 180 and only the footer
    // prompted, the gaps are 90 and 80, so the footer rises by 170 to 10. With the header prompted
    // too, its gap is 0 and both rise by 90.
    const int header_top = GetControlRect(IDC_HEADER_BOX).top;
    const int margins_gap = asks_margins_ ? 0 : header_top - GetControlRect(IDC_MARGINS_BOX).top;
    const int header_gap = asks_header_ ? 0 : GetControlRect(IDC_FOOTER_BOX).top - header_top;
    place(kMarginsFrame, kMarginsFields, asks_margins_, 0);
    place(kHeaderFrame, kHeaderFields, asks_header_, margins_gap);
    place(kFooterFrame, kFooterFields, asks_footer_, margins_gap + header_gap);
}

void PrintUIMarginsDlg::UpdateControls() {
    EnableGroup(kMarginsFields, IsChecked(IDC_MARGINS_FIXED));
    for (const TextBlock& block : {kHeader, kFooter}) EnableGroup(block.fields, IsChecked(block.use_check));
}

void PrintUIMarginsDlg::DoDataExchange(ui::DataExchange& exchange) {
    if (!exchange.IsSaving()) return;
    if (asks_margins_) SaveMargins(exchange);
    if (asks_header_) SaveTexts(kHeader, exchange);
    if (asks_footer_) SaveTexts(kFooter, exchange);
}

// Custom margins keep the type that they have, but an earlier save may have taken it away.
void PrintUIMarginsDlg::SaveMargins(const ui::DataExchange& exchange) const {
    const bool custom = IsChecked(IDC_MARGINS_FIXED);
    Write(vars::kMarginType, int{custom ? kBlockPrompt : kBlockNone}, exchange,
          custom ? IDC_MARGINS_FIXED : IDC_MARGINS_NONE);
    for (int i = 0; custom && i < std::ssize(kMarginsBlock.variables); ++i) {
        SaveMarginValue(kMarginsBlock.variables[i], kMarginsBlock.first_edit + i, exchange);
    }
}

// A block switched on is stored as fixed, which no longer reads as a prompt; a repeated save still
// gets here because the asks flags date from before the first. Switched off, only the type is
// written and the stored texts stay.
void PrintUIMarginsDlg::SaveTexts(const TextBlock& block, const ui::DataExchange& exchange) const {
    const bool custom = IsChecked(block.use_check);
    Write(block.names.type_variable, int{custom ? kBlockFixed : kBlockNone}, exchange, block.use_check);
    for (int i = 0; custom && i < std::ssize(block.names.variables); ++i) {
        SaveMarginText(block.names.variables[i], block.names.first_edit + i, exchange);
    }
}

// Millimetres, as the set-up's page takes them; 0 for an empty edit.
void PrintUIMarginsDlg::SaveMarginValue(const wchar_t* variable, int control_id,
                                        const ui::DataExchange& exchange) const {
    float millimetres = 0;
    // Spaces alone count as empty too, and skip the check against the range from 0 to
    // kLargestMargin.
    if (!base::Trim(ItemText(control_id)).empty()) exchange.Number(control_id, millimetres, 0, kLargestMargin);
    Write(variable, millimetres, exchange, control_id);
}

void PrintUIMarginsDlg::SaveMarginText(const wchar_t* variable, int control_id,
                                       const ui::DataExchange& exchange) const {
    Write(variable, ItemText(control_id), exchange, control_id);
}
