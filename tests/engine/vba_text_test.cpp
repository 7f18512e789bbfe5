#include "engine/vba_text.h"

#include <gtest/gtest.h>

#include "platform/com/error.h"

namespace {

constexpr UINT kWestern = 1252;
constexpr UINT kCyrillic = 1251;

TEST(VbaText, SpellsEachKindOfCharacter) {
    const struct {
        std::wstring text;
        const wchar_t* in_literal;
        const wchar_t* expression;
    } cases[] = {
        {L"", L"", L""},
        {L"a\"\té", L"a\"\"\té", L"\"a\"\"\té\""},
        {L"aЖЖb", L"a\" & ChrW(1046) & ChrW(1046) & \"b", L"\"a\" & ChrW(1046) & ChrW(1046) & \"b\""},
        {L"Ж", L"\" & ChrW(1046) & \"", L"ChrW(1046)"},
        {L"a\r\nb\rc\n", L"a\"+vbLf+\"b\"+vbLf+\"c\"+vbLf+\"", L"\"a\"+vbLf+\"b\"+vbLf+\"c\"+vbLf+\"\""},
        {{L'\0', L'\x85'}, L"\" & ChrW(0) & ChrW(133) & \"", L"ChrW(0) & ChrW(133)"},
    };
    for (const auto& [text, in_literal, expression] : cases) {
        EXPECT_EQ(QuoteVbaInLiteral(text, kWestern), in_literal);
        EXPECT_EQ(QuoteVbaExpression(text, kWestern), expression);
    }
    EXPECT_EQ(QuoteVbaExpression(L"§é", kCyrillic), L"\"§\" & ChrW(233)");
}

TEST(VbaText, BreaksALongLineAtAJoinOnly) {
    const std::wstring path = std::wstring(110, L'a') + L" & b";
    EXPECT_EQ(QuoteVbaInLiteral(path), path);
    EXPECT_EQ(QuoteVbaInLiteral(path + L"Жc"), path + L"\" & _\r\nChrW(1046) & \"c");
}

TEST(VbaText, AValueInCodeIsANumberABooleanOrAString) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"\"\""},   {L"-1.500000", L"-1.500000"}, {L"False", L"False"},
        {L"e", L"\"e\""}, {L"1-1", L"\"1-1\""},         {L"1: End", L"\"1: End\""},
    };
    for (const auto& [value, written] : cases) {
        VbaWriter macro;
        macro.AppendScript(L"' it\"s\nx = F(\"it's\"\"\", ");
        const size_t start = macro.Text().size();
        macro.AppendValue(value, L"[Value]");
        EXPECT_EQ(macro.Text().substr(start), written);
    }
}

}  // namespace
