/*
 * Checks that card lines are written as name, number and value parted by semicolons, that they
 * read back the same, and that lines which can't be read are handed to the caller.
 */
#include "engine/file_card_data.h"

#include <gtest/gtest.h>

namespace {

using enum FileCardSourceType;
using Lines = std::vector<FileCardLine>;

TEST(FileCardData, WritesOneLinePerEntryAndReadsItBack) {
    // The value is the last field, so the semicolon in "Made by;conversion" needs no escape.
    const Lines lines = {
        {L"Description", FreeText, L"Made by;conversion"}, {L"Revision", Revision}, {L"No", SourceVariable, L"Number"}};
    const std::wstring text = L"Description;8;Made by;conversion\nRevision;4;\nNo;100;Number\n";
    EXPECT_EQ(WriteFileCardData(lines), text);
    EXPECT_EQ(ReadFileCardData(text), lines);
}

// The line break becomes a space; otherwise "Price;8;0" would read back as an entry of its own.
TEST(FileCardData, AFreeTextCannotStartALineOfItsOwn) {
    EXPECT_EQ(WriteFileCardData({{L"Note", FreeText, L"a\nPrice;8;0"}}), L"Note;8;a Price;8;0\n");
}

// Empty lines are skipped without a report. A number may have a space and a plus sign before it,
// but 1.5 is refused, and the whole line is given back while the next one is still read.
TEST(FileCardData, ReadsWhatItCanOfDamagedLinesAndGivesTheRest) {
    const struct {
        const wchar_t* text;
        Lines lines;
        std::vector<std::wstring> unreadable;
    } cases[] = {
        {L"\n\nA; +5;\n\nB;x;v", {{L"A", Version}}, {L"B;x;v"}},
        {L"A;4", {{L"A", Revision}}, {}},
        {L"A;4;", {{L"A", Revision}}, {}},
        {L"A;", {}, {L"A;"}},
        {L"A", {}, {L"A"}},
        {L"A;1.5;v\nB;8;w", {{L"B", FreeText, L"w"}}, {L"A;1.5;v"}},
        {L"Project;abc;X\nTitle;8;T;x", {{L"Title", FreeText, L"T;x"}}, {L"Project;abc;X"}},
    };
    for (const auto& [text, lines, unreadable] : cases) {
        std::vector<std::wstring> left_out;
        EXPECT_EQ(ReadFileCardData(text, &left_out), lines) << text;
        EXPECT_EQ(left_out, unreadable) << text;
    }
}

}  // namespace
