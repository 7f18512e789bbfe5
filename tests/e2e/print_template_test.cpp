/*
 * Runs the Print task on documents, stored variables and a selection that are all given as JSON,
 * and checks which sheet or configuration went to which printer, on what paper and which way
 * round. A test sets options and behaviour first, then calls Print, which passes everything on to
 * RunTask; the results are then read from the journal, from report and through ExpectLog. Options
 * and faults belong to the fixture, so they carry over from one run to the next within a test
 * unless they are set again. The small readers of report turn its prints and its selection list
 * into short texts that can be compared whole.
 */
#include <regex>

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
        // An explicit object, so that a task without variables gets {} and not null.
        json all = json::object();
        // Kept in a variable because items() only refers to the object it is called on, and a
        // temporary could be gone before the loop's body runs.
        const json given = json::parse(variables);
        for (const auto& [name, value] : given.items()) all["__printer_" + name] = value;
        // Most printers bear the name of a paper size, so an expected text such as "A3 8 2" shows
        // at once which size's variable was followed. "Gone" must stay out of this list: tests use
        // it as the printer that does not exist.
        json more{{"printers", {"Usual", "Other", "A", "B", "C", "D", "E", "A0", "A1", "A2", "A3", "A4"}}};
        // Without a selection the key is left out altogether, and the tests that do so expect
        // every file to be printed whole.
        if (!selection.empty()) more["selection"] = json::parse(selection);
        RunTask("print", files, all, more.dump());
    }

    // "File: printer paper orientation" of each print.
    Texts Prints() const {
        Texts prints;
        // One entry for each print in the order in which they went out, so a drawing printed sheet
        // by sheet gives its path several times.
        for (const sandbox::PrintEntry& print : Journal().prints) {
            prints.push_back(Utf8(base::Format(L"%s: %s %d %d", play->vault.RelativePath(print.path), print.printer,
                                               print.paper, print.orientation)));
        }
        return prints;
    }
};

// The configuration's name has quotes, an ampersand and a letter outside Latin, to try each step
// that must escape or encode it. "Small" has no size and is expected to count as A4, paper 9;
// "Big" goes on paper 261.
constexpr char kDocuments[] = R"([{"path": "P.kvpprt", "configurations": ["Default", "Long \"&\" Ж"]},
                                  {"path": "D.kvpdrw", "sheets": ["Small", {"name": "Big", "size": "A1"}]},
                                  {"path": "Plan.dxf"}])";
// "BIG" differs in case from the sheet's own "Big" and must still find it. Plan.dxf is chosen with
// "@", and the log and the report call what is printed of it "Sheet1".
constexpr char kNamed[] = R"([{"path": "P.kvpprt", "configuration": "Long \"&\" Ж"},
                              {"path": "D.kvpdrw", "configuration": "BIG"}, {"path": "Plan.dxf", "configuration": "@"}])";

TEST_F(PrintTemplate, TakesPrinterPaperAndOrientationFromTheSheet) {
    // The last field is "printer paper orientation", where 1 is upright and 2 is not. Two rows do
    // not get a printer of their own size: E, whose variable is emptied below, falls back to
    // prname, and Custom goes to papsize_DEF.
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
        // A null json has size 0 and the first push_back makes it an array, so the paths count
        // from "0.kvpdrw". Numbered paths keep the sizes that occur twice, such as A, apart.
        const std::string path = std::to_string(files.size()) + ".kvpdrw";
        files.push_back(
            {{"path", path}, {"sheets", {{{"name", "First"}, {"size", size}, {"upright", upright}}, "Second"}}});
        // Two prints are expected of each drawing: "First" as its row says, and "Second", which
        // has no size and therefore goes to the printer A4 on paper 9. The row for B, third in the
        // table, gives "2.kvpdrw: B 263 2" and "2.kvpdrw: A4 9 2".
        prints.insert(prints.end(), {path + ": " + print, path + ": A4 9 2"});
        // Custom gets a variable too, but no printer has that name: if it were followed, the log
        // would not be empty.
        variables[std::string("papsize_") + size] = size;
    }
    // Has to come after the loop, which has just set this variable to "E". An empty printer counts
    // as none chosen for that size.
    variables["papsize_E"] = "";
    Print(files.dump(), variables.dump());

    ExpectLog({});
    EXPECT_EQ(Prints(), prints);
    EXPECT_THAT(Journal().prints.at(0).sheets, ElementsAre(L"First"));
}

