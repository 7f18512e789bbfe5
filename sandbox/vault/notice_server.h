#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/handle.h"

namespace sandbox {

// The vault client's end of the pipe for output-path notices. It listens for as long as it lives, and a notice is on
// record before its sender has the reply.
class NoticeServer {
public:
    NoticeServer();
    ~NoticeServer();

    // Each message, byte for byte.
    std::vector<std::string> Messages() const;
    // The path in each message.
    std::vector<std::wstring> Paths() const;

    // Told of each path while its sender waits for the reply. Set it while no notice is on its way.
    std::function<void(const std::wstring& path)> on_notice;

private:
    void Listen(base::Handle pipe);
    void Answer(HANDLE pipe);

    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace sandbox
