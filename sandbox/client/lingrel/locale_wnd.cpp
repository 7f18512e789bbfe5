/*
 * Gives a dialog its translated texts and lets its owner group, move, anchor and annotate
 * controls. Init binds a dialog and labels it and its direct children from the string files; later
 * calls work on the state kept behind the LocaleWnd. Groups and anchors hold window handles, not
 * ids, and MoveGroup also shifts the anchors of what it moves, so that the next layout agrees with
 * it. Init and Deinitialize both throw the earlier state away, so groups, anchors and tips have to
 * be added after Init.
 */
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/api/lingrel.h"
#include "platform/base/handle.h"
#include "platform/base/text.h"
#include "sandbox/client/lingrel/anchor.h"
#include "sandbox/client/lingrel/strings.h"

namespace {

// Grandchildren are left out. The handles are gathered before the caller touches a window, so a
// change of the z-order cannot disturb the walk.
std::vector<HWND> ChildrenOf(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// The two kinds of dialog template store the id -1 in 16 and in 32 bits.
bool HasId(HWND control, int id) {
    // An id of -1 may read back as 0xFFFF or as 0xFFFFFFFF; the low word is 0xFFFF in both.
    return LOWORD(GetDlgCtrlID(control)) == LOWORD(id);
}

// A missing entry leaves the text that the dialog template gave. The null file name selects the
// string file that this thread pushed last.
void Localise(HWND window, const wchar_t* section, const std::wstring& key) {
    if (const wchar_t* const text = sandbox::FindString(nullptr, section, key)) SetWindowTextW(window, text);
}

void Show(HWND control, bool show) {
    ShowWindow(control, show ? SW_SHOWNA : SW_HIDE);
}

// A disabled control that kept the focus would leave the keyboard dead.
void Enable(HWND control, bool enable) {
    // GetFocus gives null when no window of this thread has the focus, so without the null test a
    // missing control would match it. The focus moves on before the control is disabled.
    if (!enable && control && control == GetFocus()) SetFocus(GetNextDlgTabItem(GetParent(control), control, FALSE));
    EnableWindow(control, enable);
}

HWND CreateToolTipWindow(HWND dialog) {
    InitCommonControls();
    // The dialog owns the popup. TTS_NOPREFIX keeps an ampersand in a tip as it is, and
    // TTS_ALWAYSTIP shows tips even while the dialog is inactive.
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                           dialog, nullptr, nullptr, nullptr);
}

}  // namespace

struct LocaleWnd::State {
    HWND Control(int id) const { return GetDlgItem(dialog, id); }

    // A group box paints only its frame, so what lay inside it would stay on the screen.
    void Repaint() const {
        if (dialog) RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    // Null before Init and after Deinitialize. Control then finds nothing, so calls by id have no
    // window to act on.
    HWND dialog = nullptr;
    // A handle is in a group at most once, but may be in several groups.
    std::map<int, std::vector<HWND>> groups;
    std::vector<sandbox::Anchor> anchors;
    // Owns the texts that GetHelpString hands out. Such a pointer holds until the id gets another
    // text or the state is replaced.
    std::map<int, std::wstring> tips;
    // Made with the first tip and destroyed with the state.
    base::Unique<HWND, DestroyWindow> tip_window;
};

LocaleWnd::LocaleWnd() : locale_state_(new State) {}

LocaleWnd::~LocaleWnd() {
    delete locale_state_;
}

// An id without a tip gives an empty text, not null.
const wchar_t* LocaleWnd::GetHelpString(int id) {
    const auto tip = locale_state_->tips.find(id);
    return tip == locale_state_->tips.end() ? L"" : tip->second.c_str();
}

int LocaleWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
    return ::MessageBoxW(locale_state_->dialog, text, caption, type);
}

bool LocaleWnd::PermitToolTip(int id) {
    return locale_state_->Control(id) != nullptr;
}

void LocaleWnd::Deinitialize() {
    *locale_state_ = {};
}

// The new state comes first, which drops the groups, anchors and tips of an earlier dialog. A
// control with the id 417 then takes the text under the key 417 of the section.
void LocaleWnd::Init(HWND dialog, const wchar_t* section, bool, const wchar_t*, const wchar_t*, const wchar_t*) {
    *locale_state_ = {.dialog = dialog};
    Localise(dialog, section, L"title");
    for (const HWND control : ChildrenOf(dialog)) Localise(control, section, std::to_wstring(GetDlgCtrlID(control)));
}

