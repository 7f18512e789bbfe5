/*
 * Keeps a rich edit control, a copy of its text and the colours of its patterns in step, and
 * reports changes to a callback. TokenEdit forwards to its Editor, which subclasses the control's
 * parent to hear of edits. What the user types arrives in OnEdited, and what the program sets goes
 * through Write; both colour the text, and changes are then reported. is_writing_ hides the
 * control's answers to the editor's own writing, and is_reporting_ keeps a callback that calls
 * SetText from being entered again.
 */
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "common/api/tessel.h"
#include "platform/base/scope_exit.h"
#include "platform/ui/window.h"
#include "sandbox/client/tessel/patterns.h"

namespace {

// Ends the exchange with a callback that answers every change with another.
constexpr int kMostReportsPerChange = 4;

// Restores the earlier value, not false: Mark runs inside Write, and the flag has to stay up until
// Write is done.
auto RaiseForScope(bool& flag) {
    return base::ScopeExit([&flag, before = std::exchange(flag, true)] { flag = before; });
}

}  // namespace

// Not copyable, because its address identifies the subclass and leads WatchDialog back to it.
class TokenEdit::Editor {
public:
    explicit Editor(TokenEdit& owner) : owner_(owner) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor() { Detach(); }

    HWND Handle() const { return edit_; }
    const std::wstring& Text() const { return text_; }
    void SetCallback(TokenEditCallback* callback) { callback_ = callback; }

    void Attach(HWND edit) {
        if (edit == edit_) return;
        Detach();
        // If the parent cannot be subclassed, the editor stays detached.
        if (!SetWindowSubclass(GetParent(edit), WatchDialog, reinterpret_cast<UINT_PTR>(this), 0)) return;
        edit_ = edit;
        dialog_ = GetParent(edit);
        SendMessageW(edit_, EM_EXLIMITTEXT, 0, INT_MAX - 1);
        // A rich edit control sends EN_CHANGE only when its event mask asks for it. The other
        // events stay as they were.
        SendMessageW(edit_, EM_SETEVENTMASK, 0, SendMessageW(edit_, EM_GETEVENTMASK, 0, 0) | ENM_CHANGE);
        // A text set before the control was attached wins; otherwise the control's own text is
        // taken over.
        Write(text_.empty() ? ui::Window(edit_).Text() : text_);
    }

    void AddPattern(sandbox::Pattern pattern) {
        const bool is_in_text = text_.find(pattern.text) != text_.npos;
        patterns_.push_back(std::move(pattern));
        if (is_in_text) Mark();
    }

    void SetText(std::wstring text) {
        Write(std::move(text));
        Report();
    }

    void ShowMenu(int button_id) {
        const sandbox::Pattern* const chosen = sandbox::ChoosePattern(patterns_, GetDlgItem(dialog_, button_id));
        if (!chosen) return;
        SetFocus(edit_);
        // TRUE lets the user undo the insertion. The control then reports a change, so OnEdited
        // stores and colours the new text.
        SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(chosen->text.c_str()));
    }

private:
    // The control tells only its dialog of a change.
    static LRESULT CALLBACK WatchDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                        DWORD_PTR) noexcept {
        Editor& self = *reinterpret_cast<Editor*>(id);
        if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE && reinterpret_cast<HWND>(lparam) == self.edit_) {
            com::Attempt([&] { self.OnEdited(); });
        } else if (message == WM_NCDESTROY) {
            // The last message a window gets, so the subclass has to go now, and the handles with
            // it.
            self.Detach();
        }
        return DefSubclassProc(dialog, message, wparam, lparam);
    }

    void Detach() {
        if (dialog_) RemoveWindowSubclass(dialog_, WatchDialog, reinterpret_cast<UINT_PTR>(this));
        dialog_ = edit_ = nullptr;
    }

    void OnEdited() {
        if (is_writing_) return;
        const std::wstring before = std::exchange(text_, ui::Window(edit_).Text());
        Mark();
        // Reported only when the text differs, since a notification alone does not prove that.
        if (text_ != before) Report();
    }

    // The caret keeps its distance from the end, so the user types on while a callback rewrites the start.
    void Write(std::wstring text) {
        const auto writing = RaiseForScope(is_writing_);
        CHARRANGE selection{};
        SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
        // Needs the old text_, so it comes before the assignment. With the caret at 2 in "abc",
        // writing "xxabc" gives 2 + 5 - 3 = 4, still before the c.
        const LONG caret = std::max<LONG>(0, selection.cpMax + std::ssize(text) - std::ssize(text_));

        text_ = std::move(text);
        SetWindowTextW(edit_, text_.c_str());
        Mark();
        if (edit_ == GetFocus()) SendMessageW(edit_, EM_SETSEL, caret, caret);
    }

    void Mark() {
        const auto writing = RaiseForScope(is_writing_);
        sandbox::MarkPatterns(patterns_, edit_, text_);
    }

    void Report() {
        // A SetText from within the callback ends here, and the loop below sees its change. A
        // callback that turns "ab" into "AB" is called twice: once for the edit and once for its
        // own change, which it leaves alone.
        if (is_reporting_) return;
        const auto reporting = RaiseForScope(is_reporting_);
        // Tested in every round, because the callback may take itself off.
        for (int round = 0; callback_ && round < kMostReportsPerChange; ++round) {
            const std::wstring reported = text_;
            callback_->DeliverTokenEditChange(owner_);
            if (text_ == reported) return;
        }
    }

    TokenEdit& owner_;
    HWND edit_ = nullptr;
    HWND dialog_ = nullptr;
    // Not owned, so it has to outlive the editor or be reset through SetCallback.
    TokenEditCallback* callback_ = nullptr;
    std::vector<sandbox::Pattern> patterns_;
    std::wstring text_;
    bool is_writing_ = false;
    bool is_reporting_ = false;
};

TokenEdit::TokenEdit(int) : editor_(new Editor(*this)) {}

TokenEdit::~TokenEdit() {
    delete editor_;
}

void TokenEdit::Attach(HWND control) {
    editor_->Attach(control);
}

HWND TokenEdit::Handle() const {
    return editor_->Handle();
}

void TokenEdit::AddPattern(const wchar_t* pattern, bool is_variable, const wchar_t* menu_text, const wchar_t*,
                           const wchar_t* menu_path) {
    if (!pattern || !*pattern) return;
    // Without a menu text the entry shows the pattern itself.
    editor_->AddPattern({pattern, is_variable, menu_text ? menu_text : pattern, menu_path ? menu_path : L""});
}

void TokenEdit::SetCallback(TokenEditCallback* callback) {
    editor_->SetCallback(callback);
}

void TokenEdit::SetText(const wchar_t* text) {
    editor_->SetText(text ? text : L"");
}

// The pointer holds only until the text changes next.
const wchar_t* TokenEdit::CurrentText() const {
    return editor_->Text().c_str();
}

void TokenEdit::ShowMenu(int button_id, HMENU) {
    editor_->ShowMenu(button_id);
}
