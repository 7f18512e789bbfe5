#include "pages/icon_cache.h"

#include <shlobj.h>

#include <boost/make_shared.hpp>

#include "pages/overlay_icon.h"
#include "platform/base/text.h"

namespace {

constexpr int kListGrowth = 10;
constexpr int kLowestDepth = 4;
constexpr int kLeastDepthForTrueColor = 8;

int ScreenDepth() {
    const int depth = GetDeviceCaps(ui::MemoryDc(CreateCompatibleDC(nullptr)).Get(), BITSPIXEL);
    return depth != 0 ? depth : kLowestDepth;
}

int PixelSize(int image_use) {
    return CDPIHelper::get().getDesiredBitmapImageSz(image_use);
}

}  // namespace

IconCache::~IconCache() {
    // The lists are shared, and may outlive the cache.
    FreeImages(types_);
    for (const auto& [view, icons] : views_) FreeImages(icons);
}

void IconCache::FreeImages(const IconMap& icons) {
    for (const auto& [key, data] : icons) {
        if (data->built_in) continue;
        for (const auto& [size, list] : image_lists_) {
            for (const int index : data->indices) list->Free(index);
        }
    }
}

boost::shared_ptr<IconImageList> IconCache::GetImageList(int pixel_size) {
    const std::scoped_lock lock(lock_);
    if (const auto known = image_lists_.find(pixel_size); known != image_lists_.end()) return known->second;

    if (screen_depth_ == 0) screen_depth_ = ScreenDepth();
    const UINT colors = screen_depth_ < kLeastDepthForTrueColor ? ILC_COLOR4 : ILC_COLOR32;
    const auto list = boost::make_shared<IconImageList>();
    if (FAILED(com::Attempt([&] { list->Create(pixel_size, pixel_size, colors | ILC_MASK, 0, kListGrowth); }))) {
        return nullptr;
    }
    return image_lists_[pixel_size] = list;
}

int IconCache::AllocateIndex(UINT flags) {
    index_flags_.push_back(flags);
    return static_cast<int>(index_flags_.size()) - 1;
}

bool IconCache::AddIconAt(int index, HICON icon, int image_use) {
    const auto list = GetImageList(PixelSize(image_use));
    return list && list->Place(index, icon);
}

int IconCache::AddIcons(const IconPair& icons, UINT flags, int small_use) {
    const HICON large_icon = (icons.large_icon ? icons.large_icon : icons.small_icon).Get();
    const HICON small_icon = (icons.small_icon ? icons.small_icon : icons.large_icon).Get();
    const int index = AllocateIndex(flags);
    return AddIconAt(index, large_icon, kLargeImage) && AddIconAt(index, small_icon, small_use) ? index : ui::kNoImage;
}

int IconCache::GetVariant(Variant variant, IconData& data) {
    const int plain = data.indices[kPlain];
    if (plain != ui::kNoImage && data.indices[variant] == ui::kNoImage) {
        data.indices[variant] = MakeVariant(variant, data, index_flags_[plain]);
    }
    return data.indices[variant];
}

int IconCache::MakeVariant(Variant variant, const IconData& data, UINT flags) {
    const int overlay = GetOverlay(variant);
    if (overlay == ui::kNoImage) return ui::kNoImage;

    const int index = AllocateIndex(flags);
    for (const auto& [size, list] : image_lists_) {
        const int plain_slot = list->Slot(data.indices[kPlain]);
        const int overlay_slot = list->Slot(overlay);
        // A size in which the images were never added has nothing to combine.
        if (plain_slot == ui::kNoImage || overlay_slot == ui::kNoImage) continue;
        if (!list->Place(index, CIcon(list->Get(), plain_slot, overlay_slot).Get())) return ui::kNoImage;
    }
    return index;
}

ui::Icon IconCache::CopyListIcon(const std::wstring& path) {
    const std::scoped_lock lock(lock_);
    const int index = FindOrAddPlainIcon(base::ToLower(path));
    const auto list = GetImageList(PixelSize(kListImage));
    return list ? list->CopyIcon(index) : ui::Icon();
}

int IconCache::FindOrAddPlainIcon(const std::wstring& path) {
    const std::wstring extension = ExtensionOf(path);
    if (extension.empty()) return GetUnknownIcon(kPlain);
    if (types_.contains(extension)) return types_[extension]->indices[kPlain];
    if (ViewData& files = views_[kMainView]; files.contains(path)) return files[path]->indices[kPlain];
    return GetFileIcon(extension, path);
}

int IconCache::GetFileIcon(const std::wstring& extension, const std::wstring& path, Variant variant, ViewID view,
                           std::wstring* type_name) {
    const std::scoped_lock lock(lock_);
    RefPtr<IconData> data = ShareFromOtherView(path, view);
    if (!data) data = AddFileIcon(extension, path, view);
    if (type_name) *type_name = data->type_name;
    return GetVariant(variant, *data);
}

RefPtr<IconCache::IconData> IconCache::ShareFromOtherView(const std::wstring& path, ViewID view) {
    for (const auto& [other_view, files] : views_) {
        if (other_view != view && files.contains(path)) return views_[view][path] = files.at(path);
    }
    return nullptr;
}

RefPtr<IconCache::IconData> IconCache::AddFileIcon(const std::wstring& extension, const std::wstring& path,
                                                   ViewID view) {
    const ShellIcon shell = GetShellIcon(path);
    const auto data = MakeRef<IconData>();
    data->type_name = shell.type_name;
    data->built_in = !shell.icons.HasAny();
    if (data->built_in) {
        for (int each = kPlain; each < kVariantCount; ++each) data->indices[each] = GetUnknownIcon(Variant(each));
    } else {
        data->indices[kPlain] = AddIcons(shell.icons, shell.flags, kListImage);
    }
    const bool depends_on_file = shell.flags & (GIL_PERINSTANCE | GIL_DONTCACHE);
    return (depends_on_file ? views_[view][path] : types_[extension]) = data;
}
