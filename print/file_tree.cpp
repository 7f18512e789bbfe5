#include "print/file_tree.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/file_types.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "print/print_settings.h"

namespace {

// The position of each type of column among a row's values.
using ColumnIndexMap = std::map<long, size_t>;

class ListedRow {
public:
    ListedRow(const ColumnIndexMap& columns, SAFEARRAY* values)
        : columns_(columns), values_(RecordArray<BSTR>::Borrow(values)) {}

    std::wstring GetColumnText(ArxColType type) const {
        const auto column = columns_.find(type);
        if (column == columns_.end() || column->second >= values_.GetCount()) return {};
        return std::wstring(com::View(values_[column->second]));
    }

    int Number(ArxColType type) const { return base::LeadingInt(GetColumnText(type)); }

private:
    const ColumnIndexMap& columns_;
    RecordArray<BSTR> values_;
};

std::wstring FolderOf(const std::wstring& path, const std::wstring& name) {
    if (path.size() <= 1) return path;
    return base::WithoutTrailingBackslash(path.substr(0, path.size() - std::min(name.size(), path.size())));
}

RefPtr<FileInfo> MakeNode(const FileListingRecord& record, const ListedRow& row) {
    auto node = MakeRef<FileInfo>();
    node->file_id = record.document_id;
    node->folder_id = record.folder_id;
    node->version = record.version;
    node->name = row.GetColumnText(ArxCol_Name);
    node->configuration = row.GetColumnText(ArxCol_Configuration);
    node->folder = FolderOf(row.GetColumnText(ArxCol_Path), node->name);
    node->attached_version = row.Number(ArxCol_AttachedVersion);
    node->flags = row.Number(ArxCol_ArxListRetFileFlag);
    node->supported = IsKnownFileType(node->name, TaskType::Print);
    return node;
}

// Which node a row stands for. A file reached whole is the sheet or configuration chosen for it in the vault: the user
// asked for that one, and to print the whole file as well would print it twice and more than was asked for. Only a
// drawing also chosen whole stays whole, as that holds each of its sheets once.
std::wstring EntryConfiguration(const FileListing& listing, long file_id, const ListedRow& row) {
    std::wstring configuration = row.GetColumnText(ArxCol_Configuration);
    const auto chosen = listing.chosen_configurations.find(file_id);
    if (chosen == listing.chosen_configurations.end()) return configuration;
    const bool chosen_whole = listing.selected_files.contains(FileTree::KeyOf(file_id, L""));
    if (chosen_whole && IsDrawingFile(row.GetColumnText(ArxCol_Name))) return {};
    return configuration.empty() && !chosen_whole ? chosen->second : configuration;
}

bool IsSelectedAutomatically(const FileInfo& node, const FileListing& listing, int auto_selection) {
    const int own_kind = node.flags & FileInfo::kDrawing ? kSelectDrawings : kSelectModels;
    return listing.selected_files.contains(FileTree::KeyOf(node.file_id, node.configuration)) ||
           listing.selected_folder_ids.contains(node.folder_id) || auto_selection == own_kind ||
           auto_selection == (kSelectDrawings | kSelectModels);
}

// Gives nodes their children, depth first, and leaves out each link that would lead back to an ancestor: a circle has
// no end for the control to find, and would keep itself alive.
class Linker {
public:
    // A file reached twice under one parent is shown there once.
    void Add(FileInfo& parent, FileInfo& child) {
        if (added_.emplace(&parent, &child).second) links_[&parent].children.push_back(&child);
    }

    void LinkBelow(FileInfo& top) {
        if (links_[&top].state != State::Waiting) return;
        // Not by recursion: a chain of references may be as long as the listing.
        for (std::vector<FileInfo*> path{&top}; !path.empty();) {
            FileInfo& parent = *path.back();
            Links& links = links_[&parent];
            links.state = links.next < links.children.size() ? State::OnPath : State::Done;
            if (links.state == State::Done) {
                path.pop_back();
                continue;
            }
            FileInfo* const child = links.children[links.next++];
            const State child_state = links_[child].state;
            if (child_state == State::OnPath) continue;
            (child->flags & FileInfo::kDrawing ? parent.drawings : parent.references).AddTail(child);
            if (child_state == State::Waiting) path.push_back(child);
        }
    }

private:
    enum class State { Waiting, OnPath, Done };

