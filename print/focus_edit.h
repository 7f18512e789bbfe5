#pragma once

#include <string>

#include "platform/ui/edit.h"
#include "platform/ui/message_target.h"

// A text that is edited in place. The key operations answer true to keep a key from the editor.
class FocusEditValue {
public:
    virtual void SetText(const std::wstring& text) = 0;
    // Asked once, when an edit begins.
    virtual std::wstring GetText() = 0;
    virtual bool IsReadOnly() const = 0;
    virtual bool OnChar(wchar_t) { return false; }
    virtual bool OnKeyDown(UINT /*key*/) { return false; }
    virtual bool HasBorder() const { return true; }
    virtual bool IsMultiLine() const { return false; }
    virtual void OnPaste() {}

protected:
    ~FocusEditValue() = default;
};

// An edit control that lies over a cell for as long as it has the focus. The value gets the text at each pause in the
// typing, and at the end.
class FocusEdit : public ui::Subclassed<ui::Edit> {
public:
    FocusEdit();

    // Ends the edit that is going on. The value must outlive the new one.
    void BeginEdit(FocusEditValue& value, RECT cell, const ui::Window& parent, int id);
    void EndEdit();

    // Ends the edit without giving the value the text.
    void AbandonEdit();

private:
    LRESULT OnKeyDown(const ui::Message& message);
    LRESULT OnChar(const ui::Message& message);
    LRESULT OnTimer(const ui::Message& message);

    FocusEditValue* value_ = nullptr;  // Null when no edit is going on.
};
