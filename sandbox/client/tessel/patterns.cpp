/*
 * Offers patterns in a popup menu and colours them where they occur in a rich edit control. The
 * menu is built anew for each choice, and its command numbers lead back to positions in the
 * caller's vector. The colouring goes through the control's text object model, so it need not move
 * the selection.
 */
#include "sandbox/client/tessel/patterns.h"

#include <ole2.h>
#include <richedit.h>
#include <tom.h>

#include <map>

#include "platform/base/handle.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "platform/com/ptr.h"

namespace sandbox {
namespace {

constexpr COLORREF kPlaceholderColour = RGB(0, 90, 190);
constexpr COLORREF kVariableColour = RGB(0, 120, 60);

// A menu shows a doubled ampersand as one, and would turn a single one into an underline.
std::wstring WithoutMnemonics(std::wstring text) {
    base::ReplaceAll(text, L"&", L"&&");
    return text;
}

// The entry's own text is taken off first, because it may hold a backslash.
std::vector<std::wstring> SubMenusOf(const Pattern& pattern) {
    // The path "Date\Short" with the text "Short" leaves "Date\", so the entry goes into the
    // submenu Date. If the path does not end with the text, what follows its last backslash is
    // dropped; with no backslash, rfind + 1 wraps to 0 and the entry goes to the top.
    const std::wstring_view path = pattern.menu_path;
    const size_t end =
        path.ends_with(pattern.menu_text) ? path.size() - pattern.menu_text.size() : path.rfind(L'\\') + 1;
    return base::Split(path.substr(0, end), L"\\");
}

// An entry's command is its pattern's position, counted from 1.
void FillMenu(HMENU top, const std::vector<Pattern>& patterns) {
    // The parent is part of the key, so equal names under different menus stay apart, while
    // entries with the same path share a submenu.
    std::map<std::pair<HMENU, std::wstring>, HMENU> sub_menus;
    UINT_PTR command = 0;
    for (const Pattern& pattern : patterns) {
        HMENU menu = top;
        for (const std::wstring& name : SubMenusOf(pattern)) {
            HMENU& sub_menu = sub_menus[{menu, name}];
            if (!sub_menu) {
                sub_menu = CreatePopupMenu();
                // The parent menu now owns the submenu, and destroying the top menu frees them
                // all.
                AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_menu), WithoutMnemonics(name).c_str());
            }
            menu = sub_menu;
        }
        AppendMenuW(menu, MF_STRING, ++command, WithoutMnemonics(pattern.menu_text).c_str());
    }
}

com::Ptr<ITextDocument> DocumentOf(HWND edit) {
    // The toolchain's libraries lack this identifier.
    constexpr IID kTextDocument{0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
    com::Ptr<IUnknown> object;
    com::Ptr<ITextDocument> document;
    if (SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(object.Put()))) {
        object->QueryInterface(kTextDocument, reinterpret_cast<void**>(document.Put()));
    }
    return document;
}

void Colour(ITextDocument& document, size_t start, size_t length, long colour) {
    com::Ptr<ITextRange> range;
    com::Ptr<ITextFont> font;
    if (SUCCEEDED(document.Range(start, start + length, range.Put())) && SUCCEEDED(range->GetFont(font.Put()))) {
        font->SetForeColor(colour);
    }
}

}  // namespace

const Pattern* ChoosePattern(const std::vector<Pattern>& patterns, HWND button) {
    const base::Unique<HMENU, DestroyMenu> menu(CreatePopupMenu());
    FillMenu(menu.Get(), patterns);

    // The excluded rectangle keeps the menu from covering the button.
    TPMPARAMS beside{.cbSize = sizeof beside};
    if (patterns.empty() || !GetWindowRect(button, &beside.rcExclude)) return nullptr;
    const int command = TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD, beside.rcExclude.right, beside.rcExclude.top,
                                         GetParent(button), &beside);
    // A 0 means that nothing was chosen, so command 1 is the first pattern. The result points into
    // the caller's vector and holds while that is unchanged.
    return command > 0 ? &patterns.at(command - 1) : nullptr;
}

void MarkPatterns(const std::vector<Pattern>& patterns, HWND edit, std::wstring text) {
    const com::Ptr<ITextDocument> document = DocumentOf(edit);
    if (!document || FAILED(document->Undo(tomSuspend, nullptr))) return;
    const base::ScopeExit resume([&] { document->Undo(tomResume, nullptr); });

    base::ReplaceAll(text, L"\r\n", L"\r");  // The control counts a line break as one character.
    // Takes the colour off text that no longer forms a pattern.
    Colour(*document, 0, text.size(), tomAutoColor);
    for (const Pattern& pattern : patterns) {
        const size_t length = pattern.text.size();
        // The search goes on behind each match, so a pattern must not be empty or the loop would
        // stay in place. Where patterns overlap, the later one in the vector sets the colour.
        for (size_t at = text.find(pattern.text); at != text.npos; at = text.find(pattern.text, at + length)) {
            Colour(*document, at, length, pattern.is_variable ? kVariableColour : kPlaceholderColour);
        }
    }
}

}  // namespace sandbox
