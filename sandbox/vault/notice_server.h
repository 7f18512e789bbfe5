#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/handle.h"

namespace sandbox {

// How the vault client and the other programs on the machine treat the add-in's notices.
enum class Listener {
    kAnswering,  // The vault client takes each notice in and answers it.
    kSilent,     // The vault client takes each notice in and never answers.
    kBusy,       // Another program holds the notices' mutex for as long as the server lives.
};

struct Notice {
    uint32_t kind = 0;
    std::wstring path;
};

// The vault client's end of the pipe for output-path notices. It listens for as long as it lives, and a notice is on
// record before its sender has the reply.
class NoticeServer {
public:
    explicit NoticeServer(Listener listener = Listener::kAnswering);
    ~NoticeServer();

    // Each message, byte for byte.
    std::vector<std::string> Messages() const;
    std::vector<Notice> Notices() const;
    // The path in each message.
    std::vector<std::wstring> Paths() const;

    // Told of each path while its sender waits for the reply. Set it while no notice is on its way.
    std::function<void(const std::wstring& path)> on_notice;

private:
    void Listen(base::Handle pipe);
    void Answer(base::Handle pipe);
    void HoldTheTurn();

    const Listener listener_;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<base::Handle> unanswered_;  // Kept open, so that their senders wait for a reply.
    std::atomic<bool> stopping_ = false;
    base::Handle stop_;
    base::Handle turn_taken_;
    std::thread turn_holder_;
    std::thread thread_;
};

}  // namespace sandbox
