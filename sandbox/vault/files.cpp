// The objects of files and folders. One that outlives its file fails instead of dangling.
#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

// The one permission that HasFilePermission answers for; other values get E_INVALIDARG.
constexpr long kReadPermission = 1;

// Holds the id and a copy of the path, not a reference to the File. Methods that need more look
// the file up by id at the time of the call, so FileOf throws in them once the file is removed;
// GetId needs no lookup and still succeeds then. Lookups stay inside the body given to Serve,
// because an exception that left a noexcept method would end the process.
class FileObject final : public VaultObject<IArxFile, IArxFileEx> {
public:
    FileObject(Vault& vault, const File& file) : VaultObject(vault), id_(file.id), path_(file.path) {}

    STDMETHODIMP GetId(LONG* id) noexcept override {
        return Serve("IArxFile::GetId", path_, [&] { com::Require(id) = id_; });
    }

    // FileOf with a folder id also demands that the file lies in that folder, so a wrong folder
    // fails just as an unknown file does.
    STDMETHODIMP GetLocalPath(LONG folder_id, BSTR* path) noexcept override {
        return Serve("IArxFile::GetLocalPath", path_,
                     [&] { Give(vault_.LocalPath(vault_.FileOf(id_, folder_id).path), path); });
    }

    STDMETHODIMP GetCurrentVersion(LONG* version) noexcept override {
        return Serve("IArxFile::GetCurrentVersion", path_, [&] { com::Require(version) = Data().version; });
    }

    STDMETHODIMP GetCheckedOut(VARIANT_BOOL* checked_out) noexcept override {
        return Serve("IArxFile::GetCheckedOut", path_,
                     [&] { com::Require(checked_out) = com::ToVariantBool(Data().checked_out); });
    }

    STDMETHODIMP CheckOut(LONG folder_id, LONG, LONG) noexcept override {
        return Serve("IArxFile::CheckOut", path_, [&] { vault_.CheckOut(vault_.FileOf(id_, folder_id).id); });
    }

    STDMETHODIMP FetchLocalCopy(LONG, LONG, VARIANT version, LONG, BSTR destination) noexcept override {
        return Serve("IArxFile::FetchLocalCopy", path_, [&] {
            // A copy goes to the file's own place under the vault's root; a destination is turned
            // down before anything is fetched.
            if (!com::View(destination).empty()) com::Throw(E_NOTIMPL);
            vault_.Fetch(id_, NumberOf(version));
        });
    }

    STDMETHODIMP OpenCard(LONG, IUnknown** card) noexcept override {
        return Serve("IArxFile::OpenCard", path_, [&] { Give(NewCard(vault_, Data()), card); });
    }

    STDMETHODIMP GetConfigurationNames(VARIANT version, IArxStringList** names) noexcept override {
        return Serve("IArxFile::GetConfigurationNames", path_,
                     [&] { Give(NewStringList(vault_, Data().At(NumberOf(version)).configurations), names); });
    }

    // The two results answer different questions: is_current is about the version asked for,
    // local_version is the one on record. With the file at version 3 and version 2 on disk, asking
    // for 0 gives false and 2, and asking for 2 gives true and 2.
    STDMETHODIMP GetLocalCopyState(VARIANT version, VARIANT_BOOL* is_current, LONG* local_version) noexcept override {
        return Serve("IArxFileEx::GetLocalCopyState", path_, [&] {
            com::Require(is_current) = com::ToVariantBool(vault_.HasLocalCopy(id_, NumberOf(version)));
            com::Require(local_version) = Data().local_version;
        });
    }

private:
    const File& Data() const { return vault_.FileOf(id_); }

    long id_;
    std::wstring path_;
};

// Keeps a reference to the Folder, unlike FileObject. That rests on the store, which erases files
// but has no step that erases a folder.
class FolderObject final : public VaultObject<IArxFolder> {
public:
    FolderObject(Vault& vault, const Folder& folder) : VaultObject(vault), folder_(folder) {}

    STDMETHODIMP GetId(LONG* id) noexcept override {
        return Serve("IArxFolder::GetId", folder_.path, [&] { com::Require(id) = folder_.id; });
    }

    STDMETHODIMP GetLocalPath(BSTR* path) noexcept override {
        return Serve("IArxFolder::GetLocalPath", folder_.path, [&] { Give(vault_.LocalPath(folder_.path), path); });
    }

    STDMETHODIMP GetFirstFilePosition(IArxPosition** position) noexcept override {
        return Serve("IArxFolder::GetFirstFilePosition", folder_.path, [&] { Give(Over(folder_.file_ids), position); });
    }

    // The position holds ids from the time it was made, so a file removed since then makes FileOf
    // throw here.
    STDMETHODIMP GetNextFile(IArxPosition* position, IArxFile** file) noexcept override {
        return Serve("IArxFolder::GetNextFile", folder_.path,
                     [&] { Give(NewFileObject(vault_, vault_.FileOf(RequireNext(position), folder_.id)), file); });
    }

    STDMETHODIMP GetFirstSubFolderPosition(IArxPosition** position) noexcept override {
        return Serve("IArxFolder::GetFirstSubFolderPosition", folder_.path,
                     [&] { Give(Over(folder_.folder_ids), position); });
    }

    STDMETHODIMP GetNextSubFolder(IArxPosition* position, IArxFolder** folder) noexcept override {
        return Serve("IArxFolder::GetNextSubFolder", folder_.path,
                     [&] { Give(NewFolderObject(vault_, vault_.FolderOf(RequireNext(position))), folder); });
    }

    // FileOf comes first so that a folder can remove none but its own files.
    STDMETHODIMP RemoveFile(LONG, LONG file_id, VARIANT_BOOL remove_local_copy) noexcept override {
        return Serve("IArxFolder::RemoveFile", folder_.path,
                     [&] { vault_.Remove(vault_.FileOf(file_id, folder_.id).id, remove_local_copy); });
    }

    STDMETHODIMP HasFilePermission(LONG permission, LONG file_id, VARIANT_BOOL* granted) noexcept override {
        return Serve("IArxFolder::HasFilePermission", folder_.path, [&] {
            if (permission != kReadPermission) com::Throw(E_INVALIDARG);
            const File& file = vault_.FileOf(file_id, folder_.id);
            // The answer goes by path, so a denial on a folder above the file counts too.
            com::Require(granted) = com::ToVariantBool(vault_.Allows(Right::kRead, file.path));
        });
    }

private:
    // Copies the ids, in the set's ascending order, so files that come or go during a walk do not
    // disturb the position.
    com::Ptr<IArxPosition> Over(const std::set<long>& ids) { return NewPosition(vault_, {ids.begin(), ids.end()}); }

    const Folder& folder_;
};

}  // namespace

com::Ptr<IArxFile> NewFileObject(Vault& vault, const File& file) {
    return com::Make<FileObject>(vault, file);
}

com::Ptr<IArxFolder> NewFolderObject(Vault& vault, const Folder& folder) {
    return com::Make<FolderObject>(vault, folder);
}

}  // namespace sandbox
