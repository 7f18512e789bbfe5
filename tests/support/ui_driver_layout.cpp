/*
 * Measures a dialog's visible controls and words each flaw as a sentence: a control leaves its
 * dialog, cuts its text off or overlaps a sibling. LayoutFaults starts CollectFaults, which calls
 * itself for dialogs nested in the dialog, and ExpectSoundLayout turns the sentences into test
 * failures. The text checks draw nothing: they ask GDI how much room the text needs in the
 * control's own font.
 */
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/ui/gdi.h"
#include "tests/support/ui_driver.h"
#include "tests/support/ui_driver_internal.h"

namespace driver {
namespace {

// What a button needs beside its text, in pixels at 96 DPI.
constexpr int kCheckMarkWidth = 17;
// Taken off the width once, so this is the left and right margin together.
constexpr int kPushButtonMargins = 6;
constexpr int kGroupBoxMargins = 12;

std::string Describe(const ui::Window& control) {
    constexpr size_t kEnoughToTell = 40;
    return Utf8(base::Format(L"%d \"%s\"", control.Id(), control.Text().substr(0, kEnoughToTell)));
}

bool Encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool IsGroupBox(const ui::Window& control) {
    return HasClass(control.Handle(), WC_BUTTONW) && (control.Style() & BS_TYPEMASK) == BS_GROUPBOX;
}

// A control on a group box or tab control has to lie wholly inside it, so a button that sticks out
// of its group box still counts as overlapping.
bool MayLieOn(const ui::Window& control, const ui::Window& ground) {
    if (HasClass(control.Handle(), UPDOWN_CLASSW)) {
        if (reinterpret_cast<HWND>(control.Send(UDM_GETBUDDY)) == ground.Handle()) return true;
    }
    return (IsGroupBox(ground) || HasClass(ground.Handle(), WC_TABCONTROLW)) && Encloses(ground.Rect(), control.Rect());
}

// A RECT excludes its right and bottom edges, so a control that ends at x = 50 doesn't overlap one
// that starts there. MayLieOn is asked both ways because either control may be the ground.
bool Overlap(const ui::Window& one, const ui::Window& other) {
    const RECT first = one.Rect();
    const RECT second = other.Rect();
    RECT shared;
    return IntersectRect(&shared, &first, &second) && !MayLieOn(one, other) && !MayLieOn(other, one);
}

bool TextFits(const ui::Window& control, int margins, UINT format) {
    const ui::ClientDc dc(control.Handle());
    const ui::Selection font(dc.Get(), control.Font());
    RECT room = control.ClientRect();
    // The margins scale with the screen: 6 pixels at 96 DPI become 9 at 144.
    room.right -= MulDiv(margins, GetDeviceCaps(dc.Get(), LOGPIXELSX), USER_DEFAULT_SCREEN_DPI);
    // DT_CALCRECT resizes this rectangle. It starts as the room because DT_WORDBREAK wraps at its
    // width: wrapped text then grows downwards and a single line to the right, and Encloses
    // notices both.
    RECT needed = room;
    DrawTextW(dc.Get(), control.Text().c_str(), -1, &needed, format | DT_CALCRECT);
    return Encloses(room, needed);
}

bool StaticTextFits(const ui::Window& control) {
    const DWORD style = control.Style();
    const DWORD type = style & SS_TYPEMASK;
    const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    const bool shows_text = wraps || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
    // With an ellipsis style the control shortens its text by itself, so there is nothing to
    // measure.
    if (!shows_text || (style & SS_ELLIPSISMASK)) return true;
    const UINT lines = (style & SS_CENTERIMAGE) ? DT_SINGLELINE : wraps ? DT_WORDBREAK : 0;
    return TextFits(control, 0, lines | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
}

bool ButtonTextFits(const ui::Window& control) {
    const DWORD style = control.Style();
    const DWORD type = style & BS_TYPEMASK;
    if ((style & (BS_BITMAP | BS_ICON)) || type == BS_OWNERDRAW) return true;
    // A check box or radio button with BS_PUSHLIKE is drawn as a push button, without a mark
    // beside its text.
    const bool is_push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE);
    const int margins = IsGroupBox(control) ? kGroupBoxMargins : is_push ? kPushButtonMargins : kCheckMarkWidth;
    return TextFits(control, margins, (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
}

bool IsTextCutOff(const ui::Window& control) {
    if (HasClass(control.Handle(), WC_STATICW)) return !control.Text().empty() && !StaticTextFits(control);
    if (HasClass(control.Handle(), WC_BUTTONW)) return !control.Text().empty() && !ButtonTextFits(control);
    return false;
}

void CollectFaults(const ui::Window& dialog, std::vector<std::string>& faults) {
    std::vector<ui::Window> earlier;
    for (const HWND child : Children(dialog.Handle())) {
        const ui::Window control(child);
        if (!control.IsShown()) continue;
        if (!Encloses(dialog.ClientRect(), control.Rect())) faults.push_back(Describe(control) + " leaves its dialog");
        if (IsTextCutOff(control)) faults.push_back(Describe(control) + " cuts its text off");
        // Comparing with the controls before this one reports each pair once and never a control
        // with itself.
        for (const ui::Window& other : earlier) {
            if (Overlap(control, other)) faults.push_back(Describe(control) + " overlaps " + Describe(other));
        }
        if (IsDialog(child)) CollectFaults(control, faults);
        earlier.push_back(control);
    }
}

}  // namespace

std::vector<std::string> LayoutFaults(Target dialog) {
    // Without this, a missing dialog could pass as one without faults.
    if (!IsWindow(dialog)) Fail(L"There is no dialog to look at");
    std::vector<std::string> faults;
    CollectFaults(ui::Window(dialog), faults);
    return faults;
}

void ExpectSoundLayout(Target dialog) {
    for (const std::string& fault : LayoutFaults(dialog)) ADD_FAILURE() << "Control " << fault;
}

bool SpinsItsEdit(Target dialog, int spin_id, int edit_id) {
    const ui::Window spin(Find(dialog, spin_id)), edit(Find(dialog, edit_id));
    const RECT arrows = spin.ScreenRect(), field = edit.ScreenRect();
    // The arrows must straddle or touch the edit's right edge and stay within its height. With an
    // edit from x = 10 to 60, arrows from 58 to 75 pass and arrows from 62 to 79 don't.
    return reinterpret_cast<HWND>(spin.Send(UDM_GETBUDDY)) == edit.Handle() && arrows.left <= field.right &&
           arrows.right >= field.right && arrows.top >= field.top && arrows.bottom <= field.bottom;
}

}  // namespace driver
