// Benchmark [MEASUREMENT...]: the program behind bench/run.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/measurements.h"
#include "sandbox/host/host.h"
#include "sandbox/host/installation.h"

namespace bench {
namespace {

// Differs from EXIT_FAILURE, so that a caller can tell a mistyped name from an exceeded limit or
// an exception.
constexpr int kExitBadArgument = 2;

struct Measurement {
    std::wstring_view name;
    Figures (*take)();
};

// Scaling is first because it reads the process's peak of memory, which nothing can reset.
constexpr Measurement kMeasurements[] = {{L"scaling", MeasureScaling},
                                         {L"overhead", MeasureOverhead},
                                         {L"costs", MeasureCosts},
                                         {L"dialogs", MeasureDialogs},
                                         {L"values", MeasureLongValue}};

// The projection compares by name alone, and case counts: "Scaling" is no measurement.
bool IsMeasurement(std::wstring_view name) {
    return std::ranges::count(kMeasurements, name, &Measurement::name) != 0;
}

// Returns whether the figure is within its limit.
bool Report(const Figure& figure) {
    // A figure equal to its limit still holds; a NaN, as from 0.0 / 0.0, compares false and counts
    // as exceeded.
    const bool holds = figure.value <= figure.limit;
    const std::wstring lines = base::Format(L"%-48s %7.3f  limit %-5g %s\n    %s\n", figure.name, figure.value,
                                            figure.limit, holds ? L"holds" : L"EXCEEDED", figure.basis);
    std::fputs(base::Narrow(lines, CP_UTF8).c_str(), stdout);
    for (const std::wstring& line : figure.counts)
        std::fputs(base::Narrow(L"    " + line + L"\n", CP_UTF8).c_str(), stdout);
    // Without the flush, a redirected stdout could keep back finished figures while the next
    // measurement runs.
    std::fflush(stdout);
    return holds;
}

int Main(const std::vector<std::wstring_view>& wanted) {
    // Every name is checked before anything is installed or measured. An empty list passes, and
    // stands for all measurements.
    if (!std::ranges::all_of(wanted, IsMeasurement)) {
        std::fputs("usage: bench/run [scaling] [overhead] [costs] [dialogs]\n", stderr);
        return kExitBadArgument;
    }
    com::Check(OleInitialize(nullptr));
    sandbox::Install();

    bool all_hold = true;
    for (const auto& [name, take] : kMeasurements) {
        // The table sets the order, not the arguments: "costs scaling" still takes scaling first,
        // and a name given twice is taken once.
        if (!wanted.empty() && std::ranges::count(wanted, name) == 0) continue;
        // The &= has no short circuit, so figures after an exceeded one are still reported.
        for (const Figure& figure : take()) all_hold &= Report(figure);
    }
    return all_hold ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace bench

int wmain(int count, wchar_t** arguments) {
    // The lines go to a Linux terminal.
    for (FILE* stream : {stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    try {
        // The pair of pointers makes a vector of views, without the program's name. The views
        // point into the arguments, which outlive the call.
        return bench::Main({arguments + 1, arguments + count});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
