#include "engine/unfinished_steps.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr wchar_t kVaultName[] = L"Vault";
constexpr wchar_t kPath[] = L"C:\\Vault\\Out\\A.dxf";
constexpr wchar_t kAside[] = L"C:\\Vault\\Out\\~A.dxf.1-1.kept";
constexpr base::FileTime kWritten{133'000'000'000'000'000};

class UnfinishedStepsTest : public testing::Test {
protected:
    UnfinishedStepsTest() { steps.Begin(kVaultName, root.Path()); }
    ~UnfinishedStepsTest() override { base::RemoveFolder(UnfinishedRunsFolder()); }

    // What the run after finds of a run that never came to an end.
    std::vector<SetAsideStep> LeftAtTheEnd() const {
        for (const std::wstring& record : FilesBelow(UnfinishedRunsFolder())) {
            const std::wstring path = base::JoinPath(UnfinishedRunsFolder(), record);
            // The name of a run of a process that is not there.
            const std::wstring ended = base::JoinPath(base::ParentFolder(path), L"4294967292-0000000000000000-1.steps");
            EXPECT_TRUE(MoveFileExW(path.c_str(), ended.c_str(), 0));
        }
        UnfinishedSteps after;
        after.Begin(kVaultName, root.Path());
        std::vector<SetAsideStep> left;
        for (const UnfinishedSteps::LeftOver& left_over : after.TakeOver()) {
            left.insert(left.end(), left_over.steps.begin(), left_over.steps.end());
            UnfinishedSteps::Forget(left_over);
        }
        return left;
    }

    TempFolder root;
    UnfinishedSteps steps;
};

// A hold and a step at one path come and go apart: neither takes the other with it, and the hold keeps what it knew
// of the file.
TEST_F(UnfinishedStepsTest, AHoldAndAStepAtOnePathComeAndGoApart) {
    const struct {
        const char* what;
        std::function<void(UnfinishedSteps&)> run;
        bool is_held;
        const wchar_t* aside;
    } cases[] = {
        {"held, set aside, step over",
         [](UnfinishedSteps& run) {
             run.Hold(kPath, kWritten);
             run.Set({kPath, kAside});
             run.Clear(kPath);
         },
         true, L""},
        {"set aside, held, step over",
         [](UnfinishedSteps& run) {
             run.Set({kPath, kAside});
             run.Hold(kPath, kWritten);
             run.Clear(kPath);
         },
         true, L""},
        {"held, set aside, let go",
         [](UnfinishedSteps& run) {
             run.Hold(kPath, kWritten);
             run.Set({kPath, kAside});
             run.LetGo(kPath);
         },
         false, kAside},
        {"held, checked out, check-outs over",
         [](UnfinishedSteps& run) {
             run.Hold(kPath, kWritten);
             run.SetCheckedOut({kPath});
             run.ForgetCheckOuts();
         },
         true, L""},
        {"held, another step taken there",
         [](UnfinishedSteps& run) {
             run.Hold(kPath, kWritten);
             run.Set({kPath, kAside});
             run.Set({.path = kPath, .checked_out = true});
         },
         true, L""},
    };
    for (const auto& [what, run, is_held, aside] : cases) {
        SCOPED_TRACE(what);
        steps.Begin(kVaultName, root.Path());
        run(steps);
        EXPECT_EQ(steps.IsHeld(kPath), is_held);

        const std::vector<SetAsideStep> left = LeftAtTheEnd();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].path, kPath);
        EXPECT_EQ(left[0].held, is_held);
        EXPECT_EQ(left[0].held_written, is_held ? std::optional(kWritten) : std::nullopt);
        EXPECT_EQ(left[0].aside, aside);
    }
}

// A hold let go leaves nothing, and neither does a step over without a hold.
TEST_F(UnfinishedStepsTest, LeaveNothingOnceOver) {
    steps.Hold(kPath, kWritten);
    steps.LetGo(kPath);
    steps.Set({kPath, kAside});
    steps.Clear(kPath);
    EXPECT_FALSE(steps.IsHeld(kPath));
    EXPECT_EQ(LeftAtTheEnd().size(), 0u);
}

}  // namespace
