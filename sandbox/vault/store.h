// What a vault holds and the rules by which it changes, over a real folder. Paths are relative to the root or lie
// under it. What a vault would refuse is thrown as a COM error.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/api/arx.h"
#include "platform/base/text.h"
#include "platform/com/variant.h"

namespace sandbox {

inline constexpr HRESULT kNotCheckedOut = static_cast<HRESULT>(0x80040210);
inline constexpr HRESULT kAlreadyCheckedOut = static_cast<HRESULT>(0x80040211);

using Values = std::map<std::wstring, com::Variant, std::less<>>;

// Values by configuration. Those of the file as a whole stand under "@".
using Card = std::map<std::wstring, Values, base::LessNoCase>;

struct Reference {
    std::wstring path;
    long version = 0;  // The version it was made to; 0 when a file is described means the one current then.
    std::wstring configuration;
};

// A file at one of its versions.
struct FileState {
    std::wstring path;
    long version = 1;
    std::wstring revision;
    std::wstring state;
    std::vector<std::wstring> configurations;  // Exactly as the vault lists them.
    Card card;
    std::vector<Reference> references;
    std::string content;
    std::wstring comment;  // Of the check-in.

    // Null when the card has none. No configuration means "@".
    const com::Variant* Value(std::wstring_view variable, std::wstring_view configuration = {}) const;
};

// The inherited state is the latest, with the changes made since a check-out.
struct File : FileState {
    long id = 0;
    long folder_id = 0;
    bool checked_out = false;
    long local_version = 0;
    std::map<long, FileState> history;  // What was checked in. A state holds up to the version that is its key.

    // 0 or less is the latest.
    const FileState& At(long wanted) const;
};

struct Folder {
    long id = 0;
    std::wstring path;
    std::set<long> file_ids;
    std::set<long> folder_ids;
};

enum class Right {
    kSee,     // Without it a look-up fails.
    kRead,    // Without it the folder denies the permission, and no local copy is given.
    kAdd,     // Without it the file's own result of a batch is a failure.
    kChange,  // Needed to check out and to remove.
};

class Store {
public:
    explicit Store(std::wstring_view root);

    const std::wstring& Root() const { return root_; }
    std::wstring LocalPath(std::wstring_view path) const;
    // A path outside the vault stays as it is.
    std::wstring RelativePath(std::wstring_view path) const;

    // Setting the scene

    // Puts a file in, checked in, with a read-only local copy. Its earlier versions are all alike. For a path that
    // is there already it is the next version. Variables that its card names are defined.
    const File& Put(FileState state);
    const Folder& MakeFolder(std::wstring_view path);
    // Returns the id: 1 for the first variable, and so on.
    long DefineVariable(const std::wstring& name);
    // Holds for a file, or for a folder and all in it.
    void Deny(Right right, std::wstring_view path);

    // Looking. A Find gives null for what is not there; the others throw.

    const File* FindFile(std::wstring_view path) const;
    const Folder* FindFolder(std::wstring_view path) const;
    const File& FileAt(std::wstring_view path) const;
    const File& FileOf(long id) const;
    const File& FileOf(long id, long folder_id) const;
    const Folder& FolderOf(long id) const;
    const std::map<long, File>& Files() const { return files_; }
    std::vector<const File*> DrawingsOf(const File& file) const;
    const std::vector<std::wstring>& Variables() const { return variables_; }
    const std::wstring& VariableName(long id) const;
    bool Allows(Right right, std::wstring_view path) const;
    void Demand(Right right, std::wstring_view path) const;
    void DemandCheckedOut(long id) const;
    bool HasLocalCopy(long id, long version) const;

    // Working

    // Takes a local file in. It is checked out, and its first check-in makes version 1.
    const File& Add(std::wstring_view path);
    void CheckOut(long id);
    void CheckIn(long id, std::wstring_view comment = {});
    void Remove(long id, bool with_local_copy);
    // The local copy of a checked-out file is someone's work, and is left alone.
    void Fetch(long id, long version);
    void SetValue(long id, long variable_id, std::wstring_view configuration, const com::Variant& value);
    void AddReference(long id, long referenced_id);

    // What the vault's database would hold, for a host that comes after this one. Restoring it replaces all that the
    // store held, and leaves the local folder as it is.
    std::string Saved() const;
    void Restore(std::string_view saved);

private:
    std::wstring Key(std::wstring_view path) const;
    File& Edit(long id);
    File& NewFile(std::wstring_view path);
    void Archive(File& file);
    void WriteLocalCopy(File& file, long version);

    std::wstring root_;
    long last_id_ = 0;  // Files and folders share it, so that one's id never passes for the other's.
    std::map<long, File> files_;
    std::map<long, Folder> folders_;
    std::unordered_map<std::wstring, long> file_ids_;
    std::unordered_map<std::wstring, long> folder_ids_;
    std::unordered_map<std::wstring, std::set<long>> drawing_ids_;  // Drawings that ever referenced a path.
    std::vector<std::wstring> variables_;
    std::vector<std::pair<Right, std::wstring>> denials_;
};

}  // namespace sandbox
