#include "engine/output_path_notice.h"

#include <cstddef>

#include "common/api/vault_client.h"
#include "platform/base/handle.h"

namespace {

constexpr size_t kLongestPath = 260;
constexpr int kMutexAttempts = 100;
// A vault client answers within a millisecond, and another sender's turn is one such exchange: two seconds is a
// client or a sender that has stopped, even on a loaded machine.
constexpr DWORD kLongestWait = 2000;

// Sent up to the path's terminator.
struct OutputPathNotice {
    uint32_t code;
    wchar_t path[kLongestPath + 1];
};
static_assert(offsetof(OutputPathNotice, path) == 4 && sizeof(OutputPathNotice::path) == 522);

// Holds a named mutex for a scope, when it can be had in time. Without the mutex, or when it cannot be created, the
// notice goes out all the same.
class ScopedMutex {
public:
    explicit ScopedMutex(const wchar_t* name) {
        // Access is denied for as long as another user's process has the mutex, which is no longer than one notice.
        for (int attempt = 0; attempt < kMutexAttempts; ++attempt) {
            mutex_.Reset(CreateMutexW(nullptr, FALSE, name));
            if (mutex_ || GetLastError() != ERROR_ACCESS_DENIED) break;
        }
        if (!mutex_) return;
        // A mutex that its owner abandoned is taken as one that it released.
        const DWORD waited = WaitForSingleObject(mutex_.Get(), kLongestWait);
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        timed_out_ = waited == WAIT_TIMEOUT;
    }

    ~ScopedMutex() {
        if (held_) ReleaseMutex(mutex_.Get());
    }

    bool TimedOut() const { return timed_out_; }

private:
    base::Handle mutex_;
    bool held_ = false;
    bool timed_out_ = false;
};

// One write or read of the pipe, given up when it has not ended in time. False then, or when it fails. A reply longer
// than its buffer is a reply all the same.
template <class Operation>
bool TransferInTime(HANDLE pipe, Operation&& operation) {
    const base::Handle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.Get();
    if (!operation(&overlapped) && GetLastError() != ERROR_IO_PENDING) return GetLastError() == ERROR_MORE_DATA;
    if (WaitForSingleObject(done.Get(), kLongestWait) != WAIT_OBJECT_0) CancelIo(pipe);
    // Waits for the cancelled transfer too, which must be over before its buffer and its record go.
    DWORD transferred = 0;
    return GetOverlappedResult(pipe, &overlapped, &transferred, TRUE) || GetLastError() == ERROR_MORE_DATA;
}

}  // namespace

NoticeEnd NotifyOutputPath(uint32_t code, std::wstring_view path) noexcept {
    const ScopedMutex turn(kOutputPathNoticeMutex);
    if (turn.TimedOut()) return NoticeEnd::kNoTurn;
    const base::Handle pipe(CreateFileW(kOutputPathNoticePipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr));
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!pipe || !SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr)) return NoticeEnd::kUnheard;

    OutputPathNotice notice{code, {}};
    const size_t length = path.copy(notice.path, kLongestPath);
    const auto size = static_cast<DWORD>(offsetof(OutputPathNotice, path) + (length + 1) * sizeof(wchar_t));
    const bool written = TransferInTime(
        pipe.Get(), [&](OVERLAPPED* overlapped) { return WriteFile(pipe.Get(), &notice, size, nullptr, overlapped); });
    if (!written) return NoticeEnd::kUnanswered;

    // The reply says nothing but that the client has taken the notice in.
    std::byte reply[256];
    const bool answered = TransferInTime(pipe.Get(), [&](OVERLAPPED* overlapped) {
        return ReadFile(pipe.Get(), reply, sizeof reply, nullptr, overlapped);
    });
    return answered ? NoticeEnd::kDelivered : NoticeEnd::kUnanswered;
}

void OutputPathNotices::Send(const std::wstring& path) {
    if (held_up_) return;
    const NoticeEnd end = NotifyOutputPath(kNewOutputNotice, path);
    if (end == NoticeEnd::kNoTurn || end == NoticeEnd::kUnanswered) held_up_ = HeldUp{path, end};
}
