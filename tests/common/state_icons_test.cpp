#include "common/state_icons.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "common/api/vault_client.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "sandbox/host/installation.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace {

using Pixels = std::vector<DWORD>;

Pixels PixelsOf(const ui::Bitmap& bitmap) {
    BITMAP shape{};
    GetObjectW(bitmap.Get(), sizeof shape, &shape);
    Pixels pixels(shape.bmWidth * shape.bmHeight);
    GetBitmapBits(bitmap.Get(), pixels.size() * sizeof(DWORD), pixels.data());
    return pixels;
}

Pixels PixelsOf(const ui::Icon& icon) {
    ICONINFO info{};
    GetIconInfo(icon.Get(), &info);
    const ui::Bitmap mask(info.hbmMask);
    return PixelsOf(ui::Bitmap(info.hbmColor));
}

TEST(StateIcons, EveryNameHasItsOwnImageInBothSizes) {
    std::vector<std::wstring> names = base::Split(
        L"ALL_CARD ASSEMBLY CHECK_MARK COMPUTER CONFIG_SELECTED DATE_TIME FILE FILE_MODIFIED FOLDER_GRAY "
        L"FOLDER_OFFLINE FOLDER_VAULT IGNORE_PREV_STATE_PARAM LINK OPEN_FOLDER_GRAY OPEN_OFFLINE OVERLAY_SHARED PART "
        L"PRINT REF_AS_BUILT REF_LATEST SHEET TREE_COLLAPSED TREE_EXPANDED UNKNOWN VERSION_NUMBER WORKFLOW",
        L" ");
    for (const std::wstring& view :
         base::Split(L"TOP FRONT BOTTOM RIGHT LEFT BACK ISOMETRIC DIMETRIC TRIMETRIC", L" ")) {
        names.insert(names.end(), {L"VIEW_" + view, L"VIEW_ORIENT_" + view});
    }

    std::set<Pixels> seen;
    for (const std::wstring& stem : names) {
        const std::wstring name = L"PNG_" + stem;
        const Pixels image = PixelsOf(GetStateImage(name.c_str(), kListImage));
        EXPECT_EQ(image.size(), 16u * 16) << name;
        EXPECT_TRUE(seen.insert(image).second) << name;
        EXPECT_EQ(PixelsOf(GetStateIcon(name.c_str(), kLargeImage)).size(), 32u * 32) << name;
    }

    const Pixels file = PixelsOf(GetStateImage(L"PNG_FILE"));
    EXPECT_EQ(file.front(), 0u);
    EXPECT_EQ(file[8 * 16 + 4], 0xFFFFFFFF);
}

TEST(StateIcons, NumbersReachTheRightFunction) {
    for (const int id : {120, 121, 122, 123, 124, 125, 126, 127, 128, 130, 131, 257, 314, 417, 442, 822, 851}) {
        EXPECT_EQ(PixelsOf(GetStateIconById(id)).size(), 16u * 16) << id;
        const ui::Bitmap bitmap(static_cast<HBITMAP>(GetStateIconById(id, FALSE, 24, 0, 0)));
        EXPECT_EQ(PixelsOf(bitmap).size(), 24u * 24) << id;
    }
    EXPECT_TRUE(!IsPngStateId(399) && IsPngStateId(400) && IsPngStateId(950) && !IsPngStateId(951));
    for (const int id : {-1, 0, 399, 400, 0x10000 + 122}) EXPECT_FALSE(GetStateIconById(id)) << id;
    EXPECT_TRUE(FindResourceW(GetModuleHandleW(kStateIconLibrary), MAKEINTRESOURCEW(122), RT_GROUP_ICON));
}

TEST(StateIcons, LibraryIsSoughtUntilItIsFoundHoweverLongItsPath) {
    const TempFolder temp;
    const std::wstring folder = temp / (std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b'));
    const std::wstring library = base::JoinPath(folder, kStateIconLibrary);
    const ScopedRegistryValue location(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue,
                                       base::RegistryValue::Text(folder));
    const auto install = [&](const wchar_t* name) {
        return base::CreateFolders(folder) &&
               CopyFileW(base::JoinPath(sandbox::ClientFolder(), name).c_str(), library.c_str(), FALSE);
    };
    ImageListXP images;
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    EXPECT_EQ(images.AddStateIcon(L"PNG_FILE"), ui::kNoImage);

    ASSERT_TRUE(install(L"Tessel.dll"));  // A library without the functions.
    EXPECT_EQ(images.AddStateIcon(L"PNG_FILE"), ui::kNoImage);
    EXPECT_FALSE(GetModuleHandleW(kStateIconLibrary));

    ASSERT_TRUE(install(kStateIconLibrary));
    EXPECT_EQ(images.AddStateIcon(L"PNG_FILE"), 0);
    EXPECT_EQ(images.AddStateIcon(L"PNG_NONE"), ui::kNoImage);
    EXPECT_EQ(images.AddStateIcon(L"PNG_PART"), 1);
}

}  // namespace
