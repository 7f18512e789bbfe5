/*
 * Checks the tree of files offered for printing: which files are ticked, how shared references and
 * drawings hang together, and which version of each is taken. Each test fills a sandbox vault,
 * lists a selection with its references, and rebuilds a tree from that list. The results are
 * compared as short texts, either the ticked files with their versions or an outline of the whole
 * tree. The last test covers the local file times alone.
 */
#include "print/file_tree.h"

#include <gmock/gmock.h>

#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/com/bstr.h"
#include "print/print_settings.h"
#include "tests/support/vault_fixture.h"

namespace {

using testing::ElementsAre;
using Texts = std::vector<std::wstring>;

// Sets up a small assembly with a shared part, a drawing of that part and a text file. Files are
// put before those that refer to them.
class PrintFileTree : public VaultFixture {
protected:
    // The assembly was built with the first version of Sub, which had another part than the latest has.
    PrintFileTree() {
        for (const wchar_t* path : {L"Parts\\Bolt.kvpprt", L"Parts\\Old.kvpprt", L"Parts\\New.kvpprt", L"Notes.txt"})
            vault.Put({.path = path});
        vault.Put({.path = L"Bolt.KVPDRW", .references = {{L"Parts\\Bolt.kvpprt"}}});
        vault.Put({.path = L"Sub.kvpasm", .references = {{L"Parts\\Bolt.kvpprt"}, {L"Parts\\Old.kvpprt"}}});
        vault.Put({.path = L"Top.kvpasm", .references = {{L"Sub.kvpasm"}, {L"Parts\\Bolt.kvpprt"}, {L"Notes.txt"}}});
        // Putting the same path again makes version 2, while Top still refers to version 1. The
        // two therefore disagree about Old and New.
        vault.Put({.path = L"Sub.kvpasm", .references = {{L"Parts\\Bolt.kvpprt"}, {L"Parts\\New.kvpprt"}}});
    }

    // The automatic selection adds up: 1 ticks drawings, 2 ticks models, and 3 does both. Without
    // latest, references come in the versions that the assembly was built with.
    void List(FileTree& tree, const std::vector<sandbox::Selected>& selection, int auto_selection, bool latest = true) {
        const auto items = Select(selection);
        tree.Rebuild(ListSelectionWithReferences(vault, items.Get(), latest), auto_selection);
    }

    RefPtr<FileInfo> Node(const FileTree& tree, const wchar_t* path) const {
        return tree.FindFileInfo(vault.FileAt(path).id, L"");
    }

    // "Name version" of each.
    static Texts Checked(const FileTree& tree) {
        Texts files;
        for (const CommandDataItem& item : tree.CheckedItems())
            files.push_back(base::Format(L"%s %d", base::FileName(std::wstring(com::View(item.path))), item.version));
        return files;
    }

