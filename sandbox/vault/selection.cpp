/*
 * Turns a selection into a command's record array, one item for each entry and in the same order.
 * A path is tried as a folder first and then as a file; one that is neither throws, unless it is
 * marked as a folder.
 */
#include "sandbox/vault/selection.h"

#include <algorithm>

#include "platform/com/bstr.h"

namespace sandbox {
namespace {

CommandDataItem ItemOf(const Store& store, const Selected& selected) {
    const auto local_path = [&](const std::wstring& path) {
        // A given spelling is passed on unchanged, without being made canonical.
        return com::NewBstr(selected.spelling.empty() ? store.LocalPath(path) : selected.spelling);
    };
    const Folder* const folder = store.FindFolder(selected.path);
    if (folder || selected.is_folder) {
        // A marked folder that the store lacks gets id 0.
        return {.document_id = folder ? folder->id : 0, .path = local_path(selected.path), .kind = ArxItem_Folder};
    }
    const File& file = store.FileAt(selected.path);
    return {.document_id = file.id,
            .folder_id = file.folder_id,
            .path = local_path(file.path),
            .configuration = selected.configuration.empty() ? nullptr : com::NewBstr(selected.configuration),
            .kind = ArxItem_File,
            .version = selected.version.value_or(file.version)};
}

}  // namespace

RecordArray<CommandDataItem> CommandItems(const Store& store, const std::vector<Selected>& selection) {
    auto items = RecordArray<CommandDataItem>::Create(selection.size());
    std::ranges::transform(selection, items.begin(), [&](const Selected& each) { return ItemOf(store, each); });
    return items;
}

}  // namespace sandbox
