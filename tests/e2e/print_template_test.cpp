#include "tests/e2e/template_test.h"

namespace {

using nlohmann::json;
using sandbox::Mishap;
using testing::DoubleEq;
using testing::ElementsAre;
using testing::IsEmpty;

class PrintTemplate : public TemplateTest {
protected:
    // The variables are given without the "__printer_" that they all begin with.
    void Print(std::string_view files, std::string_view variables, std::string_view selection = "") {
        json all = json::object();
        const json given = json::parse(variables);
        for (const auto& [name, value] : given.items()) all["__printer_" + name] = value;
        json more{{"printers", {"Usual", "Other", "A", "B", "C", "D", "E", "A0", "A1", "A2", "A3", "A4"}}};
        if (!selection.empty()) more["selection"] = json::parse(selection);
        RunTask("print", files, all, more.dump());
    }

    // "File: printer paper orientation" of each print.
    Texts Prints() const {
        Texts prints;
        for (const sandbox::PrintEntry& print : Journal().prints) {
            prints.push_back(Utf8(base::Format(L"%s: %s %d %d", play->vault.RelativePath(print.path), print.printer,
                                               print.paper, print.orientation)));
        }
        return prints;
    }
};

TEST_F(PrintTemplate, TakesPrinterPaperAndOrientationFromTheSheet) {
    const struct {
        const char* size;
        bool upright;
        const char* print;
    } cases[] = {
        {"A", false, "A 262 2"},        {"A", true, "A 262 1"},    {"B", false, "B 263 2"},
        {"C", false, "C 24 2"},         {"D", true, "D 25 1"},     {"E", false, "Usual 26 2"},
        {"A0", false, "A0 260 2"},      {"A1", false, "A1 261 2"}, {"A2", false, "A2 66 2"},
        {"A3", false, "A3 8 2"},        {"A4", false, "A4 9 2"},   {"A4", true, "A4 9 1"},
        {"Custom", false, "Other 9 2"},
    };
    json variables{
        {"prseltype", 2}, {"prname", "Usual"}, {"papsize_DEF", "Other"}, {"usedrwnfo", true}, {"defpapsize", 3}};
    json files;
    Texts prints;
    for (const auto& [size, upright, print] : cases) {
        const std::string path = std::to_string(files.size()) + ".kvpdrw";
        files.push_back(
            {{"path", path}, {"sheets", {{{"name", "First"}, {"size", size}, {"upright", upright}}, "Second"}}});
        prints.push_back(path + ": " + print);
        variables[std::string("papsize_") + size] = size;
    }
    variables["papsize_E"] = "";
    Print(files.dump(), variables.dump());

    ExpectLog({});
    EXPECT_EQ(Prints(), prints);
    EXPECT_THAT(Journal().prints.at(0).sheets, ElementsAre(L"First", L"Second"));
}

constexpr char kDocuments[] = R"([{"path": "P.kvpprt", "configurations": ["Default", "Long \"&\" Ж"]},
                                  {"path": "D.kvpdrw", "sheets": ["Small", {"name": "Big", "size": "A1"}]},
                                  {"path": "Plan.dxf"}])";
constexpr char kNamed[] = R"([{"path": "P.kvpprt", "configuration": "Long \"&\" Ж"},
                              {"path": "D.kvpdrw", "configuration": "BIG"}, {"path": "Plan.dxf", "configuration": "@"}])";

TEST_F(PrintTemplate, PrintsTheChosenConfigurationOrSheetWithNothingSetButAPrinter) {
    Print(kDocuments, R"({"prname": "Usual"})", kNamed);
    ExpectLog({});
    EXPECT_THAT(Prints(), ElementsAre("P.kvpprt: Usual 9 2", "D.kvpdrw: Usual 261 2", "Plan.dxf: Usual 9 2"));

    const sandbox::PrintEntry part = Journal().prints.at(0);
    EXPECT_EQ(part.label, L"Long \"&\" Ж");
    EXPECT_EQ(part.copies, 1);
    EXPECT_TRUE(part.fit_to_paper);
    EXPECT_THAT(part.margins, IsEmpty());
    EXPECT_THAT(part.header, IsEmpty());
    EXPECT_THAT(Journal().prints.at(1).sheets, ElementsAre(L"Big"));
}

