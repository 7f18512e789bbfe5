/*
 * Saves one named value in the task instance and turns a failed HRESULT into text for the user.
 */
#include "print/dll_dlg.h"

#include "common/error_text.h"

void CDllDlg::Write(const wchar_t* name, const com::Variant& value, const ui::DataExchange& exchange,
                    int control_id) const {
    if (const HRESULT result = SaveTaskVar(*instance_, name, value); FAILED(result))
        exchange.Fail(control_id, ErrorText(result));
}
