#include "engine/output_pattern.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputPattern, TakesAsAFileNameOnlyWhatWouldStayAsItIs) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"Lid - P.dxf", true}, {L"Проект 図面.pdf", true}, {L".. - P.dxf", true}, {L"a. - P.dxf", true},
        {L"CON - P.dxf", true}, {L"COMA.pdf", true},        {L"", false},          {L"..", false},
        {L". .", false},        {L"a\\b", false},           {L"a/b", false},       {L"C:b", false},
        {L"a?*", false},        {L"a\tb", false},           {L"NUL", false},       {L"con.1 - P.dxf", false},
        {L"Com7.pdf", false},   {L"LPT1 .pdf", false},
    };
    for (const auto& [name, is_plain] : cases) EXPECT_EQ(IsPlainFileName(name), is_plain) << name;
}

// Where the values stood, anything may stand; the administrator's own text must stand as the macro leaves it.
TEST(OutputPattern, FindsAMarkerThatStillStandsWhereThePatternHasIt) {
    const std::vector<std::wstring> filled{L"Project", L"P/N"};
    const struct {
        const wchar_t* pattern;
        const wchar_t* path;
        const wchar_t* marker;  // Null for none.
    } cases[] = {
        {L"<Path>\\%Missing% <Filename>", L"C:\\V\\%Missing% P.pdf", L"%Missing%"},
        {L"<Path>\\%missing% <Filename>", L"c:\\v\\%MISSING% p_2.PDF", L"%missing%"},
        {L"<Path>\\<Filename> %Missing%", L"C:\\V\\P %Missing%_12.pdf", L"%Missing%"},
        {L"<Path>\\<Filename> %Missing%", L"C:\\V\\P %Missing% x.pdf", nullptr},
        {L"<Path>\\%Rev:A%/%x?y%", L"C:\\V\\%RevA%\\%xy%.pdf", L"%Rev:A%"},
        {L"<Path>\\%Project%-%Number%", L"C:\\V\\50%-%Number%.pdf", L"%Number%"},
        {L"<Path>\\%Project%-%Number%", L"C:\\V\\50%-%3.pdf", nullptr},
        {L"<Path>\\%Project%-%P/N%", L"C:\\V\\50%-%3.pdf", nullptr},
        {L"<Path>\\%Project%\\%Missing%", L"C:\\V\\%Missing%\\x.pdf", nullptr},
        {L"<Path>\\%Project% %Missing%", L"C:\\V\\%Missing% x.pdf", nullptr},
        {L"<Path>\\%Project% %Missing%", L"C:\\V\\x %Missing%.pdf", L"%Missing%"},
        {L"<Path>\\50% <Filename>", L"C:\\V\\50% P.pdf", nullptr},
        {L"<Path>\\%%a% <Filename>", L"C:\\V\\%%a% P.pdf", L"%a%"},
        {L"D:\\%A%\\%B%", L"D:\\%A%\\x.pdf", L"%A%"},
        {L"D:\\%A%\\%B%", L"D:\\x\\%B%.pdf", L"%B%"},
        {L"D://%A%", L"D:\\%A%.pdf", L"%A%"},
        {L"<Path>\\x %Missing% .\\<Filename>", L"C:\\V\\x %Missing%\\P.pdf", L"%Missing%"},
    };
    for (const auto& [pattern, path, marker] : cases) {
        const auto found = OutputPathShape(pattern, filled).UnfilledMarkerIn(path);
        EXPECT_EQ(found, marker ? std::optional<std::wstring>(marker) : std::nullopt) << pattern << L" " << path;
    }
}

TEST(OutputPattern, FillsEachPlaceholderOnceAndMarksTheValuesPercentSigns) {
    const PlaceholderValue values[] = {{L"<Path>", L"C:\\50%"}, {L"<Revision>", L"<Path>%Z%:"}, {L"<Version>", L"3"}};
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        {L"<Path>\\%A% <Revision>", L"C:\\50\x01\\%A% Path\x01Z\x01"},
        {L"<Revision>\\<Version>", L"Path\x01Z\x01\\3"},
        {L"<Version><Path>", L"3C:\\50\x01"},
        {L"<Pa<Version>th>", L"<Pa3th>"},
    };
    for (const auto& [pattern, filled] : cases) EXPECT_EQ(FillOutputPattern(pattern, values), filled) << pattern;
}
}  // namespace
