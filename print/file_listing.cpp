// Asks the vault for the selected files with their references and drawings.
#include "engine/vault_access.h"
#include "print/file_tree.h"

namespace {

// FileTree::Rebuild finds the columns by type, not by their order here. A column missing from the
// answer reads as empty text.
constexpr wchar_t kColumnRequest[] =
    L"\n#ArxCol_Name\n#ArxCol_Path\n#ArxCol_Configuration\n#ArxCol_ParentFileID\n#ArxCol_ParentFileConfiguration"
    L"\n#ArxCol_ArxListRetFileFlag\n#ArxCol_AttachedVersion";

constexpr long kListLatest = 14;
constexpr long kListAsBuilt = 30;
constexpr long kAddFlags = 1;
constexpr WORD kFirstYear = 1970;

HRESULT AddItem(IArxListing& utility, const CommandDataItem& item, FileListing& listing) {
    if (item.kind == ArxItem_File) {
        // The sheet or configuration that the user chose is the one to print, and the listing keeps it.
        const std::wstring configuration = ChosenConfiguration(item.configuration);
        // KeyOf puts the configuration in capitals for lookups, while chosen_configurations keeps
        // its spelling. Choosing "Sheet1" of file 7 stores {7, "SHEET1"} and 7 -> "Sheet1";
        // choosing "@" stores {7, ""} alone.
        listing.selected_files.insert(FileTree::KeyOf(item.document_id, configuration));
        if (!configuration.empty()) listing.chosen_configurations.emplace(item.document_id, configuration);
        const std::wstring path(com::View(item.path));
        return utility.AddFile(com::Variant(path), GetLocalFileTime(path), 0, com::Bstr(configuration), kAddFlags);
    }
    if (item.kind == ArxItem_Folder) {
        listing.selected_folder_ids.insert(item.document_id);
        return utility.AddFolder(com::Variant(item.document_id), 0, kAddFlags);
    }
    // Items of other kinds are passed over and don't count as refused.
    return S_OK;
}

}  // namespace

std::wstring ChosenConfiguration(BSTR configuration) {
    const std::wstring_view chosen = com::View(configuration);
    return chosen == L"@" ? std::wstring() : std::wstring(chosen);
}

DATE GetLocalFileTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA file;
    SYSTEMTIME universal, local;
    // The order matters: each call fills what the next one reads, and the year is tested in
    // universal time, before the conversion.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file) ||
        !FileTimeToSystemTime(&file.ftLastWriteTime, &universal) || universal.wYear < kFirstYear ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return 0.0;
    }
    // Rounds down to an even second, so 37 becomes 36 and 36 stays.
    local.wSecond -= local.wSecond % 2;
    local.wMilliseconds = 0;
    DATE date = 0.0;
    SystemTimeToVariantTime(&local, &date);
    return date;
}

FileListing ListSelectionWithReferences(IArxVault& vault, SAFEARRAY* items, bool latest_versions) {
    com::Ptr<IArxListing> utility;
    com::Check(com::Query(com::Get(vault, &IArxVault::OpenUtility, ArxUtil_FileListing).Get(), utility));

    FileListing listing;
    for (const CommandDataItem& item : RecordArray<CommandDataItem>::Borrow(items)) {
        // A refusal doesn't end the loop: the other items are still added, and only the first
        // failure is kept. AddItem notes the selection before it asks the vault, so a refused item
        // stays in the selected sets.
        listing.first_refusal = com::FirstFailure({listing.first_refusal, AddItem(*utility, item, listing)});
    }
    // The list is made only after the loop has added all items. This call yields the columns and
    // GetResults the rows, and Rebuild needs both to read a value.
    com::Check(utility->CreateList(com::Bstr(kColumnRequest), latest_versions ? kListLatest : kListAsBuilt,
                                   listing.columns.Receive(), 0));
    com::Check(utility->GetResults(listing.files.Receive()));
    return listing;
}
