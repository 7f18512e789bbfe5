// The utilities that follow references: one gets the files, the other lists them.
#include <algorithm>

#include "common/api/record_array.h"
#include "platform/base/path.h"
#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

// The flags of IArxListing.
constexpr long kWithSubFolders = 1;
// Without this flag and kListDrawings, Expand returns just the roots.
constexpr long kListReferences = 2;
constexpr long kListDrawings = 4;
// Selects the version that a reference recorded instead of the current one; it lists nothing by
// itself.
constexpr long kListAsBuilt = 16;

// One place where a file stands in a tree of references.
struct Occurrence {
    // Points into the vault's own records, so an Occurrence must not outlive the removal of its
    // file.
    const File* file;
    // In a root 0 stands for the current version, as File::At takes it.
    long version;
    std::wstring configuration;
    // Stays 0 for a root. With draws_parent set the relation is turned round: the parent is the
    // file that the drawing shows.
    long parent_id = 0;
    std::wstring parent_configuration;
    bool draws_parent = false;
};

void AppendChildren(const Vault& vault, const Occurrence& parent, long flags, std::vector<Occurrence>& list) {
    // The references are those of the parent's listed version, so an old version brings the
    // children it had then.
    for (const Reference& reference : parent.file->At(parent.version).references) {
        const File* const file = vault.FindFile(reference.path);
        // A reference to a path that the vault does not hold is passed over without an error.
        if (!file || !(flags & kListReferences)) continue;
        const bool as_built = (flags & kListAsBuilt) && reference.version > 0;
        // With the file at version 5, a recorded 2 gives 2 as built and 5 otherwise. A recorded 7
        // is cut to 5, because File::At throws for a version above the current one. A recorded 0
        // names no version and gives 5.
        const long version = as_built ? std::min(reference.version, file->version) : file->version;
        list.push_back({file, version, reference.configuration, parent.file->id, parent.configuration});
    }
    if (!(flags & kListDrawings)) return;
    for (const File* const drawing : vault.DrawingsOf(*parent.file)) {
        // A file reached from its drawing would otherwise list that same drawing again as its
        // child.
        if (drawing->id == parent.parent_id) continue;
        list.push_back({drawing, drawing->version, L"", parent.file->id, parent.configuration, true});
    }
}

// The roots, then their children level by level. A file that comes again is listed again but not followed, which
// also ends a circle. Nor is a drawing followed that is only here for what it shows.
std::vector<Occurrence> Expand(const Vault& vault, std::vector<Occurrence> list, long flags) {
    std::set<std::pair<long, std::wstring>> followed;
    for (size_t index = 0; index < list.size(); ++index) {
        // A copy, because AppendChildren appends to the same list and may move its elements while
        // it still reads the parent.
        const Occurrence parent = list[index];
        // The test of draws_parent comes first so that a drawing listed that way is not marked as
        // followed and can still be followed where it is a root or a reference. The key leaves out
        // the version: a file met in two versions is followed in the first. If A refers to B and B
        // to A, the list is A, B, A and ends there.
        if (!parent.draws_parent && followed.emplace(parent.file->id, base::ToUpper(parent.configuration)).second) {
            AppendChildren(vault, parent, flags, list);
        }
    }
    return list;
}

class ReferenceListing final : public VaultObject<IArxReferenceListing> {
public:
    using VaultObject::VaultObject;

    STDMETHODIMP AddFile(IArxVault* vault, LONG document_id, LONG folder_id, VARIANT version) noexcept override {
        return Serve("IArxReferenceListing::AddFile", base::Format(L"%d, version %d", document_id, version.lVal), [&] {
            com::Require(vault);
            const File& file = vault_.FileOf(document_id, folder_id);
            // NumberOf checks the type before lVal is compared. Versions from 0 up to the current
            // one pass.
            if (NumberOf(version) < 0 || version.lVal > file.version) com::Throw(E_INVALIDARG);
            roots_.emplace_back(file.id, version.lVal);
        });
    }

    STDMETHODIMP Prepare(LONG, LONG as_built) noexcept override {
        // Drawings are left out, so Run fetches the roots and what they refer to, directly or
        // through others.
        return Serve("IArxReferenceListing::Prepare", std::to_wstring(as_built),
                     [&] { flags_ = kListReferences | (as_built ? kListAsBuilt : 0); });
    }