// "Sheets: printer paper orientation" of each print, as the report gives it; a model's configuration for its sheets.
Texts ReportedPrints(const json& report) {
    Texts prints;
    for (const json& print : report.at("prints")) {
        std::string sheets;
        // The sheets of one print are joined by spaces, so "Small Big Huge: Usual 8 2" is a single
        // print of three sheets, while three prints give three texts.
        for (const json& sheet : print.at("sheets")) sheets += (sheets.empty() ? "" : " ") + sheet.get<std::string>();
        // A model has no sheets in the report; its label holds the configuration.
        if (sheets.empty()) sheets = print.at("label");
        prints.push_back(sheets + ": " + print.at("printer").get<std::string>() + " " +
                         std::to_string(print.at("paper").get<int>()) + " " +
                         std::to_string(print.at("orientation").get<int>()));
    }
    return prints;
}

// A whole drawing whose sheets decide goes sheet by sheet, each on the printer and paper of its own size, and a sheet
// that can't be printed is named and does not hold up the others.
TEST_F(PrintTemplate, PrintsEachSheetOfAWholeDrawingOnThePrinterAndPaperOfItsSize) {
    constexpr char kDrawing[] = R"([{"path": "D.kvpdrw", "sheets": [{"name": "Small", "size": "A4"},
        {"name": "Big", "size": "A1", "upright": true}, {"name": "Huge", "size": "A0"}]}])";
    const json by_paper{{"prseltype", 2}, {"papsize_A4", "A4"}, {"papsize_A1", "A1"}, {"papsize_A0", "A0"}};
    // In turn: a printer for each size; one printer, with the paper still taken from each sheet;
    // the sheet's data not used, so that all sheets go as one print on the task's own paper; one
    // size without a printer and one with an unknown printer; and a print that fails. A
    // failing_print of 0 stands for no fault, and 2 hits "Big", the second sheet.
    const struct {
        json variables;
        int failing_print;
        Texts prints;
        Texts log;
    } cases[] = {
        {by_paper, 0, {"Small: A4 9 2", "Big: A1 261 1", "Huge: A0 260 2"}, {}},
        {{{"prseltype", 0}, {"prname", "Usual"}}, 0, {"Small: Usual 9 2", "Big: Usual 261 1", "Huge: Usual 260 2"}, {}},
        {{{"prname", "Usual"}, {"usedrwnfo", false}, {"defpapsize", 9}}, 0, {"Small Big Huge: Usual 8 2"}, {}},
        {{{"prseltype", 2}, {"papsize_A4", "A4"}, {"papsize_A0", "Gone"}},
         0,
         {"Small: A4 9 2"},
         {"Could not print document 'D.kvpdrw' and sheet 'Big'. No printer was selected.",
          "The printer 'Gone' for the Document  'D.kvpdrw' and sheet 'Huge' is not a valid printer."}},
        {by_paper,
         2,
         {"Small: A4 9 2", "Huge: A0 260 2"},
         {"Could not print file 'D.kvpdrw' and sheet 'Big'. The following errors occured: ",
          "The printer does not answer.", "Nothing was printed."}},
    };
    for (const auto& [variables, failing_print, prints, log] : cases) {
        // The faults of the row before would otherwise still be there for this run.
        behaviour.faults.clear();
        if (failing_print) behaviour.faults = {{L"print", failing_print}};
        Print(kDrawing, variables.dump());
        ExpectLog(log);
        EXPECT_EQ(ReportedPrints(report), prints) << variables;
    }
}

// What the user chose in the vault is what is printed, whether the launch shows its dialog or not.
TEST_F(PrintTemplate, PrintsTheSheetOrConfigurationChosenInTheVault) {
    options.with_launch = true;
    for (const bool shown : {true, false}) {
        Print(kDocuments, json{{"prname", "Usual"}, {"showprintdlg", shown}}.dump(), kNamed);
        ExpectLog({});
        // The model comes out with orientation 1 here, while the same selection in the test that
        // sets nothing but a printer, and asks for no launch, expects 2.
        EXPECT_THAT(ReportedPrints(report),
                    ElementsAre("Long \"&\" Ж: Usual 9 1", "Big: Usual 261 2", "Sheet1: Usual 9 2"))
            << shown;
        // The list keeps the sheet's name as it was chosen, "BIG", though the print itself is
        // reported under the drawing's own spelling, "Big".
        const std::string list = report["variables"]["__selection_list"];
        EXPECT_THAT(list, testing::HasSubstr("<conf>BIG</conf>"));
    }
}

