// Each value of a file or of the task stays in the place where the script has its marker, as the language reads the
// script: in its literal, its comment or its constant, or in code as one expression.
#include "platform/base/file.h"
#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;
using testing::HasSubstr;

// MARK stands for the marker under test. Each line that the value could turn into code, or a comment's end that it
// could move, would change `hit`; each place where it arrives is written out.
constexpr char kEveryPlace[] = R"(Option Explicit
Private Const Constant As String = "MARK"
Rem MARK
Function Pick(ByVal a As String, Optional ByVal b As String = "MARK") As String
    Pick = a & "|" & b
End Function
Sub main()
    Dim hit As Long
    Dim inCode As String
    Dim arrived As Object
    RemMARK
    ' MARK _
        hit = 7
    ' from MARK_
    hit = hit + 100
    inCode = MARK: Rem MARK
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write "MARK" & "|" & inCode & "|" & Pick(MARK) & "|" & Constant & "|" & hit
    arrived.Close
End Sub
)";

std::string WithMarker(std::string script, const std::string& marker) {
    for (size_t at; (at = script.find("MARK")) != script.npos;) script.replace(at, 4, marker);
    return script;
}

// Values that a place outside quotes would take for code, or that would end a comment elsewhere than the script does.
const Texts kValues = {
    "Z: hit = hit + 1: Rem ",  // Behind Rem, a label and a statement.
    "1: hit = hit + 1 '",      // Behind Rem, a name and a statement.
    "x ",                      // Before an underscore, a continued comment.
    "Br\xC3\xBC"
    "cke \xE2\x80\x93 \xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D",  // What the code page holds.
    "",
};

class ValuePlaces : public TemplateTest {
protected:
    // What the macro wrote, or why it did not.
    std::string Arrived(const std::string& marker, const json& file, const json& variables, const json& more) {
        json all{{"OutputPath", "<Revision><WorkflowState>"}};
        all.update(variables);
        json scenario = more;
        scenario["task"]["script"] = WithMarker(kEveryPlace, marker);
        RunTask("script", json::array({file}).dump(), all, scenario.dump());
        if (report.at("status") != 7) return "status " + std::to_string(report.at("status").get<int>());
        const std::string bytes = base::ReadBytes(*temp / L"vault\\arrived.txt").value_or("");
        if (!bytes.starts_with("\xFF\xFE")) return "nothing written";
        return Utf8(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2));
    }
};

std::string FiveTimes(const std::string& value) {
    return value + "|" + value + "|" + value + "|" + value + "|" + value + "|100";
}

TEST_F(ValuePlaces, HoldEachValueOfTheTaskAndOfTheFileWhereTheScriptHasIt) {
    const auto part = [](const std::string& value) {
        return json{
            {"path", "P.kvpprt"}, {"configurations", {"Default", value}}, {"revision", value}, {"state", value}};
    };
    const auto chosen = [](const std::string& value) {
        return json{{"selection", {{{"path", "P.kvpprt"}, {"configuration", value}}}}};
    };
    const struct {
        const char* marker;
        std::function<json(const std::string&)> file;
        std::function<json(const std::string&)> variables;
        std::function<json(const std::string&)> more;
    } slots[] = {
        {"<SelCfgOrSheet>", part, [](auto&) { return json::object(); }, chosen},
        {"<SelCfgOrSheet>",
         [](const std::string& value) {
             return json{{"path", "D.kvpdrw"}, {"sheets", {"Sheet1", value}}};
         },
         [](auto&) { return json::object(); },
         [](const std::string& value) {
             return json{{"selection", {{{"path", "D.kvpdrw"}, {"configuration", value}}}}};
         }},
        {"<Revision>", part, [](auto&) { return json::object(); }, [](auto&) { return json::object(); }},
        {"<WorkflowState>", part, [](auto&) { return json::object(); }, [](auto&) { return json::object(); }},
        {"[Text]", part,
         [](const std::string& value) {
             return json{{"Text", value}};
         },
         [](auto&) { return json::object(); }},
        {"{Note}", part, [](auto&) { return json::object(); },
         [](const std::string& value) {
             return json{{"task", {{"card", {{"Note", value}}}}}};
         }},
    };
    for (const auto& slot : slots) {
        for (const std::string& value : kValues) {
            if (value.empty() && std::string(slot.marker) == "<SelCfgOrSheet>") continue;  // No configuration chosen.
            SCOPED_TRACE(std::string(slot.marker) + " holding \"" + value + "\"");
            EXPECT_EQ(Arrived(slot.marker, slot.file(value), slot.variables(value), slot.more(value)),
                      FiveTimes(value));
        }
    }
}

// A path begins with a drive, which behind Rem would be a label.
TEST_F(ValuePlaces, HoldThePathsOfTheFile) {
    const std::string name = "a'b \xE2\x80\x93 \xE2\x82\xAC";
    for (const auto& [marker, ending] :
         {std::pair{"<Filepath>", "\\vault\\" + name + "\\" + name + ".kvpprt"}, {"<Path>", "\\vault\\" + name}}) {
        SCOPED_TRACE(marker);
        const std::string arrived =
            Arrived(marker, {{"path", name + "\\" + name + ".kvpprt"}}, json::object(), json::object());
        const std::string path = arrived.substr(0, arrived.find('|'));
        EXPECT_THAT(path, testing::EndsWith(ending));
        EXPECT_EQ(arrived, FiveTimes(path));
    }
}

