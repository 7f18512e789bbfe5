/*
 * Finds controls by id and works them through window messages, on the thread that runs the test.
 * Queries read whatever Find returns, even a hidden control, while actions on a control reach it
 * through Usable or Focused, which throw if it is hidden or disabled. Clicks and keys are posted,
 * and Pump then dispatches them, so their handlers have run when the action returns. Drag moves
 * the real mouse instead and waits for the system to catch up.
 */
#include "tests/support/ui_driver.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/base/text.h"
#include "platform/com/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tab_control.h"
#include "tests/support/ui_driver_internal.h"

namespace driver {
namespace {

constexpr DWORD kPatienceMs = 60'000;
constexpr DWORD kPollMs = 10;
// Counts the terminator, so at most 255 characters of a title or class name are read.
constexpr int kLongestTitle = 256;

ui::Window Usable(HWND dialog, int id) {
    WatchPopups();
    const ui::Window control(Find(dialog, id));
    if (!IsWindowVisible(control.Handle())) Fail(base::Format(L"Control %d is hidden", id));
    // A child's own state does not show that a parent is disabled, though that blocks its input
    // too. So each child window on the way up is asked, until one without WS_CHILD ends the climb.
    for (ui::Window window = control; window.Style() & WS_CHILD; window = window.Parent()) {
        if (!window.IsEnabled()) Fail(base::Format(L"Control %d is disabled", id));
    }
    return control;
}

ui::Window Focused(HWND dialog, int id) {
    const ui::Window control = Usable(dialog, id);
    // Focus that is already inside the control, as in a combo box's edit, stays where it is.
    if (!HasFocus(dialog, id)) control.Focus();
    return control;
}

// GetFocus knows only the calling thread's windows, so the driver must run on the thread that owns
// them.
HWND FocusedWindow() {
    WatchPopups();
    if (!GetFocus()) Fail(L"No window has the focus");
    return GetFocus();
}

POINT Center(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Posted, because a control that gets the press may wait for the release.
void PostClick(HWND control, POINT point) {
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    Pump();
}

void HoldKey(UINT key, bool down) {
    // Key 0 stands for no modifier, the default of Press.
    if (!key) return;
    // The first is for GetAsyncKeyState, the second for GetKeyState.
    keybd_event(static_cast<BYTE>(key), 0, down ? 0 : KEYEVENTF_KEYUP, 0);
    // Drops the key messages that the call above queued, so that no window gets the modifier as a
    // keystroke of its own. This comes before the state is written, because taking key messages
    // off the queue also changes it.
    for (MSG message; PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);) continue;
    BYTE keys[256]{};
    GetKeyboardState(keys);
    // The high bit marks a key as down for GetKeyState.
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The last pixel must map to 65535, hence the metric less one: on a screen 1920 wide, x = 1919
// gives 65535 and x = 960 gives 32784.
INPUT MouseInput(POINT screen_point, DWORD buttons) {
    // In the units of absolute input, which span the screen from 0 to 65535.
    const auto scaled = [](LONG at, int metric) { return at * 65535 / (GetSystemMetrics(metric) - 1); };
    INPUT input{.type = INPUT_MOUSE};
    input.mi = {.dx = scaled(screen_point.x, SM_CXSCREEN),
                .dy = scaled(screen_point.y, SM_CYSCREEN),
                .dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons};
    return input;
}

Texts Collect(int count, const std::function<std::wstring(int)>& text) {
    Texts texts;
    for (int index = 0; index < count; ++index) texts.push_back(text(index));
    return texts;
}

std::wstring TabText(const ui::Window& tabs, int index) {
    wchar_t text[kLongestTitle]{};
    TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = kLongestTitle};
    tabs.Send(TCM_GETITEMW, index, &item);
    // A tab control may point pszText at its own text instead of filling the buffer, so the
    // pointer is read back.
    return item.pszText;
}

// A combo box does not notify its parent of a selection made by a program. The two codes that a
// user's choice would bring are therefore sent by hand, in the same order.
void ChooseComboItem(const ui::ComboBox& combo, int index) {
    combo.Select(index);
    for (const UINT code : {CBN_SELENDOK, CBN_SELCHANGE}) {
        combo.Parent().Send(WM_COMMAND, MAKEWPARAM(combo.Id(), code), combo.Handle());
    }
    Pump();
}

}  // namespace

void Fail(const std::wstring& reason) {
    throw std::runtime_error(Utf8(reason));
}

std::string Utf8(const std::wstring& text) {
    return base::Narrow(text, CP_UTF8);
}

bool HasClass(HWND window, const wchar_t* name) {
    wchar_t own[kLongestTitle]{};
    GetClassNameW(window, own, kLongestTitle);
    return base::EqualsNoCase(own, name);
}

bool IsDialog(HWND window) {
    return HasClass(window, L"#32770");
}

std::vector<HWND> Children(HWND parent) {
    // Gathered before use, so that callers may create or destroy windows while they go through the
    // list.
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

std::vector<HWND> VisibleTopLevelWindows() {
    std::vector<HWND> windows = Children(GetDesktopWindow());
    // The desktop's children belong to every process; only visible ones of this thread remain.
    std::erase_if(windows, [](HWND window) {
        return !IsWindowVisible(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId();
    });
    return windows;
}

HostFrame::HostFrame() {
    WatchPopups();
    const WNDCLASSW frame{.lpfnWndProc = DefWindowProcW,
                          .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                          .lpszClassName = L"TestHostFrame"};
    // Unchecked, because a second frame finds the class registered already and can still use it. A
    // real failure shows when the window is created.
    RegisterClassW(&frame);
    Attach(CreateWindowW(frame.lpszClassName, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 480, nullptr,
                         nullptr, nullptr, nullptr));
    com::CheckWin32(Exists());
    SetForegroundWindow(Handle());
}

HostFrame::~HostFrame() {
    DestroyWindow(Handle());
}

void HostFrame::ShowPage(Target page) const {
    const ui::Window window(page);
    window.MoveTo(0, 0);
    RECT frame = window.Rect();
    // Grows the page's size by the caption and borders, so that the client area fits the page
    // exactly.
    AdjustWindowRect(&frame, Style(), FALSE);
    Resize(ui::Width(frame), ui::Height(frame));
    window.Show();
    Pump();
}

void Pump() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        // A top-level dialog gets what its own loop would give it.
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        // IsDialogMessageW handles keys such as Tab and Escape and dispatches the message itself.
        // When it returns true, dispatching again would deliver the message twice.
        if (IsDialog(root) && IsDialogMessageW(root, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void WaitUntil(const std::function<bool()>& condition) {
    const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
    // Pumps before each test of the condition, since the awaited change may depend on a waiting
    // message.
    for (Pump(); !condition(); Pump()) {
        if (GetTickCount64() > deadline) Fail(L"The condition never came true");
        // Wakes for new input, or after 10 ms for a condition that changes without any message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

HWND Find(Target dialog, int id) {
    HWND hidden = nullptr;
    std::vector<HWND> windows = Children(dialog);
    // The list grows while it is walked, which visits the windows level by level. An index stays
    // valid when the vector reallocates, where an iterator would not. With the id hidden at level
    // one and visible at level three, the visible one is returned.
    for (size_t next = 0; next < windows.size(); ++next) {
        const HWND window = windows[next];
        if (GetDlgCtrlID(window) == id) {
            if (IsWindowVisible(window)) return window;
            if (!hidden) hidden = window;
        }
        std::ranges::copy(Children(window), std::back_inserter(windows));
    }
    // A hidden control is still a result, which IsVisible needs; only a missing one throws.
    if (!hidden) Fail(base::Format(L"There is no control %d", id));
    return hidden;
}

HWND FindDialog(const std::wstring& title) {
    for (const HWND window : VisibleTopLevelWindows()) {
        if (Text(window) == title) return window;
    }
    return nullptr;
}

std::wstring Text(Target window) {
    const ui::ComboBox combo(window);
    const bool is_combo = HasClass(window, WC_COMBOBOXW) || HasClass(window, WC_COMBOBOXEXW);
    // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE and CBS_DROPDOWN together, so a test for
    // nonzero would take an editable combo box (2) for a list. A drop-down list has no edit, so
    // its selected item is read.
    return is_combo && (combo.Style() & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST ? combo.SelectedText() : combo.Text();
}

std::wstring Text(Target dialog, int id) {
    return Text(Find(dialog, id));
}

bool IsEnabled(Target dialog, int id) {
    return IsWindowEnabled(Find(dialog, id));
}

bool IsVisible(Target dialog, int id) {
    return IsWindowVisible(Find(dialog, id));
}

bool IsChecked(Target dialog, int id) {
    // A button in the indeterminate state counts as not checked.
    return SendMessageW(Find(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool HasFocus(Target dialog, int id) {
    const HWND control = Find(dialog, id);
    return GetFocus() == control || IsChild(control, GetFocus());
}

Texts Items(Target dialog, int id) {
    const HWND control = Find(dialog, id);
    if (const ui::TabControl tabs(control); HasClass(control, WC_TABCONTROLW)) {
        return Collect(tabs.Count(), [&](int index) { return TabText(tabs, index); });
    }
    if (const ui::ListView list(control); HasClass(control, WC_LISTVIEWW)) {
        return Collect(list.Count(), [&](int row) { return list.CellText(row); });
    }
    const ui::ComboBox combo(control);
    // Anything that is neither a tab control nor a list view is read as a combo box.
    return Collect(combo.Count(), [&](int index) { return combo.ItemText(index); });
}

int Selection(Target dialog, int id) {
    const HWND control = Find(dialog, id);
    if (HasClass(control, WC_TABCONTROLW)) return ui::TabControl(control).Selection();
    if (HasClass(control, WC_LISTVIEWW)) return ui::ListView(control).Selection();
    return ui::ComboBox(control).Selection();
}

Texts Columns(Target dialog, int id) {
    const ui::ListView list(Find(dialog, id));
    return Collect(list.ColumnCount(), [&](int index) -> std::wstring {
        wchar_t title[kLongestTitle]{};
        LVCOLUMNW column{.mask = LVCF_TEXT, .pszText = title, .cchTextMax = kLongestTitle};
        list.Send(LVM_GETCOLUMNW, index, &column);
        return title;
    });
}

std::vector<Texts> Rows(Target dialog, int id) {
    const ui::ListView list(Find(dialog, id));
    std::vector<Texts> rows;
    for (int row = 0; row < list.Count(); ++row) {
        // A list without columns still gives one cell for each row.
        rows.push_back(
            Collect(std::max(list.ColumnCount(), 1), [&](int column) { return list.CellText(row, column); }));
    }
    return rows;
}

int CellTextLeft(Target dialog, int id, int row, int column) {
    const ui::ListView list(Find(dialog, id));
    const RECT cell = list.CellRect(row, column, LVIR_BOUNDS);
    // A first column's cell is as wide as the whole row.
    return FirstInk(list.Handle(), {cell.left, cell.top, cell.left + list.ColumnWidth(column), cell.bottom});
}

int ColumnTitleLeft(Target dialog, int id, int column) {
    const ui::Window header(reinterpret_cast<HWND>(ui::ListView(Find(dialog, id)).Send(LVM_GETHEADER)));
    RECT title{};
    header.Send(HDM_GETITEMRECT, column, &title);
    return FirstInk(header.Handle(), title);
}

void Click(Target dialog, int id) {
    const ui::Window control = Usable(dialog, id);
    PostClick(control.Handle(), Center(control.ClientRect()));
}

void ClickAt(Target dialog, int id, POINT point) {
    PostClick(Usable(dialog, id).Handle(), point);
}

void Drag(Target dialog, int id, SIZE by) {
    const ui::Window control = Usable(dialog, id);
    const POINT from = Center(control.ScreenRect());
    const POINT to{from.x + by.cx, from.y + by.cy};
    // All four steps are queued at once, because the press may start a system loop that does not
    // return until the release. That loop then finds the move and the release waiting.
    INPUT inputs[] = {MouseInput(from, 0), MouseInput(from, MOUSEEVENTF_LEFTDOWN), MouseInput(to, 0),
                      MouseInput(to, MOUSEEVENTF_LEFTUP)};
    SendInput(static_cast<UINT>(std::size(inputs)), inputs, sizeof(INPUT));
    // SendInput returns before the input is processed. The drag is over when the cursor is at its
    // end and the button is up; GetAsyncKeyState is negative while it is down.
    WaitUntil([&] {
        POINT cursor{};
        return GetCursorPos(&cursor) && cursor.x == to.x && cursor.y == to.y && GetAsyncKeyState(VK_LBUTTON) >= 0;
    });
    Pump();
}

void Check(Target dialog, int id, bool checked) {
    if (IsChecked(dialog, id) != checked) Click(dialog, id);
}

void Focus(Target dialog, int id) {
    Focused(dialog, id);
    Pump();
}

void Type(Target dialog, int id, const std::wstring& text) {
    Focused(dialog, id);
    // In an editable combo box the focus is in its inner edit, so the text goes there and not to
    // the control with the id.
    const ui::Window edit(FocusedWindow());
    if (edit.Style() & ES_READONLY) Fail(base::Format(L"Control %d is read-only", id));
    edit.Send(EM_SETSEL, 0, -1);
    // As a paste would: one change, within the control's limit.
    edit.Send(EM_REPLACESEL, TRUE, text.c_str());
    Pump();
}

void Press(UINT key, UINT modifier) {
    // The low word of a key message's details is the repeat count, and the high word holds the KF_
    // flags, hence the shifts by 16.
    constexpr LPARAM kOnce = 1;
    constexpr LPARAM kWithAlt = LPARAM{KF_ALTDOWN} << 16;
    constexpr LPARAM kReleased = LPARAM{KF_UP | KF_REPEAT} << 16;
    const bool alt = modifier == VK_MENU;
    const LPARAM details = kOnce | (alt ? kWithAlt : 0);
    // Looked up before the modifier goes down, so that a failure here leaves no key held.
    const HWND window = FocusedWindow();

    HoldKey(modifier, true);
    PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, details);
    Pump();
    // The key may have moved the focus, as Tab does, or closed the window. The release goes to
    // whatever has the focus now, or nowhere.
    if (GetFocus()) PostMessageW(GetFocus(), alt ? WM_SYSKEYUP : WM_KEYUP, key, details | kReleased);
    Pump();
    // Held until both messages are handled, because handlers read the modifier's state while they
    // run.
    HoldKey(modifier, false);
}

void TypeKeys(const std::wstring& text) {
    for (const wchar_t character : text) {
        // The focus is asked for anew each time, since a character may move it.
        PostMessageW(FocusedWindow(), WM_CHAR, character, 1);
        Pump();
    }
}

void Choose(Target dialog, int id, int index) {
    // With three items, 0 to 2 pass and 3 fails. ssize is signed, which keeps the comparison with
    // an int sound.
    if (index < 0 || index >= std::ssize(Items(dialog, id)))
        Fail(base::Format(L"Control %d has no item %d", id, index));
    const HWND control = Focused(dialog, id).Handle();
    if (HasClass(control, WC_TABCONTROLW)) {
        // A clicked tab sends its own notifications, unlike a combo box item, which needs
        // ChooseComboItem.
        PostClick(control, Center(ui::TabControl(control).TabRect(index)));
    } else if (HasClass(control, WC_LISTVIEWW)) {
        SelectRows(dialog, id, {index});
    } else {
        ChooseComboItem(ui::ComboBox(control), index);
    }
}

void Choose(Target dialog, int id, const std::wstring& text) {
    const Texts items = Items(dialog, id);
    // Of equal texts, the first is chosen.
    const auto item = std::ranges::find(items, text);
    if (item == items.end())
        Fail(base::Format(L"Control %d has no \"%s\" among: %s", id, text, base::Join(items, L", ")));
    Choose(dialog, id, static_cast<int>(item - items.begin()));
}

void SelectRows(Target dialog, int id, const std::vector<int>& rows) {
    const ui::ListView list(Focused(dialog, id).Handle());
    list.SelectOnly(rows.empty() ? -1 : rows.front());
    // For rows 2 and 5, row 2 is first selected alone, and this loop adds row 5.
    for (const int row : rows) list.SetSelected(row);
    Pump();
}

void ClickCell(Target dialog, int id, int row, int column) {
    const ui::ListView list(Usable(dialog, id).Handle());
    // Scrolls first, because the cell's rectangle depends on the scroll position.
    list.EnsureVisible(row);
    PostClick(list.Handle(), Center(list.CellRect(row, column)));
}

void ClickColumn(Target dialog, int id, int column) {
    const ui::Window header(ListView_GetHeader(Usable(dialog, id).Handle()));
    RECT rect{};
    // The header answers zero for a column that it does not have.
    if (!header.Send(HDM_GETITEMRECT, column, &rect)) Fail(base::Format(L"List %d has no column %d", id, column));
    PostClick(header.Handle(), Center(rect));
}

}  // namespace driver