TEST_F(PrintTemplate, AppliesTheTasksPaperScaleMarginsHeaderAndFooter) {
    json variables = json::parse(R"({
        "prseltype": 2, "prname": "Usual", "papsize_DEF": "Other", "papsize_A4": "A4", "copycount": 3,
        "usedrwnfo": false, "defpapsize": 11, "deforientation": 0, "scalefit": false, "scalevalue": 50,
        "margintype": 1, "margintop": 12.5, "marginbottom": 2.0, "marginleft": 3.0, "marginright": 4.0,
        "headertype": 2, "headerleft": "\"A\" & [B] {C}", "headercenter": "Two\r\nlines", "headerright": "図面",
        "footertype": 1, "footerleft": "l", "footercenter": "c", "footerright": "r"})");
    Print(kDocuments, variables.dump(), R"(["P.kvpprt", "D.kvpdrw"])");
    ExpectLog({});
    EXPECT_THAT(Prints(), ElementsAre("P.kvpprt: Other 77 1", "D.kvpdrw: A4 77 1"));
    for (const sandbox::PrintEntry& print : Journal().prints) {
        EXPECT_EQ(print.copies, 3);
        EXPECT_FALSE(print.fit_to_paper);
        EXPECT_EQ(print.percent, 50);
        EXPECT_THAT(print.margins, ElementsAre(DoubleEq(0.0125), DoubleEq(0.002), DoubleEq(0.003), DoubleEq(0.004)));
        EXPECT_THAT(print.header, ElementsAre(L"\"A\" & [B] {C}", L"Two\nlines", L"図面"));
        EXPECT_THAT(print.footer, IsEmpty());
    }

    variables.update({{"prseltype", 0}, {"margintype", 0}, {"headertype", 0}, {"footertype", 2}});
    Print(kDocuments, variables.dump(), R"(["D.kvpdrw"])");
    EXPECT_THAT(Prints(), ElementsAre("D.kvpdrw: Usual 77 1"));
    const sandbox::PrintEntry print = Journal().prints.at(0);
    EXPECT_THAT(print.margins, IsEmpty());
    EXPECT_THAT(print.header, IsEmpty());
    EXPECT_THAT(print.footer, ElementsAre(L"l", L"c", L"r"));
}

// What the pages and the launch cannot take reaches the macro as they read it: their default.
TEST_F(PrintTemplate, ReadsEachStoredValueAsThePagesDo) {
    const struct {
        const char* variables;
        bool fit;
        double percent;
        long orientation;
        long copies;
        std::vector<double> margins;
    } cases[] = {
        {R"({"scalefit": "yes", "scalevalue": 40})", true, 40, 2, 1, {}},
        {R"({"scalefit": "False", "scalevalue": 40})", false, 40, 2, 1, {}},
        {R"({"scalefit": false, "scalevalue": 1500})", false, 100, 2, 1, {}},
        {R"({"scalefit": false, "scalevalue": 0})", false, 100, 2, 1, {}},
        {R"({"deforientation": 7, "copycount": "two"})", true, 100, 2, 1, {}},
        {R"({"deforientation": "0", "copycount": "2"})", true, 100, 1, 2, {}},
        {R"({"margintype": "some", "margintop": -5, "marginbottom": "wide", "marginleft": 3, "marginright": 4})",
         true,
         100,
         2,
         1,
         {0, 0, 0.003, 0.004}},
    };
    for (const auto& [given, fit, percent, orientation, copies, margins] : cases) {
        SCOPED_TRACE(given);
        json variables = json::parse(given);
        variables.update({{"prseltype", 3}, {"prname", "Usual"}, {"papsize_A4", "A4"}});
        Print(R"([{"path": "P.kvpprt"}])", variables.dump());
        ExpectLog({});
        EXPECT_THAT(Prints(), ElementsAre("P.kvpprt: Usual 9 " + std::to_string(orientation)));
        const sandbox::PrintEntry print = Journal().prints.at(0);
        EXPECT_EQ(print.fit_to_paper, fit);
        EXPECT_EQ(print.percent, percent);
        EXPECT_EQ(print.copies, copies);
        EXPECT_THAT(print.margins, testing::Pointwise(DoubleEq(), margins));
    }
}

