#pragma once

#include <optional>
#include <span>

#include "common/texts.h"
#include "convert/conv_op_dlg.h"

struct ListItem {
    int value;
    TextId text;  // With the id 0 it is not translated.
};

// The controls that show an option. With none, it is only loaded and saved.
struct OptionControl {
    int check = 0;

    int list = 0;
    std::span<const ListItem> items;

    // The second radio button shows every value but the first's. A refinement is a check box that adds 1 to it.
    int first_radio = 0, first_value = 0;
    int second_radio = 0, second_value = 0;
    int refinement = 0;
};

constexpr OptionControl CheckBox(int id) {
    return {.check = id};
}

constexpr OptionControl DropList(int id, std::span<const ListItem> items) {
    return {.list = id, .items = items};
}

constexpr OptionControl Radios(int first, int first_value, int second, int second_value, int refinement = 0) {
    return {0, 0, {}, first, first_value, second, second_value, refinement};
}

struct Option {
    const wchar_t* key;
    VARTYPE type;
    OptionControl control;
    int initial;
    std::optional<int> reset;  // Where "Reset All" differs from the initial value.
};

// A control is enabled while one button is checked, or two are.
struct EnablingRule {
    int control;
    int button;
    int second_button = 0;
};

struct OptionTable {
    int dialog;
    const wchar_t* section;
    std::span<const Option> options;
    std::span<const EnablingRule> rules;
};

// An option dialog that a table describes. A value changes only when the user works its control, so one that no control
// can show is saved as it was loaded.
class TableOptionsDlg : public CConvOpDlg {
public:
    TableOptionsDlg(const OptionTable& table, IArxTask& task, HWND parent);

protected:
    void OnInitDialog() override;
    void DescribeOptions(OptionBindings& bindings, bool reset) override;
    void SyncControls() override;

    int& Value(const wchar_t* key) { return values_.at(key); }

private:
    void ShowOption(const Option& option);
    void TakeOption(const Option& option);
    void ApplyEnablingRules();

    const OptionTable& table_;
    std::map<std::wstring, int> values_;
};
