// Message boxes, modal dialogs and menus run loops of their own. A timer is what gets the driver into them.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <set>

#include <gtest/gtest.h>

#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "sandbox/host/popup_watch.h"
#include "tests/support/ui_driver.h"
#include "tests/support/ui_driver_internal.h"

namespace driver {
namespace {

constexpr UINT kLookEveryMs = 20;

enum class Popup { kMessageBox, kDialog, kMenu };

// Lives on the stack of Expect. The timer callback fills in `met` and `error` while the action is
// still running.
struct Expectation {
    Popup kind;
    std::function<void(HWND)> script;
    bool met = false;
    std::exception_ptr error;
};

// A stack, innermost last, since a script may itself call Answer, WithDialog or ChooseFromMenu.
std::vector<Expectation*> expectations;
// The popups that were dealt with already or were open before an Expect began, so that no tick
// takes them for new ones.
std::set<HWND> seen;

bool IsMenuWindow(HWND window) {
    return HasClass(window, L"#32768");
}

ShownMessage ReadMessageBox(HWND box) {
    ShownMessage message{.caption = Text(box)};
    for (const HWND child : Children(box)) {
        // The icon of a message box is a static control too, and its text is no part of the
        // message.
        const bool is_icon = (ui::Window(child).Style() & SS_TYPEMASK) == SS_ICON;
        if (HasClass(child, WC_STATICW) && !is_icon) message.text += Text(child);
    }
    return message;
}

void Dismiss(HWND window) {
    if (!IsWindowVisible(window)) return;
    if (IsMenuWindow(window)) {
        EndMenu();
        return;
    }
    SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    // For a dialog that stays open on IDCANCEL. Left alone, it would keep its modal loop, and so
    // the action, from returning.
    if (IsWindowVisible(window)) EndDialog(window, IDCANCEL);
}

void Meet(Expectation& expectation, HWND window) {
    // Set before the script runs: if the script dispatches messages, the timer can tick again, and
    // a second popup must not be matched to this expectation.
    expectation.met = true;
    try {
        expectation.script(window);
        // A menu has yet to read the keys that were posted to it.
        if (expectation.kind == Popup::kMenu) return;
    } catch (...) {
        // An exception must not unwind through the system's modal loop, so it is kept here and
        // Expect rethrows it once the action has returned.
        expectation.error = std::current_exception();
    }
    Dismiss(window);
}

void DealWith(Popup kind, HWND window) {
    // Searches from the innermost expectation outwards, for one of this kind that is still unmet.
    const auto waiting = std::find_if(expectations.rbegin(), expectations.rend(),
                                      [&](const Expectation* one) { return one->kind == kind && !one->met; });
    if (waiting != expectations.rend()) return Meet(**waiting, window);

    const HWND owner = GetWindow(window, GW_OWNER);
    // A modal dialog disables its owner while it is up. One without an owner, or with an enabled
    // owner, is taken as modeless and left open.
    const bool is_modeless = kind == Popup::kDialog && (!owner || IsWindowEnabled(owner));
    if (is_modeless) return;
    const std::wstring text = kind == Popup::kMessageBox ? ReadMessageBox(window).text : Text(window);
    ADD_FAILURE() << "Nobody expected this " << (kind == Popup::kMenu ? "menu" : "window: " + Utf8(text));
    Dismiss(window);
}

void CALLBACK LookForPopups(HWND, UINT, UINT_PTR, DWORD) {
    const std::vector<HWND> windows = VisibleTopLevelWindows();
    // Windows reuses handles, so one that has gone from the screen must count as new when it shows
    // up again.
    std::erase_if(seen, [](HWND window) { return !IsWindowVisible(window); });
    // While a menu that was dealt with is open, further menu windows are its submenus, which
    // WalkMenu's keys open.
    const bool in_menu = std::ranges::any_of(seen, IsMenuWindow);
    for (const HWND window : windows) {
        if (IsDialog(window) && seen.insert(window).second) {
            // One popup per tick: the script may have opened or closed windows, which makes the
            // list out of date. The handle is in `seen` before the script runs, so a nested tick
            // passes it over.
            return DealWith(sandbox::IsMessageBox(window) ? Popup::kMessageBox : Popup::kDialog, window);
        }
        if (IsMenuWindow(window) && !in_menu && seen.insert(window).second) return DealWith(Popup::kMenu, window);
    }
}

void Expect(Popup kind, const wchar_t* name, const Action& action, const std::function<void(HWND)>& script) {
    WatchPopups();
    std::ranges::copy(VisibleTopLevelWindows(), std::inserter(seen, seen.end()));
    Expectation expectation{kind, script};
    expectations.push_back(&expectation);
    const base::ScopeExit forget([] { expectations.pop_back(); });
    // Blocks while a modal popup is up. The popup's own loop dispatches the timer, which runs the
    // script from in there.
    action();
    if (expectation.error) std::rethrow_exception(expectation.error);
    if (!expectation.met) Fail(base::Format(L"No %s came up", name));
}

struct MenuItem {
    std::wstring text;
    HMENU submenu;
};

// Those that the arrow keys stop at.
std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const HMENU submenu = GetSubMenu(menu, position);
        // For a submenu, GetMenuState returns the number of items in the high byte, so 8 items
        // give 0x800, which is MF_SEPARATOR. Hence the test for a submenu first.
        if (!submenu && (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR)) continue;
        std::wstring text(GetMenuStringW(menu, position, nullptr, 0, MF_BYPOSITION), L'\0');
        GetMenuStringW(menu, position, text.data(), static_cast<int>(text.size()) + 1, MF_BYPOSITION);
        items.push_back({text, submenu});
    }
    return items;
}