TEST_F(PrintTemplate, LogsAMissingOrUnknownPrinter) {
    Print(kDocuments, R"({"prseltype": 2, "papsize_A3": "A3"})", kNamed);
    ExpectLog({"Could not print document 'P.kvpprt' and configuration 'Long \"&\" ?'. No printer was selected.",
               "Could not print document 'D.kvpdrw' and sheet 'BIG'. No printer was selected.",
               "Could not print document 'Plan.dxf'. No printer was selected."});
    EXPECT_THAT(Prints(), IsEmpty());

    Print(kDocuments, R"({"prseltype": 2, "papsize_DEF": "Gone", "papsize_A4": "Usual"})",
          R"(["P.kvpprt", "D.kvpdrw"])");
    ExpectLog({"The printer 'Gone' for the Document  'P.kvpprt' is not a valid printer."});
    EXPECT_THAT(Prints(), ElementsAre("D.kvpdrw: Usual 9 2"));
}

// The Printer page keeps a printer for each paper size whichever way the printers go, and the launch writes the
// printer that the user chose. A model has no paper size: it goes to the row "Default" only by paper size.
TEST_F(PrintTemplate, PrintsAModelOnTheDefaultRowsPrinterOnlyWhenPrintersGoByPaperSize) {
    options.with_setup = options.with_launch = true;
    const struct {
        int selection;
        Texts prints;
    } cases[] = {
        {0, {"P.kvpprt: Usual 9 2", "A.kvpasm: Usual 9 2", "D.kvpdrw: Usual 9 2"}},
        {1, {"P.kvpprt: Usual 9 2", "A.kvpasm: Usual 9 2", "D.kvpdrw: Usual 9 2"}},
        {2, {"P.kvpprt: Other 9 2", "A.kvpasm: Other 9 2", "D.kvpdrw: A4 9 2"}},
    };
    for (const auto& [selection, prints] : cases) {
        Print(R"([{"path": "P.kvpprt"}, {"path": "A.kvpasm"}, {"path": "D.kvpdrw"}])", json{{"prseltype", selection},
                                                                                            {"prname", "Usual"},
                                                                                            {"papsize_DEF", "Other"},
                                                                                            {"papsize_A4", "A4"},
                                                                                            {"usedrwnfo", false},
                                                                                            {"deforientation", 1}}
                                                                                           .dump());
        ExpectLog({});
        EXPECT_EQ(Prints(), prints) << selection;
    }
}

TEST_F(PrintTemplate, LogsEachBadFileAndPrintsTheNext) {
    behaviour.faults = {{L"print", 1}, {L"UseOwnPageLayout", 2, Mishap::Fail, DISP_E_TYPEMISMATCH}};
    Print(
        R"([{"path": "Notes.txt"}, {"path": "Bad.kvpprt", "damaged": true}, {"path": "P.kvpprt"}, {"path": "D.kvpdrw"},
              {"path": "Jam.kvpprt"}, {"path": "Odd.kvpprt"}, {"path": "Good.kvpasm"}])",
        R"({"prname": "Usual"})",
        R"(["Notes.txt", "Bad.kvpprt", {"path": "P.kvpprt", "configuration": "Gone"},
              {"path": "D.kvpdrw", "configuration": "Gone"}, "Jam.kvpprt", "Odd.kvpprt", "Good.kvpasm"])");
    ExpectLog(
        {"The file extension 'txt' is not supported.",
         "Method call IKorvappApplication::OpenDocument for document 'Bad.kvpprt' failed. Error code 12 returned.",
         "Document 'P.kvpprt' didn't contain any configurations named 'Gone'.",
         "Document 'D.kvpdrw' didn't contain any sheets named 'Gone'.",
         "Could not print file 'Jam.kvpprt'. The following errors occured: ", "The printer does not answer.",
         "Nothing was printed.", "Error while printing file 'Odd.kvpprt': ",
         "An unexpected error occurred while executing the generated script. Script syntax error?", "Error number: 13",
         "Error description: 'Type mismatch'"});
    EXPECT_THAT(Prints(), ElementsAre("Good.kvpasm: Usual 9 2"));
}

}  // namespace