// Asks the system and not just the pointer, so the answer turns false when the dialog is destroyed
// without a call of Deinitialize.
bool LocaleWnd::IsInitialized() const {
    return IsWindow(locale_state_->dialog);
}

void LocaleWnd::AddControl(int group, int id) {
    AddControl(group, locale_state_->Control(id));
}

void LocaleWnd::AddControl(int group, HWND control) {
    std::vector<HWND>& members = locale_state_->groups[group];
    // A control missing from the dialog is passed over, as is one that the group already has.
    if (control && std::ranges::find(members, control) == members.end()) members.push_back(control);
}

void LocaleWnd::ShowGroup(int group, bool show) {
    // A group number not seen before becomes an empty group here, so the call does nothing.
    for (const HWND control : locale_state_->groups[group]) Show(control, show);
}

void LocaleWnd::EnableGroup(int group, bool enable) {
    for (const HWND control : locale_state_->groups[group]) Enable(control, enable);
}

void LocaleWnd::MoveGroup(int group, int dx, int dy) {
    for (const HWND control : locale_state_->groups[group]) {
        RECT rect = sandbox::RectIn(locale_state_->dialog, control);
        OffsetRect(&rect, dx, dy);
        sandbox::PlaceIn(locale_state_->dialog, control, rect);
        // Without the shift the next UpdateAnchoredControls would put the control back. One first
        // placed at 10 and moved by 30 is laid out from 40 afterwards. The loop goes on after a
        // match, because a control can have more than one anchor.
        for (sandbox::Anchor& anchor : locale_state_->anchors) {
            if (anchor.Control() == control) anchor.Shift(dx, dy);
        }
    }
    locale_state_->Repaint();
}

void LocaleWnd::ShowControl(int id, bool show) {
    Show(locale_state_->Control(id), show);
}

void LocaleWnd::EnableControl(int id, bool enable) {
    Enable(locale_state_->Control(id), enable);
}

RECT LocaleWnd::GetControlRect(int id) const {
    return sandbox::RectIn(locale_state_->dialog, locale_state_->Control(id));
}

void LocaleWnd::AnchorControl(int id, unsigned bits) {
    const HWND dialog = locale_state_->dialog;
    // With this bit `id` is the number of a group. Otherwise all children are compared, because
    // several labels can share an id and GetDlgItem would find just one.
    const bool is_group = bits & kAnchorGroup;
    for (const HWND control : is_group ? locale_state_->groups[id] : ChildrenOf(dialog)) {
        if (is_group || HasId(control, id)) AnchorControl(control, bits, dialog);
    }
}

void LocaleWnd::AnchorControl(HWND control, unsigned bits, HWND parent) {
    if (control && parent) locale_state_->anchors.emplace_back(control, bits, parent);
}

void LocaleWnd::UpdateAnchoredControls() {
    // A minimised window has no client area to lay controls out in.
    if (IsIconic(locale_state_->dialog)) return;
    for (const sandbox::Anchor& anchor : locale_state_->anchors) anchor.Apply();
    locale_state_->Repaint();
}

void LocaleWnd::AddToolTip(int id, const wchar_t* text) {
    if (!text || !PermitToolTip(id)) return;
    State& state = *locale_state_;
    if (!state.tip_window) state.tip_window.Reset(CreateToolTipWindow(state.dialog));
    // The text is stored before the record is filled, because GetHelpString reads it from there. A
    // second text for the same id updates the existing tool instead of adding another.
    const bool is_new = state.tips.insert_or_assign(id, text).second;

    // Both versions of the common controls take the record at this size.
    TTTOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                     .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                     .hwnd = state.dialog,
                     .uId = reinterpret_cast<UINT_PTR>(state.Control(id)),
                     .lpszText = const_cast<wchar_t*>(GetHelpString(id))};
    SendMessageW(state.tip_window.Get(), is_new ? TTM_ADDTOOLW : TTM_UPDATETIPTEXTW, 0,
                 reinterpret_cast<LPARAM>(&tool));
}

// The lookup falls back to the pushed file when `string_file` is null. A topic without a text
// still gets a message, which names the topic.
void LocaleWnd::ShowHelp(HWND owner, const wchar_t* topic, const wchar_t* string_file, int) {
    const std::wstring key = topic ? topic : L"";
    const wchar_t* const help = sandbox::FindString(string_file, L"Help", key);
    const std::wstring text = help ? help : base::Format(L"No help is installed for the topic \"%s\".", key);
    ::MessageBoxW(owner ? owner : locale_state_->dialog, text.c_str(), L"Help", MB_ICONINFORMATION);
}