    STDMETHODIMP Run(LONG, LONG) noexcept override {
        return Serve("IArxReferenceListing::Run", {}, [&] {
            // Prepare must come before Run; an empty flags_ shows that it has not.
            if (!flags_) com::Throw(E_UNEXPECTED);
            std::vector<Occurrence> roots;
            // Looked up again by id, so a root removed since AddFile fails the run before anything
            // is fetched.
            for (const auto& [id, version] : roots_) roots.push_back({&vault_.FileOf(id), version});
            // A file has one local copy: the version that is asked for first wins.
            std::set<long> fetched;
            // The list is complete before the first fetch and has the roots in front, so a root's
            // version beats a referenced one. If B is a root at version 1 and A refers to its
            // version 2, version 1 is fetched.
            for (const Occurrence& each : Expand(vault_, std::move(roots), *flags_)) {
                if (fetched.insert(each.file->id).second) vault_.Fetch(each.file->id, each.version);
            }
        });
    }

private:
    std::vector<std::pair<long, long>> roots_;
    std::optional<long> flags_;
};

// The text functions are lambdas without captures, held as plain function pointers, which lets the
// table be constexpr and a Column be copied freely.
struct Column {
    std::wstring_view request;
    ArxColType type;
    std::wstring (*text)(const Vault&, const Occurrence&);
};

constexpr Column kColumns[] = {
    {L"#ArxCol_Name", ArxCol_Name, [](auto&, auto& row) { return base::FileName(row.file->path); }},
    {L"#ArxCol_Path", ArxCol_Path, [](auto& vault, auto& row) { return vault.LocalPath(row.file->path); }},
    {L"#ArxCol_Configuration", ArxCol_Configuration, [](auto&, auto& row) { return row.configuration; }},
    {L"#ArxCol_ParentFileID", ArxCol_ParentFileID, [](auto&, auto& row) { return std::to_wstring(row.parent_id); }},
    {L"#ArxCol_ParentFileConfiguration", ArxCol_ParentFileConfiguration,
     [](auto&, auto& row) { return row.parent_configuration; }},
    {L"#ArxCol_ArxListRetFileFlag", ArxCol_ArxListRetFileFlag,
     [](auto&, auto& row) { return std::to_wstring(row.draws_parent); }},
    {L"#ArxCol_AttachedVersion", ArxCol_AttachedVersion, [](auto&, auto& row) { return std::to_wstring(row.version); }},
};

// The columns come back in an order of the vault's own, so a caller has to look at their types.
std::vector<Column> RequestedColumns(std::wstring_view request) {
    std::vector<Column> columns;
    for (const std::wstring& name : base::Split(request, L"\n")) {
        const auto column = std::ranges::find(kColumns, name, &Column::request);
        if (column == std::end(kColumns)) com::Throw(E_INVALIDARG);
        // Inserting at the front reverses the request: Name, then Path comes back as Path, then
        // Name. A name that is asked for twice gives two columns.
        columns.insert(columns.begin(), *column);
    }
    return columns;
}

// Calls come in this order: AddFile or AddFolder for the roots, CreateList for the columns and
// flags, then GetResults. Nothing clears the roots, so a later CreateList and GetResults on the
// same object work on them again.
class FileListing final : public VaultObject<IArxFileListing, IArxListing> {
public:
    using VaultObject::VaultObject;

    STDMETHODIMP AddFile(VARIANT path, DATE, LONG, LONG) noexcept override {
        return AddRoot("IArxFileListing::AddFile", path, {});
    }

    STDMETHODIMP AddFile(VARIANT path, DATE, LONG, BSTR configuration, LONG) noexcept override {
        return AddRoot("IArxListing::AddFile", path, com::View(configuration));
    }

    // These flags decide on subfolders here and are not kept; those that steer Expand come from
    // CreateList.
    STDMETHODIMP AddFolder(VARIANT folder_id, LONG, LONG flags) noexcept override {
        return Serve("IArxListing::AddFolder", {}, [&] { AddFilesOf(vault_.FolderOf(NumberOf(folder_id)), flags); });
    }

    STDMETHODIMP CreateList(BSTR column_request, SAFEARRAY** columns) noexcept override {
        results_operation_ = "IArxFileListing::GetResults";
        // This interface passes no flags, and with 0 the results are the roots alone.
        return Create("IArxFileListing::CreateList", column_request, 0, columns);
    }

