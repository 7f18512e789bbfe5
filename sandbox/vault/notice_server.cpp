#include "sandbox/vault/notice_server.h"

#include "common/api/vault_client.h"
#include "platform/com/error.h"

namespace sandbox {
namespace {

constexpr DWORD kBufferSize = 4096;

base::Handle NewPipe() {
    return base::Handle(CreateNamedPipeW(kOutputPathNoticePipe, PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, PIPE_UNLIMITED_INSTANCES,
                                         kBufferSize, kBufferSize, 0, nullptr));
}

std::wstring PathOf(std::string message) {
    message.erase(0, sizeof(DWORD)).append(sizeof(wchar_t), '\0');
    return reinterpret_cast<const wchar_t*>(message.c_str());
}

}  // namespace

NoticeServer::NoticeServer() {
    base::Handle pipe = NewPipe();
    com::CheckWin32(static_cast<bool>(pipe));
    thread_ = std::thread(&NoticeServer::Listen, this, std::move(pipe));
}

NoticeServer::~NoticeServer() {
    stopping_ = true;
    // A caller who says nothing wakes the listener.
    base::Handle(CreateFileW(kOutputPathNoticePipe, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)).Reset();
    thread_.join();
}

std::vector<std::string> NoticeServer::Messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::wstring> NoticeServer::Paths() const {
    std::vector<std::wstring> paths;
    for (const std::string& message : Messages()) paths.push_back(PathOf(message));
    return paths;
}

void NoticeServer::Listen(base::Handle pipe) {
    while (pipe && !stopping_) {
        ConnectNamedPipe(pipe.Get(), nullptr);
        // Senders never wait for the pipe, so the next instance is there before this sender is let go.
        const base::Handle connected = std::exchange(pipe, NewPipe());
        Answer(connected.Get());
    }
}

void NoticeServer::Answer(HANDLE pipe) {
    char buffer[kBufferSize];
    DWORD size = 0;
    if (!ReadFile(pipe, buffer, kBufferSize, &size, nullptr)) return;
    {
        const std::lock_guard lock(mutex_);
        messages_.emplace_back(buffer, size);
        if (on_notice) on_notice(PathOf(messages_.back()));
    }
    const DWORD reply = 0;
    WriteFile(pipe, &reply, sizeof reply, &size, nullptr);
}

}  // namespace sandbox