// A file chosen in the vault with a sheet or configuration, and reached whole as a drawing, a reference or in a folder,
// has one entry: the one chosen, printed once. A drawing chosen whole as well prints whole, each sheet once.
TEST_F(PrintTemplate, PrintsAFileChosenWithASheetAndReachedWholeOnce) {
    constexpr char kFiles[] = R"([{"path": "P.kvpprt", "configurations": ["Default", "Long"]},
        {"path": "F\\D.kvpdrw", "sheets": ["Small", "Big"], "references": ["P.kvpprt"]},
        {"path": "A.kvpasm", "references": ["P.kvpprt"]}])";
    // The auto_selection goes with the way in which a file is reached a second time: 1 where the
    // model P.kvpprt is chosen beside its drawing, 2 where A.kvpasm brings in its reference, and 0
    // where the folder F or the drawing itself is chosen. In the last row two sheets of one
    // drawing are two entries, and with P.kvpprt that makes 3.
    const struct {
        const char* selection;
        int auto_selection;
        Texts prints;
        int entries;  // Of the list that the details show.
    } cases[] = {
        {R"(["P.kvpprt", {"path": "F\\D.kvpdrw", "configuration": "Big"}])",
         1,
         {"P.kvpprt: Default", "F\\D.kvpdrw: Big"},
         2},
        {R"([{"path": "F\\D.kvpdrw", "configuration": "Big"}, "P.kvpprt"])",
         1,
         {"F\\D.kvpdrw: Big", "P.kvpprt: Default"},
         2},
        {R"([{"path": "F\\D.kvpdrw", "configuration": "big"}, "F"])", 0, {"F\\D.kvpdrw: Big"}, 1},
        {R"([{"path": "P.kvpprt", "configuration": "Long"}, "A.kvpasm"])",
         2,
         {"P.kvpprt: Long", "A.kvpasm: Default"},
         2},
        {R"([{"path": "F\\D.kvpdrw", "configuration": "Big"}, "F\\D.kvpdrw"])",
         0,
         {"F\\D.kvpdrw: Small", "F\\D.kvpdrw: Big"},
         1},
        {R"([{"path": "F\\D.kvpdrw", "configuration": "Big"}, {"path": "F\\D.kvpdrw", "configuration": "Small"},
             "P.kvpprt"])",
         1,
         {"F\\D.kvpdrw: Big", "F\\D.kvpdrw: Small", "P.kvpprt: Default"},
         3},
    };
    // The run without a launch finds the same, as the folder is expanded there.
    const struct {
        // The dialog belongs to the launch, so a run without a launch needs only one value of
        // shown.
        bool launched;
        bool shown;
    } roads[] = {{true, true}, {true, false}, {false, false}};
    for (const auto& [selection, auto_selection, prints, entries] : cases) {
        for (const auto& [launched, shown] : roads) {
            options.with_launch = launched;
            Print(kFiles,
                  json{{"prname", "Usual"}, {"showprintdlg", shown}, {"autoselectrefstype", auto_selection}}.dump(),
                  selection);
            ExpectLog({});
            Texts printed;
            for (const json& print : report.at("prints")) {
                std::string what;
                for (const json& sheet : print.at("sheets"))
                    what += (what.empty() ? "" : " ") + sheet.get<std::string>();
                // The label is used for models only, as in "P.kvpprt: Long"; a drawing is told by
                // its sheets.
                printed.push_back(print.at("path").get<std::string>() + ": " +
                                  (what.empty() ? print.at("label").get<std::string>() : what));
            }
            EXPECT_EQ(printed, prints) << selection << launched << shown;
            const std::string list = report["variables"]["__selection_list"];
            static const std::regex entry("<sel>");
            // Counts the opening tags. The list is held in a named string because the iterators
            // point into it.
            EXPECT_EQ(std::distance(std::sregex_iterator(list.begin(), list.end(), entry), std::sregex_iterator()),
                      entries)
                << selection << launched << shown;
        }
    }
}

