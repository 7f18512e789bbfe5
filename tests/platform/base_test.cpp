/*
 * Pins down how paths, text and files behave underneath the rest of the program. The path tests
 * hold each spelling against one canonical form, and the checks for sameness, containment and
 * device names are held to the same rules. The tests of files and of file identity work on real
 * entries in a temporary folder, since short 8.3 names exist only on a disk. Canonical form is a
 * matter of spelling alone, whereas identity also has to join short and long names of one place.
 */
#include <gmock/gmock.h>

#include "platform/base/file.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/support/temp_folder.h"

namespace {

// A step up at the root is dropped rather than kept or refused: D:\a\..\..\b uses up "a" with the
// first step, loses the second, and ends as D:\b. For a network path the root is the server with
// its share, so the share survives a step up.
TEST(Path, CanonicalFormNeverClimbsAboveItsRoot) {
    // With 300 characters the path is longer than MAX_PATH (260), so a buffer of that fixed size
    // would cut it.
    const std::wstring long_name(300, L'x');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"D:\\a\\.\\b\\..\\\\c/d.pdf", L"D:\\a\\c\\d.pdf"},
        {L"D:\\a\\..\\..\\b", L"D:\\b"},
        {L"D:\\a\\..", L"D:\\"},
        {L"\\\\server\\share\\..\\a", L"\\\\server\\share\\a"},
        {L"\\a\\..b\\c..", L"\\a\\..b\\c"},
        {L"D:\\" + long_name + L"\\.\\a", L"D:\\" + long_name + L"\\a"},
        {L"", L""},
    };
    for (const auto& [path, canonical] : cases) EXPECT_EQ(base::CanonicalPath(path), canonical);
}

