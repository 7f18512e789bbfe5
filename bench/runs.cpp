// Whole Convert runs, with the application in its own process.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/measurements.h"
#include "bench/run_cost.h"
#include "sandbox/host/handle_kinds.h"

namespace bench {
namespace {

constexpr int kFewFiles = 100;
constexpr int kManyFiles = 1000;
constexpr int kSaveMs[] = {1000, 200};

constexpr double kOverheadLimit = 1.15;
constexpr double kOwnTimeLimit = 0.02;
constexpr double kTimePerFileLimit = 1.25;
constexpr double kKibPerFileLimit = 20;
constexpr size_t kShortValue = 1'000'000;
constexpr size_t kLongValue = 3'000'000;
constexpr double kLongValueLimit = 0.6;  // Joined part by part, it took 0.9 s.

double PeakKib() {
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof counters};
    com::CheckWin32(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return static_cast<double>(counters.PeakWorkingSetSize) / 1024;
}

int Sum(const HandleKinds& kinds) {
    int sum = 0;
    for (const auto& [kind, count] : kinds) sum += count;
    return sum;
}

RunCost Convert(int files, int save_ms) {
    sandbox::Scenario scenario = ConvertScenario(files);
    scenario.application.save_ms = save_ms;
    return PerformRun(std::move(scenario), files, CheckedInOutputs);
}

}  // namespace

std::wstring RunCost::Text() const {
    return base::Format(L"%d files in %.2f s, %d starts, %d vault calls, %d handles at the start and %d at the end",
                        files, seconds, starts, vault_calls, Sum(handles_at_start), Sum(handles_at_end));
}

std::wstring RunCost::HandlesText() const {
    std::wstring text = L"the host's handles by kind, at the start and the end:";
    std::map<std::wstring, std::pair<int, int>> both;
    for (const auto& [kind, count] : handles_at_start) both[kind].first = count;
    for (const auto& [kind, count] : handles_at_end) both[kind].second = count;
    const wchar_t* separator = L" ";
    for (const auto& [kind, counts] : both) {
        text += base::Format(L"%s%s %d to %d", separator, kind, counts.first, counts.second);
        separator = L", ";
    }
    return text;
}

double RunCost::CallsPerOutput() const {
    return static_cast<double>(Sum(application.calls_received) + Sum(application.calls_made)) / outputs;
}

int Sum(const std::map<std::string, int>& calls) {
    int sum = 0;
    for (const auto& [kind, count] : calls) sum += count;
    return sum;
}

int CheckedInOutputs(const sandbox::Play& play) {
    return static_cast<int>(std::ranges::count_if(play.vault.Files(), [](const auto& entry) {
        return entry.second.path.ends_with(L".pdf") && !entry.second.checked_out;
    }));
}

RunCost PerformRun(sandbox::Scenario scenario, int outputs, int (*count_outputs)(const sandbox::Play&)) {
    const int files = static_cast<int>(scenario.selection.size());
    Stage stage(std::move(scenario));
    sandbox::Play& play = stage.play;

    const HandleKinds handles_at_start = sandbox::HandlesByKind();
    play.Perform({.with_details = false});
    const double peak_kib = PeakKib();  // Before the journal is read.

    Expect(play.instance.state == TaskDone && count_outputs(play) >= outputs, "the run did not do all its work");
    const sandbox::ApplicationJournal journal = play.application.Journal();
    Expect(journal.work.size() == journal.starts.size(), "an application did not end on its own");
    sandbox::WorkEntry application;
    for (const sandbox::WorkEntry& work : journal.work) {
        application.start_seconds += work.start_seconds;
        application.call_seconds += work.call_seconds;
        application.exit_seconds += work.exit_seconds;
        application.sink_seconds += work.sink_seconds;
        for (const auto& [kind, calls] : work.calls_received) application.calls_received[kind] += calls;
        for (const auto& [kind, calls] : work.calls_made) application.calls_made[kind] += calls;
        for (const auto& [kind, calls] : work.operations_received) application.operations_received[kind] += calls;
    }
    std::map<std::string, int> card_calls;
    for (const char* operation :
         {"IArxCardVariable::GetId", "IArxCardVariable::GetValue", "IArxBatchCardUpdate::SetValue"}) {
        card_calls[operation] = play.vault.calls.Count(operation);
    }
    return {.files = files,
            .outputs = outputs,
            .seconds = play.outcome.run_seconds,
            .peak_kib = peak_kib,
            .starts = static_cast<int>(journal.starts.size()),
            .vault_calls = play.outcome.vault_calls,
            .handles_at_start = handles_at_start,
            .handles_at_end = sandbox::HandlesByKind(),
            .application = application,
            .card_calls = std::move(card_calls)};
}

// A process's first run loads libraries and starts COM's threads, about 11 MiB whatever the number of files. So one
// file goes ahead, and the growth is that from the short run's peak to the long one's.
Figures MeasureScaling() {
    Convert(1, 0);
    const RunCost few = Convert(kFewFiles, 0);
    const RunCost many = Convert(kManyFiles, 0);
    return {{L"Time for each file, 1,000 files to 100", many.SecondsPerFile() / few.SecondsPerFile(), kTimePerFileLimit,
             many.Text() + L"; " + few.Text()},
            {L"Growth of the host's memory, KiB for each file",
             (many.peak_kib - few.peak_kib) / (many.files - few.files), kKibPerFileLimit,
             base::Format(L"peak of %.0f KiB with %d files; %.0f KiB with %d", many.peak_kib, many.files, few.peak_kib,
                          few.files)}};
}

// The time that the application spends in the macro of an Execute Script task which holds a value of that many
// units in a literal, its start left out.
double SecondsWithValue(size_t units) {
    sandbox::Scenario scenario = sandbox::ParseScenario(R"({"vault": {"files": [{"path": "P.kvpprt"}]},
        "selection": ["P.kvpprt"],
        "task": {"type": "script", "script": "Sub main()\n    If Len(\"[Text]\") = 0 Then Err.Raise 5\nEnd Sub\n"}})");
    scenario.task.variables[L"Text"] = com::Variant(std::wstring(units, L'x'));
    Stage stage(std::move(scenario));
    stage.play.Perform({.with_details = false});
    Expect(stage.play.instance.state == TaskDone, "the macro did not run to its end");
    double seconds = 0;
    for (const sandbox::WorkEntry& work : stage.play.application.Journal().work) seconds += work.call_seconds;
    return seconds;
}