// A constant takes no call, so what no literal can hold fails the task, before any application is started, with the
// marker and its line.
TEST_F(ValuePlaces, RefuseAValueThatNoConstantCanHoldBeforeTheApplicationStarts) {
    const std::string chinese =
        "Br\xC3\xBC"
        "cke-\xE4\xB8\xAD";
    const struct {
        const char* marker;
        json file;
        json variables;
        json more = json::object();
    } cases[] = {
        {"[Text]", {{"path", "P.kvpprt"}}, {{"Text", chinese}}},
        {"[Text]",
         {{"path", "P.kvpprt"}},
         {{"Text",
           "a\x01"
           "b"}}},
        {"<Filepath>", {{"path", chinese + ".kvpprt"}}, json::object()},
        {"[Text]", {{"path", chinese + ".kvpprt"}}, {{"Text", "<Filepath>"}}},
        {"[OutputPath]", {{"path", chinese + ".kvpprt"}}, {{"OutputPath", "<Filepath>"}}},
        {"{Note}", {{"path", "P.kvpprt"}}, json::object(), {{"task", {{"card", {{"Note", chinese}}}}}}},
    };
    for (const auto& [marker, file, variables, more] : cases) {
        SCOPED_TRACE(marker);
        EXPECT_EQ(Arrived(marker, file, variables, more), "status 9");
        EXPECT_THAT(report.at("text").get<std::string>(), HasSubstr(std::string("The value of ") + marker +
                                                                    " in line 2 of the script can't stand in the "
                                                                    "constant there"));
        EXPECT_EQ(report.at("application").at("starts"), 0);
    }
}

// A brace or a bracket that a later line closes marks nothing: what stands between them stays as it is.
TEST_F(ValuePlaces, LeaveBracketsThatCloseInALaterLineAsTheyAre) {
    constexpr char kScript[] = R"(Option Explicit
' {see the manual
' for the braces}
Sub main()
    Dim json As String
    Dim arrived As Object
    json = "{"
    json = json & """a"": [1, 2" & vbLf
    json = json & "], ""b"": [Text]}"
    Set arrived = CreateObject("Scripting.FileSystemObject").CreateTextFile("<VaultPath>\arrived.txt", True, True)
    arrived.Write json
    arrived.Close
End Sub
)";
    RunTask("script", R"([{"path": "P.kvpprt"}])", {{"Text", 7}}, json{{"task", {{"script", kScript}}}}.dump());
    ExpectLog({});
    const std::string bytes = base::ReadBytes(*temp / L"vault\\arrived.txt").value_or("");
    ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2),
              L"{\"a\": [1, 2\n], \"b\": 7}");
}

// A printer's name is the printer's, whatever it looks like.
TEST_F(ValuePlaces, NameThePrinterAsTheTaskDoes) {
    const json cases[] = {
        {{"__printer_prname", "<Filepath>"}},
        {{"__printer_prseltype", 2}, {"__printer_papsize_DEF", "<Filepath>"}, {"__printer_prname", "Usual"}},
    };
    for (const json& variables : cases) {
        SCOPED_TRACE(variables.dump());
        RunTask("print", R"([{"path": "P.kvpprt"}])", variables, R"({"printers": ["<Filepath>", "Usual"]})");
        ExpectLog({});
        ASSERT_EQ(Journal().prints.size(), 1u);
        EXPECT_EQ(Journal().prints[0].printer, L"<Filepath>");
    }
}

// A value glued to a word of the script would make another word of both: such a macro is not run, whether the value
// is known before the first file or only with its file.
TEST_F(ValuePlaces, RefuseAMacroInWhichAValueWouldChangeTheCode) {
    const struct {
        const char* marker;
        json selection;
    } cases[] = {
        {"<Version>", {{"path", "P.kvpprt"}, {"version", 1}}},
        {"<SelCfgOrSheet>", {{"path", "P.kvpprt"}, {"configuration", "1"}}},
    };
    for (const auto& [marker, selection] : cases) {
        SCOPED_TRACE(marker);
        const std::string script =
            std::string("Sub main()\n    Dim version1 As Long\n    version1 = version") + marker + "\nEnd Sub\n";
        RunTask("script", R"([{"path": "P.kvpprt", "version": 1, "configurations": ["Default", "1"]}])", json::object(),
                json{{"task", {{"script", script}}}, {"selection", {selection}}}.dump());
        EXPECT_EQ(report.at("status"), 9);
        EXPECT_THAT(report.at("text").get<std::string>(),
                    HasSubstr(std::string("The value of ") + marker +
                              " in line 3 of the script would change the macro's code"));
        EXPECT_EQ(report.at("application").at("macros"), 0);
    }
}

}  // namespace
