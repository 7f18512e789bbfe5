#include <gmock/gmock.h>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(Path, CanonicalFormNeverClimbsAboveItsRoot) {
    const std::wstring long_name(300, L'x');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"D:\\a\\.\\b\\..\\\\c/d.pdf", L"D:\\a\\c\\d.pdf"},
        {L"D:\\a\\..\\..\\b", L"D:\\b"},
        {L"D:\\a\\..", L"D:\\"},
        {L"\\\\server\\share\\..\\a", L"\\\\server\\share\\a"},
        {L"\\a\\..b\\c..", L"\\a\\..b\\c.."},
        {L"D:\\" + long_name + L"\\.\\a", L"D:\\" + long_name + L"\\a"},
        {L"", L""},
    };
    for (const auto& [path, canonical] : cases) EXPECT_EQ(base::CanonicalPath(path), canonical);
}

TEST(Path, AFolderEndsAtASeparator) {
    EXPECT_TRUE(base::IsInFolder(L"d:\\vault\\a.pdf", L"D:\\Vault"));
    EXPECT_TRUE(base::IsInFolder(L"D:\\Vault", L"D:\\Vault\\"));
    EXPECT_FALSE(base::IsInFolder(L"D:\\Vault2\\a.pdf", L"D:\\Vault"));
    EXPECT_FALSE(base::IsInFolder(L"\\a.pdf", L""));
}

TEST(Path, IsTakenApartAtTheLastName) {
    EXPECT_EQ(base::Extension(L"D:\\v1.2\\name"), L"");
    EXPECT_EQ(base::Extension(L"D:\\name."), L".");
    EXPECT_EQ(base::Stem(L"D:\\v1.2\\a.b.pdf"), L"a.b");
    EXPECT_EQ(base::ParentFolder(L"D:\\a.pdf"), L"D:\\");
    EXPECT_EQ(base::JoinPath(L"D:\\Vault\\", L"\\Logs"), L"D:\\Vault\\Logs");
}

TEST(Text, NarrowingNeverMakesALookAlike) {
    EXPECT_EQ(base::Narrow(L"\u00E5\uFF02\u0416", 1252), "\xE5??");
}

TEST(Text, FormatHasNoLimit) {
    const std::wstring text(70'000, L'x');
    EXPECT_EQ(base::Format(L"<%s>", text), L"<" + text + L">");
}

TEST(File, FoldersAreMadeAndRemovedWithAllTheyHold) {
    const TempFolder temp;
    const std::wstring file = temp / L"a\\b\\c.txt";
    ASSERT_TRUE(base::CreateFolders(temp / L"a\\b\\"));
    EXPECT_TRUE(base::AppendBytes(file, "one") && base::AppendBytes(file, "two"));
    EXPECT_EQ(base::ReadBytes(file), "onetwo");
    EXPECT_FALSE(base::CreateFolders(file));

    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(base::RemoveFolder(temp / L"a"));
    EXPECT_FALSE(base::PathExists(temp / L"a"));
}

}  // namespace
