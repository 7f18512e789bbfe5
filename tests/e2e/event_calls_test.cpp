// What the add-in's event handlers ask of the application for each output: every call crosses between the processes.
#include <numeric>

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
        // Opened, activated, saved and closed: the activation opens nothing.
        {LR"(app.ActivateDocument doc.GetTitle()
            Save "<Filepath>.pdf")",
         all_outputs,
         {{"AdviseDocument", 3},
          {"GetActiveConfiguration", 3},
          {"GetConfigurationManager", 3},
          {"GetDocumentType", 3},
          {"GetFirstDocument", 3},
          {"GetName", 3},
          {"GetNextDocument", 3}},
         3 * 7},
        // Saved twice: the document's configurations are asked for once.
        {LR"(Save "<Filepath>.pdf"
            app.ActivateDocument doc.GetTitle()
            Save "<Filepath>.step")",
         {L"a.kvpprt.pdf", L"a.kvpprt.step", L"b.kvpprt.pdf", L"b.kvpprt.step", L"c.kvpprt.pdf", L"c.kvpprt.step"},
         {{"AdviseDocument", 3},
          {"GetActiveConfiguration", 6},
          {"GetConfigurationManager", 3},
          {"GetDocumentType", 3},
          {"GetFirstDocument", 3},
          {"GetName", 6},
          {"GetNextDocument", 3}},
         3 * 8},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.statements);
        SetMacro(row.statements);
        ExpectDone();
        EXPECT_EQ(CheckedIn(), row.outputs);
        EXPECT_EQ(HandlerOperations(Summed(journal.work, &sandbox::WorkEntry::operations_received)), row.operations);
        // Asking a document for an interface, and giving back what the handlers were handed, crosses too.
        EXPECT_LE(Summed(journal.work, &sandbox::WorkEntry::calls_received)["IRemUnknown"],
                  row.most_interface_calls + 8);
    }
}

}  // namespace