TEST_F(PrintTemplate, PrintsTheChosenConfigurationOrSheetWithNothingSetButAPrinter) {
    Print(kDocuments, R"({"prname": "Usual"})", kNamed);
    ExpectLog({});
    // With no way of choosing printers stored, prname serves for all, and the paper still comes
    // from the sheet: 261 for "Big", which is A1, and 9 for the two files without a size.
    EXPECT_THAT(Prints(), ElementsAre("P.kvpprt: Usual 9 2", "D.kvpdrw: Usual 261 2", "Plan.dxf: Usual 9 2"));

    const sandbox::PrintEntry part = Journal().prints.at(0);
    EXPECT_EQ(part.label, L"Long \"&\" Ж");
    EXPECT_EQ(part.copies, 1);
    // Fitting to the paper and one copy are what a task gets that never stored either. Empty
    // margins and an empty header mean that the print was given none.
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
    // The stored defpapsize 11 gives paper 77 and deforientation 0 gives orientation 1, for both
    // files. The drawing goes out as one print, on the printer for its first sheet: "Small" counts
    // as A4. "Big" is A1 and has no printer stored, yet that stops nothing.
    EXPECT_THAT(Prints(), ElementsAre("P.kvpprt: Other 77 1", "D.kvpdrw: A4 77 1"));
    for (const sandbox::PrintEntry& print : Journal().prints) {
        EXPECT_EQ(print.copies, 3);
        EXPECT_FALSE(print.fit_to_paper);
        EXPECT_EQ(print.percent, 50);
        // Stored in millimetres and handed over in metres, in the order top, bottom, left, right:
        // 12.5 becomes 0.0125.
        EXPECT_THAT(print.margins, ElementsAre(DoubleEq(0.0125), DoubleEq(0.002), DoubleEq(0.003), DoubleEq(0.004)));
        // The line break is stored as "\r\n" and reaches the print as "\n".
        EXPECT_THAT(print.header, ElementsAre(L"\"A\" & [B] {C}", L"Two\nlines", L"図面"));
        // The three footer texts are stored, but with footertype 1 they are not printed. The
        // second run sets it to 2, and then they are.
        EXPECT_THAT(print.footer, IsEmpty());
    }
    // The report holds all of it, for those who look from outside.
    const json reported = report["prints"][1];
    EXPECT_EQ(reported["sheets"], json({"Small", "Big"}));
    // A print of several sheets is labelled with the first of them.
    EXPECT_EQ(reported["label"], "Small");
    EXPECT_EQ(reported["fit"], false);
    EXPECT_EQ(reported["scale"], 50);
    EXPECT_NEAR(reported["margins"]["top"].get<double>(), 0.0125, 1e-9);
    EXPECT_NEAR(reported["margins"]["right"].get<double>(), 0.004, 1e-9);
    EXPECT_EQ(reported["header"], json({{"left", "\"A\" & [B] {C}"}, {"center", "Two\nlines"}, {"right", "図面"}}));
    EXPECT_EQ(reported["footer"], nullptr);

    // Only these four change; the margins and header texts stay stored. The checks below thus show
    // that the types decide whether they are used, and that prseltype 0 goes to prname although
    // papsize_A4 is still set.
    variables.update({{"prseltype", 0}, {"margintype", 0}, {"headertype", 0}, {"footertype", 2}});
    Print(kDocuments, variables.dump(), R"(["D.kvpdrw"])");
    EXPECT_THAT(Prints(), ElementsAre("D.kvpdrw: Usual 77 1"));
    const sandbox::PrintEntry print = Journal().prints.at(0);
    EXPECT_THAT(print.margins, IsEmpty());
    EXPECT_THAT(print.header, IsEmpty());
    EXPECT_THAT(print.footer, ElementsAre(L"l", L"c", L"r"));
    EXPECT_EQ(report["prints"][0]["margins"], nullptr);
    EXPECT_EQ(report["prints"][0]["header"], nullptr);
    EXPECT_EQ(report["prints"][0]["footer"], json({{"left", "l"}, {"center", "c"}, {"right", "r"}}));
}

