#include <gtest/gtest.h>

#include "cad/installation.h"
#include "cad/restart_rules.h"
#include "cad/window_rules.h"

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

TEST(WindowRules, TheFirstRuleThatFitsDecides) {
    using enum WindowAction;
    const struct {
        const wchar_t* title;
        const wchar_t* parent;
        WindowAction action;
    } cases[] = {
        {L"Korvane", L"", PressEnter},
        {L"Korvane 2020 - warning", L"", PressEnter},
        {L"KORVANE", L"", None},
        {L"About Korvane", L"", None},
        {L"Fault in Korvapp.exe today", L"", PressEnter},
        {L"Tarnivex", L"Korvane 2020", PressEscape},
        {L"Tarnivex", L"Other", None},
        {L"Tarnivex 2", L"Korvane", None},
        {L"Microsoft Visual Basic", L"", PressEnter},
        {L"Microsoft Visual Basic [design]", L"", None},
        {L"Microsoft Visual Basic [break] - KVMacro1", L"", Close},
        {L"Job 3 - Korvane Task Scheduler", L"", NoteSchedulerAndPressEnter},
        {L"Korvane Task Scheduler", L"", PressEnter},
        {L"A Korvane Task Scheduler job", L"", None},
        {L"", L"Korvane", None},
    };
    for (const auto& [title, parent, action] : cases) EXPECT_EQ(ActionForWindow(title, parent), action) << title;
}

// How often a macro runs that fails each time. An 'S' marks a try that meets the Task Scheduler's dialog.
size_t RunsOf(int restarts, std::string_view failures) {
    MacroTries tries(restarts);
    size_t runs = 1;
    while (tries.RetryAfterFailure(failures.at(runs - 1) == 'S')) ++runs;
    return runs;
}

TEST(MacroTries, ShrinkAsRestartsPileUpButNeverToNone) {
    const std::pair<int, size_t> cases[] = {{0, 3}, {2, 3}, {3, 2}, {5, 2}, {6, 1}, {9, 1}, {40, 1}};
    for (const auto& [restarts, runs] : cases) EXPECT_EQ(RunsOf(restarts, "........"), runs) << restarts;
}

TEST(MacroTries, ASchedulerDialogLeavesOneMoreTryButNotForEver) {
    EXPECT_EQ(RunsOf(0, "S......."), 2u);
    EXPECT_EQ(RunsOf(0, "..S....."), 4u);
    EXPECT_EQ(RunsOf(9, "S......."), 2u);
    EXPECT_EQ(RunsOf(0, "SSSSSSSS"), 4u);
}

TEST(ProcessWear, MemoryMustHaveMoreThanDoubledAndBeLarge) {
    const struct {
        std::uint64_t baseline;
        std::optional<std::uint64_t> now;
        bool recycle;
    } cases[] = {
        {140 * kMiB, 300 * kMiB, true},  {140 * kMiB, 280 * kMiB, false},  {100 * kMiB, 256 * kMiB + 1, true},
        {100 * kMiB, 256 * kMiB, false}, {900 * kMiB, 1000 * kMiB, false}, {10 * kMiB, std::nullopt, false},
    };
    for (const auto& [baseline, now, recycle] : cases) {
        ProcessWear wear;
        wear.NoteStart();
        EXPECT_FALSE(wear.NeedsRecycling(baseline));
        wear.NoteCheck();
        EXPECT_EQ(wear.NeedsRecycling(now), recycle) << baseline << " to " << now.value_or(0);
    }
}

TEST(ProcessWear, AHundredOperationsAreEnoughAndARecycleKeepsTheBaseline) {
    ProcessWear wear;
    wear.NoteStart();
    EXPECT_FALSE(wear.NeedsRecycling(100 * kMiB));
    wear.NoteCheck();
    for (int operation = 2; operation < 100; ++operation) wear.NoteOperation();
    EXPECT_FALSE(wear.NeedsRecycling(100 * kMiB));
    wear.NoteCheck();
    EXPECT_TRUE(wear.NeedsRecycling(std::nullopt));

    wear.NoteStart();
    wear.NoteCheck();
    EXPECT_FALSE(wear.NeedsRecycling(200 * kMiB));
    EXPECT_TRUE(wear.NeedsRecycling(300 * kMiB));
}

TEST(RegressionMode, IsNeededByOldAndUnknownVersionsWithoutTheSuite) {
    const struct {
        int suite;
        std::optional<Revision> version;
        bool needed;
    } cases[] = {
        {1, std::nullopt, false},    {1, Revision{20, 0}, false}, {-1, Revision{21, 3}, false},
        {0, Revision{22, 0}, false}, {0, Revision{21, 2}, true},  {-1, Revision{20, 5}, true},
        {0, std::nullopt, true},
    };
    for (const auto& row : cases) EXPECT_EQ(NeedsRegressionMode(row.suite, row.version), row.needed) << &row - cases;
}

TEST(Revision, IsTheFirstTwoNumbers) {
    EXPECT_EQ(Revision::Parse(L"27.3.0"), (Revision{27, 3}));
    EXPECT_EQ(Revision::Parse(L"16"), (Revision{16, 0}));
    EXPECT_EQ(Revision::Parse(L""), Revision{});
}

TEST(ServerCommand, TheProgramIsToldFromItsArguments) {
    const std::pair<const wchar_t*, ServerCommand> cases[] = {
        {LR"(C:\Program Files\K V\KORVAPP.EXE)", {LR"(C:\Program Files\K V\KORVAPP.EXE)", L""}},
        {LR"(C:\Program Files\korvapp.exe /x other.exe)", {LR"(C:\Program Files\korvapp.exe)", L" /x other.exe"}},
        {LR"( "C:\a.exe b\KORVAPP.EXE" /x)", {LR"(C:\a.exe b\KORVAPP.EXE)", L" /x"}},
        {LR"("C:\K V\KORVAPP.EXE)", {LR"(C:\K V\KORVAPP.EXE)", L""}},
        {L"", {}},
    };
    for (const auto& [text, command] : cases) EXPECT_EQ(ServerCommand::Parse(text), command) << text;
}

}  // namespace
