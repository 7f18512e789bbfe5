#include "cad/restart_rules.h"

namespace {

constexpr int kMostTries = 3;
constexpr int kRestartsPerLostTry = 3;
constexpr int kMostSchedulerRestarts = 3;  // A dialog that comes back every time must not hold the host for ever.

constexpr int kOperationsPerProcess = 100;
constexpr std::uint64_t kHarmlessWorkingSet = 256 << 20;
constexpr std::uint64_t kHarmlessGrowthFactor = 2;

}  // namespace

MacroTries::MacroTries(int restarts) : tries_left_(kMostTries - restarts / kRestartsPerLostTry) {}

bool MacroTries::RetryAfterFailure(bool task_scheduler_seen) {
    if (!task_scheduler_seen) return --tries_left_ > 0;
    tries_left_ = 1;
    return ++scheduler_restarts_ <= kMostSchedulerRestarts;
}

void ProcessWear::NoteStart() {
    operations_ = 0;
    just_started_ = true;
}

bool ProcessWear::NeedsRecycling(std::optional<std::uint64_t> working_set) {
    if (operations_ >= kOperationsPerProcess) return true;
    if (!working_set) return false;
    if (just_started_) baseline_ = *working_set;
    return *working_set > kHarmlessGrowthFactor * baseline_ && *working_set > kHarmlessWorkingSet;
}

void ProcessWear::NoteCheck() {
    NoteOperation();
    just_started_ = false;
}
