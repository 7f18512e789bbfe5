#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/com/ptr.h"
#include "sandbox/korvapp/program/director.h"
#include "sandbox/korvapp/program/settings.h"

namespace sandbox {

// The time that the process works inside its callers' calls. A call that it makes back, to an event's sink, is the
// caller's time.
class WorkClock {
public:
    static double Now() {
        LARGE_INTEGER count{}, frequency{};
        QueryPerformanceCounter(&count);
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

    double Seconds() const { return seconds_; }
    double SecondsAway() const { return away_seconds_; }
    bool IsAway() const { return away_ > 0; }

    // While one lives, the process works for a caller; calls inside that call count once.
    class Working {
    public:
        explicit Working(WorkClock& clock) : clock_(clock), start_(clock.depth_++ == 0 ? Now() : 0) {}
        ~Working() {
            if (--clock_.depth_ == 0) clock_.seconds_ += Now() - start_;
        }
        Working(const Working&) = delete;
        Working& operator=(const Working&) = delete;

    private:
        WorkClock& clock_;
        double start_;
    };

    // While one lives, a sink has the call.
    class Away {
    public:
        explicit Away(WorkClock& clock) : clock_(clock), start_(Now()) { ++clock_.away_; }
        ~Away() {
            --clock_.away_;
            if (clock_.depth_ == 0) return;
            clock_.seconds_ -= Now() - start_;
            clock_.away_seconds_ += Now() - start_;
        }
        Away(const Away&) = delete;
        Away& operator=(const Away&) = delete;

    private:
        WorkClock& clock_;
        double start_;
    };

private:
    double seconds_ = 0;
    double away_seconds_ = 0;
    int depth_ = 0;
    int away_ = 0;
};

// What all objects of the process share. It outlives them.
struct Session {
    Director director;
    Settings settings;
    std::vector<std::wstring> messages;
    bool in_macro = false;
    std::map<std::string, int> add_in_operations;  // Those outside macros, and those of the events' sinks.
    WorkClock work;
    double exit_requested = 0;  // WorkClock::Now() when ExitApp came.
    bool closing = false;       // The add-in has begun to close the application.
    int let_go_inside_events = 0;
    // The sinks that were unadvised. They are given back in the add-in's next call that comes from outside any
    // event: not inside its own Unadvise, nor inside or just after an event that the sink may still be ending.
    std::vector<com::Ptr<IDispatch>> dropped_sinks;
};

}  // namespace sandbox
