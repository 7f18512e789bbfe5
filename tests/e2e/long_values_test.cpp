// Values of any length, in any number of places of a macro, arrive in the application as they were given.
#include <algorithm>

#include "platform/base/file.h"
#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;

std::wstring Repeat(std::wstring_view text, int times) {
    std::wstring result;
    while (times-- > 0) result += text;
    return result;
}

std::wstring Repeat(std::initializer_list<wchar_t> units, int times) {
    return Repeat(std::wstring_view(units.begin(), units.size()), times);
}

// Long texts compared without printing them whole.
testing::AssertionResult Same(const std::wstring& arrived, const std::wstring& given) {
    if (arrived == given) return testing::AssertionSuccess();
    const size_t at = std::ranges::mismatch(arrived, given).in1 - arrived.begin();
    return testing::AssertionFailure() << arrived.size() << " units arrived of " << given.size() << ", from unit " << at
                                       << ": \"" << Utf8(arrived.substr(at, 40)) << "\" for \""
                                       << Utf8(given.substr(at, 40)) << '"';
}

// Several long values in one statement, in literals, in code and in comments. The macro writes what arrived, in UTF-16.
constexpr char kScript[] = R"(Option Explicit
' [Text]
Sub main()
    Dim files As Object
    Dim arrived As Object
    Dim varDictionary As Object
    Set varDictionary = CreateObject("Scripting.Dictionary")
    <VarReplacerScript>
    Set files = CreateObject("Scripting.FileSystemObject")
    Set arrived = files.CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write "[Text]" & "|" & "[Text]" ' [Text] "[Text]"
    arrived.Write "|" & [Text] & _
        "|" & varDictionary("Default")("Project"): Rem [Text]
    arrived.Close
End Sub
)";

// Every configuration's values, in a procedure of the script's.
const std::string kValuesFunction = R"(Function Values() As Object
    Dim varDictionary As Object
    Set varDictionary = CreateObject("Scripting.Dictionary")
    <VarReplacerScript>
    Set Values = varDictionary
End Function
)";

// Many of them.
const std::string kCountingScript = "Option Explicit\n" + kValuesFunction + R"(Sub main()
    Dim arrived As Object
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write Values().Count & "|" & Values()("C400")("Project") & "|" & Values()("C1")("Note")
    arrived.Close
End Sub
)";

// One procedure that holds a value six times, each in a statement of its own, in literals and in code, and card values
// of many configurations.
constexpr char kOneProcedureScript[] = R"(Option Explicit
Sub main()
    Dim varDictionary As Object
    Dim arrived As Object
    Dim text As String
    Set varDictionary = CreateObject("Scripting.Dictionary")
    <VarReplacerScript>
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write "[Text]|"
    arrived.Write [Text]
    arrived.Write "|[Text]|"
    text = [Text]
    arrived.Write text & "|"
    arrived.Write "[Text]" & "|"
    text = "[Text]"
    arrived.Write text & "|" & varDictionary("Default")("Project") & "|" & varDictionary("C16")("Project")
    arrived.Close
End Sub
)";

// Names that the macro's own functions and procedures took before, declared in every way the language has.
const std::string kNamingScript = R"(Option Explicit
Dim KVTaskText1 As String
Const KVTask2 = " taken too"
)" + kValuesFunction + R"(Private Function kvtaskpart1() As String
    kvtaskpart1 = "the script's"
End Function
Sub KVTaskStatements1(ByVal KVTaskText2 As String)
    KVTaskText1 = KVTaskText2
End Sub
Sub main()
    Dim KVTaskText3 As String
    Dim arrived As Object
    KVTaskText3 = "[Text]"
    KVTaskStatements1 kvtaskpart1() & KVTask2
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write KVTaskText3 & "|" & KVTaskText1 & "|" & Values()("C400")("Project") & "|" & Values()("Default")("Project")
    arrived.Close
End Sub
)";

