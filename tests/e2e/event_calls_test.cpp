// What the add-in's event handlers ask of the application for each output: every call crosses between the processes.
#include <algorithm>
#include <iterator>

#include "common/error_text.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"

namespace {

using EventCalls = RunFixture;
using Counts = std::map<std::string, int>;

Counts Summed(const std::vector<sandbox::WorkEntry>& work, Counts sandbox::WorkEntry::*counts) {
    Counts sum;
    for (const sandbox::WorkEntry& entry : work) {
        for (const auto& [kind, calls] : entry.*counts) sum[kind] += calls;
    }
    return sum;
}

// Only the operations of the handlers; the start, the macros and the exit have theirs.
Counts HandlerOperations(const Counts& operations) {
    Counts handlers;
    for (const char* name :
         {"GetFirstDocument", "GetNextDocument", "GetDocumentType", "AdviseDocument", "GetConfigurationManager",
          "GetActiveConfiguration", "GetName", "GetPathName", "GetCurrentSheet", "GetFirstView", "GetToggle"}) {
        if (operations.contains(name)) handlers[name] = operations.at(name);
    }
    return handlers;
}

TEST_F(EventCalls, AreThoseThatEachOutputNeedsAndNoneOfThemIsLost) {
    UseBuiltDll();
    const struct {
        const wchar_t* statements;
        Texts outputs;
        Counts operations;  // For the three parts together.
        int most_interface_calls;
    } cases[] = {
        // Opened, activated, saved and closed: the opening looks after the last document that has a sink, and so does
        // the activation, for documents opened without an event of their own.
        {LR"(app.ActivateDocument doc.GetTitle()
            Save "<Filepath>.pdf")",
         all_outputs,
         {{"AdviseDocument", 3},
          {"GetActiveConfiguration", 3},
          {"GetConfigurationManager", 3},
          {"GetDocumentType", 3},
          {"GetFirstDocument", 3},
          {"GetName", 3},
          {"GetNextDocument", 6},
          {"GetPathName", 3}},
         3 * 7},
        // Saved twice: the document's configurations, and its path, are asked for once.
        {LR"(Save "<Filepath>.jpg"
            app.ActivateDocument doc.GetTitle()
            Save "<Filepath>.step")",
         {L"a.kvpprt.jpg", L"a.kvpprt.step", L"b.kvpprt.jpg", L"b.kvpprt.step", L"c.kvpprt.jpg", L"c.kvpprt.step"},
         {{"AdviseDocument", 3},
          {"GetActiveConfiguration", 6},
          {"GetConfigurationManager", 3},
          {"GetDocumentType", 3},
          {"GetFirstDocument", 3},
          {"GetName", 6},
          {"GetNextDocument", 6},
          {"GetPathName", 3}},
         3 * 8},
        // A document opened during the macro: its import is seen, and so is its save.
        {LR"(Save "<Filepath>.igs"
            Dim outcome As Long, errors As Long, warnings As Long
            Set imported = app.ImportFile("<Filepath>.igs", outcome)
            app.ActivateDocument imported.GetTitle()
            imported.SaveAs "<Filepath>.igs.pdf", 16, Nothing, errors, warnings
            app.CloseDocument imported.GetTitle())",
         {L"a.kvpprt.igs", L"a.kvpprt.igs.pdf", L"b.kvpprt.igs", L"b.kvpprt.igs.pdf", L"c.kvpprt.igs",
          L"c.kvpprt.igs.pdf"},
         {{"AdviseDocument", 6},
          {"GetActiveConfiguration", 6},
          {"GetConfigurationManager", 6},
          {"GetDocumentType", 6},
          {"GetFirstDocument", 3},
          {"GetName", 6},
          {"GetNextDocument", 12},
          {"GetPathName", 6}},
         3 * 14},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.statements);
        SetMacro(row.statements);
        const Texts earlier = CheckedIn();
        ExpectDone();
        Texts outputs;
        std::ranges::set_difference(CheckedIn(), earlier, std::back_inserter(outputs));
        EXPECT_EQ(outputs, row.outputs);
        EXPECT_EQ(HandlerOperations(Summed(journal.work, &sandbox::WorkEntry::operations_received)), row.operations);
        // Nothing is given back, and no sink unadvised, while the application waits for a handler: either can wait for
        // ever for that very call to end.
        for (const sandbox::WorkEntry& work : journal.work) EXPECT_EQ(work.let_go_inside_events, 0);
        // Asking a document for an interface, and giving back what the handlers were handed, crosses too.
        EXPECT_LE(Summed(journal.work, &sandbox::WorkEntry::calls_received)["IRemUnknown"],
                  row.most_interface_calls + 8);
    }
}