// Each spelling of D:\Vault\Out\a.pdf, and those that lead elsewhere, as Windows resolves them.
TEST(Path, CanonicalFormIsWhereWindowsOpensThePath) {
    const std::wstring_view kOutput = L"D:\\Vault\\Out\\a.pdf";
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"D:/Vault/Out/a.pdf", kOutput},
        {L"D:\\Vault\\Out.\\a.pdf", kOutput},
        {L"D:\\Vault\\Out\\a.pdf. . ", kOutput},
        {L"D:\\Vault\\Out\\.\\a.pdf", kOutput},
        {L"\\\\?\\D:\\Vault\\Out\\a.pdf", kOutput},
        {L"\\??\\D:\\Vault\\Out\\a.pdf", kOutput},
        {L"\\\\.\\D:\\Vault\\Out.\\a.pdf", kOutput},
        {L"//?/D:/Vault/Out/a.pdf", kOutput},
        {L"\\\\?\\UNC\\server\\share\\a.pdf", L"\\\\server\\share\\a.pdf"},
        {L"\\\\.\\UNC\\server\\share\\Out.\\a.pdf", L"\\\\server\\share\\Out\\a.pdf"},
        // Only a step at the end loses its blanks, and a step before a separator one point.
        {L"D:\\Vault\\Out \\a.pdf", L"D:\\Vault\\Out \\a.pdf"},
        {L"D:\\Vault\\Out..\\a.pdf", L"\\\\?\\D:\\Vault\\Out.\\a.pdf"},
        {L"D:\\Vault\\Logs \\", L"D:\\Vault\\Logs \\"},
        // Taken as they stand, these reach files that no other spelling does.
        {L"\\\\?\\D:\\Vault\\Out.\\a.pdf", L"\\\\?\\D:\\Vault\\Out.\\a.pdf"},
        {L"\\\\?\\D:\\Vault\\Out\\a.pdf.", L"\\\\?\\D:\\Vault\\Out\\a.pdf."},
        {L"\\\\?\\D:\\Vault/Out\\a.pdf", L"\\\\?\\D:\\Vault/Out\\a.pdf"},
        {L"\\\\?\\UNC\\server\\share\\NUL", L"\\\\?\\UNC\\server\\share\\NUL"},
        {L"\\\\.\\D:\\Vault\\con", L"\\\\?\\D:\\Vault\\con"},
        // Devices, in the last step only.
        {L"D:\\Vault\\Out\\nul .pdf", L"\\\\.\\NUL"},
        {L"D:\\Vault\\Out\\Com\u00B9.pdf", L"\\\\.\\COM\u00B9"},
        {L"D:\\Vault\\Out\\CONOUT$.x", L"\\\\.\\CONOUT$"},
        {L"aux", L"\\\\.\\AUX"},
        {L"\\\\.\\pipe\\x", L"\\\\.\\PIPE\\X"},
        {L"\\\\.\\D:\\..\\x", L"\\\\.\\X"},
        {L"D:\\Vault\\AUX\\a.pdf", L"D:\\Vault\\AUX\\a.pdf"},
        {L"D:\\Vault\\CON\\", L"D:\\Vault\\CON\\"},
        {L"D:\\Vault\\COM10.pdf", L"D:\\Vault\\COM10.pdf"},
    };
    for (const auto& [path, canonical] : cases) {
        SCOPED_TRACE(std::wstring(path));
        EXPECT_EQ(base::CanonicalPath(path), canonical);
        // The canonical form has to be its own canonical form. Otherwise a path that passes
        // through twice would compare unequal to one that passed once.
        EXPECT_EQ(base::CanonicalPath(canonical), canonical);
        // Plain is narrower than canonical. D:\Vault\AUX\a.pdf comes back unchanged and yet is not
        // plain, and neither is a path with a blank at the end of a folder name or with a device
        // or verbatim prefix. COM10 is plain because only a single digit makes a port.
        EXPECT_EQ(base::IsPlainPath(canonical),
                  canonical == kOutput || canonical.starts_with(L"\\\\server") || canonical.ends_with(L"COM10.pdf"));
    }
    // Three differences are bridged at once: the case, the point after "out", and the verbatim
    // prefix.
    EXPECT_TRUE(base::IsSamePath(L"d:\\VAULT\\out.\\A.PDF", L"\\\\?\\D:\\Vault\\Out\\a.pdf"));
    EXPECT_TRUE(base::IsInFolder(L"\\\\?\\D:\\Vault\\Out\\a.pdf", L"D:\\Vault\\"));
    // The text begins with the folder, but nul.pdf resolves to \\.\NUL, which lies in no folder.
    // Comparing the texts as given would answer wrongly.
    EXPECT_FALSE(base::IsInFolder(L"D:\\Vault\\Out\\nul.pdf", L"D:\\Vault"));
}

TEST(Path, DevicesAreKnownByTheirStems) {
    // The loop goes by the list itself and cannot notice a name that was lost or added; this count
    // does.
    EXPECT_EQ(base::DeviceNames().size(), 32u);
    for (const std::wstring& device : base::DeviceNames()) {
        // The stem ends at the first point and loses the blanks before it, so "nul .tar.gz. " is
        // still NUL, whatever extensions follow.
        EXPECT_EQ(base::DeviceOf(base::ToLower(device) + L" .tar.gz. "), device);
        EXPECT_EQ(base::DeviceOf(device + L"x"), L"");
        EXPECT_EQ(base::DeviceOf(L"x" + device), L"");
    }
    // A superscript one makes a port name, as COM¹ does above, but a superscript four does not.
    EXPECT_EQ(base::DeviceOf(L"LPT\u2074"), L"");
}

TEST(Path, AFolderEndsAtASeparator) {
    EXPECT_TRUE(base::IsInFolder(L"d:\\vault\\a.pdf", L"D:\\Vault"));
    // A folder counts as lying in itself, with or without the closing separator.
    EXPECT_TRUE(base::IsInFolder(L"D:\\Vault", L"D:\\Vault\\"));
    // D:\Vault is a prefix of D:\Vault2 as text, so a match has to end where a separator stands.
    EXPECT_FALSE(base::IsInFolder(L"D:\\Vault2\\a.pdf", L"D:\\Vault"));
    // An empty folder holds nothing, though an empty text is a prefix of everything.
    EXPECT_FALSE(base::IsInFolder(L"\\a.pdf", L""));
}