// Comments of each kind that the language has, each with an odd quotation mark before the value, and statements behind
// them that must still run; words that only begin like a comment stay code.
constexpr char kCommentScript[] = R"(Option Explicit
Rem it"s [Text]
Sub main()
    Dim arrived As Object
    Dim remark As String
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    Rem a "quote [Text]
    arrived.Write "[Text]"
    arrived.Write "|": rem "[Text]
    remark = "[Text]": arrived.Write "|" & remark ' it"s _
        continued "[Text]
    arrived.Write "|[Text]" '_ [Text]
    REM _
    "[Text]
    arrived.Write "|end"
    arrived.Close
End Sub
)";

class LongValues : public TemplateTest {
protected:
    std::wstring Arrived(const std::wstring& value) {
        const std::string text = Utf8(value);
        RunTask("script", json::array({{{"path", "P.kvpprt"}, {"card", {{"Default", {{"Project", text}}}}}}}).dump(),
                {{"Text", text}, {"UsedVariables", "Project"}},
                json{{"task", {{"script", kScript}}}, {"vault", {{"variables", {"Project"}}}}}.dump());
        return Written();
    }

    // The script's macro for one part, whose card has a value of "Project" for each configuration.
    std::wstring Run(const std::string& script, const std::wstring& text, const json& configurations,
                     const json& card) {
        RunTask("script",
                json::array({{{"path", "P.kvpprt"}, {"configurations", configurations}, {"card", card}}}).dump(),
                {{"Text", Utf8(text)}, {"UsedVariables", "Project"}},
                json{{"task", {{"script", script}}}, {"vault", {{"variables", {"Project"}}}}}.dump());
        return Written();
    }

    std::wstring Written() {
        ExpectLog({});
        const std::string bytes = base::ReadBytes(*temp / L"vault\\arrived.txt").value_or("");
        if (!bytes.starts_with("\xFF\xFE") || bytes.size() % 2 != 0) return L"not a text in UTF-16";
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    }
};

TEST_F(LongValues, ArriveWholeWhereverTheyStand) {
    const std::wstring values[] = {
        std::wstring(340, L'x'),  // Short, and too long for three in one line.
        std::wstring(600, L'y'),  // One line, and too long for two in one line.
        Repeat(L"\u4E2D", 400),
        Repeat(L"\u4E2D", 1400),
        Repeat(L"Latin ", 4000),
        Repeat(L"a\"\r\n\t\x01\u56F3 _\r'", 3000),
        Repeat(L"\u4E2D", 8000),  // More than one procedure can hold.
        L"a\n\rb",                // LF CR is one break, as CR LF is.
    };
    for (const std::wstring& value : values) {
        SCOPED_TRACE(testing::Message() << value.size() << " units: " << Utf8(value.substr(0, 20)));
        std::wstring text = value;
        base::ReplaceAll(text, L"\n\r", L"\n");
        base::ReplaceAll(text, L"\r\n", L"\n");
        base::ReplaceAll(text, L"\r", L"\n");
        EXPECT_EQ(Arrived(value), Repeat(text + L'|', 3) + text);
    }
}

// Each value is small enough for its statement, and all of them together too large for their procedure.
TEST_F(LongValues, ArriveWholeHoweverManyStandInOneProcedure) {
    const std::wstring values[] = {
        std::wstring(12000, L'x'),
        Repeat(L"\u4E2D", 1000),
        Repeat({L'a', L'"', L'\r', L'\n', L'\0', 0xD83D, 0xDE00, L'R', L'e', L'm', L' ', L'_'}, 1200),
        Repeat(L"\u4E2Dx", 32767) + L"y",
    };
    json configurations = {"Default"}, card;
    for (int i = 1; i <= 16; ++i) {
        configurations.push_back("C" + std::to_string(i));
        card[configurations.back()] = {{"Project", std::string(300, 'p') + configurations.back().get<std::string>()}};
    }
    for (const std::wstring& value : values) {
        SCOPED_TRACE(testing::Message() << value.size() << " units: " << Utf8(value.substr(0, 20)));
        card["Default"] = {{"Project", Utf8(value)}};
        std::wstring text = value;
        base::ReplaceAll(text, L"\r\n", L"\n");
        EXPECT_TRUE(Same(Run(kOneProcedureScript, value, configurations, card),
                         Repeat(text + L'|', 7) + std::wstring(300, L'p') + L"C16"));
    }
}