// A handler whose call to the application fails fails the run, and gives back nothing inside the event all the same:
// what it was handed, and the connection point of an advise that failed, wait for the end of the application's call.
TEST_F(EventCalls, ThatFailGiveBackNothingWhileTheApplicationWaits) {
    UseBuiltDll();
    for (const wchar_t* step : {L"GetFirstDocument", L"GetNextDocument", L"GetDocumentType", L"AdviseDocument"}) {
        SCOPED_TRACE(step);
        behaviour.faults = {{step, 1, Fail, E_ABORT}};
        EXPECT_EQ(Run(), E_ABORT);
        ExpectFailed(E_ABORT, L"Following the application's saves failed: " + ErrorText(E_ABORT));
        for (const sandbox::WorkEntry& work : journal.work) EXPECT_EQ(work.let_go_inside_events, 0);
    }
}

int Total(const Counts& counts) {
    int total = 0;
    for (const auto& [kind, calls] : counts) total += calls;
    return total;
}

// Wherever the application lists a document that it opens, the document's saves are recorded.
TEST_F(EventCalls, FindDocumentsWhereverTheApplicationListsThem) {
    UseBuiltDll();
    for (int number = 1; number <= 4; ++number) {
        WriteLocal(base::Format(L"Open\\%d.kvpprt", number), sandbox::DocumentBytes({}));
    }
    const struct {
        sandbox::ListingPlace place;
        const wchar_t* name;
    } places[] = {{sandbox::ListingPlace::Last, L"last"},
                  {sandbox::ListingPlace::First, L"first"},
                  {sandbox::ListingPlace::Middle, L"middle"}};
    for (const auto& [place, name] : places) {
        SCOPED_TRACE(name);
        behaviour.new_documents = place;
        // Three stay open; the fourth comes among them, and goes.
        SetMacro(
            base::Format(LR"(For i = 1 To 4
                Set request = app.NewOpenRequest("%s\Open\" & i & ".kvpprt")
                request.DocumentType = 1
                Set opened = app.OpenDocument(request)
            Next
            Dim errors As Long, warnings As Long
            opened.SaveAs "<Filepath>.%s.other.pdf", 16, Nothing, errors, warnings
            app.CloseDocument opened.GetTitle()
            Save "<Filepath>.%s.pdf")",
                         vault.Root().c_str(), name, name));
        const Texts earlier = CheckedIn();
        ExpectDone();
        Texts outputs;
        std::ranges::set_difference(CheckedIn(), earlier, std::back_inserter(outputs));
        Texts expected;
        for (const wchar_t* part : {L"a", L"b", L"c"}) {
            expected.push_back(base::Format(L"%s.kvpprt.%s.other.pdf", part, name));
            expected.push_back(base::Format(L"%s.kvpprt.%s.pdf", part, name));
        }
        EXPECT_EQ(outputs, expected);
        for (const sandbox::WorkEntry& work : journal.work) EXPECT_EQ(work.let_go_inside_events, 0);
    }
}

// A macro that keeps many documents open: each that it opens costs as much as the first, at whichever end the
// application lists it, and the saves are seen.
TEST_F(EventCalls, AreAsManyForEachDocumentHoweverManyAreOpen) {
    UseBuiltDll();
    const auto calls_with_open = [&](int count, const wchar_t* name) {
        for (int number = 1; number <= count; ++number) {
            WriteLocal(base::Format(L"Open\\%d.kvpprt", number), sandbox::DocumentBytes({}));
        }
        // They stay open: the next files' macros find them so.
        SetMacro(
            base::Format(LR"(For i = 1 To %d
                Set request = app.NewOpenRequest("%s\Open\" & i & ".kvpprt")
                request.DocumentType = 1
                Set opened = app.OpenDocument(request)
            Next
            app.ActivateDocument doc.GetTitle()
            Save "<Filepath>.%s." & %d & ".pdf")",
                         count, vault.Root().c_str(), name, count));
        const Texts earlier = CheckedIn();
        ExpectDone();
        Texts outputs;
        std::ranges::set_difference(CheckedIn(), earlier, std::back_inserter(outputs));
        Texts expected;
        for (const wchar_t* part : {L"a", L"b", L"c"})
            expected.push_back(base::Format(L"%s.kvpprt.%s.%d.pdf", part, name, count));
        EXPECT_EQ(outputs, expected);
        return Total(Summed(journal.work, &sandbox::WorkEntry::calls_received));
    };
    for (const auto& [place, name] :
         {std::pair{sandbox::ListingPlace::Last, L"last"}, std::pair{sandbox::ListingPlace::First, L"first"}}) {
        SCOPED_TRACE(name);
        behaviour.new_documents = place;
        const int one = calls_with_open(1, name);
        const int two = calls_with_open(2, name);
        const int many = calls_with_open(200, name);
        EXPECT_GT(two, one);
        EXPECT_EQ(many - one, 199 * (two - one));
    }
}

}  // namespace