    // Writes references in round brackets and drawings in square ones, so a part A with reference
    // B and drawing C reads "A(B)[C]". It calls itself for each level and would never end on a
    // tree with a circle.
    static std::wstring Outline(const FileNodes& nodes) {
        Texts outlines;
        for (const auto& node : nodes) {
            const std::wstring references = Outline(node->references), drawings = Outline(node->drawings);
            outlines.push_back(node->name + (references.empty() ? L"" : L"(" + references + L")") +
                               (drawings.empty() ? L"" : L"[" + drawings + L"]"));
        }
        return base::Join(outlines, L" ");
    }
};

TEST_F(PrintFileTree, ChecksTheSelectionAndWhatTheSetUpAddsToIt) {
    const struct {
        const wchar_t* selected;
        int auto_selection;
        Texts checked;
    } cases[] = {
        {L"Top.kvpasm", 0, {L"Top.kvpasm 1"}},
        {L"Top.kvpasm", 1, {L"Top.kvpasm 1", L"Bolt.KVPDRW 1"}},
        {L"Top.kvpasm", 2, {L"Top.kvpasm 1", L"Sub.kvpasm 2", L"Bolt.kvpprt 1", L"New.kvpprt 1"}},
        {L"Top.kvpasm", 3, {L"Top.kvpasm 1", L"Sub.kvpasm 2", L"Bolt.kvpprt 1", L"New.kvpprt 1", L"Bolt.KVPDRW 1"}},
        {L"Parts", 0, {L"Bolt.kvpprt 1", L"Old.kvpprt 1", L"New.kvpprt 1"}},
        {L"Notes.txt", 3, {}},
    };
    for (const auto& [selected, auto_selection, checked] : cases) {
        // Each case needs a new tree, because a rebuilt one carries its ticks over.
        FileTree tree;
        // The drawing belongs to Bolt and is added even where Bolt itself is not ticked. Notes.txt
        // is never ticked, not even when it is the selection.
        List(tree, {{selected}}, auto_selection);
        EXPECT_EQ(Checked(tree), checked) << auto_selection;
    }
}

TEST_F(PrintFileTree, HasOneNodeForASharedReferenceAndCarriesChecksOverAVersionSwitch) {
    FileTree tree;
    List(tree, {{L"Top.kvpasm"}}, kSelectModels);
    EXPECT_EQ(Outline(tree.Roots()),
              L"Top.kvpasm(Sub.kvpasm(Bolt.kvpprt[Bolt.KVPDRW] New.kvpprt) Bolt.kvpprt[Bolt.KVPDRW] Notes.txt)");
    EXPECT_EQ(Node(tree, L"Parts\\Bolt.kvpprt")->folder, Local(L"Parts"));

    // Bolt appears twice in the outline but is one node, so clearing it once clears both places.
    Node(tree, L"Parts\\Bolt.kvpprt")->checked = false;
    Node(tree, L"Bolt.KVPDRW")->checked = true;
    List(tree, {{L"Top.kvpasm"}}, kSelectModels, /*latest=*/false);
    // Sub falls back to version 1, which brings in Old in place of New. Old was not in the tree
    // before and gets its tick from the set-up, while Bolt and its drawing keep what was set by
    // hand.
    EXPECT_THAT(Checked(tree), ElementsAre(L"Top.kvpasm 1", L"Sub.kvpasm 1", L"Old.kvpprt 1", L"Bolt.KVPDRW 1"));
}

TEST_F(PrintFileTree, TellsConfigurationsApartWithoutRegardToCase) {
    const std::wstring part = L"Parts\\Old.kvpprt";
    vault.Put({.path = L"Kit.kvpasm", .references = {{part, 0, L"Long"}, {part, 0, L"LONG"}, {part, 0, L"Short"}}});
    FileTree tree;
    List(tree, {{L"Kit.kvpasm"}}, kSelectModels);
    Texts configurations;
    for (const CommandDataItem& item : tree.CheckedItems()) configurations.emplace_back(com::View(item.configuration));
    // The empty configuration is that of the assembly itself. "Long" and "LONG" share one node,
    // which keeps the spelling that came first.
    EXPECT_THAT(configurations, ElementsAre(L"", L"Long", L"Short"));
}

TEST_F(PrintFileTree, LeavesOutTheLinkThatClosesACircle) {
    // There are two circles here, A to itself and A through B back to A. In both, only the link
    // that returns to A is dropped.
    vault.Put({.path = L"A.kvpasm", .references = {{L"B.kvpasm"}, {L"A.kvpasm"}}});
    vault.Put({.path = L"B.kvpasm", .references = {{L"A.kvpasm"}}});
    FileTree tree;
    List(tree, {{L"A.kvpasm"}}, kSelectModels);
    EXPECT_EQ(Outline(tree.Roots()), L"A.kvpasm(B.kvpasm)");
    EXPECT_EQ(tree.CheckedCount(), 2u);
}

TEST_F(PrintFileTree, GivesFileTimesInEvenSecondsAndNoneBefore1970) {
    const auto time_of = [this](const SYSTEMTIME& written) {
        const std::wstring path = WriteLocal(L"Dated.txt");
        FILETIME time;
        SystemTimeToFileTime(&written, &time);
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // The temporary owner closes the file at the end of this statement, before the time is
        // read back.
        EXPECT_TRUE(SetFileTime(base::Unique<HANDLE, CloseHandle>(file).Get(), nullptr, nullptr, &time));
        return GetLocalFileTime(path);
    };
    const DATE even = time_of({2020, 6, 0, 15, 12, 30, 4});
    // 43997.5 is noon on 15 June 2020. The time is written as UTC and read as local time, so a
    // whole day of tolerance covers any time zone.
    EXPECT_NEAR(even, 43997.5, 1);
    // 5.9 seconds go down to 4 instead of up to 6, and 6 is the next value that differs.
    EXPECT_EQ(time_of({2020, 6, 0, 15, 12, 30, 5, 900}), even);
    EXPECT_GT(time_of({2020, 6, 0, 15, 12, 30, 6}), even);
    EXPECT_EQ(time_of({1965, 6, 0, 15}), 0.0);
    // A missing file yields the same zero as a date before 1970, so callers cannot tell the two
    // apart.
    EXPECT_EQ(GetLocalFileTime(Local(L"Missing.txt")), 0.0);
}

}  // namespace