// Values short enough for any line, so many of them that their procedure would be too large to compile.
TEST_F(LongValues, ArriveWholeHoweverManyShortOnesStandInOneProcedure) {
    std::string script = "Option Explicit\nSub main()\n    Dim text As String\n    Dim arrived As Object\n";
    for (int i = 0; i < 2000; ++i) script += "    text = text & [Text]\n";
    script +=
        R"(    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write Len(text) & "|" & Left(text, 28)
    arrived.Close
End Sub
)";
    const std::string value(28, 'v');
    RunTask("script", R"([{"path": "P.kvpprt"}])", {{"Text", value}}, json{{"task", {{"script", script}}}}.dump());
    EXPECT_EQ(Written(), L"56000|" + std::wstring(28, L'v'));
}

TEST_F(LongValues, FillEveryHeaderAndFooterTextOfAPrint) {
    for (const std::wstring& value : {std::wstring(12000, L'x'), Repeat(L"\u4E2D", 1000)}) {
        SCOPED_TRACE(testing::Message() << value.size() << " units: " << Utf8(value.substr(0, 20)));
        json variables{{"__printer_prname", "Usual"}, {"__printer_headertype", 2}, {"__printer_footertype", 2}};
        std::vector<std::wstring> texts;
        for (const char* place :
             {"headerleft", "headercenter", "headerright", "footerleft", "footercenter", "footerright"}) {
            texts.push_back(value + std::to_wstring(texts.size()));
            variables[std::string("__printer_") + place] = Utf8(texts.back());
        }
        RunTask("print", R"([{"path": "P.kvpprt"}])", variables, R"({"printers": ["Usual"]})");
        ExpectLog({});
        ASSERT_EQ(Journal().prints.size(), 1u);
        const sandbox::PrintEntry print = Journal().prints[0];
        ASSERT_EQ(print.header.size() + print.footer.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(Same(i < 3 ? print.header[i] : print.footer[i - 3], texts[i])) << i;
        }
    }
}

// A value long enough to be built in parts, and card values of more configurations than one procedure can hold.
TEST_F(LongValues, NeedNoNameThatTheScriptUses) {
    const std::wstring value = Repeat(L"\u4E2D", 8000);
    json configurations = {"Default"}, card{{"Default", {{"Project", Utf8(value)}}}};
    for (int i = 1; i <= 400; ++i) {
        configurations.push_back("C" + std::to_string(i));
        card[configurations.back()] = {{"Project", std::string(100, 'p') + configurations.back().get<std::string>()}};
    }
    EXPECT_TRUE(Same(Run(kNamingScript, value, configurations, card),
                     value + L"|the script's taken too|" + std::wstring(100, L'p') + L"C400|" + value));
}

TEST_F(LongValues, StayInTheCommentsThatHoldThem) {
    const std::wstring values[] = {
        L"a _", L"\" _", L"a\r\n' _", L"\u56F3\t_", std::wstring(1500, L'"') + L" _",
    };
    for (const std::wstring& value : values) {
        SCOPED_TRACE(Utf8(value.substr(0, 20)));
        std::wstring text = value;
        base::ReplaceAll(text, L"\r\n", L"\n");
        EXPECT_TRUE(Same(Run(kCommentScript, value, {"Default"}, {{"Default", {{"Project", ""}}}}),
                         text + L"||" + text + L"|" + text + L"|end"));
    }
}

// Values short enough for the statements that hold them, but more than one procedure can hold.
TEST_F(LongValues, FillTheCardsOfManyConfigurations) {
    json configurations = json::array(), card;
    for (int i = 1; i <= 400; ++i) {
        const std::string name = "C" + std::to_string(i);
        configurations.push_back(name);
        card[name] = {{"Project", std::string(100, 'p') + name}, {"Note", std::string(100, 'n')}};
    }
    RunTask("script", json::array({{{"path", "P.kvpprt"}, {"configurations", configurations}, {"card", card}}}).dump(),
            {{"UsedVariables", "Project,Note"}},
            json{{"task", {{"script", kCountingScript}}}, {"vault", {{"variables", {"Project", "Note"}}}}}.dump());
    EXPECT_EQ(Written(), L"401|" + std::wstring(100, L'p') + L"C400|" + std::wstring(100, L'n'));
}

}  // namespace
