// What each output of a run costs between the two processes and in the vault, for the kinds of work that cost most.
#include <string>

#include "bench/measurements.h"
#include "bench/run_cost.h"
#include "common/task_var_names.h"
#include "platform/base/path.h"

namespace bench {
namespace {

constexpr int kFiles = 100;
constexpr int kQuickSaveMs = 200;
constexpr int kOpenDocuments = 200;
constexpr int kCardFiles = 20;
constexpr int kCardVariables = 500;

// The most calls between the processes for each output, as the handlers need them and COM gives back what they took.
constexpr double kCallsLimit = 24;
// Each output, of a source of its own, sets each variable from its source's card: the source card's variable is asked
// for its id, its value is read for the output's configuration and, having none there, for all configurations, and it
// is set.
constexpr double kCardCallsLimit = 4;

using Needs = std::map<std::string, int>;

// What the handlers need for a part that the macro opens, activates, saves and closes, by interface: the macro's call;
// the first document and the next when it is opened, the next again when it is activated, and its type; the
// container, the connection point and the advise to listen to it, and the unadvise; the configuration manager, the
// active configuration and its name for the label; the document's path, which tells two documents saved at one path
// apart, also when the macro is tried again in another process; and COM's one request for the interfaces that the
// events need and its releases of the document's three interfaces, the connection point, the configuration manager and
// the configuration. The application makes its five events, and COM's three calls to ask the add-in's listener for the
// events' interface and to give it back.
const Needs kPartToTheApplication = {{"IKorvappApplication", 2},       {"IKorvappDocument", 3},
                                     {"IConnectionPointContainer", 1}, {"IConnectionPoint", 2},
                                     {"IKorvappModelDoc", 2},          {"IKorvappConfigurationManager", 1},
                                     {"IKorvappConfiguration", 1},     {"IRemUnknown", 7}};
const Needs kPartToTheAddIn = {{"IDispatch", 5}, {"IRemUnknown", 3}};

// "12.00 in all (needs 11): IKorvappDocument 3.00 (needs 2), ...", each for one output.
std::wstring Shares(const std::map<std::string, int>& calls, int outputs, const Needs* needs = nullptr) {
    std::wstring text = base::Format(L"%.2f in all", static_cast<double>(Sum(calls)) / outputs);
    if (needs) text += base::Format(L" (needs %d)", Sum(*needs));
    const wchar_t* separator = L": ";
    for (const auto& [kind, count] : calls) {
        text += base::Format(L"%s%s %.2f", separator, base::Widen(kind, CP_UTF8), static_cast<double>(count) / outputs);
        if (needs) {
            const auto need = needs->find(kind);
            text += base::Format(L" (needs %d)", need == needs->end() ? 0 : need->second);
        }
        separator = L", ";
    }
    return text;
}

std::vector<std::wstring> CallsByKind(const RunCost& run, const Needs* to_application, const Needs* to_add_in) {
    const sandbox::WorkEntry& application = run.application;
    return {L"calls from the add-in to the application, by interface: " +
                Shares(application.calls_received, run.outputs, to_application),
            L"by operation, outside macros and from the event handlers: " +
                Shares(application.operations_received, run.outputs),
            L"calls from the application to the add-in's sinks, by interface: " +
                Shares(application.calls_made, run.outputs, to_add_in),
            base::Format(L"%.1f ms in the event handlers, %.2f s of the add-in's own time in all",
                         application.sink_seconds * 1000 / run.outputs, run.AddInSeconds()),
            run.HandlesText()};
}

Figure CallsFigure(const wchar_t* name, const RunCost& run, const Needs* to_application = nullptr,
                   const Needs* to_add_in = nullptr) {
    return {name, run.CallsPerOutput(), kCallsLimit, run.Text(), CallsByKind(run, to_application, to_add_in)};
}

sandbox::Scenario PrintScenario(int parts) {
    sandbox::Scenario scenario = ConvertScenario(parts);
    const sandbox::Scenario print = sandbox::ParseScenario(R"json({"task": {"type": "print"}})json");
    scenario.template_id = print.template_id;
    scenario.task.variables[vars::kType] = print.task.variables.at(vars::kType);
    scenario.task.variables[vars::kPrinterName] = std::wstring(L"Office");
    return scenario;
}

int Prints(const sandbox::Play& play) {
    return static_cast<int>(play.application.Journal().prints.size());
}

// One macro that opens every part of the vault and keeps it open, as an assembly keeps its parts.
sandbox::Scenario OpenDocumentsScenario(int documents) {
    sandbox::Scenario scenario = ConvertScenario(documents);
    const sandbox::Scenario script = sandbox::ParseScenario(R"json({"task": {"type": "script"}})json");
    scenario.template_id = script.template_id;
    scenario.task.variables[vars::kType] = script.task.variables.at(vars::kType);
    std::wstring macro = L"Sub main()\n    Set app = Application.Korvapp\n";
    for (const sandbox::Selected& part : scenario.selection) {
        macro += base::Format(L"    Set request = app.NewOpenRequest(\"<VaultPath>\\%s\")\n", part.path);
        macro += L"    request.DocumentType = 1\n    Set doc = app.OpenDocument(request)\n";
    }
    scenario.script = macro + L"End Sub\n";
    scenario.selection.resize(1);
    return scenario;
}

int Ran(const sandbox::Play& play) {
    return static_cast<int>(play.application.Journal().macros.size()) * kOpenDocuments;
}

sandbox::Scenario CardScenario(int parts, int variables) {
    sandbox::Scenario scenario = ConvertScenario(parts);
    sandbox::Values values;
    std::wstring lines;
    for (int i = 0; i < variables; ++i) {
        const std::wstring name = base::Format(L"Variable %d", i);
        scenario.variables.push_back(name);
        values[name] = com::Variant(base::Format(L"value %d", i));
        lines += name + L";100;" + name + L"\n";
    }
    for (sandbox::ScenarioFile& file : scenario.files) file.state.card[kArxAllConfigurations] = values;
    scenario.task.variables[vars::kFileCardData] = lines;
    return scenario;
}

}  // namespace

Figures MeasureCosts() {
    sandbox::Scenario convert = ConvertScenario(kFiles);
    convert.application.save_ms = kQuickSaveMs;
    const RunCost converted = PerformRun(std::move(convert), kFiles, CheckedInOutputs);

    sandbox::Scenario print = PrintScenario(kFiles);
    print.application.save_ms = kQuickSaveMs;
    const RunCost printed = PerformRun(std::move(print), kFiles, Prints);

    const RunCost opened = PerformRun(OpenDocumentsScenario(kOpenDocuments), kOpenDocuments, Ran);
    const RunCost carded = PerformRun(CardScenario(kCardFiles, kCardVariables), kCardFiles, CheckedInOutputs);

    return {CallsFigure(L"Calls between the processes for each output, Convert", converted, &kPartToTheApplication,
                        &kPartToTheAddIn),
            CallsFigure(L"Calls between the processes for each print, Print", printed),
            CallsFigure(L"Calls between the processes for each of 200 open documents", opened),
            {base::Format(L"Card calls of the vault for each output and variable, %d variables", kCardVariables),
             static_cast<double>(Sum(carded.card_calls)) / (carded.outputs * kCardVariables),
             kCardCallsLimit,
             carded.Text(),
             {L"by operation: " + Shares(carded.card_calls, carded.outputs * kCardVariables)}}};
}

}  // namespace bench
