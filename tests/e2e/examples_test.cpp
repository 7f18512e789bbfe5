/*
 * Reads scenario files from the examples folder, plays them through the scenario fixture, and
 * compares what each run leaves behind, its new files or its prints, with fixed expectations. The
 * last test plays a scenario of its own, a script task given no variables, which must still run
 * one macro to its end.
 */
#include <gmock/gmock.h>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "sandbox/host/installation.h"
#include "tests/support/scenario.h"

namespace {

using testing::ElementsAre;

class Examples : public ScenarioTest {
protected:
    void PlayExample(const std::wstring& name) {
        // A file that can't be read makes value() throw, so a missing example fails its test
        // instead of playing an empty scenario.
        Play(base::ReadBytes(base::JoinPath(sandbox::BinFolder(), L"..\\..\\examples\\" + name)).value());
        EXPECT_EQ(report["status"], 7) << report["text"] << report["log"];
    }
};

TEST_F(Examples, Convert) {
    PlayExample(L"convert.json");
    EXPECT_THAT(NewFiles(), ElementsAre("PDF\\Bracket_kvpprt_Default.pdf", "PDF\\Bracket_kvpprt_Long.pdf",
                                        "PDF\\Frame_kvpasm_Default.pdf", "PDF\\Frame_kvpdrw_Details.pdf",
                                        "PDF\\Frame_kvpdrw_Overview.pdf"));
}

TEST_F(Examples, Print) {
    PlayExample(L"print.json");
    std::vector<std::wstring> printers;
    for (const sandbox::PrintEntry& print : Journal().prints) printers.push_back(print.printer);
    // Order is free here but counts are not: two prints on Office and one on Plotter.
    EXPECT_THAT(printers, testing::UnorderedElementsAre(L"Office", L"Office", L"Plotter"));
}

TEST_F(Examples, Script) {
    PlayExample(L"script.json");
    EXPECT_THAT(NewFiles(), ElementsAre("Parts\\Bracket.kvpprt.jpg", "Parts\\Plate.kvpprt.jpg"));
}

using EmptyTemplate = ScenarioTest;

TEST_F(EmptyTemplate, RunsAndWritesNothing) {
    Play(R"({"vault": {"files": [{"path": "P.kvpprt"}]}, "task": {"type": "script"}, "selection": ["P.kvpprt"]})");
    EXPECT_EQ(report["status"], 7);
    EXPECT_EQ(Journal().macro_ends.size(), 1u);
    EXPECT_THAT(NewFiles(), testing::IsEmpty());
}

}  // namespace
