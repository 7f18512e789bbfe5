#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "common/api/record_array.h"
#include "common/lst.h"
#include "common/ref_obj.h"

// What the tree says of a file that it can't print.
inline constexpr wchar_t kUnsupportedFormat[] = L"Unsupported File Format";

// One file in one configuration, however often it is referenced.
struct FileInfo : RefObj {
    enum Flags { kDrawing = 1, kRepeated = 2, kMarked = 4 };

    long file_id = 0;
    long folder_id = 0;
    std::wstring name;
    std::wstring configuration;
    std::wstring folder;
    long attached_version = 0;  // The one to print.
    long version = 0;
    int flags = 0;
    bool supported = true;
    bool checked = false;
    Lst<RefPtr<FileInfo>> references;
    Lst<RefPtr<FileInfo>> drawings;
};

using FileNodes = Lst<RefPtr<FileInfo>>;

// The vault's "@" is a file as a whole, as is no configuration.
std::wstring ChosenConfiguration(BSTR configuration);

// What the vault lists for a command's files and folders.
struct FileListing {
    RecordArray<ListingColumnRecord> columns;
    RecordArray<FileListingRecord> files;
    std::set<std::pair<long, std::wstring>> selected_files;   // Each with its configuration in capitals.
    std::multimap<long, std::wstring> chosen_configurations;  // By file id, as chosen, in the order of the selection.
    std::set<long> selected_folder_ids;
    HRESULT first_refusal = S_OK;  // Of a selected item that the vault would not list.
};

// With references and drawings. Failures are thrown.
FileListing ListSelectionWithReferences(IArxVault& vault, SAFEARRAY* items, bool latest_versions);

// In local time and whole even seconds, as the vault compares it. 0.0 when the file is missing or older than 1970.
DATE GetLocalFileTime(const std::wstring& path);

// The files that a Print task can be launched on, and which of them are checked. No node is its own descendant, and a
// file has one node for all the rows that reach it whole: that of the sheet or configuration chosen in the vault.
class FileTree {
public:
    FileTree() = default;
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;
    ~FileTree();

    // Replaces the nodes. One that was there before keeps its check; the others go by the AutoSelection bits.
    void Rebuild(const FileListing& listing, int auto_selection);

    const FileNodes& Roots() const { return roots_; }
    RefPtr<FileInfo> FindFileInfo(long file_id, const std::wstring& configuration) const;
    size_t CheckedCount() const;
    // Whether drawings and whether other files are checked; with none checked, whether any are listed.
    std::pair<bool, bool> CheckedKinds() const;

    // A command's data array of the checked files, in the order of the listing.
    RecordArray<CommandDataItem> CheckedItems() const;

    using Key = std::pair<long, std::wstring>;
    static Key KeyOf(long file_id, const std::wstring& configuration);

private:
    void Add(const RefPtr<FileInfo>& node, bool is_root);
    void AddAlias(const Key& key, FileInfo& node) { index_.emplace(key, &node); }

    FileNodes nodes_;
    FileNodes roots_;
    std::map<Key, FileInfo*> index_;
};
