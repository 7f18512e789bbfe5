#include "engine/output_path_notice.h"

#include <cstddef>

#include "common/api/vault_client.h"
#include "platform/base/handle.h"

namespace {

constexpr size_t kLongestPath = 260;
constexpr int kMutexAttempts = 100;

// Sent up to the path's terminator.
struct OutputPathNotice {
    uint32_t code;
    wchar_t path[kLongestPath + 1];
};
static_assert(offsetof(OutputPathNotice, path) == 4 && sizeof(OutputPathNotice::path) == 522);

// Holds a named mutex for a scope, or nothing when the mutex cannot be had.
class ScopedMutex {
public:
    explicit ScopedMutex(const wchar_t* name) {
        // Access is denied for as long as another user's process has the mutex, which is no longer than one notice.
        for (int attempt = 0; attempt < kMutexAttempts; ++attempt) {
            mutex_.Reset(CreateMutexW(nullptr, FALSE, name));
            if (mutex_ || GetLastError() != ERROR_ACCESS_DENIED) break;
        }
        if (mutex_) WaitForSingleObject(mutex_.Get(), INFINITE);
    }

    ~ScopedMutex() {
        if (mutex_) ReleaseMutex(mutex_.Get());
    }

private:
    base::Handle mutex_;
};

}  // namespace

void NotifyOutputPath(uint32_t code, std::wstring_view path) noexcept {
    const ScopedMutex turn(kOutputPathNoticeMutex);
    const base::Handle pipe(
        CreateFileW(kOutputPathNoticePipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!pipe || !SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr)) return;

    OutputPathNotice notice{code, {}};
    const size_t length = path.copy(notice.path, kLongestPath);
    const auto size = static_cast<DWORD>(offsetof(OutputPathNotice, path) + (length + 1) * sizeof(wchar_t));
    DWORD transferred = 0;
    if (!WriteFile(pipe.Get(), &notice, size, &transferred, nullptr)) return;

    // The reply says nothing but that the client has taken the notice in.
    std::byte reply[256];
    ReadFile(pipe.Get(), reply, sizeof reply, &transferred, nullptr);
}
