/*
 * Compares the text that FormatDate writes with the expected one for a fixed day, 5 March 2009,
 * while the hour, the style and the mode change. One helper makes the date and the call; the last
 * test calls FormatDate directly, with dates that are no real day.
 */
#include "engine/date_format.h"

#include <gtest/gtest.h>

namespace {

// Day, month and year differ, so swapped parts show. The text starts as "old", which a successful
// call has to replace, not extend.
std::wstring FifthOfMarch(WORD hour, unsigned style, DateMode mode) {
    SYSTEMTIME time{.wYear = 2009, .wMonth = 3, .wDay = 5, .wHour = hour, .wMinute = 7, .wSecond = 8};
    DATE date = 0.0;
    SystemTimeToVariantTime(&time, &date);
    Str text(L"old");
    EXPECT_TRUE(FormatDate(text, date, style, mode));
    return text.Text();
}

TEST(FormatDate, WritesEveryStyle) {
    const std::pair<unsigned, const wchar_t*> cases[] = {
        {0, L"Mar 05 2009 01:07 PM"},
        {1, L"03/05/09"},
        {2, L"09.03.05"},
        {3, L"05/03/09"},
        {4, L"05.03.09"},
        {5, L"05-03-09"},
        {6, L"05 Mar 09"},
        {7, L"Mar 05, 09"},
        {10, L"03-05-09"},
        {11, L"09/03/05"},
        {12, L"090305"},
        {100, L"Mar 05 2009 01:07 PM"},
        {101, L"03/05/2009"},
        {102, L"2009.03.05"},
        {103, L"05/03/2009"},
        {104, L"05.03.2009"},
        {105, L"05-03-2009"},
        {106, L"05 Mar 2009"},
        {107, L"Mar 05, 2009"},
        {109, L"Mar 05 2009 01:07:08:000 PM"},
        {110, L"03-05-2009"},
        {111, L"2009/03/05"},
        {112, L"20090305"},
        {113, L"05 March 2009 13:07:08:000"},
        {120, L"2009-03-05"},
        {121, L"2009-03-05 13:07:08.000"},
    };
    // Hour 13 tells the clocks apart: style 0 writes 01:07 PM, style 121 writes 13:07:08.
    for (const auto& [style, text] : cases) EXPECT_EQ(FifthOfMarch(13, style, DateMode::AsStyled), text) << style;
}

// A time is added to style 1, which has none, but not to 121, which has its own. DateOnly cuts the
// time from 113, yet not from 8, a style outside the table above that is written like 113.
TEST(FormatDate, ModesAddOrDropTheTime) {
    EXPECT_EQ(FifthOfMarch(13, 1, DateMode::AddSeconds), L"03/05/09 13:07:08");
    EXPECT_EQ(FifthOfMarch(13, 1, DateMode::AddMinutes), L"03/05/09 13:07");
    EXPECT_EQ(FifthOfMarch(13, 121, DateMode::AddMinutes), L"2009-03-05 13:07:08.000");
    EXPECT_EQ(FifthOfMarch(13, 113, DateMode::DateOnly), L"05 March 2009");
    EXPECT_EQ(FifthOfMarch(13, 8, DateMode::DateOnly), L"05 March 2009 13:07:08:000");
}

TEST(FormatDate, AfternoonBeginsAtNoon) {
    EXPECT_EQ(FifthOfMarch(0, 0, DateMode::AsStyled), L"Mar 05 2009 00:07 AM");
    EXPECT_EQ(FifthOfMarch(11, 0, DateMode::AsStyled), L"Mar 05 2009 11:07 AM");
    EXPECT_EQ(FifthOfMarch(12, 0, DateMode::AsStyled), L"Mar 05 2009 12:07 PM");
}

// Zero counts as no date: the call returns false and leaves the text alone. A date far out of
// range still succeeds, with -1 for day and year and an empty month between the two spaces.
TEST(FormatDate, EmptyAndImpossibleDates) {
    Str text(L"old");
    EXPECT_FALSE(FormatDate(text, 0.0, 120, DateMode::AsStyled));
    EXPECT_EQ(text.Text(), L"old");
    EXPECT_TRUE(FormatDate(text, 1e12, 6, DateMode::AsStyled));
    EXPECT_EQ(text.Text(), L"-1  -1");
}

}  // namespace