// What the pages and the launch cannot take reaches the macro as they read it: their default.
TEST_F(PrintTemplate, ReadsEachStoredValueAsThePagesDo) {
    // A whole number may be text and have blanks around it, so " 40 " is 40, but a fraction or a
    // value out of range gives the default: 40.5, 0 and 1500 all become 100. Margins do take
    // fractions, with a point and not a comma: "2.5" gives 0.0025 and "12,5" gives 0. The
    // percentage is passed on even when the print is fitted to the paper, as in the first row.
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
        {R"({"scalefit": " False ", "scalevalue": " 40 "})", false, 40, 2, 1, {}},
        {R"({"scalefit": false, "scalevalue": "50,5"})", false, 100, 2, 1, {}},
        {R"({"scalefit": false, "scalevalue": "40.5"})", false, 100, 2, 1, {}},
        {R"({"scalefit": false, "scalevalue": 40.5})", false, 100, 2, 1, {}},
        {R"({"deforientation": 7, "copycount": "two"})", true, 100, 2, 1, {}},
        {R"({"deforientation": "0.5", "copycount": "2,0"})", true, 100, 2, 1, {}},
        {R"({"deforientation": "0", "copycount": "2"})", true, 100, 1, 2, {}},
        {R"({"margintype": "some", "margintop": -5, "marginbottom": "wide", "marginleft": 3, "marginright": 4})",
         true,
         100,
         2,
         1,
         {0, 0, 0.003, 0.004}},
        {R"({"margintype": 1, "margintop": "12,5", "marginbottom": "2.5", "marginleft": " 3 ", "marginright": "4."})",
         true,
         100,
         2,
         1,
         {0, 0.0025, 0.003, 0.004}},
    };
    for (const auto& [given, fit, percent, orientation, copies, margins] : cases) {
        SCOPED_TRACE(given);
        json variables = json::parse(given);
        // Added after parsing so that each row holds only what it tries. The value 3 lies beyond
        // the 0 to 2 that the other tests store, and the print is expected on prname.
        variables.update({{"prseltype", 3}, {"prname", "Usual"}, {"papsize_A4", "A4"}});
        Print(R"([{"path": "P.kvpprt"}])", variables.dump());
        ExpectLog({});
        EXPECT_THAT(Prints(), ElementsAre("P.kvpprt: Usual 9 " + std::to_string(orientation)));
        const sandbox::PrintEntry print = Journal().prints.at(0);
        EXPECT_EQ(print.fit_to_paper, fit);
        EXPECT_EQ(print.percent, percent);
        EXPECT_EQ(print.copies, copies);
        // Pointwise also compares the lengths, so an empty list in the table requires that the
        // print had no margins, not margins of 0.
        EXPECT_THAT(print.margins, testing::Pointwise(DoubleEq(), margins));
    }
}

TEST_F(PrintTemplate, LogsAMissingOrUnknownPrinter) {
    // Only A3 has a printer, and none of the files is of that size. With neither papsize_DEF nor
    // prname stored there is nothing to fall back on.
    Print(kDocuments, R"({"prseltype": 2, "papsize_A3": "A3"})", kNamed);
    // The log shows "?" for the letter that the journal's label keeps, so the names in the log are
    // not a full match for those of the document.
    ExpectLog({"Could not print document 'P.kvpprt' and configuration 'Long \"&\" ?'. No printer was selected.",
               "Could not print document 'D.kvpdrw' and sheet 'BIG'. No printer was selected.",
               "Could not print document 'Plan.dxf' and sheet 'Sheet1'. No printer was selected."});
    EXPECT_THAT(Prints(), IsEmpty());

    Print(kDocuments, R"({"prseltype": 2, "papsize_DEF": "Gone", "papsize_A4": "Usual", "papsize_A1": "Usual"})",
          R"(["P.kvpprt", "D.kvpdrw"])");
    // The two blanks after "Document" belong to the message. The model was chosen whole, so no
    // configuration is named, and the drawing's sheets are still printed, each by its own size.
    ExpectLog({"The printer 'Gone' for the Document  'P.kvpprt' is not a valid printer."});
    EXPECT_THAT(Prints(), ElementsAre("D.kvpdrw: Usual 9 2", "D.kvpdrw: Usual 261 2"));
}

// The Printer page keeps a printer for each paper size whichever way the printers go, and the launch writes the
// printer that the user chose. A model has no paper size: it goes to the row "Default" only by paper size.
TEST_F(PrintTemplate, PrintsAModelOnTheDefaultRowsPrinterOnlyWhenPrintersGoByPaperSize) {
    // Both steps are on so that the stored printers also pass through the setup and the launch,
    // which must not let papsize_DEF take over from prname.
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
        // The drawing's one sheet has no size and counts as A4, which is why it goes to the
        // printer A4 in the last row while the models go to Other.
        ExpectLog({});
        EXPECT_EQ(Prints(), prints) << selection;
    }
}