Texts MenuTexts(HMENU menu) {
    Texts texts;
    for (const MenuItem& item : MenuItems(menu)) texts.push_back(item.text);
    return texts;
}

Texts WalkMenu(HWND window, const Texts& path) {
    auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    std::vector<UINT> keys;
    bool chosen = false;
    for (const std::wstring& step : path) {
        const std::vector<MenuItem> items = MenuItems(menu);
        const auto item = std::ranges::find(items, step, &MenuItem::text);
        if (item == items.end())
            Fail(L"The menu has no \"" + step + L"\" among: " + base::Join(MenuTexts(menu), L", "));
        // Home and then one Down per item before it: the third item takes Home, Down, Down, and
        // then Right to open a submenu or Return to choose. Separators don't count, as MenuItems
        // leaves them out.
        keys.push_back(VK_HOME);
        keys.insert(keys.end(), item - items.begin(), VK_DOWN);
        chosen = !item->submenu;
        keys.push_back(chosen ? VK_RETURN : VK_RIGHT);
        if (!chosen) menu = item->submenu;
    }
    if (chosen) {
        // Posted, not sent: the menu's loop reads them after the timer callback has returned,
        // which is why Meet leaves the menu open.
        for (const UINT key : keys) PostMessageW(window, WM_KEYDOWN, key, 0);
    } else {
        EndMenu();
    }
    return MenuTexts(menu);
}

}  // namespace

void WatchPopups() {
    // The static sets the timer on the first call alone. Without a window it belongs to the thread
    // that made that call.
    [[maybe_unused]] static const UINT_PTR timer = SetTimer(nullptr, 0, kLookEveryMs, LookForPopups);
}

ShownMessage Answer(int button, const Action& action, const std::string& picture) {
    ShownMessage message;
    Expect(Popup::kMessageBox, L"message box", action, [&](HWND box) {
        // Read before the button is pressed, since the box is gone afterwards.
        message = ReadMessageBox(box);
        if (!picture.empty()) Screenshot(box, picture);
        if (!IsWindowVisible(GetDlgItem(box, button))) {
            Fail(base::Format(L"The message \"%s\" has no button %d", message.text, button));
        }
        SendMessageW(box, WM_COMMAND, button, 0);
    });
    return message;
}

void WithDialog(const Action& action, const std::function<void(HWND dialog)>& script) {
    Expect(Popup::kDialog, L"dialog", action, script);
}

Texts ChooseFromMenu(const Texts& path, const Action& action) {
    Texts texts;
    Expect(Popup::kMenu, L"menu", action, [&](HWND window) { texts = WalkMenu(window, path); });
    return texts;
}

}  // namespace driver
