// One table of texts, in every place where a text from outside reaches the templates.
#include "platform/base/path.h"
#include "sandbox/host/report.h"
#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

// Repeats whole UTF-8 sequences, so 60 times "図" is 60 characters in 180 bytes; a count of zero or
// less gives an empty text.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
}

// Holds nothing that Windows forbids in a name, as its quotation mark is the full-width one, so it
// has to come through unchanged.
const std::string kNonLatin = "Проект 図面 ＂😀";

// The order counts: Convert puts the source of entry i into folder i, and ExpectEachInItsFolder
// looks for save i there.
const Texts kHostileTexts = {
    "\": Err.Raise 5 '",
    "a\nErr.Raise 5\n' _",
    "a\" & Chr(65) & \"b & c",
    "[OutputPath] ]a[",
    "{Note} }a{",
    "<Filename><Configuration><Extension>%Project%",
    "..",
    ".",
    "..\\..\\Up",
    "a/../../../Up",
    ".*.\\.\t.\\.. \\Up",
    "C:\\Up",
    "\\\\server\\share",
    "?",
    "NUL",
    "con.1",
    kNonLatin,
    Repeat("図", 60),
};

// Close to what one statement can spell.
const std::string kVeryLong = Repeat("図", 1100);

// As much of a text as Windows allows in a file's name.
std::string AsFileStem(std::string text) {
    // Bytes are taken as unsigned, or those of "図" would count as below a space and be erased.
    // "C:\Up" becomes "CUp", and "?" leaves an empty stem.
    std::erase_if(text, [](unsigned char unit) { return unit < ' ' || std::strchr("<>:\"/\\|?*", unit); });
    // Windows reserves these device names even before an extension, so no source could be stored
    // under them.
    return text == "NUL" || text == "con.1" ? "x" + text : text;
}

class HostileText : public TemplateTest {
protected:
    // `file` describes the source that carries a text.
    void Convert(const Texts& texts, const std::function<json(const std::string&)>& file, const std::string& pattern,
                 const std::string& second_pattern = "") {
        // Starts as null, whose size is 0; the first push_back makes it an array.
        json files;
        for (const std::string& text : texts) {
            json entry{{"path", "P.kvpprt"}};
            entry.update(file(text));
            // The number keeps sources of one name apart, as in 0\P.kvpprt and 1\P.kvpprt. It is
            // read before push_back, so it equals the text's index.
            entry["path"] = std::to_string(files.size()) + "\\" + entry["path"].get<std::string>();
            files.push_back(entry);
        }
        RunTask("convert", files.dump(),
                {{"FileFormat", "Adobe PDF (*.pdf)"},
                 {"OutputPath", "<Path>\\Out\\" + pattern},
                 {"OutputPath2", second_pattern},
                 {"UsedVariables", "Project"}},
                R"({"vault": {"variables": ["Project"]}})");
    }

    // Every source has its output checked in, in the folder that the pattern names.
    void ExpectEachInItsFolder() const {
        ExpectLog({});
        const std::vector<sandbox::SaveEntry> saves = Journal().saves;
        // Has to be fatal, since the loop uses the index of a save to pick its text.
        ASSERT_EQ(saves.size(), kHostileTexts.size());
        for (size_t i = 0; i < saves.size(); ++i) {
            SCOPED_TRACE(kHostileTexts[i]);
            // Checked in canonical form: a raw 8\Out\..\..\Up would pass the prefix check although
            // it leads to Up.
            const std::string path = Utf8(play->vault.RelativePath(base::CanonicalPath(saves[i].path)));
            EXPECT_THAT(path, StartsWith(std::to_string(i) + "\\Out\\"));
            EXPECT_EQ(FileEntry(path)["checkedOut"], false) << path;
            // The other texts may be altered to fit a path; this one must name a folder exactly as
            // given.
            if (kHostileTexts[i] == kNonLatin) {
                EXPECT_THAT(path, HasSubstr("\\" + kNonLatin + "\\"));
            }
        }
    }
};

TEST_F(HostileText, AsAFileName) {
    Convert(
        kHostileTexts,
        [](const std::string& text) {
            return json{{"path", AsFileStem(text) + ".kvpprt"}};
        },
        "<Filename>\\<Filename>");
    ExpectEachInItsFolder();
}

TEST_F(HostileText, AsAConfiguration) {
    Convert(
        kHostileTexts,
        [](const std::string& text) {
            return json{{"configurations", {text}}};
        },
        "<Configuration>\\<Configuration>");
    ExpectEachInItsFolder();
}

