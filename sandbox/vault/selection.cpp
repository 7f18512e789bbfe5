#include "sandbox/vault/selection.h"

#include <algorithm>

#include "platform/com/bstr.h"

namespace sandbox {
namespace {

CommandDataItem ItemOf(const Store& store, const Selected& selected) {
    if (const Folder* const folder = store.FindFolder(selected.path)) {
        return {.document_id = folder->id, .path = com::NewBstr(store.LocalPath(folder->path)), .kind = ArxItem_Folder};
    }
    const File& file = store.FileAt(selected.path);
    return {.document_id = file.id,
            .folder_id = file.folder_id,
            .path = com::NewBstr(store.LocalPath(file.path)),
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
