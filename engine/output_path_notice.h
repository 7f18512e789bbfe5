#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code of a notice that a file is about to be written at a path that the vault does not hold.
inline constexpr uint32_t kNewOutputNotice = 1;

enum class NoticeEnd {
    kDelivered,   // The vault client took it in and answered.
    kUnheard,     // No vault client listens, or it has no pipe free: the notice is lost, as it may be.
    kNoTurn,      // Another sender kept the turn for longer than a notice may wait.
    kUnanswered,  // The vault client did not take the notice in, or did not answer it, in time.
};

// Tells the vault client on this machine of an output path. Nothing depends on the delivery, and no wait is longer
// than a short bound: a notice that would be held up longer is given up.
NoticeEnd NotifyOutputPath(uint32_t code, std::wstring_view path) noexcept;

// The output-path notices of one run. Once a notice is held up, the run sends no more: whatever holds it up would
// hold up each of them.
class OutputPathNotices {
public:
    struct HeldUp {
        std::wstring path;
        NoticeEnd end;
    };

    void Send(const std::wstring& path);

    // The first notice that was given up, if one was.
    const std::optional<HeldUp>& FirstHeldUp() const { return held_up_; }

private:
    std::optional<HeldUp> held_up_;
};