// A long value is joined once in the macro: its time grows with its length, not with the length's square.
Figures MeasureLongValue() {
    const double short_seconds = SecondsWithValue(kShortValue);
    const double long_seconds = SecondsWithValue(kLongValue);
    return {{L"Macro time for a value of 3 MB, s", long_seconds, kLongValueLimit,
             base::Format(L"%.2f s for one of 1 MB", short_seconds)}};
}

// What the application's processes say they worked, from their start to their exit and less the time that their
// events spent with the add-in's sinks, is its own; all else of the run is the add-in's, its event handlers and their
// calls between the two processes included.
Figures MeasureOverhead() {
    Figures figures;
    for (const int save_ms : kSaveMs) {
        const RunCost run = Convert(kFewFiles, save_ms);
        const double own_seconds = run.files * save_ms / 1000.0;
        const std::wstring saves = base::Format(L", saves of %g s", save_ms / 1000.0);
        const sandbox::WorkEntry& application = run.application;
        figures.push_back({L"A run's time to the application's own" + saves, run.seconds / own_seconds, kOverheadLimit,
                           run.Text() + base::Format(L"; %.0f s of saving", own_seconds)});
        figures.push_back(
            {L"The add-in's own time, share of the application's" + saves,
             run.AddInSeconds() / application.Seconds(),
             kOwnTimeLimit,
             base::Format(L"%.2f s of %.2f s, %.2f s of it in the add-in's event handlers; the application worked "
                          L"%.2f s in calls, %.2f s starting and %.2f s exiting",
                          run.AddInSeconds(), run.seconds, application.sink_seconds, application.call_seconds,
                          application.start_seconds, application.exit_seconds),
             {base::Format(L"for each output: %.1f ms in the event handlers",
                           application.sink_seconds * 1000 / run.files)}});
    }
    return figures;
}

}  // namespace bench
