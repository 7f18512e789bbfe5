// The commands that list a selection for a user, each from the command until its dialog has been shown and closed.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "bench/measurements.h"
#include "bench/stage.h"
#include "common/task_var_names.h"

namespace bench {
namespace {

constexpr int kFewFiles = 1000;
constexpr int kManyFiles = 10000;
constexpr double kLimit = 15;

// The best of these counts, which leaves out the loading of libraries and the machine's other work.
constexpr int kRepeats = 3;

constexpr long kConvertType = 1;
constexpr long kPrintType = 2;
constexpr wchar_t kPrinter[] = L"Office";  // The stage's one printer: a Print task must name one.

template <class Command>
double BestSeconds(const Command& command) {
    double best = std::numeric_limits<double>::infinity();
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        command();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct DialogSeconds {
    double launch = 0;
    double details = 0;
    double print_listing = 0;
};

class DialogBench {
public:
    explicit DialogBench(const sandbox::Scenario& scenario) : selection_(scenario.selection), stage_(scenario) {}

    DialogSeconds Measure() {
        DialogSeconds seconds;
        SetUp(kConvertType);
        seconds.launch = TimeLaunch();
        seconds.details = TimeDetails();
        play_.setup.variables[vars::kPrinterName] = std::wstring(kPrinter);
        SetUp(kPrintType);
        seconds.print_listing = TimeLaunch();
        return seconds;
    }

private:
    void SetUp(long task_type) {
        play_.setup.variables[vars::kType] = task_type;
        Expect(host_.Conclude(host_.OpenSetup(play_.setup)).Accepted(), "the set-up failed");
        static_cast<sandbox::TaskData&>(play_.instance) = play_.setup;
        play_.instance.state = TaskRunning;
    }

    // A launch may replace its items, so each has its own.
    double TimeLaunch() {
        std::vector<sandbox::CommandItemArray> selections(kRepeats);
        for (auto& items : selections) items = CommandItems(play_.vault, selection_);
        auto next = selections.begin();
        return BestSeconds([&] {
            sandbox::CommandItemArray& items = *next++;
            Expect(host_.Conclude(host_.OpenLaunch(play_.instance, items)).Accepted() && host_.messages.empty(),
                   "the launch failed");
            Expect(items.GetCount() >= selection_.size(), "the launch left files out");
        });
    }

    // The launch's list stands in for the outputs of a run, which would take a quarter of an hour.
    double TimeDetails() {
        play_.instance.variables[vars::kOutputList] = play_.instance.variables.at(vars::kSelectionList);
        play_.instance.state = TaskDone;
        return BestSeconds([&] {
            sandbox::Reply opened = host_.OpenDetails(play_.instance);
            Expect(opened.Accepted() && ShownRows() == std::ssize(selection_), "the details left files out");
            host_.Conclude(std::move(opened));
        });
    }

    LRESULT ShownRows() const {
        const HWND list = FindWindowExW(host_.Pages().at(0).window, nullptr, WC_LISTVIEWW, nullptr);
        return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    }

    std::vector<sandbox::Selected> selection_;
    Stage stage_;
    sandbox::Play& play_ = stage_.play;
    sandbox::Host host_{play_.vault};
};

// Half of the files are drawings of the others, which gives the print listing a tree to build.
DialogSeconds MeasureOn(int files) {
    sandbox::Scenario scenario = ConvertScenario(files / 2);
    AddDrawings(scenario);
    return DialogBench(scenario).Measure();
}

}  // namespace

Figures MeasureDialogs() {
    const DialogSeconds few = MeasureOn(kFewFiles);
    const DialogSeconds many = MeasureOn(kManyFiles);
    const auto figure = [&](const std::wstring& name, double DialogSeconds::*seconds) -> Figure {
        return {name + L", 10,000 files to 1,000", many.*seconds / few.*seconds, kLimit,
                base::Format(L"%.3f s; %.3f s", many.*seconds, few.*seconds)};
    };
    return {figure(L"Launch", &DialogSeconds::launch), figure(L"Details", &DialogSeconds::details),
            figure(L"Print listing", &DialogSeconds::print_listing)};
}

}  // namespace bench
