#pragma once

#include <windows.h>

#include <richedit.h>

#include "platform/ui/edit.h"

namespace ui {

// The class "RichEdit20W". Its text has "\r\n" at each line's end, whatever it was given.
class RichEdit : public Edit {
public:
    using Edit::Edit;

    void SetLimit(int length) const { Send(EM_EXLIMITTEXT, 0, length); }

    // Unlike a plain edit, the control sends no EN_CHANGE until asked.
    void ReportChanges() const { Send(EM_SETEVENTMASK, 0, Send(EM_GETEVENTMASK) | ENM_CHANGE); }
};

}  // namespace ui
