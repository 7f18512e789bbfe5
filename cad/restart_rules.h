// When a macro is tried again, and when the application is replaced by a fresh one.
#pragma once

#include <cstdint>
#include <optional>

// The tries of one macro. The more restarts there have been since the last macro, the fewer it gets.
class MacroTries {
public:
    explicit MacroTries(int restarts);

    // Counts a failed try. True when the macro is to run again, in a restarted application.
    bool RetryAfterFailure(bool task_scheduler_seen);

private:
    int tries_left_;
    int scheduler_restarts_ = 0;
};

// How much use a process has had, counted in operations (files processed and outputs recorded) and in memory.
class ProcessWear {
public:
    void NoteStart();
    void NoteOperation() { ++operations_; }

    // The first measurement after a start is the baseline that later ones are held against.
    bool NeedsRecycling(std::optional<std::uint64_t> working_set);

    // Ends the check after a file. A process that the check itself started keeps the baseline of the one before.
    void NoteCheck();

private:
    int operations_ = 0;
    bool just_started_ = false;
    std::uint64_t baseline_ = 0;
};