TEST(Path, IsTakenApartAtTheLastName) {
    // The point belongs to a folder, so the search for an extension must stop at the last
    // separator.
    EXPECT_EQ(base::Extension(L"D:\\v1.2\\name"), L"");
    EXPECT_EQ(base::Extension(L"D:\\name."), L".");
    EXPECT_EQ(base::Stem(L"D:\\v1.2\\a.b.pdf"), L"a.b");
    // The root keeps its separator, because "D:" alone means the current folder of that drive.
    EXPECT_EQ(base::ParentFolder(L"D:\\a.pdf"), L"D:\\");
    EXPECT_EQ(base::JoinPath(L"D:\\Vault\\", L"\\Logs"), L"D:\\Vault\\Logs");
}

TEST(Text, NarrowingNeverMakesALookAlike) {
    // Code page 1252 has the first letter, as E5. The second is a full-width quotation mark, which
    // a best-fit conversion would turn into a real one and so could end a quoted text early; it
    // has to become a question mark, as the Cyrillic letter does.
    EXPECT_EQ(base::Narrow(L"\u00E5\uFF02\u0416", 1252), "\xE5??");
}

TEST(Text, FormatHasNoLimit) {
    // 70,000 characters are more than a 16-bit length can count.
    const std::wstring text(70'000, L'x');
    EXPECT_EQ(base::Format(L"<%s>", text), L"<" + text + L">");
}

TEST(File, FoldersAreMadeAndRemovedWithAllTheyHold) {
    const TempFolder temp;
    const std::wstring file = temp / L"a\\b\\c.txt";
    ASSERT_TRUE(base::CreateFolders(temp / L"a\\b\\"));
    EXPECT_TRUE(base::AppendBytes(file, "one") && base::AppendBytes(file, "two"));
    EXPECT_EQ(base::ReadBytes(file), "onetwo");
    // Something does exist at this path, but it is a file, so the folder cannot be had and the
    // call has to fail.
    EXPECT_FALSE(base::CreateFolders(file));

    // DeleteFileW refuses a read-only file, so removing the folder takes more than deleting its
    // entries one after another.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(base::RemoveFolder(temp / L"a"));
    EXPECT_FALSE(base::PathExists(temp / L"a"));
}

// The root is given short here, as a vault may give it, and some of its files are spelt long.
TEST(FileIdentity, EverySpellingOfAPlaceIsOne) {
    const TempFolder temp;
    const std::wstring root = temp / L"Root Of Files";
    ASSERT_TRUE(base::CreateFolders(root + L"\\Long Folder Name"));
    ASSERT_TRUE(base::WriteBytes(root + L"\\Long Folder Name\\Long File Name.txt", "x"));
    std::wstring short_file(MAX_PATH, L'\0');
    // On success the call returns the length without the closing null, which trims the buffer to
    // the path itself.
    short_file.resize(
        GetShortPathNameW((root + L"\\Long Folder Name\\Long File Name.txt").c_str(), short_file.data(), MAX_PATH));
    const std::wstring short_folder = base::ParentFolder(short_file);
    const std::wstring short_root = base::ParentFolder(short_folder);
    // Short names can be turned off for a volume. Both spellings would then be the same, and the
    // cases below would prove nothing.
    ASSERT_FALSE(base::EqualsNoCase(short_root, root));

    const std::wstring long_file = root + L"\\Long Folder Name\\Long File Name.txt";
    const std::wstring long_new = root + L"\\Long Folder Name\\New.txt";
    // The part of a path that exists takes its long names, and the rest stays as it was given: in
    // the last case neither "Not" nor "There.txt" exists, so only the folder above them is spelt
    // out.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {short_file, long_file},
        {base::ToLower(short_folder) + L".\\LONG FILE NAME.TXT. ", long_file},
        {short_folder + L"\\New.txt", long_new},
        {short_root + L"\\long folder name\\x\\..\\New.txt", long_new},
        {short_folder + L"\\Not\\There.txt", root + L"\\Long Folder Name\\Not\\There.txt"},
    };
    for (const auto& [spelling, known] : cases) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        EXPECT_TRUE(base::EqualsNoCase(base::KnownSpelling(spelling, short_root), known))
            << base::Narrow(base::KnownSpelling(spelling, short_root), CP_UTF8);
        EXPECT_TRUE(base::IsSameFile(spelling, known));
        EXPECT_TRUE(base::LiesInFolder(spelling, root) && base::LiesInFolder(spelling, short_folder));
        EXPECT_FALSE(base::IsSameFile(spelling, root + L"\\Long Folder Name\\Other.txt"));
        // "Root" is the start of the name "Root Of Files" but names another folder.
        EXPECT_FALSE(base::LiesInFolder(spelling, temp / L"Root"));
    }
    EXPECT_TRUE(base::IsSameFile(short_root, root + L"\\"));
    EXPECT_FALSE(base::LiesInFolder(root, short_folder));
    // No file can have a name of 30,000 characters, so this one cannot be looked up on the disk.
    // The folder before it still has to become long, and the name has to come through whole.
    const std::wstring too_long = short_folder + L"\\" + std::wstring(30'000, L'x') + L".txt";
    EXPECT_TRUE(base::EqualsNoCase(base::KnownSpelling(too_long, short_root),
                                   root + L"\\Long Folder Name\\" + base::FileName(too_long)));
    // This place is outside the root, though its name starts with the root's, so its spelling is
    // left alone.
    EXPECT_TRUE(base::EqualsNoCase(base::KnownSpelling(temp / L"ROOT OF FILES2\\a.txt", root),
                                   temp / L"ROOT OF FILES2\\a.txt"));
}

