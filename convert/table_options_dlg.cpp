/*
 * Runs an option dialog from a table. The values live in values_, to which DescribeOptions gives
 * the base class pointers; SyncControls shows them all, and TakeOption reads one back when the
 * user works its control. Both directions end by applying the enabling rules.
 */
#include "convert/table_options_dlg.h"

#include "platform/ui/combo_box.h"

TableOptionsDlg::TableOptionsDlg(const OptionTable& table, IArxTask& task, HWND parent)
    : CConvOpDlg(table.dialog, table.section, task, parent), table_(table) {
    for (const Option& option : table.options) {
        // Each key is entered here because Value looks it up with at, which throws for an unknown
        // one.
        values_[option.key] = option.initial;
        const OptionControl& control = option.control;
        // The handlers refer to the table's own options, so the table must outlive the dialog.
        const auto take = [this, &option] { TakeOption(option); };
        for (const int button : {control.check, control.first_radio, control.second_radio, control.refinement}) {
            if (button) OnClick(button, take);
        }
        if (control.list) OnCommand(control.list, CBN_SELCHANGE, take);
    }
}

void TableOptionsDlg::OnInitDialog() {
    // The lists are filled before the base class continues, since ShowOption can select only items
    // that are there.
    for (const Option& option : table_.options) {
        for (const auto& [value, text] : option.control.items) {
            Item<ui::ComboBox>(option.control.list).Add(text.id ? Translate(text) : text.english, value);
        }
    }
    CConvOpDlg::OnInitDialog();
}

void TableOptionsDlg::DescribeOptions(OptionBindings& bindings, bool reset) {
    for (const Option& option : table_.options) {
        if (reset) Value(option.key) = option.reset.value_or(option.initial);
        // The pointers stay valid because a map does not move its elements.
        bindings[option.key] = {option.type, &Value(option.key)};
    }
}

void TableOptionsDlg::SyncControls() {
    for (const Option& option : table_.options) ShowOption(option);
    ApplyEnablingRules();
}

void TableOptionsDlg::ShowOption(const Option& option) {
    const OptionControl& control = option.control;
    const int value = Value(option.key);
    if (control.check) {
        SetChecked(control.check, value != 0);
    } else if (control.list) {
        const auto list = Item<ui::ComboBox>(control.list);
        list.Select(list.FindData(value));
    } else if (control.first_radio) {
        SetChecked(control.first_radio, value == control.first_value);
        SetChecked(control.second_radio, value != control.first_value);
        // With a second value of 2, a stored 3 checks both the second radio button and the
        // refinement; TakeOption adds them up to 3 again.
        if (control.refinement) SetChecked(control.refinement, value == control.second_value + 1);
    }
}

void TableOptionsDlg::TakeOption(const Option& option) {
    const OptionControl& control = option.control;
    int& value = Value(option.key);
    if (control.check) {
        value = IsChecked(control.check);
    } else if (control.list) {
        // A list without a selection leaves the value as it was.
        value = static_cast<int>(Item<ui::ComboBox>(control.list).SelectedData().value_or(value));
    } else if (IsChecked(control.first_radio)) {
        // The refinement does not count here, even if its box is still checked.
        value = control.first_value;
    } else {
        value = control.second_value + (control.refinement && IsChecked(control.refinement) ? 1 : 0);
    }
    ApplyEnablingRules();
}

void TableOptionsDlg::ApplyEnablingRules() {
    for (const auto& [control, button, second_button] : table_.rules) {
        EnableControl(control, IsChecked(button) && (!second_button || IsChecked(second_button)));
    }
}
