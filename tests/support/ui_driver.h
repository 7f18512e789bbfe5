// Works real windows as a user would. It knows them by handle alone, so the DLL's windows are as good as the test's.
// What a user could not do (a control that is missing, hidden or disabled) throws, which fails the test.
// Once the driver is in use, a message box, modal dialog or menu that nobody expects fails the test and is dismissed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace driver {

using Action = std::function<void()>;
using Texts = std::vector<std::wstring>;

// A window, given as its handle or as the object that wraps it.
struct Target {
    Target(HWND window) : handle(window) {}
    Target(const ui::Window& window) : handle(window.Handle()) {}
    operator HWND() const { return handle; }

    HWND handle;
};

// A top-level window for pages to be created in. Like the vault's, its loop knows nothing of them.
class HostFrame : public ui::Window {
public:
    HostFrame();
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;
    ~HostFrame();

    // Fits the frame around the page and shows both.
    void ShowPage(Target page) const;
};

// Handles the messages that are waiting. Every action below ends with it.
void Pump();
void WaitUntil(const std::function<bool()>& condition);

// At any depth. Among controls with the same id a visible one comes first, then the least deeply nested.
HWND Find(Target dialog, int id);
// A visible top-level window of this thread, or null.
HWND FindDialog(const std::wstring& title);

std::wstring Text(Target window);
std::wstring Text(Target dialog, int id);
bool IsEnabled(Target dialog, int id);
bool IsVisible(Target dialog, int id);
bool IsChecked(Target dialog, int id);
bool HasFocus(Target dialog, int id);
// The texts of a combo box's items, a tab control's tabs or a list view's first column.
Texts Items(Target dialog, int id);
// The position of the chosen item, tab or first selected row, or -1.
int Selection(Target dialog, int id);
// A list view's column titles, and all its cells.
Texts Columns(Target dialog, int id);
std::vector<Texts> Rows(Target dialog, int id);
// Where a user sees a list view's cell text and a column's title begin: the left edge of their first dark pixel, in
// the list's client coordinates. -1 when the place shows nothing dark.
int CellTextLeft(Target dialog, int id, int row, int column);
int ColumnTitleLeft(Target dialog, int id, int column);
// The colours of a control's border as a user sees them: its two outer rings of pixels, halfway along each side.
std::vector<COLORREF> BorderColours(Target dialog, int id);

void Click(Target dialog, int id);
// At a point of the control's client area.
void ClickAt(Target dialog, int id, POINT point);
// Presses the left button over the control's centre, moves the mouse by the offset and lets go, with the real mouse:
// the loops in which the system sizes and moves windows take no posted messages.
void Drag(Target dialog, int id, SIZE by);
// Clicks unless the button is in that state already.
void Check(Target dialog, int id, bool checked = true);
void Focus(Target dialog, int id);
// Types over the whole text of an edit, rich edit or editable combo box.
void Type(Target dialog, int id, const std::wstring& text);
// To the control that has the focus. `modifier` is VK_SHIFT, VK_CONTROL or VK_MENU.
void Press(UINT key, UINT modifier = 0);
void TypeKeys(const std::wstring& text);
// An item of a combo box, a tab, or a list view's row, with the notifications that go with it.
void Choose(Target dialog, int id, int index);
void Choose(Target dialog, int id, const std::wstring& text);
void SelectRows(Target dialog, int id, const std::vector<int>& rows);
void ClickCell(Target dialog, int id, int row, int column);
void ClickColumn(Target dialog, int id, int column);

struct ShownMessage {
    std::wstring text;
    std::wstring caption;
};

// Each of these runs an action that must open something, and deals with it. They may be nested in one another; of two
// that wait for the same kind of window, the inner gets the first.
// With a `picture` name, the message box is photographed first.
ShownMessage Answer(int button, const Action& action, const std::string& picture = {});
// The script runs inside the dialog's own loop. A dialog that it leaves open is cancelled.
void WithDialog(const Action& action, const std::function<void(HWND dialog)>& script);
// `path` leads through submenus to an item; an empty one closes the menu. Returns the texts of the last menu reached.
Texts ChooseFromMenu(const Texts& path, const Action& action);

// Saves NAME.png in the folder that the environment variable SCREENSHOTS names, if it is set.
void Screenshot(Target window, const std::string& name);

// Visible controls that overlap, leave their dialog or cut their text off; nested dialogs are looked into.
std::vector<std::string> LayoutFaults(Target dialog);
void ExpectSoundLayout(Target dialog);
// An up-down control that is joined to its buddy edit: it spins that edit, and stands inside the edit's height at
// its right end, with no gap between them.
bool SpinsItsEdit(Target dialog, int spin, int edit);

}  // namespace driver