// A text whose start names a folder by another spelling: the start ends where a separator follows.
TEST(FileIdentity, TheStartOfATextIsFoundByAnySpellingOfAFolder) {
    const TempFolder temp;
    const std::wstring root = temp / L"Root Of Files";
    ASSERT_TRUE(base::CreateFolders(root + L"\\Sub") && base::CreateFolders(temp / L"Root Of Files2"));
    std::wstring short_root(MAX_PATH, L'\0');
    short_root.resize(GetShortPathNameW(root.c_str(), short_root.data(), MAX_PATH));
    ASSERT_FALSE(base::EqualsNoCase(short_root, root));

    // The length counts characters of the text as it is spelt, not of the folder, so a text with
    // the short root yields the short root's size. In the third case the folder is named again
    // after the step up, yet the first start that names it decides. The bare root has no separator
    // after it and therefore yields nothing.
    const std::pair<std::wstring, std::optional<size_t>> cases[] = {
        {root + L"\\Sub\\<Filename>", root.size()},
        {base::ToUpper(short_root) + L"/new|", short_root.size()},
        {short_root + L"\\..\\Root Of Files\\x", short_root.size()},
        {root + L"\\", root.size()},
        {root, std::nullopt},
        {temp / L"Root Of Files2\\Sub", std::nullopt},
        {temp / L"Root Of Files_\\Sub", std::nullopt},
        {L"<Path>\\" + root + L"\\Sub", std::nullopt},
        {base::FileName(root) + L"\\Sub", std::nullopt},
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(base::Narrow(text, CP_UTF8));
        EXPECT_EQ(base::LeadingSpellingOf(text, root), length);
        EXPECT_EQ(base::LeadingSpellingOf(text, short_root + L"\\"), length);
    }
    // A place that is not there yet is known by its spelling.
    EXPECT_EQ(base::LeadingSpellingOf(temp / L"NOT THERE\\x", temp / L"Not There"), (temp / L"Not There").size());
}

}  // namespace
