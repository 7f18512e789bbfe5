#include <thread>

#include <gmock/gmock.h>

#include "common/lst.h"
#include "common/ref_obj.h"
#include "common/str.h"

namespace {

TEST(Str, FindsAndReplacesExactly) {
    Str text(L"abcabc");
    EXPECT_EQ(text.Find(L"cab"), 2);
    EXPECT_EQ(text.Find(L"CAB"), -1);
    EXPECT_EQ(text.Find(L""), 0);

    text.Format(L"%s%02d", std::wstring(L"aaa"), 7);
    EXPECT_EQ(text.Replace(L"", L"x"), 0);
    EXPECT_EQ(text.Replace(L"aa", L"aab"), 1);
    EXPECT_EQ(text.Text(), L"aaba07");
}

TEST(Str, ReplaceProtectedLeavesTheProtectedTextAlone) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Total: %1", L"Total: 6"},
        {L"%1 %%1 %%%1%%", L"6 %%1 %%6%%"},
        {L"\n0\n%%%1", L"\n0\n%%6"},
    };
    for (const auto& [before, after] : cases) {
        Str text(before);
        text.ReplaceProtected(L"%1", L"6", L"%%");
        EXPECT_EQ(text.Text(), after);
    }
}

TEST(Lst, SortKeepsTheOrderOfEqualElements) {
    Lst<std::wstring> names;
    for (const wchar_t* name : {L"b", L"A", L"B", L"a"}) names.AddTail(name);
    names.Sort(base::CompareNoCase);
    EXPECT_THAT(std::vector(names.begin(), names.end()), testing::ElementsAre(L"A", L"a", L"b", L"B"));
}

class Tracked : public RefObj {
public:
    explicit Tracked(std::atomic<int>& deletions) : deletions_(deletions) {}
    ~Tracked() override { ++deletions_; }

    Lst<RefPtr<Tracked>> children;

private:
    std::atomic<int>& deletions_;
};

TEST(Lst, MayBeAssignedAListThatOnlyItKeepsAlive) {
    std::atomic<int> deletions = 0;
    Lst<RefPtr<Tracked>> list;
    Tracked& parent = *list.AddTail(MakeRef<Tracked>(deletions));
    parent.children.AddTail(MakeRef<Tracked>(deletions));

    list = parent.children;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(list.GetCount(), 1u);
    list.RemoveAll();
    EXPECT_EQ(deletions, 2);
}

TEST(RefObj, IsDeletedOnceWhenThreadsShareIt) {
    std::atomic<int> deletions = 0;
    {
        const auto copy_often = [object = MakeRef<Tracked>(deletions)] {
            for (int i = 0; i < 100'000; ++i) RefPtr<Tracked>{object};
        };
        const std::jthread first(copy_often), second(copy_often);
    }
    EXPECT_EQ(deletions, 1);
}

}  // namespace
