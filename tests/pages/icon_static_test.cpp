#include "pages/icon_static.h"

#include <array>

#include <gtest/gtest.h>

#include "tests/pages/pictures.h"
#include "tests/support/ui_driver.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 60;
constexpr SIZE kIconSize{kIconEdge, kIconEdge};
constexpr COLORREF kBackground = RGB(241, 245, 251);
constexpr int kDefault = IconStatic::kDefault;

std::array<LONG, 4> Edges(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

class IconAndText : public testing::Test {
protected:
    IconAndText() {
        control_.Attach(ui::CreateControl(WC_STATICW, host_.Handle(), 1, WS_VISIBLE, {0, 0, kWidth, kHeight}));
        control_.SetFont(font_.Get());
    }

    static ui::Font MakeFont(int height) {
        const LOGFONTW font{.lfHeight = height, .lfQuality = NONANTIALIASED_QUALITY, .lfFaceName = L"Tahoma"};
        return ui::Font(CreateFontIndirectW(&font));
    }

    // The box around all that the control has painted in a colour.
    RECT Painted(COLORREF color) const {
        driver::Pump();
        const Canvas copy(kWidth);
        BitBlt(copy.Dc(), 0, 0, kWidth, kHeight, ui::ClientDc(control_.Handle()).Get(), 0, 0, SRCCOPY);
        RECT box{};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const RECT pixel{x, y, x + 1, y + 1};
                if (copy.At(x, y) == color) UnionRect(&box, &box, &pixel);
            }
        }
        return box;
    }

    RECT PaintedText() const { return Painted(RGB(0, 0, 0)); }

    driver::HostFrame host_;
    ui::Font font_ = MakeFont(12);
    IconStatic control_;
};

TEST_F(IconAndText, TheIconStandsInTheCornerAndANewOneLeavesNoTraceOfIt) {
    control_.SetIcon(L"", SolidIcon(kRed).Get(), kIconSize, kDefault, kDefault, nullptr);
    EXPECT_EQ(Edges(Painted(kRed)), Edges({0, kHeight - 16, 16, kHeight}));
    EXPECT_EQ(Edges(Painted(kBackground)), Edges({0, 0, kWidth, kHeight}));

    control_.SetIcon(L"", SolidIcon(kBlue).Get(), kIconSize, 4, kDefault, nullptr);
    EXPECT_EQ(Edges(Painted(kBlue)), Edges({0, kHeight - 12, 16, kHeight}));
    EXPECT_EQ(Edges(control_.IconRect()), Edges(Painted(kBlue)));
    EXPECT_EQ(Edges(Painted(kRed)), Edges({}));

    control_.SetIcon(L"", nullptr, kIconSize, 4, kDefault, nullptr);
    EXPECT_EQ(Edges(Painted(kBlue)), Edges({}));
}

TEST_F(IconAndText, TheTextIsCentredBesideTheIconOrRestsOnTheBottom) {
    control_.SetIcon(L"H", nullptr, {16, 12}, kDefault, 0, nullptr);
    const RECT resting = PaintedText();
    ASSERT_FALSE(IsRectEmpty(&resting));

    const struct {
        int icon_height, y_offset, text_x, expected_x, expected_rise;
    } cases[] = {{40, kDefault, kDefault, 18, 14}, {40, 10, 50, 50, 9}, {4, kDefault, kDefault, 18, 0}};
    for (const auto& each : cases) {
        control_.SetIcon(L"H", nullptr, {16, each.icon_height}, each.y_offset, each.text_x, nullptr);
        RECT expected = resting;
        OffsetRect(&expected, each.expected_x, -each.expected_rise);
        EXPECT_EQ(Edges(PaintedText()), Edges(expected));
    }

    const ui::Font tall = MakeFont(36);
    control_.SetIcon(L"H", nullptr, kIconSize, kDefault, kDefault, tall.Get());
    EXPECT_GT(ui::Height(PaintedText()), 2 * ui::Height(resting));
}

}  // namespace
