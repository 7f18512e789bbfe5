#pragma once

#include <windows.h>

#include <string>

namespace ui {

// One pass between a dialog's controls and its fields, in either direction. A refusal ends the pass.
class DataExchange {
public:
    // What Fail throws and Dialog::UpdateData catches.
    struct Refusal {};

    DataExchange(HWND dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    // True from the controls to the fields.
    bool IsSaving() const { return saving_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    // Attaches a control wrapper, or a subclassing control, unless it is attached already.
    template <class Wrapper>
    void Bind(int id, Wrapper& control) const {
        if (const HWND window = Required(id); control.Handle() != window) control.Attach(window);
    }

    void Check(int id, bool& checked) const;
    void Check(int id, int& checked) const;

    // The position of the chosen button in the group that `first_id` starts. A position that no button has shows
    // as no choice, and stays until the user makes one.
    void Radio(int first_id, int& index) const;

    void Text(int id, std::wstring& text) const;
    void Text(int id, std::wstring& text, int max_length) const;

    void Number(int id, int& number) const;
    void Number(int id, float& number) const;
    // These refuse a number outside the range too, with one message for both faults.
    void Number(int id, int& number, int lowest, int highest) const;
    void Number(int id, float& number, int lowest, int highest) const;

    // Refuses the input and puts the focus on the control, after a message if one is given.
    [[noreturn]] void Fail(int id) const;
    [[noreturn]] void Fail(int id, const std::wstring& message) const;

private:
    HWND Required(int id) const;

    HWND dialog_;
    bool saving_;
};

}  // namespace ui
