/*
 * Plays the receiving end of a named pipe. The constructor opens the first pipe and starts a
 * thread on which Listen takes one sender at a time; Answer reads one message, records it under
 * mutex_ and then replies or keeps the pipe open. Readers work on a copy of the record. In kBusy
 * mode a second thread owns the mutex from before the constructor returns until the destructor
 * signals it.
 */
#include "sandbox/vault/notice_server.h"

#include <algorithm>
#include <cstring>

#include "common/api/vault_client.h"
#include "platform/com/error.h"

namespace sandbox {
namespace {

// Also the limit for a message: ReadFile fails on a longer one, which is then not recorded.
constexpr DWORD kBufferSize = 4096;

base::Handle NewPipe() {
    return base::Handle(CreateNamedPipeW(kOutputPathNoticePipe, PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, PIPE_UNLIMITED_INSTANCES,
                                         kBufferSize, kBufferSize, 0, nullptr));
}

// Drops the leading DWORD and adds a wide terminator, so the scan ends inside the buffer even when
// the byte count is odd. A message of four bytes or fewer gives an empty path.
std::wstring PathOf(std::string message) {
    message.erase(0, sizeof(DWORD)).append(sizeof(wchar_t), '\0');
    return reinterpret_cast<const wchar_t*>(message.c_str());
}

}  // namespace

NoticeServer::NoticeServer(Listener listener) : listener_(listener) {
    if (listener_ == Listener::kBusy) {
        stop_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        turn_taken_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        com::CheckWin32(stop_ && turn_taken_);
        turn_holder_ = std::thread(&NoticeServer::HoldTheTurn, this);
        WaitForSingleObject(turn_taken_.Get(), INFINITE);
    }
    // Opened here, not on the thread, so that senders can connect once the constructor returns.
    base::Handle pipe = NewPipe();
    com::CheckWin32(static_cast<bool>(pipe));
    thread_ = std::thread(&NoticeServer::Listen, this, std::move(pipe));
}

NoticeServer::~NoticeServer() {
    // Set before the wake-up connection, or Listen could go round and wait once more.
    stopping_ = true;
    // A caller who says nothing wakes the listener.
    base::Handle(CreateFileW(kOutputPathNoticePipe, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)).Reset();
    thread_.join();
    if (turn_holder_.joinable()) {
        SetEvent(stop_.Get());
        turn_holder_.join();
    }
}

std::vector<std::string> NoticeServer::Messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<Notice> NoticeServer::Notices() const {
    std::vector<Notice> notices;
    for (const std::string& message : Messages()) {
        Notice& notice = notices.emplace_back(Notice{.path = PathOf(message)});
        // A shorter message fills just the first bytes of kind; the rest stay 0.
        memcpy(&notice.kind, message.data(), std::min(message.size(), sizeof notice.kind));
    }
    return notices;
}

std::vector<std::wstring> NoticeServer::Paths() const {
    std::vector<std::wstring> paths;
    for (const std::string& message : Messages()) paths.push_back(PathOf(message));
    return paths;
}

void NoticeServer::Listen(base::Handle pipe) {
    while (pipe && !stopping_) {
        // The result is ignored because a sender that connected before this call makes it return
        // FALSE although the pipe is connected.
        ConnectNamedPipe(pipe.Get(), nullptr);
        // Senders never wait for the pipe, so the next instance is there before this sender is let go.
        base::Handle connected = std::exchange(pipe, NewPipe());
        Answer(std::move(connected));
    }
}

void NoticeServer::Answer(base::Handle pipe) {
    char buffer[kBufferSize];
    DWORD size = 0;
    if (!ReadFile(pipe.Get(), buffer, kBufferSize, &size, nullptr)) return;
    const std::lock_guard lock(mutex_);
    messages_.emplace_back(buffer, size);
    // Runs on the listener's thread with mutex_ held, so the callback must not call Messages,
    // Notices or Paths.
    if (on_notice) on_notice(PathOf(messages_.back()));
    if (listener_ == Listener::kSilent) {
        unanswered_.push_back(std::move(pipe));
        return;
    }
    const DWORD reply = 0;
    WriteFile(pipe.Get(), &reply, sizeof reply, &size, nullptr);
}

// A mutex belongs to a thread, and the add-in's own thread would take it again.
void NoticeServer::HoldTheTurn() {
    const base::Handle turn(CreateMutexW(nullptr, TRUE, kOutputPathNoticeMutex));
    SetEvent(turn_taken_.Get());
    WaitForSingleObject(stop_.Get(), INFINITE);
    if (turn) ReleaseMutex(turn.Get());
}

}  // namespace sandbox
