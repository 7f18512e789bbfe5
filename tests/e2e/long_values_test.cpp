// Values of any length, in any number of places of a macro, arrive in the application as they were given.
#include "platform/base/file.h"
#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;

std::wstring Repeat(std::wstring_view text, int times) {
    std::wstring result;
    while (times-- > 0) result += text;
    return result;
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

// Every configuration's values, many of them, in a procedure of the script's.
constexpr char kCountingScript[] = R"(Option Explicit
Function Values() As Object
    Dim varDictionary As Object
    Set varDictionary = CreateObject("Scripting.Dictionary")
    <VarReplacerScript>
    Set Values = varDictionary
End Function
Sub main()
    Dim arrived As Object
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write Values().Count & "|" & Values()("C400")("Project") & "|" & Values()("C1")("Note")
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
        Repeat(L"\u4E2D", 400),  Repeat(L"\u4E2D", 1400),
        Repeat(L"Latin ", 4000), Repeat(L"a\"\r\n\t\x01\u56F3 _\r'", 3000),
        Repeat(L"\u4E2D", 8000),  // More than one procedure can hold.
    };
    for (const std::wstring& value : values) {
        SCOPED_TRACE(testing::Message() << value.size() << " units: " << Utf8(value.substr(0, 20)));
        std::wstring text = value;
        base::ReplaceAll(text, L"\r\n", L"\n");
        base::ReplaceAll(text, L"\r", L"\n");
        EXPECT_EQ(Arrived(value), Repeat(text + L'|', 3) + text);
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
