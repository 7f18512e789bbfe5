// One whole run, with the application in its own process, and what it cost.
#pragma once

#include <map>
#include <string>

#include "bench/stage.h"

namespace bench {

using HandleKinds = std::map<std::wstring, int>;

struct RunCost {
    int files = 0;
    int outputs = 0;  // The outputs, prints or documents that the run is measured for.
    double seconds = 0;
    double peak_kib = 0;  // The most that the host has held so far, the sandbox's vault included.
    int starts = 0;
    int vault_calls = 0;
    HandleKinds handles_at_start;  // The host's, before the run and after it.
    HandleKinds handles_at_end;
    sandbox::WorkEntry application;         // Of all its processes.
    std::map<std::string, int> card_calls;  // The vault's calls that set the outputs' card values, by operation.

    double SecondsPerFile() const { return seconds / files; }
    std::wstring Text() const;
    std::wstring HandlesText() const;
    // What the application did not say that it worked: the add-in's own time, its calls between the processes included.
    double AddInSeconds() const { return seconds - application.Seconds(); }
    // Between the two processes, both ways, for each output.
    double CallsPerOutput() const;
};

// Plays the scenario without the details, and counts what the run is measured for. Throws when that falls short of
// `outputs`: the time of a failure says nothing.
RunCost PerformRun(sandbox::Scenario scenario, int outputs, int (*count_outputs)(const sandbox::Play&));

int CheckedInOutputs(const sandbox::Play& play);

int Sum(const std::map<std::string, int>& calls);

}  // namespace bench
