#pragma once

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "common/ref_obj.h"
#include "pages/icon_image_list.h"

// The number of a workflow image.
using WfIconID = int;

// Keeps the icons of files and the vault's workflow images in one image list for each pixel size. An image has the same
// logical index in every size; ui::kNoImage stands for one that cannot be had.
class IconCache {
public:
    using ViewID = int;
    static constexpr ViewID kMainView = 0;

    enum Variant { kPlain, kShared, kLink, kIgnorePreviousState, kVariantCount };

    IconCache() = default;
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;
    virtual ~IconCache();

    // A copy of the file's plain icon in the size of a list's images, or null.
    ui::Icon CopyListIcon(const std::wstring& path);

    // The extension has no point; both it and the path are in lower case.
    int GetFileIcon(const std::wstring& extension, const std::wstring& path, Variant variant = kPlain,
                    ViewID view = kMainView, std::wstring* type_name = nullptr);
    // Without a name the image is loaded by its number.
    int GetWfIcon(WfIconID id, Variant variant, const wchar_t* name, int size_class = kListImage);

    // Created when it is missing; empty when that fails.
    boost::shared_ptr<IconImageList> GetImageList(int pixel_size);

private:
    struct IconData : RefObj {
        std::array<int, kVariantCount> indices{ui::kNoImage, ui::kNoImage, ui::kNoImage, ui::kNoImage};
        std::wstring type_name;
        bool built_in = false;  // The images are workflow images, which outlast the data.
    };
    using IconMap = std::map<std::wstring, RefPtr<IconData>>;
    using ViewData = IconMap;

    struct IconPair {
        ui::Icon large_icon;
        ui::Icon small_icon;

        bool HasAny() const { return large_icon || small_icon; }
        bool HasBoth() const { return large_icon && small_icon; }
    };

    struct ShellIcon {
        IconPair icons;
        std::wstring type_name;
        UINT flags = 0;  // GIL_ values.
        bool is_in_file = false;
    };

    // Indices and lists: icon_cache.cpp.
    int AllocateIndex(UINT flags);
    bool AddIconAt(int index, HICON icon, int image_use);
    int AddIcons(const IconPair& icons, UINT flags, int small_use);
    int GetVariant(Variant variant, IconData& data);
    int MakeVariant(Variant variant, const IconData& data, UINT flags);
    void FreeImages(const IconMap& icons);

    // Files: icon_cache.cpp.
    int FindOrAddPlainIcon(const std::wstring& path);
    RefPtr<IconData> ShareFromOtherView(const std::wstring& path, ViewID view);
    RefPtr<IconData> AddFileIcon(const std::wstring& extension, const std::wstring& path, ViewID view);

    // Workflow images: icon_cache_workflow.cpp.
    int GetUnknownIcon(Variant variant);
    int GetOverlay(Variant variant);
    void AddBuiltIns();
    RefPtr<IconData> AddWfIcon(WfIconID id, const wchar_t* name, int size_class);
    ui::Icon LoadIconById(WfIconID id, int image_use) const;

    // What the shell shows for a file: icon_cache_shell.cpp and icon_cache_handler.cpp.
    static std::wstring ExtensionOf(const std::wstring& path);
    static std::wstring ReadClassesValue(const std::wstring& key);
    static std::wstring TypeNameFromExtension(const std::wstring& extension);
    static ShellIcon GetShellIcon(const std::wstring& path);
    static ShellIcon ShellIconFromRegistry(const std::wstring& extension, const std::wstring& path);
    static IconPair IconFromEmptyFile(const std::wstring& extension);
    static IconPair IconFromHandler(const std::wstring& class_id, const std::wstring& path, UINT& flags);
    static IconPair ExtractFromLocation(const std::wstring& location);
    static IconPair ExtractFromFile(const std::wstring& file, int index);

    std::recursive_mutex lock_;
    std::vector<UINT> index_flags_;  // The GIL_ values of each logical index's source.
    std::map<int, boost::shared_ptr<IconImageList>> image_lists_;
    IconMap types_;
    std::map<ViewID, ViewData> views_;
    std::map<WfIconID, RefPtr<IconData>> workflow_icons_;
    std::optional<base::Library> library_;  // None until the first workflow image, empty when it did not load.
    int screen_depth_ = 0;
};
