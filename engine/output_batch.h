// Adding files to the vault and checking them in, in batches.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "common/api/record_array.h"
#include "engine/failure_log.h"
#include "engine/vault_access.h"
#include "platform/base/text.h"
#include "platform/com/ptr.h"

inline constexpr wchar_t kFileNotAdded[] = L"Error adding a file to the vault.";
inline constexpr wchar_t kAddFileFailed[] = L"Adding file '%s' from path.";

// Files added to the vault together. Each failure is logged.
class VaultBatch {
public:
    // What the vault answered for a file: `asked` is false for a file that the batch was not given.
    using Answer = std::function<void(const std::wstring& canonical_path, bool asked, const BatchAddResult& result)>;

    // False when the vault gives no batch.
    bool Open(IArxVault& vault, FailureLog& log);
    // False when the batch refuses the file, with `refused` in the log.
    bool Add(const std::wstring& canonical_path, const std::wstring& refused, FailureLog& log);
    bool IsEmpty() const { return paths_.empty(); }
    // Passes on each answer, and logs each file that got none. False when the vault takes none of them.
    bool Commit(FailureLog& log, const Answer& answer);

private:
    com::Ptr<IArxBatchAdd> batch_;
    std::set<std::wstring, base::LessNoCase> paths_;
};

// A name that exists already was added by someone else since the output was prepared, which is as good.
bool CountsAsAdded(const BatchAddResult& result);

// The ids that the result lacks are looked up.
ArxItemRef AddedItem(IArxVault& vault, const BatchAddResult& result, const SpeltPath& path);

// The file at the path as the vault holds it, added first if it holds none.
ArxItemRef FindOrAddFile(IArxVault& vault, const SpeltPath& path);

// Adds the file if the vault holds none at its path, and checks it in by itself.
HRESULT AddAndCheckInAlone(IArxVault& vault, const SpeltPath& path);

// Checks the files in. A failure before the vault runs the check-in is thrown.
HRESULT CheckIn(IArxBatchCheckIn& batch, IArxVault& vault, const std::vector<ArxItemRef>& files,
                IArxUnlockOpCallback* callback);