TEST_F(PrintTemplate, LogsEachBadFileAndPrintsTheNext) {
    // Faults are counted by calls, not by files. The first four files never get as far as
    // printing, so print 1 is that of Jam.kvpprt, and the second call of UseOwnPageLayout is made
    // for Odd.kvpprt. Adding, removing or moving a file before these shifts the faults onto
    // others.
    behaviour.faults = {{L"print", 1}, {L"UseOwnPageLayout", 2, Mishap::Fail, DISP_E_TYPEMISMATCH}};
    Print(
        R"([{"path": "Notes.txt"}, {"path": "Bad.kvpprt", "damaged": true}, {"path": "P.kvpprt"}, {"path": "D.kvpdrw"},
              {"path": "Jam.kvpprt"}, {"path": "Odd.kvpprt"}, {"path": "Good.kvpasm"}])",
        R"({"prname": "Usual"})",
        R"(["Notes.txt", "Bad.kvpprt", {"path": "P.kvpprt", "configuration": "Gone"},
              {"path": "D.kvpdrw", "configuration": "Gone"}, "Jam.kvpprt", "Odd.kvpprt", "Good.kvpasm"])");
    // The lines come in the order of the files: one for each of the first four, three for
    // Jam.kvpprt and four for Odd.kvpprt. Error 13 is how Visual Basic numbers
    // DISP_E_TYPEMISMATCH.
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

// Hidden, a launch prints all that was chosen or nothing: the files that can't be printed are named, and nothing runs.
TEST_F(PrintTemplate, AHiddenLaunchRefusesChosenFilesThatCannotBePrinted) {
    options.with_launch = true;
    Print(R"([{"path": "P.kvpprt"}, {"path": "Notes.txt"}, {"path": "Plan.pdf"}])",
          R"({"prname": "Usual", "showprintdlg": false})", R"(["P.kvpprt", "Notes.txt", "Plan.pdf"])");
    const std::string root = Utf8(*temp / L"vault") + "\\";
    // Both files are told of in one message, by their full paths. P.kvpprt could be printed and is
    // not named, but it is not printed either.
    EXPECT_EQ(report["messages"],
              json({"The launch was cancelled: these selected files can't be printed.\n" + root +
                    "Notes.txt: Unsupported File Format\n" + root + "Plan.pdf: Unsupported File Format"}));
    EXPECT_EQ(report["stopped"], "The launch was cancelled.");
    EXPECT_THAT(report["prints"], IsEmpty());
}

// What the details show of a Print run: "printers printed" of each file, from the list that the run leaves.
Texts PrintedAt(const json& report) {
    const std::string list = report.at("variables").at("__selection_list");
    // An empty element may be written as <extra/>. The group then matches nothing and gives an
    // empty text, so a file that no printer took reads " 0", with the blank in front.
    static const std::regex file("<extra(?:/>|>([^<]*)</extra>)\\s*<printed>([01])</printed>");
    Texts files;
    for (std::sregex_iterator each(list.begin(), list.end(), file), end; each != end; ++each)
        files.push_back((*each)[1].str() + " " + (*each)[2].str());
    return files;
}

// What went out of each file, as the details show it, from the list that the run leaves.
Texts WentOut(const json& report) {
    const std::string list = report.at("variables").at("__selection_list");
    // The tag's name must end right after "prints", which keeps <printed> out. A file of which
    // nothing went out gives an empty text, so the result has one text for each element found.
    static const std::regex file("<prints(?:/>|>([^<]*)</prints>)");
    Texts files;
    for (std::sregex_iterator each(list.begin(), list.end(), file), end; each != end; ++each)
        files.push_back((*each)[1].str());
    return files;
}

