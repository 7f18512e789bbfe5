#include "engine/vba_reader.h"

#include <gtest/gtest.h>

#include "engine/vba_text.h"
#include "platform/base/text.h"

namespace {

// '@' stands for a value.
VbaReading Read(std::wstring script) {
    std::set<size_t> values;
    for (size_t at = 0; (at = script.find(L'@', at)) != script.npos; ++at) values.insert(at);
    return ReadVba(script, values);
}

TEST(VbaReader, PlacesEachValueAsTheLanguageReadsTheLineAroundIt) {
    using enum VbaPlace;
    const struct {
        const wchar_t* script;
        VbaPlace place;
        bool constant = false;
        bool after_rem = false;
    } cases[] = {
        {L"x = @", Code},
        {L"x = F(\"a\", @)", Code},
        {L"x = \"a @ b\"", Literal},
        {L"x = \"a\"\"@\"", Literal},
        {L"x = \"a\r@", Code},  // A literal ends at its line.
        {L"x = 1 ' @", Comment},
        {L"Rem @", Comment},
        {L"Rem@", Comment, false, true},
        {L"x = 1: rem @", Comment},
        {L"Remark = @", Code},
        {L"x = Rem @", Code},
        {L"' a _\r\n@", Comment},
        {L"' a _\n\r@", Code},  // LF CR are two breaks: the continuation ends at an empty line.
        {L"' a@_\r\n@", Code},  // Continuation as written: behind a value, no blank.
        {L"' a\r\n@", Code},
        {L"x = 1 + _\r\n@", Code},
        {L"Label: @", Code},
        {L"Const A = \"@\"", Literal, true},
        {L"Private Const A As String = @", Code, true},
        {L"Sub F(Optional b As String = \"@\")", Literal, true},
        {L"Private Declare PtrSafe Function F Lib \"@\" () As Long", Literal, true},
        {L"#Const A = @", Code, true},
        {L"Sub F()\r\nx = \"@\"", Literal},
    };
    for (const auto& [script, place, constant, after_rem] : cases) {
        const VbaReading reading = Read(script);
        ASSERT_FALSE(reading.slots.empty()) << base::Narrow(script, CP_UTF8);
        const VbaSlot& slot = reading.slots.back();
        EXPECT_EQ(slot.place, place) << base::Narrow(script, CP_UTF8);
        EXPECT_EQ(slot.constant, constant) << base::Narrow(script, CP_UTF8);
        EXPECT_EQ(slot.after_rem, after_rem) << base::Narrow(script, CP_UTF8);
    }
}

TEST(VbaReader, MeasuresEachProcedureWithoutItsCommentsAndValues) {
    const VbaReading reading =
        Read(L"Dim a\r\nSub F() ' note\r\n  x = @ + \"ab\"\r\nEnd Sub\r\nPrivate Function G()\r\nEnd Function");
    // From the word that names the kind: "Sub", "F", "(", ")", "x", "=", "+", the literal, "End", "Sub".
    EXPECT_EQ(reading.procedure_sizes, (std::vector<size_t>{19, 22}));
    EXPECT_EQ(reading.slots.at(0).procedure, 0);
}

// The script with '@' where the values stand, and the text that each became.
VbaFilling Filled(std::wstring script, const std::vector<std::wstring>& spellings) {
    VbaFilling filling;
    size_t next = 0;
    for (size_t at = 0; at < script.size(); ++at) {
        if (script[at] != L'@') {
            filling.text += script[at];
            continue;
        }
        filling.values.push_back(at);
        filling.statements.push_back(false);
        filling.spellings.emplace_back(filling.text.size(), filling.text.size() + spellings.at(next).size());
        filling.text += spellings.at(next++);
    }
    filling.script = script;
    return filling;
}

TEST(VbaReader, FindsTheValueThatBecameCode) {
    const struct {
        const wchar_t* script;
        std::vector<std::wstring> spellings;
        std::optional<size_t> out_of_place;
    } cases[] = {
        {L"x = @", {L"\"a\" & ChrW(1046) & KVTaskText1()"}, std::nullopt},
        {L"x = \"@\"", {L"a\"\" & \" & ChrW(1046) & _\r\n\"b"}, std::nullopt},
        {L"' @ _\r\nx = 1: Rem @\r\ny = @", {L"a", L" b\r\n' c", L"\"\""}, std::nullopt},
        {L"x = @", {L"1: Kill \"c\""}, 0},
        {L"x = @", {L""}, 0},
        {L"x = \"@\"", {L"\" & Shell(\"c\") & \""}, 0},
        {L"x = \"@\"", {L"a\r\nKill \"c"}, 0},
        {L"x = abc@", {L"1"}, 0},
        {L"Rem@\r\nx = 1", {L"Z: Kill \"c\""}, 0},
        {L"' @\r\nx = 1", {L"a\r\nKill \"c\""}, 0},
        {L"' a @_\r\nx = @", {L"b ", L"1"}, 0},
        {L"x = \"@\" ' @\r\ny = @", {L"a", L"b", L"1 + 1: Kill \"c\""}, 2},
    };
    for (const auto& [script, spellings, out_of_place] : cases) {
        EXPECT_EQ(FindValueOutOfPlace(Filled(script, spellings)), out_of_place) << base::Narrow(script, CP_UTF8);
    }
}

}  // namespace