    STDMETHODIMP CreateList(BSTR column_request, LONG flags, SAFEARRAY** columns, LONG) noexcept override {
        results_operation_ = "IArxListing::GetResults";
        return Create("IArxListing::CreateList", column_request, flags, columns);
    }

    STDMETHODIMP GetResults(SAFEARRAY** files) noexcept override {
        return Serve(results_operation_, {}, [&] {
            SAFEARRAY*& place = com::Require(files);
            // A flags_ of 0 is a valid request, so the optional has to tell it from a missing
            // CreateList.
            if (!flags_) com::Throw(E_UNEXPECTED);
            std::vector<Occurrence> roots;
            for (const auto& [id, configuration] : roots_) {
                roots.push_back({&vault_.FileOf(id), vault_.FileOf(id).version, configuration});
            }
            const std::vector<Occurrence> rows = Expand(vault_, std::move(roots), *flags_);
            auto array = RecordArray<FileListingRecord>::Create(rows.size());
            std::ranges::transform(rows, array.begin(), [&](const Occurrence& row) { return RecordOf(row); });
            // Handed over last, so the caller gets a complete array or none.
            place = array.Detach();
        });
    }

private:
    HRESULT AddRoot(std::string_view operation, const VARIANT& path, std::wstring_view configuration) noexcept {
        // bstrVal may be read only when the type is VT_BSTR. The wrong type is reported inside
        // Serve, so that it comes back as a failed call.
        const std::wstring_view text = path.vt == VT_BSTR ? com::View(path.bstrVal) : L"";
        return Serve(operation, vault_.RelativePath(text), [&] {
            if (path.vt != VT_BSTR) com::Throw(DISP_E_TYPEMISMATCH);
            // A path that the vault does not know adds no root and does not fail the call; its row
            // is simply absent.
            if (const File* const file = vault_.FindFile(text)) roots_.emplace_back(file->id, configuration);
        });
    }

    void AddFilesOf(const Folder& folder, long flags) {
        // Files of the folder itself come before those of its subfolders. A file that was added
        // before is added again and gets a second row.
        for (const long id : folder.file_ids) roots_.emplace_back(id, L"");
        if (!(flags & kWithSubFolders)) return;
        for (const long id : folder.folder_ids) AddFilesOf(vault_.FolderOf(id), flags);
    }

    HRESULT Create(std::string_view operation, BSTR column_request, long flags, SAFEARRAY** columns) noexcept {
        return Serve(operation, std::to_wstring(flags), [&] {
            SAFEARRAY*& place = com::Require(columns);
            // Unknown names throw here, before flags_ is set, so after a failed first CreateList
            // GetResults still answers E_UNEXPECTED.
            columns_ = RequestedColumns(com::View(column_request));
            flags_ = flags;
            auto array = RecordArray<ListingColumnRecord>::Create(columns_.size());
            for (size_t index = 0; index < columns_.size(); ++index) array[index].type = columns_[index].type;
            place = array.Detach();
        });
    }

    FileListingRecord RecordOf(const Occurrence& row) const {
        FileListingRecord record{.document_id = row.file->id, .folder_id = row.file->folder_id};
        // The record carries the file's current version, while the AttachedVersion column gives
        // the version of the row. For an as-built reference to version 2 of a file at 5, that is 5
        // here and "2" in the column.
        record.version = row.file->version;
        if (columns_.empty()) return record;

        auto values = RecordArray<BSTR>::CreateVector(VT_BSTR, columns_.size());
        // Values follow the order of columns_, which is also that of the array from CreateList, so
        // an index means the same column in both.
        std::ranges::transform(columns_, values.begin(),
                               [&](const Column& column) { return com::NewBstr(column.text(vault_, row)); });
        record.values.vt = VT_ARRAY | VT_BSTR;
        record.values.parray = values.Detach();
        return record;
    }

    // The two interfaces share GetResults; it is named after the one that made the list.
    std::string_view results_operation_ = "IArxFileListing::GetResults";
    std::vector<std::pair<long, std::wstring>> roots_;
    std::vector<Column> columns_;
    std::optional<long> flags_;
};

}  // namespace

com::Ptr<IUnknown> NewReferenceListing(Vault& vault) {
    return com::Make<ReferenceListing>(vault);
}

com::Ptr<IUnknown> NewFileListing(Vault& vault) {
    // Two interfaces mean two IUnknown bases, so the conversion would be ambiguous; Identity
    // settles on one.
    return com::Make<FileListing>(vault)->Identity();
}

}  // namespace sandbox