    struct Links {
        std::vector<FileInfo*> children;
        size_t next = 0;
        State state = State::Waiting;
    };

    std::unordered_map<FileInfo*, Links> links_;
    std::set<std::pair<FileInfo*, FileInfo*>> added_;
};

}  // namespace

// Apart first, or a long chain would be freed by as many nested calls.
FileTree::~FileTree() {
    for (const auto& node : nodes_) {
        node->references.RemoveAll();
        node->drawings.RemoveAll();
    }
}

void FileTree::Rebuild(const FileListing& listing, int auto_selection) {
    ColumnIndexMap columns;
    for (size_t i = 0; i < listing.columns.GetCount(); ++i) columns[listing.columns[i].type] = i;

    FileTree fresh;
    std::vector<std::pair<Key, FileInfo*>> links;  // From the parent, which may be listed later, to the child.
    for (const FileListingRecord& record : listing.files) {
        if (record.values.vt != (VT_ARRAY | VT_BSTR)) continue;
        const ListedRow row(columns, record.values.parray);
        const long parent_id = row.Number(ArxCol_ParentFileID);

        const std::wstring configuration = EntryConfiguration(listing, record.document_id, row);
        RefPtr<FileInfo> node = fresh.FindFileInfo(record.document_id, configuration);
        if (!node) {
            node = MakeNode(record, row);
            node->configuration = configuration;
            const auto previous = FindFileInfo(node->file_id, node->configuration);
            node->checked = node->supported &&
                            (previous ? previous->checked : IsSelectedAutomatically(*node, listing, auto_selection));
            fresh.Add(node, parent_id == 0);
        }
        fresh.AddAlias(KeyOf(record.document_id, row.GetColumnText(ArxCol_Configuration)), *node);
        if (parent_id != 0)
            links.emplace_back(KeyOf(parent_id, row.GetColumnText(ArxCol_ParentFileConfiguration)), node.Get());
    }

    Linker linker;
    for (const auto& [parent_key, child] : links) {
        if (const auto parent = fresh.index_.find(parent_key); parent != fresh.index_.end())
            linker.Add(*parent->second, *child);
    }
    for (const auto& root : fresh.roots_) linker.LinkBelow(*root);

    std::swap(nodes_, fresh.nodes_);
    std::swap(roots_, fresh.roots_);
    std::swap(index_, fresh.index_);
}

RefPtr<FileInfo> FileTree::FindFileInfo(long file_id, const std::wstring& configuration) const {
    const auto found = index_.find(KeyOf(file_id, configuration));
    return found != index_.end() ? found->second : nullptr;
}

size_t FileTree::CheckedCount() const {
    return std::ranges::count_if(nodes_, [](const auto& node) { return node->checked; });
}

std::pair<bool, bool> FileTree::CheckedKinds() const {
    const bool any_checked = CheckedCount() != 0;
    std::pair<bool, bool> kinds{!any_checked, !any_checked};
    for (const auto& node : nodes_) {
        if (!node->checked) continue;
        (IsDrawingFile(node->name) ? kinds.first : kinds.second) = true;
    }
    return kinds;
}

RecordArray<CommandDataItem> FileTree::CheckedItems() const {
    auto items = RecordArray<CommandDataItem>::Create(CheckedCount());
    CommandDataItem* item = items.begin();
    for (const auto& node : nodes_) {
        if (!node->checked) continue;
        *item = {.document_id = node->file_id,
                 .folder_id = node->folder_id,
                 .kind = ArxItem_File,
                 .version = node->attached_version};
        item->path = com::NewBstr(node->folder + L'\\' + node->name);
        item->configuration = com::NewBstr(node->configuration);
        ++item;
    }
    return items;
}

FileTree::Key FileTree::KeyOf(long file_id, const std::wstring& configuration) {
    return {file_id, base::ToUpper(configuration)};
}

void FileTree::Add(const RefPtr<FileInfo>& node, bool is_root) {
    nodes_.AddTail(node);
    if (is_root) roots_.AddTail(node);
    index_[KeyOf(node->file_id, node->configuration)] = node.Get();
}
