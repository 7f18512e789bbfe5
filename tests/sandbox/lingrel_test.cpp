#include "common/api/lingrel.h"

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <random>

#include <gtest/gtest.h>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "sandbox/host/installation.h"
#include "tests/support/bare_window.h"

namespace {

using Sides = std::array<LONG, 4>;

Sides SidesOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

struct Lingrel : testing::Test, LocaleWnd {
    Lingrel() { Init(dialog.Handle(), nullptr, true); }

    void Resize(int width, int height) {
        dialog.Resize(width, height);
        UpdateAnchoredControls();
    }

    Sides At(int id) const { return SidesOf(GetControlRect(id)); }

    BareWindow dialog{200, 100};
};

TEST_F(Lingrel, TextsComeFromTheStringFileOrElseTheDefaults) {
    const std::wstring file = L"Test" + std::to_wstring(std::random_device()());
    const std::wstring path = base::JoinPath(sandbox::ClientFolder(), file + L".strings");
    const base::ScopeExit remove([&] { base::RemoveFile(path); });
    base::WriteBytes(path,
                     "\xEF\xBB\xBF[TS]\r\n1=Gr\xC3\xBC\xC3\x9F\r\n2=a=b\\nc\\\\n\r\n[Page]\ntitle=Titel\n10=Zehn");

    EXPECT_STREQ(TranslateString(1, L"TS", file.c_str(), L"default"), L"Grüß");
    EXPECT_STREQ(TranslateString(2, L"ts", file.c_str(), L"default"), L"a=b\nc\\n");
    EXPECT_STREQ(TranslateString(10, L"TS", file.c_str(), L"default"), L"default");

    PushStringFile(file.c_str());
    PushStringFile(L"Missing");
    EXPECT_STREQ(TranslateString(1, L"TS", nullptr, L"default"), L"default");
    PopStringFile();
    dialog.Add(10).SetText(L"Ten");
    dialog.Add(11).SetText(L"Eleven");
    Init(dialog.Handle(), L"Page", true);
    EXPECT_EQ(dialog.Text(), L"Titel");
    EXPECT_EQ(dialog.Item(10).Text(), L"Zehn");
    EXPECT_EQ(dialog.Item(11).Text(), L"Eleven");

    PopStringFile();
    PopStringFile();
    EXPECT_STREQ(TranslateString(1, L"TS", nullptr, L"default"), L"default");
}

TEST_F(Lingrel, GroupsShowEnableAndMoveTogether) {
    const ui::Window first = dialog.Add(10, {5, 40, 25, 50}), second = dialog.Add(11), other = dialog.Add(12);
    for (const int id : {10, 10, 99}) AddControl(0, id);
    AddControl(0, second.Handle());

    first.Focus();
    ShowGroup(0, false);
    EnableGroup(0, false);
    EXPECT_FALSE(first.IsShown() || second.IsShown() || first.IsEnabled() || second.IsEnabled());
    EXPECT_TRUE(other.IsShown() && other.IsEnabled() && other.HasFocus());

    AnchorControl(10, kAnchorTop | kAnchorRight);
    MoveGroup(0, 0, -30);
    EXPECT_EQ(At(10), (Sides{5, 10, 25, 20}));
    Resize(210, 100);
    EXPECT_EQ(At(10), (Sides{15, 10, 35, 20}));

    EXPECT_TRUE(IsInitialized());
    Deinitialize();
    ShowGroup(0, true);
    EXPECT_FALSE(IsInitialized() || first.IsShown());
}

TEST_F(Lingrel, AnchorsFollowTheEdgesAndSurviveASqueeze) {
    const struct {
        int id;
        unsigned bits;
        Sides grown;
    } cases[] = {
        {10, 6, {120, 10, 160, 30}}, {11, 7, {20, 10, 160, 30}},  {12, 12, {120, 60, 160, 80}},
        {13, 13, {20, 60, 160, 80}}, {14, 15, {20, 10, 160, 80}}, {-1, 9, {20, 60, 60, 80}},
    };
    for (const auto& [id, bits, grown] : cases) {
        dialog.Add(LOWORD(id), {20, 10, 60, 30});
        AnchorControl(id, bits);
    }
    Resize(5, 5);
    Resize(300, 150);
    for (const auto& [id, bits, grown] : cases) EXPECT_EQ(At(LOWORD(id)), grown) << bits;
}

TEST_F(Lingrel, GroupAnchorsShareOutTheWidth) {
    dialog.Add(10, {10, 10, 90, 30});
    dialog.Add(11, {110, 10, 190, 30});
    dialog.Add(12, {10, 50, 90, 90});
    dialog.Add(2, {1, 1, 9, 9});
    AddControl(2, 10);
    AddControl(2, 11);
    AddControl(6, 12);
    AnchorControl(2, 50);
    AnchorControl(6, 58);

    Resize(400, 150);
    EXPECT_EQ(At(10), (Sides{20, 10, 180, 30}));
    EXPECT_EQ(At(11), (Sides{220, 10, 380, 30}));
    EXPECT_EQ(At(12), (Sides{20, 50, 180, 140}));
    EXPECT_EQ(At(2), (Sides{1, 1, 9, 9}));
}

TEST_F(Lingrel, WindowIsAnchoredInsideAnotherControl) {
    const ui::Window frame = dialog.Add(10, {20, 20, 120, 80}), inner = dialog.Add(11);
    SetParent(inner.Handle(), frame.Handle());
    inner.Move({5, 5, 95, 55});
    AnchorControl(10, kAnchorLeft | kAnchorRight | kAnchorBottom);
    AnchorControl(inner.Handle(), kAnchorAll, frame.Handle());

    Resize(300, 150);
    EXPECT_EQ(SidesOf(inner.Rect()), (Sides{5, 5, 195, 55}));
}

TEST_F(Lingrel, ToolTipShowsTheLastTextGiven) {
    const HWND button = dialog.Add(10).Handle();
    AddToolTip(10, L"First");
    AddToolTip(10, L"Second");
    AddToolTip(99, L"No such control");

    const ui::Window tips(FindWindowW(TOOLTIPS_CLASSW, nullptr));
    wchar_t text[80] = {};
    TTTOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE, .lpszText = text};
    EXPECT_EQ(tips.Send(TTM_GETTOOLCOUNT), 1);
    tips.Send(TTM_ENUMTOOLSW, 0, &tool);
    EXPECT_STREQ(text, L"Second");
    EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), button);
}

}  // namespace
