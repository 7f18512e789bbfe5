#include "engine/file_card_data.h"

#include <gtest/gtest.h>

namespace {

using enum FileCardSourceType;
using Lines = std::vector<FileCardLine>;

TEST(FileCardData, WritesOneLinePerEntryAndReadsItBack) {
    const Lines lines = {
        {L"Description", FreeText, L"Made by;conversion"}, {L"Revision", Revision}, {L"No", SourceVariable, L"Number"}};
    const std::wstring text = L"Description;8;Made by;conversion\nRevision;4;\nNo;100;Number\n";
    EXPECT_EQ(WriteFileCardData(lines), text);
    EXPECT_EQ(ReadFileCardData(text), lines);
}

TEST(FileCardData, AFreeTextCannotStartALineOfItsOwn) {
    EXPECT_EQ(WriteFileCardData({{L"Note", FreeText, L"a\nPrice;8;0"}}), L"Note;8;a Price;8;0\n");
}

TEST(FileCardData, ReadsDamagedLines) {
    const std::pair<const wchar_t*, Lines> cases[] = {
        {L"\n\nA; +5;\n\nB;x;v", {{L"A", Version}, {L"B", {}, L"v"}}},
        {L"A;4", {{L"A"}}},
        {L"A;", {{L"A"}}},
        {L"A", {{}}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(ReadFileCardData(text), lines) << text;
}

}  // namespace