TEST_F(HostileText, AsASheet) {
    Convert(
        kHostileTexts,
        [](const std::string& text) {
            // Replaces the default part by a drawing, whose sheet name then fills <Configuration>.
            return json{{"path", "D.kvpdrw"}, {"sheets", {text}}};
        },
        "<Configuration>\\<Configuration>");
    ExpectEachInItsFolder();
}

json WithProject(const std::string& text) {
    return {{"card", {{"Default", {{"Project", text}}}}}};
}

TEST_F(HostileText, AsACardValue) {
    Convert(kHostileTexts, WithProject, "%Project%\\%Project%");
    ExpectEachInItsFolder();
}

json WithRevisionAndState(const std::string& text) {
    return {{"revision", text}, {"state", text}};
}

// The second folder joins both values, so "." and "." together spell "..", which neither does
// alone.
TEST_F(HostileText, AsARevisionAndAWorkflowState) {
    Convert(kHostileTexts, WithRevisionAndState, "<Revision>\\<WorkflowState><Revision>\\P");
    ExpectEachInItsFolder();
}

// The second pattern has no <Path> before the value, so the value itself begins the path. In the
// last case three empty values leave only backslashes before Up\P, and the output must still land
// below the vault's root.
TEST_F(HostileText, AtTheStartOfAPatternItNamesNoDriveOrShare) {
    const auto file = [](const std::string& text) {
        json entry = WithRevisionAndState(text);
        // A name that is all extension makes <Filename> empty as well.
        entry["path"] = ".kvpprt";
        return entry;
    };
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C:\\Up", "<Revision>\\P", "C\\Up\\P.pdf"},
        {"\\\\server\\1.0", "<WorkflowState>", "server\\1.0.pdf"},
        {"", "<Revision>\\<WorkflowState>\\<Filename>\\Up\\P", "Up\\P.pdf"},
    };
    for (const auto& [text, pattern, output] : cases) {
        Convert({text}, file, "P", pattern);
        ExpectLog({});
        EXPECT_THAT(NewFiles(), testing::ElementsAre("0\\Out\\P.pdf", output));
    }
}

// A single name of 30000 characters is far beyond the 255 that Windows file systems take. The
// second source shows that the run goes on after the failure.
TEST_F(HostileText, TooLongForAPathItIsLoggedAndTheNextFileConverted) {
    Convert({std::string(30000, 'x'), "Short"}, WithProject, "%Project%");
    EXPECT_EQ(report["status"], 9);
    EXPECT_THAT(LogLines(), testing::ElementsAre(HasSubstr("SaveAs for document '0\\P.kvpprt' failed."),
                                                 testing::EndsWith("xxx.pdf' was not saved."), "\t0x80070002",
                                                 "\tAn unknown error occurred."));
    EXPECT_THAT(NewFiles(), testing::ElementsAre("1\\Out\\Short.pdf", StartsWith("Logs\\")));
}

// Unlike a path, a header may lose or replace nothing, so the printed texts are compared whole.
TEST_F(HostileText, AsATaskVariable) {
    const auto print_with_header = [&](const Texts& header) {
        RunTask("print", R"([{"path": "P.kvpprt"}])",
                {{"__printer_prname", "Usual"},
                 {"__printer_headertype", 2},
                 {"__printer_headerleft", header.at(0)},
                 {"__printer_headercenter", header.at(1)},
                 {"__printer_headerright", header.at(2)}},
                R"({"printers": ["Usual"]})");
        ExpectLog({});
        Texts printed;
        const sandbox::PrintEntry print = Journal().prints.at(0);
        for (const std::wstring& text : print.header) printed.push_back(Utf8(text));
        EXPECT_EQ(printed, header);
    };
    std::string all;
    for (const std::string& text : kHostileTexts) all += text;
    print_with_header({all, kHostileTexts[0], kHostileTexts[1]});
    // The empty centre between two long texts must stay in its own place.
    print_with_header({kVeryLong, "", kVeryLong});
}

TEST_F(HostileText, AScriptThatDoesNotCompileIsShownWithItsLineAndReason) {
    RunTask("script", R"([{"path": "P.kvpprt"}])", json::object(),
            R"({"task": {"script": "Option Explicit\nSub main()\nlost = 1\nEnd Sub"}})");
    EXPECT_EQ(report["status"], 9);
    EXPECT_THAT(Utf8(sandbox::Summary(*play)), HasSubstr("\nMacro: Line 5: Variable not defined: lost\n"));
}

}  // namespace