// A macro that the application's crash or its Task Scheduler cut short is tried again, and what went out before it is
// not printed again.
TEST_F(PrintTemplate, ATriedAgainMacroPrintsOnlyWhatHadNotGoneOut) {
    constexpr char kFiles[] = R"([{"path": "D.kvpdrw", "sheets": ["Small", "Big", "Huge"]},
                                  {"path": "P.kvpprt", "configurations": ["Default", "Long"]}])";
    constexpr char kSelection[] = R"(["D.kvpdrw", {"path": "P.kvpprt", "configuration": "Long"}])";
    const Texts prints{"Small: Usual 9 2", "Big: Usual 9 2", "Huge: Usual 9 2", "Long: Usual 9 2"};
    for (const Mishap mishap : {Mishap::Crash, Mishap::Scheduler}) {
        // Print 2 is "Big", which cuts the macro short in the middle of the drawing; print 4 is
        // "Long", the only one of the second file.
        for (const int print : {2, 4}) {
            behaviour.faults = {{L"print", print, mishap}};
            Print(kFiles, R"({"prname": "Usual"})", kSelection);
            // The second start shows that the fault did strike. Without this check, a run in which
            // nothing went wrong would pass the rest of the test as well.
            EXPECT_EQ(report.at("application").at("starts"), 2) << print;
            EXPECT_EQ(ReportedPrints(report), prints) << print;
            ExpectLog({});
            EXPECT_EQ(WentOut(report), Texts({"Small, Big, Huge", "Long"})) << print;
        }
    }
}

// A macro that can't be told prints again, and the log and the details say what went out more than once.
TEST_F(PrintTemplate, TellsWhatWentOutMoreThanOnce) {
    // This script sends the document twice without asking what has gone out before. It tells a
    // drawing by the last three letters of the path, so "D.kvpdrw" gives type 3 and the model type
    // 1.
    constexpr char kTwice[] = R"(Sub main()
    Dim request As Object
    Dim document As Object
    Set request = Application.Korvapp.NewOpenRequest("<Filepath>")
    request.DocumentType = IIf(Right$("<Filepath>", 3) = "drw", 3, 1)
    Set document = Application.Korvapp.OpenDocument(request)
    document.SendToPrinter 0, 1, False, "Usual", ""
    document.SendToPrinter 0, 1, False, "Usual", ""
    Application.Korvapp.CloseDocument document.GetTitle()
End Sub
)";
    // Calls RunTask itself because Print has no way to pass a script of the task's own.
    RunTask("print", R"([{"path": "D.kvpdrw", "sheets": ["Small", "Big"]}, {"path": "P.kvpprt"}])", json::object(),
            json{{"printers", {"Usual"}}, {"task", {{"script", kTwice}}}}.dump());
    ExpectLog({"Document 'D.kvpdrw' and sheet 'Small' went out 2 times.",
               "Document 'P.kvpprt' and configuration 'Default' went out 2 times."});
    // Each send took only the sheet or configuration that was active, so "Big" is not listed at
    // all.
    EXPECT_EQ(WentOut(report), Texts({"Small (2 times)", "Default (2 times)"}));
}

// A model chosen whole prints its active configuration, which may be the one chosen beside it: neither the launch nor
// the run can know that before it is open, and the log says that it went out twice.
TEST_F(PrintTemplate, TellsWhatWentOutTwiceForAFileChosenTwice) {
    options.with_launch = true;
    Print(
        R"([{"path": "P.kvpprt", "configurations": ["Long", "Short"]}])", R"({"prname": "Usual"})",
        R"(["P.kvpprt", {"path": "P.kvpprt", "configuration": "Long"}, {"path": "P.kvpprt", "configuration": "Short"}])");
    ExpectLog({"Document 'P.kvpprt' and configuration 'Long' went out 2 times."});
    // Each of the three entries put out its configuration once, so none is marked "(2 times)";
    // only the log adds them up across the entries.
    EXPECT_EQ(WentOut(report), Texts({"Long", "Long", "Short"}));
}

TEST_F(PrintTemplate, TheRunListsEachFileWithThePrintersThatItWasPrintedOn) {
    // The texts are those of PrintedAt. In the first row the drawing's two sheets went to
    // different printers, which gives "A4, A1 1". In the second "Big" found no valid printer, and
    // the drawing still counts as printed, since "Small" went out on A4.
    const struct {
        const char* variables;
        Texts listed;
    } cases[] = {
        {R"({"prseltype": 2, "papsize_DEF": "Other", "papsize_A4": "A4", "papsize_A1": "A1"})",
         {"Other 1", "A4, A1 1", "A4 1"}},
        {R"({"prseltype": 2, "papsize_DEF": "Gone", "papsize_A4": "A4"})", {" 0", "A4 1", "A4 1"}},
        {R"({"prname": "Gone"})", {" 0", " 0", " 0"}},
    };
    for (const auto& [variables, listed] : cases) {
        Print(kDocuments, variables);
        EXPECT_EQ(PrintedAt(report), listed) << variables;
    }
}

}  // namespace
