/*
 * Keeps files and folders in memory by id, with their contents mirrored under a root folder on
 * disk. Paths lead to ids through Key, so local and relative spellings in either case find the
 * same entry. A file comes in through Put, which archives it at once, or through Add, which leaves
 * it checked out until CheckIn archives it. Methods throw on failure, and the public changes made
 * for a user check permission or checkout first.
 */
#include "sandbox/vault/store.h"

#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/path.h"

namespace sandbox {
namespace {

// Returns a view of the argument, which must outlive the result.
std::wstring_view CardPage(std::wstring_view configuration) {
    return configuration.empty() ? kArxAllConfigurations : configuration;
}

bool IsDrawing(const File& file) {
    return base::EqualsNoCase(base::Extension(file.path), L".kvpdrw");
}

void SetReadOnly(const std::wstring& path, bool read_only) {
    if (!SetFileAttributesW(path.c_str(), read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL)) {
        com::Throw(kArxFileAccessFailed);
    }
}

std::string ReadLocalCopy(const std::wstring& path) {
    std::optional<std::string> content = base::ReadBytes(path);
    if (!content) com::Throw(kArxFileNotFound);
    return std::move(*content);
}

}  // namespace

// Looks on one page only: a value on the page for all configurations is not used as a fallback for
// a named one.
const com::Variant* FileState::Value(std::wstring_view variable, std::wstring_view configuration) const {
    const auto page = card.find(CardPage(configuration));
    if (page == card.end()) return nullptr;
    const auto value = page->second.find(variable);
    return value == page->second.end() ? nullptr : &value->second;
}

// Zero or less means the current state, including card changes not yet checked in. Versions can
// have gaps, since Put may skip numbers: with 1, 5 and 7 archived, asking for 3 gives 5, the next
// one kept.
const FileState& File::At(long wanted) const {
    if (wanted <= 0 || wanted == version) return *this;
    if (wanted > version) com::Throw(E_INVALIDARG);
    return history.lower_bound(wanted)->second;
}

Store::Store(std::wstring_view root) : root_(base::WithoutTrailingBackslash(base::CanonicalPath(root))) {
    // The root must be the first folder, because MakeFolder climbs from any other folder until it
    // finds an existing one.
    MakeFolder(root_);
}

std::wstring Store::LocalPath(std::wstring_view path) const {
    // A colon or two leading backslashes mark a full path, so callers may pass a local path or one
    // relative to the root.
    const bool absolute = base::Contains(path, L":") || path.starts_with(L"\\\\");
    return base::WithoutTrailingBackslash(base::CanonicalPath(absolute ? path : base::JoinPath(root_, path)));
}

std::wstring Store::RelativePath(std::wstring_view path) const {
    const std::wstring local = LocalPath(path);
    // The root itself gives an empty path; a path outside the root stays a full local path.
    return base::IsInFolder(local, root_) ? base::TrimLeft(local.substr(root_.size()), L"\\") : local;
}

std::wstring Store::Key(std::wstring_view path) const {
    return base::ToUpper(RelativePath(path));
}

const File& Store::Put(FileState state) {
    const File* const existing = FindFile(state.path);
    File& file = existing ? Edit(existing->id) : NewFile(state.path);
    // Keeps the spelling under which the file was first stored.
    state.path = file.path;
    // An existing file must move up: at version 3, a given 1 becomes 4 and a given 9 stays 9. A
    // new file takes the given version as it is.
    if (existing) state.version = std::max(state.version, file.version + 1);
    for (Reference& reference : state.references) {
        const File* const referenced = FindFile(reference.path);
        // Zero is replaced by the version that is current now, so later versions of the referenced
        // file do not change what was recorded.
        if (referenced && reference.version == 0) reference.version = referenced->version;
    }
    for (const auto& [configuration, values] : state.card) {
        for (const auto& [name, value] : values) DefineVariable(name);
    }

    // Assigns the FileState part alone, so the history and whatever else File adds to it survive.
    static_cast<FileState&>(file) = std::move(state);
    Archive(file);
    WriteLocalCopy(file, file.version);
    return file;
}

const Folder& Store::MakeFolder(std::wstring_view path) {
    if (const Folder* const existing = FindFolder(path)) return *existing;
    const std::wstring local = LocalPath(path);
    if (!base::IsInFolder(local, root_)) com::Throw(E_INVALIDARG);
    // Makes missing parents first. Paths outside the root were refused above, so the climb ends at
    // the root, which alone has no parent.
    Folder* const parent = folders_.empty() ? nullptr : &folders_.at(MakeFolder(base::ParentFolder(local)).id);
    // The disk comes first, so a failure leaves no record of this folder.
    com::CheckWin32(base::CreateFolders(local));

    // Files and folders draw on one counter, so their ids do not collide.
    const long id = ++last_id_;
    if (parent) parent->folder_ids.insert(id);
    folder_ids_[Key(local)] = id;
    return folders_[id] = {id, parent ? base::JoinPath(parent->path, base::FileName(local)) : L""};
}

long Store::DefineVariable(const std::wstring& name) {
    const size_t index = std::ranges::find(variables_, name) - variables_.begin();
    if (index == variables_.size()) variables_.push_back(name);
    // Ids count from 1 in order of first use, and a known name gets its old id back.
    return static_cast<long>(index) + 1;
}

void Store::Deny(Right right, std::wstring_view path) {
    denials_.emplace_back(right, LocalPath(path));
}

const File* Store::FindFile(std::wstring_view path) const {
    const auto found = file_ids_.find(Key(path));
    return found == file_ids_.end() ? nullptr : &files_.at(found->second);
}

const Folder* Store::FindFolder(std::wstring_view path) const {
    const auto found = folder_ids_.find(Key(path));
    return found == folder_ids_.end() ? nullptr : &folders_.at(found->second);
}

const File& Store::FileAt(std::wstring_view path) const {
    const File* const file = FindFile(path);
    if (!file) com::Throw(kArxFileNotFound);
    return *file;
}

const File& Store::FileOf(long id) const {
    const auto found = files_.find(id);
    if (found == files_.end()) com::Throw(kArxFileNotFound);
    return found->second;
}

const File& Store::FileOf(long id, long folder_id) const {
    const File& file = FileOf(id);
    if (file.folder_id != folder_id) com::Throw(kArxFileNotFound);
    return file;
}

const Folder& Store::FolderOf(long id) const {
    const auto found = folders_.find(id);
    if (found == folders_.end()) com::Throw(E_INVALIDARG);
    return found->second;
}

std::vector<const File*> Store::DrawingsOf(const File& file) const {
    std::vector<const File*> drawings;
    const auto candidates = drawing_ids_.find(Key(file.path));
    if (candidates == drawing_ids_.end()) return drawings;

    // Compares addresses, so the reference must lead to this very record.
    const auto names_file = [&](const Reference& reference) { return FindFile(reference.path) == &file; };
    for (const long id : candidates->second) {
        const auto drawing = files_.find(id);
        // drawing_ids_ only grows, so a candidate may have been removed or may no longer refer to
        // the file; both are checked again here.
        if (drawing != files_.end() && std::ranges::any_of(drawing->second.references, names_file)) {
            drawings.push_back(&drawing->second);
        }
    }
    return drawings;
}

const std::wstring& Store::VariableName(long id) const {
    if (id < 1 || id > std::ssize(variables_)) com::Throw(E_INVALIDARG);
    return variables_[id - 1];
}

bool Store::Allows(Right right, std::wstring_view path) const {
    return std::ranges::none_of(denials_, [&](const auto& denial) {
        // A denial covers the path it names and everything below it.
        return denial.first == right && base::IsInFolder(LocalPath(path), denial.second);
    });
}

void Store::Demand(Right right, std::wstring_view path) const {
    if (!Allows(right, path)) com::Throw(kArxNoPermission);
}

void Store::DemandCheckedOut(long id) const {
    if (!FileOf(id).checked_out) com::Throw(kNotCheckedOut);
}

bool Store::HasLocalCopy(long id, long version) const {
    const File& file = FileOf(id);
    // The record alone is not enough, because the copy may have been deleted from the disk.
    return file.local_version == (version > 0 ? version : file.version) && base::PathExists(LocalPath(file.path));
}

const File& Store::Add(std::wstring_view path) {
    Demand(Right::kAdd, path);
    if (FindFile(path)) com::Throw(kArxNameExists);
    // Read before the record is made, so a missing local file leaves the store as it was.
    std::string content = ReadLocalCopy(LocalPath(path));

    File& file = NewFile(path);
    file.content = std::move(content);
    file.checked_out = true;
    file.local_version = file.version;
    return file;
}

void Store::CheckOut(long id) {
    File& file = Edit(id);
    Demand(Right::kChange, file.path);
    if (file.checked_out) com::Throw(kAlreadyCheckedOut);
    // Must come before checked_out is set, because Fetch leaves checked-out files alone.
    Fetch(id, file.version);
    SetReadOnly(LocalPath(file.path), false);
    file.checked_out = true;
}

void Store::CheckIn(long id, std::wstring_view comment) {
    DemandCheckedOut(id);
    File& file = Edit(id);
    file.content = ReadLocalCopy(LocalPath(file.path));
    SetReadOnly(LocalPath(file.path), true);
    file.comment = comment;
    // An added file has no history and keeps its version at its first check-in. After that each
    // check-in counts up, so a file put at version 3 becomes 4.
    if (!file.history.empty()) ++file.version;
    file.local_version = file.version;
    Archive(file);
}

void Store::Remove(long id, bool with_local_copy) {
    const File& file = FileOf(id);
    Demand(Right::kChange, file.path);
    // Deleted first, so a failure on disk leaves the records whole.
    if (with_local_copy && !base::RemoveFile(LocalPath(file.path))) com::Throw(kArxFileAccessFailed);
    folders_.at(file.folder_id).file_ids.erase(id);
    file_ids_.erase(Key(file.path));
    // Ends the life of file, so the lookups that use its path and folder come before it.
    files_.erase(id);
}

void Store::Fetch(long id, long version) {
    File& file = Edit(id);
    Demand(Right::kRead, file.path);
    // A checked-out copy is not overwritten, whatever version is asked for, so the user's changes
    // survive.
    if (!file.checked_out && !HasLocalCopy(id, version)) WriteLocalCopy(file, version > 0 ? version : file.version);
}

void Store::SetValue(long id, long variable_id, std::wstring_view configuration, const com::Variant& value) {
    DemandCheckedOut(id);
    const std::wstring& name = VariableName(variable_id);
    Edit(id).card[std::wstring(CardPage(configuration))][name] = value;
}

void Store::AddReference(long id, long referenced_id) {
    DemandCheckedOut(id);
    const File& referenced = FileOf(referenced_id);
    std::vector<Reference>& references = Edit(id).references;
    std::erase_if(references, [&](const Reference& old) { return FindFile(old.path) == &referenced; });
    // Records the version on the user's disk, not the current one: with version 3 on disk and 5 in
    // the vault, it is 3.
    references.push_back({referenced.path, referenced.local_version});
}

File& Store::Edit(long id) {
    // FileOf makes an unknown id throw kArxFileNotFound before at can throw its own exception.
    return files_.at(FileOf(id).id);
}

// Checks for a folder of this name but not for a file; Put and Add have done that before they call
// it.
File& Store::NewFile(std::wstring_view path) {
    if (FindFolder(path)) com::Throw(kArxNameExists);
    const std::wstring local = LocalPath(path);
    Folder& folder = folders_.at(MakeFolder(base::ParentFolder(local)).id);

    const long id = ++last_id_;
    File& file = files_[id];
    file.id = id;
    file.folder_id = folder.id;
    file.path = base::JoinPath(folder.path, base::FileName(local));
    folder.file_ids.insert(id);
    file_ids_[Key(local)] = id;
    return file;
}

void Store::Archive(File& file) {
    // Stores the FileState part as a snapshot, so the caller must have set the version and content
    // already.
    file.history[file.version] = file;
    file.checked_out = false;
    if (!IsDrawing(file)) return;
    for (const Reference& reference : file.references) drawing_ids_[Key(reference.path)].insert(file.id);
}

void Store::WriteLocalCopy(File& file, long version) {
    // Throws for a version that is too high before the old copy is touched.
    const std::string& content = file.At(version).content;
    const std::wstring local = LocalPath(file.path);
    // The old copy is normally read-only, which would make the write fail.
    if (file.local_version != 0) base::RemoveFile(local);
    if (!base::WriteBytes(local, content)) com::Throw(kArxFileAccessFailed);
    SetReadOnly(local, true);
    file.local_version = version;
}

}  // namespace sandbox
