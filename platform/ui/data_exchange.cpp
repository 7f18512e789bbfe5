#include "platform/ui/data_exchange.h"

#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "platform/base/number_text.h"
#include "platform/base/text.h"
#include "platform/com/error.h"
#include "platform/ui/button.h"
#include "platform/ui/message_box.h"

namespace ui {
namespace {

std::vector<Button> RadioGroup(HWND first) {
    std::vector<Button> group;
    HWND next = first;
    do {
        if (const Button button(next); button.Send(WM_GETDLGCODE) & DLGC_RADIOBUTTON) group.push_back(button);
        next = GetWindow(next, GW_HWNDNEXT);
    } while (next && !(Window(next).Style() & WS_GROUP));
    return group;
}

template <class T>
void ExchangeNumber(const DataExchange& exchange, int id, T& number, const std::wstring& complaint, T lowest,
                    T highest) {
    std::wstring text = base::NumberText(number);
    exchange.Text(id, text);
    if (!exchange.IsSaving()) return;
    const std::optional<T> parsed = base::ParseNumber<T>(text);
    if (!parsed || *parsed < lowest || *parsed > highest) exchange.Fail(id, complaint);
    number = *parsed;
}

template <class T>
void ExchangeNumber(const DataExchange& exchange, int id, T& number, const std::wstring& complaint) {
    ExchangeNumber(exchange, id, number, complaint, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
}

}  // namespace

void DataExchange::Check(int id, bool& checked) const {
    const Button button(Required(id));
    if (saving_) {
        checked = button.IsChecked();
    } else {
        button.SetChecked(checked);
    }
}

void DataExchange::Check(int id, int& checked) const {
    bool flag = checked != 0;
    Check(id, flag);
    if (saving_) checked = flag;
}

void DataExchange::Radio(int first_id, int& index) const {
    int position = 0;
    for (const Button& button : RadioGroup(Required(first_id))) {
        if (!saving_) {
            button.SetChecked(position == index);
        } else if (button.IsChecked()) {
            index = position;
        }
        ++position;
    }
}

void DataExchange::Text(int id, std::wstring& text) const {
    const Window control(Required(id));
    if (saving_) {
        text = control.Text();
    } else if (control.Text() != text) {
        control.SetText(text);
    }
}

void DataExchange::Text(int id, std::wstring& text, int max_length) const {
    Text(id, text);
    if (!saving_) {
        Window(Control(id)).Send(EM_LIMITTEXT, max_length);
    } else if (std::ssize(text) > max_length) {
        Fail(id, base::Format(L"Please enter no more than %d characters.", max_length));
    }
}

void DataExchange::Number(int id, int& number) const {
    ExchangeNumber(*this, id, number, L"Please enter a whole number.");
}

void DataExchange::Number(int id, float& number) const {
    ExchangeNumber(*this, id, number, L"Please enter a number, such as 12 or 12.5.");
}

void DataExchange::Number(int id, int& number, int lowest, int highest) const {
    ExchangeNumber(*this, id, number, base::Format(L"Please enter a whole number from %d to %d.", lowest, highest),
                   lowest, highest);
}

void DataExchange::Number(int id, float& number, int lowest, int highest) const {
    ExchangeNumber(*this, id, number,
                   base::Format(L"Please enter a number from %d to %d, such as 12 or 12.5.", lowest, highest),
                   static_cast<float>(lowest), static_cast<float>(highest));
}

void DataExchange::Fail(int id) const {
    if (const HWND control = Control(id)) Window(dialog_).Send(WM_NEXTDLGCTL, control, TRUE);
    throw Refusal();
}

void DataExchange::Fail(int id, const std::wstring& message) const {
    ShowMessage(dialog_, message);
    Fail(id);
}

HWND DataExchange::Required(int id) const {
    const HWND control = Control(id);
    if (!control) com::Throw(HRESULT_FROM_WIN32(ERROR_CONTROL_ID_NOT_FOUND));
    return control;
}

}  // namespace ui
