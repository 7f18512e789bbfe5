// The icon cache's workflow images, and their library.
#include <windows.h>

#include <msi.h>

#include "common/api/vault_client.h"
#include "common/settings_light.h"
#include "pages/icon_cache.h"
#include "platform/base/file.h"
#include "platform/base/path.h"

namespace {

struct NamedImage {
    WfIconID id;
    const wchar_t* name;
};

constexpr NamedImage kUnknownFile{851, L"PNG_UNKNOWN"};
constexpr NamedImage kSharedOverlay{124, L"PNG_OVERLAY_SHARED"};
constexpr NamedImage kLinkOverlay{130, L"PNG_LINK"};
constexpr NamedImage kIgnoreStateOverlay{314, L"PNG_IGNORE_PREV_STATE_PARAM"};

constexpr NamedImage kBuiltIns[] = {
    {127, L"PNG_UNKNOWN"},          {121, L"PNG_FOLDER_VAULT"},
    {126, L"PNG_FOLDER_VAULT"},     {122, L"PNG_FOLDER_GRAY"},
    {123, L"PNG_OPEN_FOLDER_GRAY"}, {125, L"PNG_FOLDER_OFFLINE"},
    {120, L"PNG_OPEN_OFFLINE"},     kSharedOverlay,
    {128, L"PNG_COMPUTER"},         kLinkOverlay,
    {131, L"PNG_WORKFLOW"},         kIgnoreStateOverlay,
};

base::Library LoadIconLibrary() {
    const std::wstring own_folder = base::ParentFolder(base::ModulePath(base::ThisModule()));
    base::Library library(LoadLibraryW(base::JoinPath(own_folder, kStateIconLibrary).c_str()));
    if (!library) library.Reset(LoadLibraryW(ClientLibraryPath(kStateIconLibrary).c_str()));
    return library;
}

UINT InstallIconLibrary(const wchar_t* product_code) {
    return MsiInstallMissingComponentW(product_code, kStateIconComponentCode, INSTALLSTATE_DEFAULT);
}

bool RepairIconLibrary() {
    const UINT result = InstallIconLibrary(kVaultClientProductCode);
    if (result != ERROR_UNKNOWN_PRODUCT) return result == ERROR_SUCCESS;

    // Another release of the client has another product code.
    for (const wchar_t* upgrade_code : kVaultClientUpgradeCodes) {
        wchar_t product_code[std::size(kVaultClientProductCode)];
        if (MsiEnumRelatedProductsW(upgrade_code, 0, 0, product_code) == ERROR_SUCCESS) {
            return InstallIconLibrary(product_code) == ERROR_SUCCESS;
        }
    }
    return false;
}

base::Library LoadOrRepairIconLibrary() {
    base::Library library = LoadIconLibrary();
    if (!library && RepairIconLibrary()) library = LoadIconLibrary();
    return library;
}

}  // namespace

int IconCache::GetWfIcon(WfIconID id, Variant variant, const wchar_t* name, int size_class) {
    const std::scoped_lock lock(lock_);
    if (!library_) {
        library_ = LoadOrRepairIconLibrary();
        AddBuiltIns();
    }
    const auto data = workflow_icons_.contains(id) ? workflow_icons_[id] : AddWfIcon(id, name, size_class);
    return data ? GetVariant(variant, *data) : ui::kNoImage;
}

int IconCache::GetUnknownIcon(Variant variant) {
    return GetWfIcon(kUnknownFile.id, variant, kUnknownFile.name);
}

int IconCache::GetOverlay(Variant variant) {
    const NamedImage& image = variant == kShared ? kSharedOverlay
                              : variant == kLink ? kLinkOverlay
                                                 : kIgnoreStateOverlay;
    return GetWfIcon(image.id, kPlain, image.name);
}

void IconCache::AddBuiltIns() {
    for (const NamedImage& image : kBuiltIns) AddWfIcon(image.id, image.name, kListImage);
}

RefPtr<IconCache::IconData> IconCache::AddWfIcon(WfIconID id, const wchar_t* name, int size_class) {
    if (!*library_) return nullptr;
    const auto load = [&](int use) { return name ? GetStateIcon(name, use) : LoadIconById(id, use); };
    const int small_use = name ? size_class : kListImage;
    const IconPair icons{load(kLargeImage), load(small_use)};
    const int index = icons.HasBoth() ? AddIcons(icons, 0, small_use) : ui::kNoImage;
    if (index == ui::kNoImage) return nullptr;

    const auto data = MakeRef<IconData>();
    data->indices[kPlain] = index;
    data->built_in = true;
    return workflow_icons_[id] = data;
}

ui::Icon IconCache::LoadIconById(WfIconID id, int image_use) const {
    if (IsPngStateId(id)) return GetStateIconById(id);
    if (!IS_INTRESOURCE(id)) return {};
    const int size = CDPIHelper::get().getDesiredBitmapImageSz(image_use);
    return ui::Icon(static_cast<HICON>(LoadImageW(library_->Get(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
}
