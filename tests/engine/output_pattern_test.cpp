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

TEST(OutputPattern, FindsEachTextBetweenTwoPercentSigns) {
    using Markers = std::vector<std::wstring>;
    EXPECT_EQ(VariableMarkers(L"<Path>\\<Filename>"), Markers());
    EXPECT_EQ(VariableMarkers(L"50%"), Markers());
    EXPECT_EQ(VariableMarkers(L"%%a%"), Markers{L"%a%"});
    EXPECT_EQ(VariableMarkers(L"%A,B%\\x%C%"), (Markers{L"%A,B%", L"%\\x%", L"%C%"}));
}

}  // namespace
