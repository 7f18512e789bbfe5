#include "common/api/tessel.h"

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <functional>
#include <optional>

#include <gmock/gmock.h>

#include "common/api/vault_client.h"
#include "tests/support/bare_window.h"
#include "tests/support/scoped_registry.h"

namespace {

using testing::ElementsAre;

constexpr int kEdit = 10;
constexpr int kButton = 11;

// The entries of a menu, those of a sub-menu in brackets.
std::wstring Outline(HMENU menu) {
    std::wstring outline;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[80] = {};
        GetMenuStringW(menu, i, text, std::size(text), MF_BYPOSITION);
        outline += (i ? L"|" : L"") + std::wstring(text);
        if (const HMENU sub_menu = GetSubMenu(menu, i)) outline += L"[" + Outline(sub_menu) + L"]";
    }
    return outline;
}

struct Tessel : testing::Test, TokenEditCallback {
    Tessel() {
        editor->Attach(edit.Handle());
        editor->AddPattern(L"<Path>", false, L"Folder", nullptr, L"Folder");
        editor->SetCallback(this);
    }

    void OnTokenEditChanged(TokenEdit& control) override {
        reports.push_back(control.GetText());
        if (answer) answer();
    }

    void Type(std::wstring_view text) const {
        edit.Focus();
        for (const wchar_t character : text) edit.Send(WM_CHAR, character);
    }

    bool IsMarked(int position) const {
        CHARFORMATW format{.cbSize = sizeof format};
        edit.Send(EM_SETSEL, position, position + 1);
        edit.Send(EM_GETCHARFORMAT, SCF_SELECTION, &format);
        return !(format.dwEffects & CFE_AUTOCOLOR);
    }

    // Opens the menu, notes what it holds and presses keys in it.
    void WorkMenu(const std::vector<int>& keys) {
        const auto watch = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR outline) {
            if (message == WM_INITMENU) *reinterpret_cast<std::wstring*>(outline) = Outline(HMENU(wparam));
            return DefSubclassProc(window, message, wparam, lparam);
        };
        SetWindowSubclass(dialog.Handle(), watch, 0, reinterpret_cast<DWORD_PTR>(&menu));
        for (const int key : keys) PostMessageW(dialog.Handle(), WM_KEYDOWN, key, 0);
        editor->ShowMenu(kButton, nullptr);
    }

    std::wstring menu;
    BareWindow dialog{300, 100};
    ui::Window edit = dialog.AddRichEdit(kEdit);
    std::optional<TokenEdit> editor{0};
    std::vector<std::wstring> reports;
    std::function<void()> answer;
};

TEST_F(Tessel, EachChangeIsReportedOnceAndCanBeUndone) {
    editor->Attach(edit.Handle());
    editor->SetText(L"a");
    edit.Send(EM_SETSEL, 1, 1);
    edit.Send(EM_REPLACESEL, TRUE, L"<Path>");
    edit.Send(EM_UNDO);
    edit.SetText(L"b");
    edit.SetText(L"");
    EXPECT_THAT(reports, ElementsAre(L"a", L"a<Path>", L"a", L"b", L""));
}

TEST_F(Tessel, OnlyWholePatternsAreMarked) {
    Type(L"a<Path>b");
    EXPECT_EQ(edit.Text(), L"a<Path>b");
    EXPECT_TRUE(IsMarked(1) && IsMarked(6));
    EXPECT_FALSE(IsMarked(0) || IsMarked(7));

    edit.Send(EM_SETSEL, 3, 3);
    Type(L"x");
    EXPECT_FALSE(IsMarked(1));
}

TEST_F(Tessel, UserTypesOnWhileTheCallbackRewritesTheText) {
    answer = [&] {
        if (editor->GetText() == L"C:.x") editor->SetText(L"<Path>.x");
    };
    Type(L".x");
    edit.Send(EM_SETSEL, 0, 0);
    reports.clear();
    Type(L"C:\\");
    EXPECT_THAT(reports, ElementsAre(L"C.x", L"C:.x", L"<Path>.x", L"<Path>\\.x"));
}

TEST_F(Tessel, UnrulyCallbacksDoNoHarm) {
    answer = [&] { editor->SetText(editor->GetText() + L"+"); };
    Type(L"a");
    EXPECT_EQ(edit.Text(), editor->GetText());

    answer = [] { com::Throw(E_FAIL); };
    editor->SetText(L"b");
    editor->SetText(L"c");
    EXPECT_EQ(reports.back(), L"c");
}

TEST_F(Tessel, EditorAndWindowMayEndInEitherOrder) {
    editor.emplace(0);
    Type(L"a");
    const std::wstring long_text(40'000, L'x');
    editor->SetText(long_text);
    editor->Attach(edit.Handle());
    EXPECT_TRUE(edit.Text() == long_text);

    DestroyWindow(dialog.Handle());
    EXPECT_TRUE(editor->GetText() == long_text);
}

TEST_F(Tessel, NestedMenuReplacesTheSelection) {
    dialog.Add(kButton);
    editor->AddPattern(L"<Root>", false, L"Root", nullptr, nullptr);
    editor->AddPattern(L"%Ab%", true, L"Ab", L"Ab", L"Variables\\Ab - Ax\\Ab");
    editor->AddPattern(L"%R&D\\X%", true, L"R&D\\X", L"R&D\\X", L"Variables\\R&D\\X");
    editor->AddPattern(L"%Ax%", true, L"Ax", L"Ax", L"Variables\\Ab - Ax\\Ax");
    editor->SetText(L"123");
    edit.Send(EM_SETSEL, 1, 2);

    WorkMenu({VK_ESCAPE});
    EXPECT_EQ(menu, L"Folder|Root|Variables[Ab - Ax[Ab|Ax]|R&&D\\X]");
    WorkMenu({VK_UP, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
    EXPECT_THAT(reports, ElementsAre(L"123", L"1%Ax%3"));
}

TEST(DpiHelper, GivesSizesAlsoAfterItsInstanceIsDeleted) {
    const CDPIHelper& helper = CDPIHelper::get();
    CDPIHelper::deleteInstance();
    CDPIHelper::deleteInstance();
    EXPECT_EQ(helper.scaleX(480), 480);
    EXPECT_EQ(helper.getDesiredBitmapImageSize(kListImage, 0).cy, 16);
    EXPECT_EQ(CDPIHelper::get().getDesiredBitmapImageSz(kLargeImage), 32);
    EXPECT_EQ(CDPIHelper::get().getORVXLogFontHeight(8), -11);
}

TEST(ControlLibrary, MissingLibraryIsAnErrorAndNoCrash) {
    const ScopedRegistryValue no_location(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue, {});
    EXPECT_EQ(com::Attempt([] { TokenEdit(0); }), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(com::Attempt(CDPIHelper::deleteInstance), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
}

}  // namespace
