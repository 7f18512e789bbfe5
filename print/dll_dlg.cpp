#include "print/dll_dlg.h"

#include "common/error_text.h"

int ReadIntVariable(const wchar_t* name, IArxTask& task, int default_value) {
    int number = default_value;
    LoadTaskVar(task, name, number);
    return number;
}

Str ReadStringVariable(const wchar_t* name, IArxTask& task) {
    std::wstring text;
    LoadTaskVar(task, name, text);
    return text;
}

void CDllDlg::Write(const wchar_t* name, const com::Variant& value, const ui::DataExchange& exchange,
                    int control_id) const {
    if (const HRESULT result = SaveTaskVar(*instance_, name, value); FAILED(result))
        exchange.Fail(control_id, ErrorText(result));
}
